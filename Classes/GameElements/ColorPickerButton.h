// ColorPickerButton: one leaf of the colour picker, tinted with its colour, with a badge when chosen.
#pragma once

#include "kit/ColorStateButton.h"

#include <string>

namespace engine {
class Sprite;
}

// Its tag is its colour key. The background takes the button's colour; the badge over it is not tinted
// (the button does not cascade its colour). A selected button keeps its selected look when a touch on
// it ends. Pictures are image files; an empty name shows none. With colour symbols on, its colour's
// symbol stands in the leaf's upper right corner, clear of the chosen badge.
class ColorPickerButton : public ColorStateButton<StateButton> {
public:
    // The symbol's side and centre as shares of the button's size.
    static constexpr float kSymbolShare = 0.26f;
    static constexpr float kSymbolCentre = 0.74f;

    static ColorPickerButton* create();
    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disableImage, engine::TextureResType texType) override;

    void setNormalBadge(const std::string& name);
    void setSelectedBadge(const std::string& name);
    void setNormalBackground(const std::string& name);
    void setSelectedBackground(const std::string& name);
    const std::string& getNormalBadge() const { return _normalBadge; }
    const std::string& getSelectedBadge() const { return _selectedBadge; }
    const std::string& getNormalBackground() const { return _normalBackground; }
    const std::string& getSelectedBackground() const { return _selectedBackground; }

    void setStateSelected(bool selected);
    bool isStateSelected() const { return _stateSelected; }
    void setStatePressed() override;
    void setStateNormal() override;

    // Shows colour symbol `index` (ColourSymbols), or none for a negative index.
    void setSymbol(int index);
    int getSymbol() const { return _symbolIndex; }

    void setColor(const engine::Color3B& color) override;
    void setContentSize(const engine::Size& size) override;

    engine::Sprite* getBackground() const { return _background; }
    engine::Sprite* getBadge() const { return _badge; }
    engine::Sprite* getSymbolSprite() const { return _symbol; }
    // The picture each sprite shows now ("" for none).
    const std::string& getShownBackground() const { return _shownBackground; }
    const std::string& getShownBadge() const { return _shownBadge; }

protected:
    ColorPickerButton() = default;

private:
    void showBackground(const std::string& name);
    void showBadge(const std::string& name);
    void relayout();

    engine::Sprite* _background = nullptr;
    engine::Sprite* _badge = nullptr;
    engine::Sprite* _symbol = nullptr;
    int _symbolIndex = -1;
    std::string _normalBadge;
    std::string _selectedBadge;
    std::string _normalBackground;
    std::string _selectedBackground;
    std::string _shownBackground;
    std::string _shownBadge;
    bool _stateSelected = false;
};
