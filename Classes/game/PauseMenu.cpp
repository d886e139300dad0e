// PauseMenu: its parts from the theme, the layout by size, the swallowing listener and the icons that
// follow the sound and music settings.
#include "game/PauseMenu.h"

#include "kit/ScreenArea.h"
#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "services/SoundManager.h"
#include "themes/ColorTheme.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/LayerGradient.h"

namespace {

using TouchHandler = void (PauseMenu::*)(engine::Ref*, engine::Widget::TouchEventType);

void connect(PauseMenu* menu, engine::Widget* button, TouchHandler handler) {
    button->addTouchEventListener([menu, handler](engine::Ref* sender, engine::Widget::TouchEventType type) {
        (menu->*handler)(sender, type);
    });
}

} // namespace

PauseMenu* PauseMenu::createWith(ColorTheme* theme) {
    auto* menu = new PauseMenu();
    return engine::autoreleaseOrDelete(menu, menu->initWith(theme));
}

bool PauseMenu::initWith(ColorTheme* theme) {
    if (theme == nullptr)
        return false;
    _theme = theme;

    _topGradient = engine::LayerGradient::create(theme->getPauseEndColor(), theme->getPauseStartColor());
    _bottomGradient = engine::LayerGradient::create(theme->getPauseStartColor(), theme->getPauseEndColor());
    if (_topGradient == nullptr || _bottomGradient == nullptr)
        return false;
    addChild(_topGradient);
    addChild(_bottomGradient);

    _titleText = SharpText::create("Pause", theme->getFontName(), kTitleFontSize);
    if (_titleText == nullptr)
        return false;
    _titleText->setTextColor(theme->getListTitleColor());
    addChild(_titleText);

    _restartButton = createOptionButton("restart.png");
    _dayNightButton = createOptionButton("daynight_dark.png");
    _backButton = createOptionButton("menu.png");
    _soundButton = createOptionButton(soundIconFile());
    _musicButton = createOptionButton(musicIconFile());
    _resumeButton = ClickButton::create(theme->getResumeButtonFile());
    if (_restartButton == nullptr || _dayNightButton == nullptr || _backButton == nullptr ||
        _soundButton == nullptr || _musicButton == nullptr || _resumeButton == nullptr)
        return false;
    addChild(_resumeButton);

    engine::Size win = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(255, 255, 255, 215), win.width, win.height))
        return false;

    connect(this, _resumeButton, &PauseMenu::onResume);
    connect(this, _restartButton, &PauseMenu::onRestart);
    connect(this, _dayNightButton, &PauseMenu::onDayNight);
    connect(this, _backButton, &PauseMenu::onBack);
    connect(this, _soundButton, &PauseMenu::onSound);
    connect(this, _musicButton, &PauseMenu::onMusic);

    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);

    _dayNight.listen([this]() { applyThemeColors(); });
    return true;
}

OptionButton* PauseMenu::createOptionButton(const std::string& icon) {
    OptionButton* button = createLeafOptionButton(icon);
    if (button == nullptr)
        return nullptr;
    addChild(button);
    return button;
}

void PauseMenu::onEnter() {
    LayerColor::onEnter();
    _keys.listen(this, [this](engine::KeyCode code, bool shift) { return onFocusKey(code, shift); });
}

void PauseMenu::refreshFocus() {
    _focus.attach(this, _theme);
    using Handler = void (PauseMenu::*)(engine::Ref*, engine::Widget::TouchEventType);
    const auto tapOf = [this](engine::Widget* button, Handler handler) {
        return wholeTap(button, [this, handler](engine::Ref* sender, engine::Widget::TouchEventType type) {
            (this->*handler)(sender, type);
        });
    };
    std::vector<FocusItem> items;
    items.emplace_back(_resumeButton, tapOf(_resumeButton, &PauseMenu::onResume));
    items.emplace_back(_backButton, tapOf(_backButton, &PauseMenu::onBack));
    items.emplace_back(_dayNightButton, tapOf(_dayNightButton, &PauseMenu::onDayNight));
    items.emplace_back(_soundButton, tapOf(_soundButton, &PauseMenu::onSound));
    items.emplace_back(_musicButton, tapOf(_musicButton, &PauseMenu::onMusic));
    items.emplace_back(_restartButton, tapOf(_restartButton, &PauseMenu::onRestart));
    _focus.setItems(std::move(items));
}

bool PauseMenu::onFocusKey(engine::KeyCode code, bool shift) {
    if (!isVisible())
        return false;
    // Pressing resume or back may let the menu go; it stays alive until the key is handled.
    engine::RefPtr<PauseMenu> keep(this);
    refreshFocus();
    return _focus.handleKey(code, shift);
}

void PauseMenu::onResume(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onResume(sender, type);
}

void PauseMenu::onRestart(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onRestart(sender, type);
}

void PauseMenu::onDayNight(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onDayNight(sender, type);
}

void PauseMenu::onBack(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onBack(sender, type);
}

void PauseMenu::onSound(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onSound(sender, type);
    if (type == engine::Widget::TouchEventType::ENDED)
        setIcon(_soundButton, soundIconFile());
}

void PauseMenu::onMusic(engine::Ref* sender, engine::Widget::TouchEventType type) {
    if (delegate != nullptr)
        delegate->onMusic(sender, type);
    if (type == engine::Widget::TouchEventType::ENDED)
        setIcon(_musicButton, musicIconFile());
}

std::string PauseMenu::soundIconFile() {
    return engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsSoundKey) ? "sound_crossed_dark.png"
                                                                                   : "sound_dark.png";
}

std::string PauseMenu::musicIconFile() {
    return engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsMusicKey) ? "music_crossed_dark.png"
                                                                                   : "music_dark.png";
}

void PauseMenu::setIcon(OptionButton* button, const std::string& icon) {
    SpriteUtility::setSpriteFile(button->getIcon(), icon);
    // Scales and places the new icon for the button's size.
    button->setContentSize(button->getContentSize());
}

void PauseMenu::setContentSize(const engine::Size& size) {
    engine::LayerColor::setContentSize(size);
    if (_resumeButton == nullptr)
        return;
    // The buttons keep to the portrait column; the gradients fill the whole width.
    const engine::Rect column = ScreenArea::portraitColumn(size);
    const float x = column.getMinX();
    const float w = column.size.width;
    const float h = size.height;

    float resumeWidth = _resumeButton->getContentSize().width;
    _resumeButton->setPosition(x + w * 0.5f, h * 0.5f);
    if (resumeWidth > 0.0f)
        _resumeButton->setScale(w * 0.25f / resumeWidth);

    const float rowY = h / 5.0f;
    _backButton->setPosition(x + w / 6.0f, rowY);
    _dayNightButton->setPosition(x + 2.0f * w / 6.0f, rowY);
    _soundButton->setPosition(x + 3.0f * w / 6.0f, rowY);
    _musicButton->setPosition(x + 4.0f * w / 6.0f, rowY);
    _restartButton->setPosition(x + 5.0f * w / 6.0f, rowY);

    _titleText->setPosition(x + w * 0.5f, h - h / 5.0f);
    const float fullWidth = size.width;

    _topGradient->setContentSize(engine::Size(fullWidth, h * 0.5f));
    _topGradient->setPosition(0.0f, h * 0.5f);
    _bottomGradient->setContentSize(engine::Size(fullWidth, h * 0.5f));
    _bottomGradient->setPosition(0.0f, 0.0f);
}

void PauseMenu::applyThemeColors() {
    const engine::Color4B start = _theme->getPauseStartColor();
    const engine::Color4B end = _theme->getPauseEndColor();
    _topGradient->setStartColor(engine::Color3B(end));
    _topGradient->setStartOpacity(end.a);
    _topGradient->setEndColor(engine::Color3B(start));
    _topGradient->setEndOpacity(start.a);
    _bottomGradient->setStartColor(engine::Color3B(start));
    _bottomGradient->setStartOpacity(start.a);
    _bottomGradient->setEndColor(engine::Color3B(end));
    _bottomGradient->setEndOpacity(end.a);
    _titleText->setTextColor(_theme->getListTitleColor());
}
