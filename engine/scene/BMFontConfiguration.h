// The parsed contents of a text BMFont file (.fnt): glyph rectangles, advances, pages and kerning pairs.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BMFontGlyph {
    std::uint32_t id = 0;
    Rect rect;         // in page pixels, top-left origin
    float xOffset = 0; // from the pen position to the glyph's left edge
    float yOffset = 0; // from the line's top to the glyph's top edge (downwards)
    float xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // Parses the file (text form of the format). Gives nullptr and one log line naming the file and the
    // reason when it cannot be read or holds no usable glyphs. Results are cached by full path.
    static BMFontConfiguration* getOrLoad(const std::string& fullPath);
    // Parses text that was read elsewhere; `directory` is where the page pictures are looked for.
    static BMFontConfiguration* createWithString(const std::string& text, const std::string& directory,
                                                 const std::string& nameForLog);
    static void purgeCache();

    const std::string& getFace() const { return _face; }
    float getFontSize() const { return _fontSize; }
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    Size getPageSize() const { return _pageSize; }
    // Full paths of the page pictures, by page id.
    const std::vector<std::string>& getPageFiles() const { return _pageFiles; }
    const BMFontGlyph* glyph(std::uint32_t id) const;
    float kerning(std::uint32_t first, std::uint32_t second) const;
    std::size_t glyphCount() const { return _glyphs.size(); }

private:
    BMFontConfiguration() = default;
    bool parse(const std::string& text, const std::string& directory, const std::string& nameForLog);

    std::string _face;
    float _fontSize = 0;
    float _lineHeight = 0;
    float _base = 0;
    Size _pageSize;
    std::vector<std::string> _pageFiles;
    std::unordered_map<std::uint32_t, BMFontGlyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning;
};

} // namespace engine
