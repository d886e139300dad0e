// PauseMenu: the screen-covering menu of a paused game: resume, and a row of option buttons.
#pragma once

#include "kit/Buttons.h"
#include "kit/DayNightObserver.h"
#include "kit/KeyboardFocus.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

#include <string>

class ColorTheme;
class SharpText;

namespace engine {
class EventListenerTouchOneByOne;
class LayerGradient;
} // namespace engine

// Told about the pause menu's buttons; each operation gets the button and every touch event it fires,
// and does nothing by default.
class PauseMenuDelegate {
public:
    virtual ~PauseMenuDelegate() = default;
    virtual void onResume(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onRestart(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onDayNight(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onBack(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onSound(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onMusic(engine::Ref*, engine::Widget::TouchEventType) {}
};

// A white veil (opacity 215) under two gradients that meet in the theme's pause start colour along the
// middle, the title "Pause" near the top, the theme's resume button in the centre and the option row
// (back, day/night, sound, music, restart) at a fifth of the height. It claims and swallows every touch
// that its own buttons do not take, so nothing under it reacts. It acts on nothing itself: each button
// goes to the delegate, and only the sound and music icons follow their settings after a completed tap.
class PauseMenu : public engine::LayerColor, public PauseMenuDelegate {
public:
    static constexpr float kTitleFontSize = 48.0f;

    static PauseMenu* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    // A circular leaf button with `icon`, added to the menu.
    OptionButton* createOptionButton(const std::string& icon);

    void onResume(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void onRestart(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void onDayNight(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void onBack(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    // After the delegate, a lifted finger shows the sound setting as it now stands.
    void onSound(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void onMusic(engine::Ref* sender, engine::Widget::TouchEventType type) override;

    // The icons for the settings as they stand ("…_crossed_dark.png" while switched off).
    static std::string soundIconFile();
    static std::string musicIconFile();

    // Not owned.
    PauseMenuDelegate* delegate = nullptr;

    ClickButton* getResumeButton() const { return _resumeButton; }
    OptionButton* getRestartButton() const { return _restartButton; }
    OptionButton* getDayNightButton() const { return _dayNightButton; }
    OptionButton* getBackButton() const { return _backButton; }
    OptionButton* getSoundButton() const { return _soundButton; }
    OptionButton* getMusicButton() const { return _musicButton; }
    SharpText* getTitleText() const { return _titleText; }
    engine::LayerGradient* getTopGradient() const { return _topGradient; }
    engine::LayerGradient* getBottomGradient() const { return _bottomGradient; }

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;

    // While the menu shows, Tab, Shift+Tab and the arrows move over resume and the option row, and Enter
    // or Space press the focused button as a tap would; Escape stays the scene's (it resumes).
    KeyboardFocus& getKeyboardFocus() { return _focus; }
    bool onFocusKey(engine::KeyCode code, bool shift);

protected:
    PauseMenu() = default;

private:
    void applyThemeColors();
    static void setIcon(OptionButton* button, const std::string& icon);

    ColorTheme* _theme = nullptr;
    ClickButton* _resumeButton = nullptr;
    OptionButton* _restartButton = nullptr;
    OptionButton* _dayNightButton = nullptr;
    OptionButton* _backButton = nullptr;
    OptionButton* _soundButton = nullptr;
    OptionButton* _musicButton = nullptr;
    SharpText* _titleText = nullptr;
    engine::LayerGradient* _topGradient = nullptr;
    engine::LayerGradient* _bottomGradient = nullptr;
    // Owned by the event dispatcher, which drops it when the menu is destroyed.
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    DayNightObserver _dayNight;
    KeyboardFocus _focus;
    FocusKeyListener _keys;
    void refreshFocus();
};
