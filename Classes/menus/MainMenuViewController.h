// MainMenuViewController: the root screen of the menus: the logo and the "Resume", "Play" and "Settings"
// buttons, the loading cover while the packs load, and resuming the puzzle in progress.
#pragma once

#include "kit/Buttons.h"
#include "kit/DayNightObserver.h"
#include "kit/LogoTitle.h"
#include "kit/ViewController.h"
#include "model/LevelParameters.h"

#include <functional>
#include <string>
#include <vector>

class ColorTheme;
class LevelDataSource;
class LoadingView;

// The three buttons stand stacked from the bottom edge, each the full width and a seventh of the height;
// Resume (shown only while a puzzle is in progress) keeps its place above Play. Before another screen is
// pushed the buttons slide down and the logo up by half the height; they come back once the menu has
// reappeared, and only then take touches again. The advertising banner is hidden while the menu shows.
class MainMenuViewController : public ViewController {
public:
    static constexpr float kButtonFontSize = 49.0f;
    static constexpr int kResumeDelaySeconds = 1;

    static MainMenuViewController* createWith(LevelDataSource* dataSource, ColorTheme* theme);
    ~MainMenuViewController() override;
    virtual bool initWith(LevelDataSource* dataSource, ColorTheme* theme);

    MenuButton* addButtonWithTitle(const std::string& title, const std::string& imageName);
    void showResumeButton(bool show);
    void runPrePopAnimation(const std::function<void()>& then);
    void runPostPushAnimation(const std::function<void()>& then);
    void onPlayButton(engine::Ref* sender, engine::Widget::TouchEventType kind);
    void onSettingsButton(engine::Ref* sender, engine::Widget::TouchEventType kind);
    void onResumeButton(engine::Ref* sender, engine::Widget::TouchEventType kind);
    // Behind the resumed puzzle: its pack list and puzzle list, so that leaving it lands there.
    void rebuildStackUnder(const LevelParameters& puzzle);

    // Resume (while shown), Play and Settings; pressed only while the menu is at rest and loaded.
    std::vector<FocusItem> focusItems() override;
    ColorTheme* focusTheme() const override { return _theme; }

    void viewDidLoad() override;
    void layoutView() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDissapear() override;

    MenuButton* getResumeButton() const { return _resumeButton.get(); }
    MenuButton* getPlayButton() const { return _playButton; }
    MenuButton* getSettingsButton() const { return _settingsButton; }
    const std::vector<MenuButton*>& getButtons() const { return _buttons; }
    LogoTitle* getLogo() const { return _logo; }
    LoadingView* getLoadingView() const { return _loadingView; }
    const LevelParameters& getOngoingPuzzle() const { return _ongoing; }
    // Whether the buttons take touches (not while the menu is covered or sliding back).
    bool doButtonsTakeTouches() const { return _buttonsTakeTouches; }
    // Whether the buttons and the logo are moved off by the pre-pop slide.
    bool isMovedOff() const { return _movedOff; }

protected:
    MainMenuViewController() = default;

private:
    void placeButton(MenuButton* button);
    void moveParts(float direction, const std::function<void()>& then);
    void applyResumeColors();
    void setButtonsTakeTouches(bool take);

    LevelDataSource* _dataSource = nullptr;
    ColorTheme* _theme = nullptr;
    engine::RefPtr<MenuButton> _resumeButton;
    MenuButton* _playButton = nullptr;
    MenuButton* _settingsButton = nullptr;
    std::vector<MenuButton*> _buttons;
    LogoTitle* _logo = nullptr;
    LoadingView* _loadingView = nullptr;
    LevelParameters _ongoing;
    bool _movedOff = false;
    bool _buttonsTakeTouches = true;
    DayNightObserver _dayNight;
};
