// SharpTextColorStateButton: a button layer with a crisp text label and per-state text colours.
#pragma once

#include "kit/SharpText.h"
#include "kit/StateButton.h"

#include <string>

template <typename Base> class SharpTextColorStateButton : public Base {
public:
    static SharpTextColorStateButton* create(const std::string& normalImage = "") {
        auto* button = new SharpTextColorStateButton();
        return engine::autoreleaseOrDelete(button, button->initWithImage(normalImage));
    }

    virtual void setText(const std::string& text) { getLabel()->setString(text); }
    virtual void setFontSize(float size) { getLabel()->setFontSize(size); }
    virtual float getFontSize() { return getLabel()->getFontSize(); }
    virtual void setFontName(const std::string& name) { getLabel()->setFontName(name); }
    virtual std::string getFontName() { return getLabel()->getFontName(); }
    // Made white at the first call, anchored at the middle of its left edge; the caller places it.
    virtual SharpText* getLabel() {
        if (_label == nullptr) {
            _label = SharpText::create();
            _label->setColor(engine::Color3B::WHITE);
            _label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            this->addChild(_label);
        }
        return _label;
    }
    virtual void setTextColorNormal(const engine::Color3B& color) {
        _textColorNormal = color;
        _textColorNormalSet = true;
        getLabel()->setColor(color);
    }
    virtual void setTextColorPressed(const engine::Color3B& color) {
        _textColorPressed = color;
        _textColorPressedSet = true;
    }

    void setStateNormal() override {
        Base::setStateNormal();
        if (_textColorNormalSet)
            getLabel()->setColor(_textColorNormal);
    }
    void setStatePressed() override {
        Base::setStatePressed();
        if (_textColorPressedSet)
            getLabel()->setColor(_textColorPressed);
    }

protected:
    SharpTextColorStateButton() = default;

private:
    SharpText* _label = nullptr;
    engine::Color3B _textColorNormal;
    bool _textColorNormalSet = false;
    engine::Color3B _textColorPressed;
    bool _textColorPressedSet = false;
};
