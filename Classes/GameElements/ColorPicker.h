// ColorPicker: the strip of leaf buttons, one per colour of the puzzle, and the cross button at the left.
#pragma once

#include "model/ColorMap.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <vector>

class ColorPicker;
class ColorPickerButton;

namespace engine {
class ListView;
}

class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;
    // The choice changed to the button `tag` of colour `color`.
    virtual void colorPickerSelectedColor(ColorPicker*, const engine::Color3B& /*color*/, int /*tag*/) {}
};

// The chosen button's tag is the paint value. The colour buttons sit in a horizontal list that scrolls
// when they do not fit; the cross (key 1) stays fixed at the left. Buttons are made anew for every map.
class ColorPicker : public engine::Node {
public:
    static ColorPicker* create();
    bool init() override;

    void setColorMap(const ColorMap& map);
    const ColorMap& getColorMap() const { return _colorMap; }
    void setupButtons();
    void updateButtonsSize();

    // No delegate call and no sound; a tag without a button selects nothing. A chosen button that the
    // strip clips away is scrolled into view.
    void setSelectedColorTag(int tag);
    int getSelectedColorTag() const { return _selectedColorTag; }
    // White when no button has the selected tag.
    engine::Color3B getSelectedColor() const;
    ColorPickerButton* findButtonWithTag(int tag) const;
    // Scrolls a colour button that the strip clips into the middle of the strip.
    void revealButton(const ColorPickerButton* button);
    // -1 for the cross (1) and for values without a button.
    int buttonIndexForValue(int value) const;

    void addButtons(int count);
    void removeButtons(int count);
    void removeButton(ColorPickerButton* button);

    // The colour buttons in key order, then the cross.
    const std::vector<ColorPickerButton*>& getButtons() const { return _buttons; }
    ColorPickerButton* getCrossButton() const { return _crossButton; }
    engine::ListView* getList() const { return _list; }

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;

    // Not owned.
    ColorPickerDelegate* delegate = nullptr;

protected:
    ColorPicker() = default;
    void onColorButton(engine::Ref* sender, engine::Widget::TouchEventType event);

private:
    ColorMap _colorMap;
    std::vector<ColorPickerButton*> _buttons;
    int _selectedColorTag = 0;
    engine::ListView* _list = nullptr;
    ColorPickerButton* _crossButton = nullptr;
};
