// GameTitleBar: the strip at the top of the game scene with the elapsed time, the pause button and the
// banner's placeholder.
#pragma once

#include "kit/Buttons.h"
#include "kit/DayNightObserver.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

class AddPlaceholder;
class ColorTheme;

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
} // namespace engine

class GameTitleBarDelegate {
public:
    virtual ~GameTitleBarDelegate() = default;
    // The pause button's touch event as it came (the scene acts on its end).
    virtual void onPauseButton(engine::Ref* /*sender*/, engine::Widget::TouchEventType /*event*/) {}
};

// Positioned by its anchor point. Restyles its time font and pause icon when night mode switches.
class GameTitleBar : public engine::LayerColor, public GameTitleBarDelegate {
public:
    static GameTitleBar* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    void onPauseButton(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void setContentSize(const engine::Size& size) override;

    ClickButton* getPauseButton() const { return _pauseButton; }
    engine::Sprite* getPauseIcon() const { return _pauseIcon; }
    // The game scene writes the elapsed time here.
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::Scale9Sprite* getSeparator() const { return _separator; }
    AddPlaceholder* getAdPlaceholder() const { return _adPlaceholder; }

    // The bitmap font of the time for the theme's current mode.
    static const char* timeFontFor(bool nightMode);

    // Not owned.
    GameTitleBarDelegate* delegate = nullptr;

protected:
    GameTitleBar() = default;
    void applyTheme();

private:
    ColorTheme* _theme = nullptr;
    ClickButton* _pauseButton = nullptr;
    engine::Sprite* _pauseIcon = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::Scale9Sprite* _separator = nullptr;
    AddPlaceholder* _adPlaceholder = nullptr;
    DayNightObserver _dayNight;
};
