// SharpText: text drawn from a glyph texture larger than its size on screen and scaled down, so it stays
// crisp when the screen scales the design resolution up.
#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

#include <string>

// The label inside asks for font size × sharpen factor and is scaled by 1 ÷ sharpen factor. A single-line
// text's box is 65 % of the label's line height, with the label lifted by 15 % of the box so the box hugs
// the visible glyphs; a text that wraps in its text area takes the full label height. The colour of a
// SharpText is its label's colour.
class SharpText : public engine::Widget {
public:
    static constexpr float kDefaultSharpenFactor = 1.5f;
    static constexpr float kDefaultFontSize = 14.0f;
    static constexpr float kSingleLineHeightFactor = 0.65f;
    static constexpr float kSingleLineLift = 0.15f;

    static SharpText* create();
    static SharpText* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    virtual void setString(const std::string& text);
    virtual std::string getString();
    // Takes effect at the next setFontSize.
    virtual void setSharpenFactor(float factor);
    virtual float getSharpenFactor();
    virtual void setFontSize(float size);
    // The size on screen, not the label's enlarged one.
    virtual float getFontSize();
    virtual void setFontName(const std::string& name);
    virtual std::string getFontName();

    // The box the text wraps in, in points on screen; a width of 0 means one line.
    void setTextAreaSize(const engine::Size& size);
    void setTextHorizontalAlignment(engine::TextHAlignment alignment);
    // The alpha is ignored.
    void setTextColor(const engine::Color4B& color);

    void setColor(const engine::Color3B& color) override;
    const engine::Color3B& getColor() const;
    void setContentSize(const engine::Size& size) override;

    // Whether the text wraps in its text area (measured when the font or size changes).
    bool isMultiLine() const { return _multiLine; }
    engine::Label* getLabel() const { return _label; }

    // Measures the text unwrapped at the label's current font size against the text area's width.
    void recalculateLineHeight();

protected:
    SharpText() = default;

private:
    engine::Label* _label = nullptr;
    float _sharpenFactor = kDefaultSharpenFactor;
    float _fontSize = kDefaultFontSize;
    bool _multiLine = false;
};
