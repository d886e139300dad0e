// PressedTitleButton: a button layer whose centred title moves down by an offset while it is held.
#pragma once

#include "kit/SharpText.h"
#include "kit/StateButton.h"

#include <string>

template <typename Base> class PressedTitleButton : public Base {
public:
    static PressedTitleButton* create(const std::string& normalImage = "") {
        auto* button = new PressedTitleButton();
        return engine::autoreleaseOrDelete(button, button->initWithImage(normalImage));
    }

    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disableImage, engine::TextureResType texType) override {
        if (!Base::init(normalImage, selectedImage, disableImage, texType))
            return false;
        _title = SharpText::create("", "", 10);
        this->addChild(_title);
        return true;
    }

    virtual void setMovableText(const std::string& text) { _title->setString(text); }
    virtual void setMovableFont(const std::string& name) { _title->setFontName(name); }
    virtual void setMovableFontSize(float size) { _title->setFontSize(size); }
    SharpText* getMovableTitle() const { return _title; }

    void setTitleOffset(float offset) { _titleOffset = offset; }
    float getTitleOffset() const { return _titleOffset; }

    void setContentSize(const engine::Size& size) override {
        Base::setContentSize(size);
        if (_title)
            _title->setPosition(this->_contentSize.width * 0.5f, this->_contentSize.height * 0.5f);
    }

    void setStatePressed() override {
        Base::setStatePressed();
        _title->setPosition(this->_contentSize.width * 0.5f, this->_contentSize.height * 0.5f - _titleOffset);
    }
    void setStateNormal() override {
        Base::setStateNormal();
        _title->setPosition(this->_contentSize.width * 0.5f, this->_contentSize.height * 0.5f);
    }

protected:
    PressedTitleButton() = default;

private:
    float _titleOffset = 0.0f;
    SharpText* _title = nullptr;
};
