// GameTitleBar: its parts, their layout from the bar's size, and the night-mode restyle.
#include "GameElements/GameTitleBar.h"

#include "kit/AddPlaceholder.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/scene/Label.h"

GameTitleBar* GameTitleBar::createWith(ColorTheme* theme) {
    auto* bar = new GameTitleBar();
    return engine::autoreleaseOrDelete(bar, bar->initWith(theme));
}

const char* GameTitleBar::timeFontFor(bool nightMode) {
    return nightMode ? "BMFonts/BariolBold48Light.fnt" : "BMFonts/BariolBold48Dark.fnt";
}

bool GameTitleBar::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::LayerColor::init())
        return false;
    _theme = theme;
    setIgnoreAnchorPointForPosition(false);

    _pauseButton = ClickButton::create("");
    if (_pauseButton == nullptr)
        return false;
    _pauseButton->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    _pauseIcon = SpriteUtility::spriteWithFrame("pause.png");
    _pauseIcon->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    _pauseButton->addChild(_pauseIcon);
    _pauseButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType event) { onPauseButton(sender, event); });

    _timeLabel = engine::Label::createWithBMFont(timeFontFor(theme->nightMode), "00:00",
                                                 engine::TextHAlignment::CENTER);
    _timeLabel->setVerticalAlignment(engine::TextVAlignment::CENTER);

    _separator = SpriteUtility::scale9WithFrame("square.png");
    _separator->setAnchorPoint(engine::Vec2(0.0f, 0.0f));

    _adPlaceholder = AddPlaceholder::createWith(theme);
    if (_adPlaceholder == nullptr)
        return false;
    _adPlaceholder->setAnchorPoint(engine::Vec2(0.5f, 0.0f));

    addChild(_separator);
    addChild(_timeLabel);
    addChild(_pauseButton);
    addChild(_adPlaceholder);
    applyTheme();
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

void GameTitleBar::applyTheme() {
    _pauseIcon->setColor(engine::Color3B(_theme->getListTitleColor()));
    _separator->setColor(_theme->getLogoLineColor());
    const char* font = timeFontFor(_theme->nightMode);
    if (_timeLabel->getBMFontFilePath() != font)
        _timeLabel->setBMFontFilePath(font);
}

void GameTitleBar::onPauseButton(engine::Ref* sender, engine::Widget::TouchEventType event) {
    if (delegate != nullptr)
        delegate->onPauseButton(sender, event);
}

void GameTitleBar::setContentSize(const engine::Size& size) {
    engine::LayerColor::setContentSize(size);
    if (_pauseButton == nullptr)
        return;
    float w = size.width;
    float h = size.height;
    _pauseButton->setContentSize(engine::Size(h, h));
    _pauseButton->setPosition(w, h * 0.5f);
    float iconHeight = _pauseIcon->getContentSize().height;
    if (iconHeight > 0.0f)
        _pauseIcon->setScale((h - 66.0f) / iconHeight);
    const engine::Size& button = _pauseButton->getContentSize();
    _pauseIcon->setPosition(button.width, button.height * 0.5f);
    _timeLabel->setDimensions(w, h);
    _timeLabel->setPosition(w * 0.5f, h * 0.5f);
    _separator->setPosition(0.0f, 0.0f);
    _separator->setContentSize(engine::Size(w, h * 0.06f));
    _adPlaceholder->setPosition(w * 0.5f, h);
    _adPlaceholder->setContentSize(engine::Size(297.85f, 85.1f));
}
