// Text: TrueType labels (through the platform's FontBackend) and bitmap-font labels (.fnt files).
#pragma once

#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The content size is the laid-out text: as wide as its longest line (or the text area's width when one
// is set) and as high as its lines times the line height (or the area's height). With a text area or a
// maximum line width, lines wrap at spaces (a word longer than a line is cut between characters);
// "\n" always breaks a line. The default anchor is the centre. The displayed colour multiplies the text
// colour; the displayed opacity fades it.
class Label : public Node {
public:
    // A TrueType label with the default font at size 12.
    static Label* create();
    // `fontFile` is a name for the font-alias table and the file lookup, or a full path.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A bitmap-font label; `fntFile` goes through the file lookup.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);

    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // TrueType font and size (points). Setting a font name makes the label a TrueType one.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    // Bitmap font. False (the label keeps its font) when the file cannot be read.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _bmFontFile; }
    // Scales the bitmap font so its glyphs show at this size; 0 shows them at the size they were made.
    void setBMFontSize(float size);
    float getBMFontSize() const { return _bmFontSize; }
    bool isBitmapFont() const { return _bmFont.get() != nullptr || !_bmFontFile.empty(); }

    // The text area; a width of 0 means no wrapping, a height of 0 follows the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    // The distance between two lines in points; 0 uses the font's own.
    void setLineHeight(float height);
    // The line height in effect.
    float getLineHeight() const;

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    int getStringNumLines() const { return static_cast<int>(_lines.size()); }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    // The glyphs' or the lines' box; not known while the lines wait to be made at the current scale.
    bool getDrawBounds(Rect& bounds) const override;

    // The font used when a TrueType label names none (or one that cannot be found).
    static void setDefaultFontName(const std::string& fontName);
    static const std::string& getDefaultFontName();
    // The full path of a font: through "FontAliases.plist" (requested name → file relative to the
    // resource root), then the file lookup. "" (reported once per name) when nothing is found.
    static std::string fullPathForFont(const std::string& fontName);
    // Forgets the alias table and the fonts reported missing (after the search paths change).
    static void resetFontLookup();
    // Pixels per point TrueType text is drawn at; the platform sets it from the screen's scale.
    static void setRenderScale(float pixelsPerPoint);
    static float getRenderScale();

protected:
    Label() = default;
    void updateLayout();

private:
    struct Line {
        std::string text;
        float width = 0;
    };
    struct Glyph {
        Rect local;  // in the label, points, y up
        Rect source; // in the page, pixels, top-left origin
        int page = 0;
    };
    struct LineTexture {
        RefPtr<Texture> texture;
        Rect local;
    };

    float measure(const std::string& text) const;
    float bmScale() const;
    void wrapParagraph(const std::string& paragraph, float maxWidth);
    void layoutBitmapGlyphs();
    void rasterizeLines();

    std::string _text;
    std::string _fontName;
    std::string _fontPath;
    float _fontSize = 12.0f;
    std::string _bmFontFile;
    RefPtr<BMFontConfiguration> _bmFont;
    std::vector<RefPtr<Texture>> _bmPages;
    float _bmFontSize = 0;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _lineHeight = 0;
    Color4B _textColor = Color4B::WHITE;

    std::vector<Line> _lines;
    std::vector<float> _lineTops;
    std::vector<float> _lineLefts;
    std::vector<Glyph> _glyphs;
    std::vector<LineTexture> _lineTextures;
    bool _texturesDirty = true;
    float _texturesScale = 0;
    float _fontLineHeight = 0;
};

} // namespace engine
