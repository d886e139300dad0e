// ColorStateButton: a button layer that tints the button with a normal and a pressed colour.
#pragma once

#include "engine/base/Color.h"
#include "kit/StateButton.h"

#include <string>

// Either colour applies only once it is set: a button with only a pressed colour keeps whatever tint it
// had when the touch ends.
template <typename Base> class ColorStateButton : public Base {
public:
    static ColorStateButton* create(const std::string& normalImage = "") {
        auto* button = new ColorStateButton();
        return engine::autoreleaseOrDelete(button, button->initWithImage(normalImage));
    }

    virtual void setColorNormal(const engine::Color3B& color) {
        _colorNormal = color;
        _colorNormalSet = true;
        this->setColor(color);
    }
    virtual void setColorPressed(const engine::Color3B& color) {
        _colorPressed = color;
        _colorPressedSet = true;
    }
    const engine::Color3B& getColorNormal() const { return _colorNormal; }
    const engine::Color3B& getColorPressed() const { return _colorPressed; }
    bool isColorNormalSet() const { return _colorNormalSet; }
    bool isColorPressedSet() const { return _colorPressedSet; }

    void setStateNormal() override {
        Base::setStateNormal();
        if (_colorNormalSet)
            this->setColor(_colorNormal);
    }
    void setStatePressed() override {
        Base::setStatePressed();
        if (_colorPressedSet)
            this->setColor(_colorPressed);
    }

protected:
    ColorStateButton() = default;

private:
    engine::Color3B _colorNormal;
    bool _colorNormalSet = false;
    engine::Color3B _colorPressed;
    bool _colorPressedSet = false;
};
