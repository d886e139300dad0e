// TextInputDialog: the caption and the edit box, their places, and the typing reported to the delegate.
#include "kit/TextInputDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/Label.h"

TextInputDialog* TextInputDialog::create() {
    auto* dialog = new TextInputDialog();
    return engine::autoreleaseOrDelete(dialog, dialog->init());
}

bool TextInputDialog::init() {
    _caption = engine::Label::create();
    if (_caption == nullptr)
        return false;
    _caption->setTextColor(engine::Color4B(0, 0, 255, 255));
    _caption->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    _caption->setFontSize(kFontSize);
    _caption->setHorizontalAlignment(engine::TextHAlignment::CENTER);

    _editBox = engine::EditBox::create(engine::Size(100.0f, 100.0f), "rounded.png");
    if (_editBox == nullptr)
        return false;
    _editBox->setFontColor(engine::Color3B(0, 0, 0));
    _editBox->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _editBox->setFontSize(kFontSize);
    _editBox->setInputFlag(engine::EditBox::InputFlag::INITIAL_CAPS_WORD);

    addChild(_caption);
    addChild(_editBox);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(255, 255, 255, 240), win.width, win.height))
        return false;
    _editBox->setDelegate(this);
    return true;
}

void TextInputDialog::setContentSize(const engine::Size& size) {
    engine::LayerColor::setContentSize(size);
    if (_editBox == nullptr)
        return;
    _editBox->setContentSize(engine::Size(size.width * 0.5f, kRowHeight));
    _editBox->setPosition(size.width * 0.5f, size.height / 3.0f + size.height / 3.0f);
    _caption->setDimensions(size.width, kRowHeight);
    _caption->setPosition(size.width * 0.5f, _editBox->getPositionY());
}

void TextInputDialog::onEnter() {
    engine::LayerColor::onEnter();
    _editBox->openKeyboard();
}

void TextInputDialog::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    if (delegate == nullptr)
        return;
    if (!text.empty() && text.back() == '\n')
        delegate->textInputFinsihedTyping(this);
    else
        delegate->textInputChangedText(this);
}
