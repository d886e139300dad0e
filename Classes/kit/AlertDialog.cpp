// AlertDialog: building the panel and its buttons, the layout by number of buttons, and the dismissal.
#include "kit/AlertDialog.h"

#include "kit/ScreenArea.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

namespace {

const engine::Color3B kMessageColor(166, 166, 166);
constexpr float kButtonsBottom = 40.0f;
constexpr float kButtonRowHeight = 120.0f;

} // namespace

AlertDialog* AlertDialog::create(const std::string& title, const std::string& message, ColorTheme* theme,
                                 const std::vector<std::string>& buttonTitles) {
    auto* dialog = new AlertDialog();
    return engine::autoreleaseOrDelete(dialog, dialog->init(title, message, theme, buttonTitles));
}

bool AlertDialog::init(const std::string& title, const std::string& message, ColorTheme* theme,
                       const std::vector<std::string>& buttonTitles) {
    if (theme == nullptr) {
        engine::log("\nalert dialog \"%s\" made without a theme", title.c_str());
        return false;
    }
    _theme = theme;
    if (!initBasic())
        return false;
    _title = title;
    _message = message;
    for (const std::string& buttonTitle : buttonTitles)
        addButtonWithTitle(buttonTitle);
    return true;
}

bool AlertDialog::initBasic() {
    _panel = SpriteUtility::scale9WithFrame("level_cell_background.png");
    SpriteUtility::stretchFromCentre(_panel);
    addChild(_panel);
    _titleLabel = SharpText::create("", _theme->getFontName(), kTitleFontSize);
    _messageLabel = SharpText::create("", _theme->getFontName(), kTitleFontSize);
    _panel->addChild(_titleLabel);
    _panel->addChild(_messageLabel);
    if (!BlockerLayer::init())
        return false;
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(50);
    return true;
}

DialogButton* AlertDialog::buttonWithTitle(const std::string& title) {
    DialogButton* button = DialogButton::create(_theme->getNormalButtonFile());
    if (button == nullptr)
        return nullptr;
    button->loadTexturePressed(_theme->getPressedButtonFile());
    button->setScale9Enabled(true);
    button->setMovableFont(_theme->getFontName());
    button->setMovableFontSize(kTitleFontSize);
    button->setMovableText(title);
    button->setTitleOffset(10.0f);
    return button;
}

void AlertDialog::addButtonWithTitle(const std::string& title) {
    DialogButton* button = buttonWithTitle(title);
    if (button == nullptr) {
        engine::log("\nalert dialog button \"%s\" could not be made", title.c_str());
        return;
    }
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButton(sender, type); });
    button->setTag(static_cast<int>(_buttons.size()));
    _buttons.push_back(button);
    _panel->addChild(button);
}

std::string AlertDialog::buttonTitleAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _buttons.size())
        return "";
    return _buttons[static_cast<std::size_t>(index)]->getMovableTitle()->getString();
}

void AlertDialog::show() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        engine::log("\nalert dialog \"%s\" not shown: no scene is running", _title.c_str());
        return;
    }
    if (getParent() != nullptr)
        return;
    scene->addChild(this);
}

void AlertDialog::onButton(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    dismissWithClickedButtonIndex(static_cast<engine::Node*>(sender)->getTag());
}

void AlertDialog::dismissWithClickedButtonIndex(int index) {
    if (delegate != nullptr)
        delegate->alertViewWillDismissButtonAt(this, index);
    retain();
    removeFromParent();
    if (delegate != nullptr)
        delegate->alertViewDidDismissButtonAt(this, index);
    release();
}

void AlertDialog::setContentSize(const engine::Size& size) {
    BlockerLayer::setContentSize(size);
    if (_panel == nullptr)
        return;
    const engine::Rect column = ScreenArea::portraitColumn(size);
    _panel->setPosition(column.getMidX(), column.getMidY());
    _panel->setContentSize(engine::Size(column.size.width * 0.9f, column.size.height * 0.6f));
}

void AlertDialog::onVisibleAreaChanged() {
    BlockerLayer::onVisibleAreaChanged();
    layoutElements();
}

void AlertDialog::onEnter() {
    BlockerLayer::onEnter();
    layoutElements();
    _keys.listen(this, [this](engine::KeyCode code, bool shift) { return onFocusKey(code, shift); });
    refreshFocus();
    if (KeyboardFocus::isKeyboardActive())
        _focus.show();
}

void AlertDialog::refreshFocus() {
    _focus.attach(this, _theme);
    std::vector<FocusItem> items;
    for (DialogButton* button : _buttons) {
        const int index = button->getTag();
        items.emplace_back(button, [this, index] { dismissWithClickedButtonIndex(index); });
    }
    _focus.setItems(std::move(items));
}

bool AlertDialog::onFocusKey(engine::KeyCode code, bool shift) {
    // Pressing a button lets the dialog go; it stays alive until the key is handled.
    engine::RefPtr<AlertDialog> keep(this);
    refreshFocus();
    return _focus.handleKey(code, shift);
}

void AlertDialog::layoutElements() {
    const float w = _panel->getContentSize().width;
    const engine::Size textArea(w * 0.9f, 0.0f);
    _titleLabel->setString(_title);
    _titleLabel->setContentSize(textArea);
    _titleLabel->setTextAreaSize(textArea);
    _messageLabel->setString(_message);
    _messageLabel->setContentSize(textArea);
    _messageLabel->setTextAreaSize(textArea);
    const float titleHeight = _titleLabel->getContentSize().height;
    const float messageHeight = _messageLabel->getContentSize().height;

    const std::size_t count = _buttons.size();
    float block = 0.0f;
    if (count == 1) {
        DialogButton* button = _buttons[0];
        button->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        button->setPosition(w * 0.5f, kButtonsBottom);
        button->setContentSize(engine::Size(w * 0.8f, kButtonHeight));
        block = kButtonsBottom + kButtonHeight;
    } else if (count == 2) {
        DialogButton* first = _buttons[0];
        DialogButton* second = _buttons[1];
        const engine::Size size((w - 3.0f * kMargin) * 0.5f, kButtonHeight);
        first->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        first->setPosition(kMargin, kButtonsBottom);
        first->setContentSize(size);
        second->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        second->setPosition(first->getPositionX() + size.width + kMargin, first->getPositionY());
        second->setContentSize(size);
        block = kButtonsBottom + kButtonHeight;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            DialogButton* button = _buttons[i];
            button->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            button->setContentSize(engine::Size(w * 0.8f, kButtonHeight));
            button->setPosition(w * 0.5f, static_cast<float>(i) * kButtonRowHeight + kMargin);
        }
        block = static_cast<float>(count) * kButtonRowHeight;
    }

    const float height = titleHeight + kMargin + messageHeight + kMargin + block + kMargin;
    _panel->setContentSize(engine::Size(w, height));

    _titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _titleLabel->setColor(engine::Color3B(0, 0, 0));
    _titleLabel->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    _titleLabel->setPosition(w * 0.5f, height - kMargin);

    _messageLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _messageLabel->setColor(kMessageColor);
    _messageLabel->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    _messageLabel->setPosition(w * 0.5f, _titleLabel->getPositionY() - titleHeight - kMargin);
}
