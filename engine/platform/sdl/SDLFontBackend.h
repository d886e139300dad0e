// The FontBackend over SDL_ttf: metrics, line widths and rasterised lines of TrueType/OpenType fonts.
#pragma once

#include "engine/scene/FontBackend.h"

#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SDLFontBackend : public FontBackend {
public:
    // Initialises SDL_ttf; `isReady` tells whether that worked.
    SDLFontBackend();
    ~SDLFontBackend() override;
    bool isReady() const { return _ready; }

    bool metrics(const std::string& fontPath, float size, FontMetrics& out) override;
    float lineWidth(const std::string& fontPath, float size, const std::string& utf8) override;
    bool rasterizeLine(const std::string& fontPath, float size, const std::string& utf8,
                       TextImage& out) override;

private:
    static constexpr std::size_t kMaxOpenFonts = 48;
    TTF_Font* font(const std::string& path, float size);

    bool _ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::set<std::string> _reported;
};

} // namespace engine
