// VictoryButtonBar: the three option buttons, their thirds of the bar, the delegate calls and the
// mistakes line.
#include "game/VictoryButtonBar.h"

#include "kit/SharpText.h"
#include "themes/ColorTheme.h"

VictoryButtonBar* VictoryButtonBar::create() {
    auto* bar = new VictoryButtonBar();
    return engine::autoreleaseOrDelete(bar, bar->init());
}

bool VictoryButtonBar::init() {
    if (!engine::Node::init())
        return false;
    _nextButton = createOptionButton("next.png");
    _restartButton = createOptionButton("restart.png");
    _backButton = createOptionButton("menu.png");
    if (_nextButton == nullptr || _restartButton == nullptr || _backButton == nullptr)
        return false;
    _nextButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onNextButton(sender, type); });
    _restartButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onRestart(sender, type); });
    _backButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBack(sender, type); });
    return true;
}

OptionButton* VictoryButtonBar::createOptionButton(const std::string& icon) {
    OptionButton* button = createLeafOptionButton(icon);
    if (button == nullptr)
        return nullptr;
    addChild(button);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return button;
}

void VictoryButtonBar::onNextButton(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onNextButton(sender, type);
}

void VictoryButtonBar::onRestart(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onRestart(sender, type);
}

void VictoryButtonBar::onBack(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onBack(sender, type);
}

void VictoryButtonBar::showMistakes(int count, ColorTheme* theme) {
    if (count < 0 || theme == nullptr) {
        if (_mistakesText != nullptr)
            _mistakesText->setVisible(false);
        return;
    }
    if (_mistakesText == nullptr) {
        _mistakesText = SharpText::create("", theme->getFontName(), 36);
        if (_mistakesText == nullptr)
            return;
        _mistakesText->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        addChild(_mistakesText);
        setContentSize(_contentSize);
    }
    _mistakesText->setTextColor(theme->getListTitleColor());
    _mistakesText->setString("Mistakes: " + std::to_string(count));
    _mistakesText->setVisible(true);
}

void VictoryButtonBar::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_nextButton == nullptr)
        return;
    const float third = size.width / 3.0f;
    _backButton->setPosition(0.5f * third, size.height * 0.5f);
    _restartButton->setPosition(1.5f * third, size.height * 0.5f);
    _nextButton->setPosition(2.5f * third, size.height * 0.5f);
    if (_mistakesText != nullptr)
        _mistakesText->setPosition(size.width * 0.5f, size.height);
}
