// Fonts opened through SDL_ttf at fractional sizes, cached per file and size.
#include "engine/platform/sdl/SDLFontBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Sizes are kept to 1/64 of a unit, the precision of the font renderer.
int sizeKey(float size) {
    return static_cast<int>(std::lround(size * 64.0f));
}

} // namespace

SDLFontBackend::SDLFontBackend() {
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready)
        logWarning("Fonts: SDL_ttf cannot start: %s", TTF_GetError());
}

SDLFontBackend::~SDLFontBackend() {
    for (auto& f : _fonts)
        if (f.second)
            TTF_CloseFont(f.second);
    if (_ready)
        TTF_Quit();
}

TTF_Font* SDLFontBackend::font(const std::string& path, float size) {
    if (!_ready || path.empty() || !(size > 0) || !std::isfinite(size))
        return nullptr;
    auto key = std::make_pair(path, sizeKey(size));
    auto it = _fonts.find(key);
    if (it != _fonts.end())
        return it->second;
    if (_fonts.size() >= kMaxOpenFonts) {
        for (auto& f : _fonts)
            if (f.second)
                TTF_CloseFont(f.second);
        _fonts.clear();
    }
    // A whole point size at the resolution that brings it closest to `size` pixels.
    int points = std::max(1, static_cast<int>(std::ceil(size)));
    auto dpi = static_cast<unsigned int>(std::max(1L, std::lround(72.0 * size / points)));
    TTF_Font* f = TTF_OpenFontDPI(path.c_str(), points, dpi, dpi);
    if (!f && _reported.insert(path).second)
        logWarning("Fonts: cannot open \"%s\": %s", path.c_str(), TTF_GetError());
    _fonts[key] = f;
    return f;
}

bool SDLFontBackend::metrics(const std::string& fontPath, float size, FontMetrics& out) {
    TTF_Font* f = font(fontPath, size);
    if (!f)
        return false;
    out.ascent = static_cast<float>(TTF_FontAscent(f));
    out.descent = static_cast<float>(-TTF_FontDescent(f));
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    return true;
}

float SDLFontBackend::lineWidth(const std::string& fontPath, float size, const std::string& utf8) {
    if (utf8.empty())
        return 0;
    TTF_Font* f = font(fontPath, size);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0)
        return 0;
    return static_cast<float>(w);
}

bool SDLFontBackend::rasterizeLine(const std::string& fontPath, float size, const std::string& utf8,
                                   TextImage& out) {
    if (utf8.empty())
        return false;
    TTF_Font* f = font(fontPath, size);
    if (!f)
        return false;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return false;
    out.pixelsWide = rgba->w;
    out.pixelsHigh = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<unsigned char*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace engine
