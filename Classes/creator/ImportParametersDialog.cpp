// ImportParametersDialog: the caption, the width and cell boxes, the buttons and their places.
#include "creator/ImportParametersDialog.h"

#include "creator/DefaultWidgets.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

#include <algorithm>

using namespace engine;

namespace {

Label* makeLabel(const std::string& text, float size, const Color4B& colour) {
    Label* label = Label::create();
    label->setString(text);
    label->setFontSize(size);
    label->setTextColor(colour);
    return label;
}

EditBox* makeBox(const std::string& placeholder) {
    EditBox* box = EditBox::create(Size(100.0f, 100.0f), "rounded.png");
    if (box == nullptr)
        return nullptr;
    box->setFontColor(Color3B(0, 0, 0));
    box->setFontSize(ImportParametersDialog::kFontSize);
    box->setPlaceHolder(placeholder);
    box->setInputMode(EditBox::InputMode::NUMERIC);
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    return box;
}

std::string withoutLineFeeds(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }),
               text.end());
    return text;
}

} // namespace

ImportParametersDialog* ImportParametersDialog::create(ColorTheme* theme) {
    auto* dialog = new ImportParametersDialog();
    dialog->_theme = theme;
    return autoreleaseOrDelete(dialog, dialog->init());
}

bool ImportParametersDialog::init() {
    _caption = makeLabel("Enter Parameters", kFontSize + 4.0f, Color4B(0, 0, 255, 255));
    _message = makeLabel("", kFontSize * 0.8f, Color4B(180, 0, 0, 255));
    _widthCaption = makeLabel("Width", kFontSize, Color4B(0, 0, 0, 255));
    _cellsCaption = makeLabel("Cells", kFontSize, Color4B(0, 0, 0, 255));
    _widthBox = makeBox("columns");
    _cellsBox = makeBox("digits, top row first");
    _doneButton = DefaultWidgets::newDefaultButton();
    _cancelButton = DefaultWidgets::newDefaultButton();
    if (!_widthBox || !_cellsBox || !_doneButton || !_cancelButton)
        return false;
    _widthBox->setMaxLength(2);
    _cellsBox->setMaxLength(900);
    for (Label* label : {_caption, _message, _widthCaption, _cellsCaption}) {
        label->setHorizontalAlignment(TextHAlignment::CENTER);
        addChild(label);
    }
    addChild(_widthBox);
    addChild(_cellsBox);
    const std::pair<Button*, const char*> buttons[] = {{_doneButton, "Done"}, {_cancelButton, "Cancel"}};
    for (const auto& entry : buttons) {
        entry.first->setScale9Enabled(true);
        entry.first->setContentSize(Size(170.0f, 56.0f));
        entry.first->setTitleText(entry.second);
        entry.first->setTitleColor(Color3B(0, 0, 0));
        entry.first->setTitleFontSize(kFontSize);
        addChild(entry.first);
    }
    _doneButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            done();
    });
    _cancelButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            cancel();
    });
    const Size win = Director::getInstance()->getWinSize();
    if (!initWithColor(Color4B(255, 255, 255, 240), win.width, win.height))
        return false;
    _widthBox->setDelegate(this);
    _cellsBox->setDelegate(this);

    auto* shield = EventListenerTouchOneByOne::create();
    shield->setSwallowTouches(true);
    shield->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(shield, this);
    return true;
}

void ImportParametersDialog::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    if (_widthBox == nullptr)
        return;
    const float w = size.width;
    const float top = size.height * 0.75f;
    _caption->setDimensions(w, 0.0f);
    _caption->setPosition(Vec2(0.5f * w, top));
    _message->setDimensions(0.9f * w, 0.0f);
    _message->setPosition(Vec2(0.5f * w, top - 50.0f));
    _widthCaption->setPosition(Vec2(0.15f * w, top - 120.0f));
    _widthBox->setContentSize(Size(0.6f * w, kRowHeight));
    _widthBox->setPosition(Vec2(0.6f * w, top - 120.0f));
    _cellsCaption->setPosition(Vec2(0.15f * w, top - 190.0f));
    _cellsBox->setContentSize(Size(0.6f * w, kRowHeight));
    _cellsBox->setPosition(Vec2(0.6f * w, top - 190.0f));
    _doneButton->setPosition(Vec2(0.3f * w, top - 280.0f));
    _cancelButton->setPosition(Vec2(0.7f * w, top - 280.0f));
}

void ImportParametersDialog::onEnter() {
    LayerColor::onEnter();
    _keys.listen(this, [this](KeyCode code, bool shift) { return onFocusKey(code, shift); });
    refreshFocus();
    _widthBox->openKeyboard();
    if (KeyboardFocus::isKeyboardActive())
        _focus.show();
}

void ImportParametersDialog::refreshFocus() {
    _focus.attach(this, _theme);
    // A box the focus reaches takes the typing; on a button no box does, so Enter reaches the focus.
    _focus.setReveal([this](Node* node) {
        if (node == _widthBox || node == _cellsBox) {
            static_cast<EditBox*>(node)->openKeyboard();
            return;
        }
        _widthBox->closeKeyboard();
        _cellsBox->closeKeyboard();
    });
    std::vector<FocusItem> items;
    items.emplace_back(_widthBox, [this] { _widthBox->openKeyboard(); });
    items.emplace_back(_cellsBox, [this] { _cellsBox->openKeyboard(); });
    items.emplace_back(_doneButton, [this] { done(); });
    items.emplace_back(_cancelButton, [this] { cancel(); });
    _focus.setItems(std::move(items));
}

bool ImportParametersDialog::onFocusKey(KeyCode code, bool shift) {
    // Done or Cancel may let the dialog go; it stays alive until the key is handled.
    RefPtr<ImportParametersDialog> keep(this);
    return _focus.handleKey(code, shift);
}

void ImportParametersDialog::editBoxEditingDidBegin(EditBox* box) {
    // A tap or the return key chose the box: the focus goes along.
    _focus.moveTo(box);
}

void ImportParametersDialog::editBoxReturn(EditBox* box) {
    if (box == _widthBox)
        _cellsBox->openKeyboard();
    else if (box == _cellsBox)
        done();
}

void ImportParametersDialog::done() {
    if (delegate)
        delegate->importParametersDialogDone(this, withoutLineFeeds(_widthBox->getText()),
                                             withoutLineFeeds(_cellsBox->getText()));
}

void ImportParametersDialog::cancel() {
    if (delegate)
        delegate->importParametersDialogCancelled(this);
}

void ImportParametersDialog::setMessage(const std::string& text) {
    _message->setString(text);
}
