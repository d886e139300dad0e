// VictoryButtonBar: the three option buttons, their thirds of the bar, the delegate calls, the times and
// the mistakes line.
#include "game/VictoryButtonBar.h"

#include "kit/SharpText.h"
#include "model/Utility.h"
#include "themes/ColorTheme.h"

namespace {
const float kTimesFontSize = 28.0f;
const float kTimesPadding = 12.0f;
} // namespace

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
    _timesBack = engine::LayerColor::create(engine::Color4B(34, 38, 46, 215));
    _timesLabel = engine::Label::createWithTTF("", engine::Label::getDefaultFontName(), kTimesFontSize);
    if (_timesBack == nullptr || _timesLabel == nullptr)
        return false;
    _timesLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    _timesBack->setVisible(false);
    addChild(_timesBack);
    _timesBack->addChild(_timesLabel);
    return true;
}

std::string VictoryButtonBar::timesText(long seconds, long bestSeconds, bool newBest) {
    const std::string time = "Time " + Utility::formattedTime(seconds);
    if (newBest || bestSeconds < 0)
        return time + " \u00b7 New best!";
    return time + " \u00b7 Best " + Utility::formattedTime(bestSeconds);
}

void VictoryButtonBar::setTimes(long seconds, long bestSeconds, bool newBest) {
    _timesLabel->setString(timesText(seconds, bestSeconds, newBest));
    _timesBack->setVisible(true);
    setContentSize(getContentSize());
}

OptionButton* VictoryButtonBar::createOptionButton(const std::string& icon) {
    OptionButton* button = createLeafOptionButton(icon);
    if (button == nullptr)
        return nullptr;
    addChild(button);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return button;
}

void VictoryButtonBar::onEnter() {
    Node::onEnter();
    _keys.listen(this, [this](engine::KeyCode code, bool shift) { return onFocusKey(code, shift); });
}

bool VictoryButtonBar::onFocusKey(engine::KeyCode code, bool shift) {
    if (!isVisible() || _theme == nullptr)
        return false;
    // Pressing a button may let the scene go; the bar stays alive until the key is handled.
    engine::RefPtr<VictoryButtonBar> keep(this);
    _focus.attach(this, _theme);
    using Handler = void (VictoryButtonBar::*)(engine::Ref*, engine::Widget::TouchEventType);
    const auto tapOf = [this](engine::Widget* button, Handler handler) {
        return wholeTap(button, [this, handler](engine::Ref* sender, engine::Widget::TouchEventType type) {
            (this->*handler)(sender, type);
        });
    };
    std::vector<FocusItem> items;
    items.emplace_back(_backButton, tapOf(_backButton, &VictoryButtonBar::onBack));
    items.emplace_back(_restartButton, tapOf(_restartButton, &VictoryButtonBar::onRestart));
    items.emplace_back(_nextButton, tapOf(_nextButton, &VictoryButtonBar::onNextButton));
    _focus.setItems(std::move(items));
    return _focus.handleKey(code, shift);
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
    // Above the buttons, as wide as the text.
    const engine::Size text = _timesLabel->getContentSize();
    const engine::Size back(text.width + 2.0f * kTimesPadding, text.height + kTimesPadding);
    _timesBack->setContentSize(back);
    _timesBack->setPosition(0.5f * (size.width - back.width), size.height + kTimesPadding);
    _timesLabel->setPosition(0.5f * back.width, 0.5f * back.height);
    // The mistakes stand above the times while the times are shown.
    if (_mistakesText != nullptr)
        _mistakesText->setPosition(
            size.width * 0.5f,
            _timesBack->isVisible() ? _timesBack->getPositionY() + back.height + kTimesPadding : size.height);
}
