// InfoTile: one leaf of a clue bar, a coloured leaf with the run's number, faded when the clue is done.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// A 66 × 66 node with a leaf picture tinted in the run's colour. Its number label lives in another
// node (the grid's label layer, drawn above every leaf), so the leaf moves the label to its own centre
// whenever it is placed or sized; the label's font follows the leaf's brightness. With colour symbols on,
// the run's symbol stands right of the number, which moves left to make room.
class InfoTile : public engine::Node {
public:
    static constexpr const char* kPicture = "leaf_left_shadowed_bottom.png";
    static constexpr const char* kLightFont = "BMFonts/BariolBold48.fnt";
    static constexpr const char* kDarkFont = "BMFonts/BariolBold48Black.fnt";
    static constexpr std::uint8_t kFinishedOpacity = 88;
    // The symbol's side and its centre, as shares of the leaf's size; the number's centre moves left by
    // kSymbolLabelShift of the width while a symbol shows.
    static constexpr float kSymbolShare = 0.3f;
    static constexpr float kSymbolCentreX = 0.8f;
    static constexpr float kSymbolLabelShift = 0.12f;

    // `label` is not owned; its parent keeps it.
    static InfoTile* createWithLabel(engine::Label* label);
    virtual bool initWithLabel(engine::Label* label);
    static engine::Size tileSize() { return engine::Size(66.0f, 66.0f); }

    void setValue(int value);
    int getValue() const { return _value; }
    // Shows colour symbol `index` (ColourSymbols) beside the number, or none for a negative index.
    void setSymbol(int index);
    int getSymbol() const { return _symbolIndex; }
    bool showsSymbol() const;
    void setFinished(bool finished);
    bool isFinished() const { return _finished; }

    // Tints the leaf; numbers on light leaves ((r + g + b) / 3 above 170) are dark.
    void setColor(const engine::Color3B& color) override;
    void setContentSize(const engine::Size& size) override;
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;

    // The bitmap font a leaf of `color` shows its number in.
    static const char* fontForColor(const engine::Color3B& color);

    engine::Label* getLabel() const { return _label; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Sprite* getSymbolSprite() const { return _symbol; }

protected:
    InfoTile() = default;

private:
    void placeLabel();

    engine::Label* _label = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _symbol = nullptr;
    int _symbolIndex = -1;
    int _value = 0;
    bool _finished = false;
};
