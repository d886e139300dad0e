// GameTile: one cell of the board, a rounded square tinted with the cell's colour or showing a cross.
#pragma once

#include "engine/scene/Sprite.h"

// A sprite of "rounded.png" (anchor at its lower-left corner) that reaches the size it is given through
// its scale, keeping the picture's own content size. A dark overlay shows while the tile is selected or
// marked; a marked tile's overlay pulses. A wrong cell can carry a mistake badge. With colour symbols on,
// a painted tile shows its colour's symbol at its centre, black or white on its colour.
class GameTile : public engine::Sprite {
public:
    static constexpr const char* kPicture = "rounded.png";
    static constexpr const char* kCrossedPicture = "roundedX.png";
    static constexpr std::uint8_t kOverlayOpacity = 100;
    // The symbol's side as a share of the tile's.
    static constexpr float kSymbolShare = 0.42f;
    static constexpr float kMistakeBadgeScale = 0.34f;
    static constexpr engine::Color3B kMistakeColor{210, 24, 24};

    static GameTile* create();
    bool init() override;

    // Takes (w, h) as its content size only while it has none; otherwise scales to the wanted size.
    void setContentSize(const engine::Size& size) override;

    // Shows the crossed picture (true) or the plain one, keeping the scale.
    void crossTile(bool crossed);
    bool isCrossed() const { return _crossed; }

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    // Shows the overlay pulsing (true) or hides it and stops the pulse (false).
    void markTile(bool marked);
    bool isMarked() const { return _marked; }

    // Shows colour symbol `index` (ColourSymbols), or none for a negative index or with symbols off.
    void setSymbol(int index);
    int getSymbol() const { return _symbolIndex; }
    void setColor(const engine::Color3B& color) override;

    // Shows or hides the mistake badge: a red dot ringed in white in the tile's upper-right corner, seen
    // on every colour.
    void setMistake(bool mistake);
    bool isMistake() const { return _mistake != nullptr && _mistake->isVisible(); }

    engine::Sprite* getOverlay() const { return _overlay; }
    engine::Sprite* getMistakeBadge() const { return _mistake; }
    engine::Sprite* getSymbolSprite() const { return _symbol; }

protected:
    GameTile() = default;

private:
    void showPicture(const char* frameName);

    engine::Sprite* _overlay = nullptr;
    engine::Sprite* _symbol = nullptr;
    int _symbolIndex = -1;
    // Made the first time a mistake shows.
    engine::Sprite* _mistake = nullptr;
    bool _selected = false;
    bool _marked = false;
    bool _crossed = false;
};
