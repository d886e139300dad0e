// VictoryButtonBar: the row of back, restart and next buttons shown after a victory, with the solve and
// best times and the mistakes counted when mistakes are checked.
#pragma once

#include "kit/Buttons.h"
#include "kit/KeyboardFocus.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <string>

class ColorTheme;
class SharpText;

// Told about the victory bar's buttons; each operation gets the button and every touch event it fires,
// and does nothing by default.
class VictoryButtonBarDelegate {
public:
    virtual ~VictoryButtonBarDelegate() = default;
    virtual void onNextButton(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onRestart(engine::Ref*, engine::Widget::TouchEventType) {}
    virtual void onBack(engine::Ref*, engine::Widget::TouchEventType) {}
};

// Three circular leaf buttons centred in thirds of the bar's width, back, restart and next from left to
// right, at half its height. It acts on nothing itself: each button goes to the delegate. Above the
// buttons it can show how many mistakes the player made.
class VictoryButtonBar : public engine::Node {
public:
    static VictoryButtonBar* create();
    bool init() override;

    // A circular leaf button with `icon`, anchored in its centre and added to the bar.
    OptionButton* createOptionButton(const std::string& icon);

    void onNextButton(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onRestart(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onBack(engine::Ref* sender, engine::Widget::TouchEventType type);

    // Not owned.
    VictoryButtonBarDelegate* delegate = nullptr;

    OptionButton* getNextButton() const { return _nextButton; }
    OptionButton* getRestartButton() const { return _restartButton; }
    OptionButton* getBackButton() const { return _backButton; }

    // The line above the buttons: "Time 01:05 · Best 00:58", or "Time 00:58 · New best!" when this
    // solve is the fastest.
    static std::string timesText(long seconds, long bestSeconds, bool newBest);
    void setTimes(long seconds, long bestSeconds, bool newBest);
    engine::Label* getTimesLabel() const { return _timesLabel; }
    // Shows "Mistakes: N" centred above the buttons in the theme's font and title colour; a count below
    // 0 (mistakes not checked) hides it.
    void showMistakes(int count, ColorTheme* theme);
    SharpText* getMistakesText() const { return _mistakesText; }

    void setContentSize(const engine::Size& size) override;

    // While the bar shows, Tab, Shift+Tab and the arrows move over back, restart and next, and Enter or
    // Space press the focused button with a whole tap; the ring takes `theme`'s colours.
    void setTheme(ColorTheme* theme) { _theme = theme; }
    KeyboardFocus& getKeyboardFocus() { return _focus; }
    bool onFocusKey(engine::KeyCode code, bool shift);
    void onEnter() override;

protected:
    VictoryButtonBar() = default;

private:
    OptionButton* _nextButton = nullptr;
    OptionButton* _restartButton = nullptr;
    OptionButton* _backButton = nullptr;
    // White on a dark pill, legible on every theme by day and at night.
    engine::LayerColor* _timesBack = nullptr;
    engine::Label* _timesLabel = nullptr;
    SharpText* _mistakesText = nullptr;
    ColorTheme* _theme = nullptr;
    KeyboardFocus _focus;
    FocusKeyListener _keys;
};
