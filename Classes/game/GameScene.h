// GameScene: the full-screen scene that plays one puzzle with its timer, pause menu, saving, victory,
// next puzzle and restart.
#pragma once

#include "GameElements/GameTitleBar.h"
#include "game/GameLayout.h"
#include "game/PauseMenu.h"
#include "game/VictoryButtonBar.h"
#include "gameplay/LevelDelegate.h"
#include "kit/AlertDialog.h"
#include "kit/DayNightObserver.h"
#include "model/LevelParameters.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <vector>

class ColorTheme;
class DynamicBackground;
class Level;
class LevelDataSource;
class PinnedClueLayer;

namespace engine {
class EventKeyboard;
class EventListenerCustom;
class EventListenerKeyboard;
enum class KeyCode;
} // namespace engine

// Background, level and title bar hang below the advertising banner; the pause menu is kept aside and
// attached over everything while paused; the victory bar appears after the victory animation. The timer
// counts whole seconds while the scene is on stage, not paused and not finished. Progress is saved as
// the ongoing puzzle when the puzzle opens, at every pause (the app going to the background pauses) and
// when the scene leaves the stage while still playing. Keys: Escape pauses, resumes from the pause menu,
// cancels the restart dialog and leaves after a victory; Ctrl+Z undoes and Ctrl+Y or Ctrl+Shift+Z redo
// while playing.
class GameScene : public engine::Scene,
                  public GameTitleBarDelegate,
                  public PauseMenuDelegate,
                  public VictoryButtonBarDelegate,
                  public LevelDelegate,
                  public AlertDialogDelegate {
public:
    static constexpr const char* kTimerKey = "GameTimeSchedule";
    static constexpr int kRestartDialogTag = 1;
    static constexpr double kFrameInterval = 1.0 / 30.0;
    static constexpr double kDefaultFrameInterval = 1.0 / 60.0;
    // On a landscape screen at least this many pixels high, the start zoom keeps clue numbers at least
    // kLegibleDigitPixels high (the board then pans).
    static constexpr float kLegibleFrameHeight = 720.0f;
    static constexpr float kLegibleDigitPixels = 11.0f;
    // A board that fits a landscape area at its pictures' size is shown larger, up to this scale.
    static constexpr float kLargestLandscapeScale = 1.5f;

    // `dataSource` may be null (nothing is then saved or read); the theme must outlive the scene.
    static GameScene* createWith(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                 ColorTheme* theme);
    ~GameScene() override;

    virtual bool initWith(LevelDataSource* dataSource, const LevelParameters& puzzle, ColorTheme* theme);
    void alertViewDidDismissButtonAt(AlertDialog* dialog, int index) override;
    virtual void loadNextLevel();
    void onNextButton(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    virtual void onApplicationEnterBackground();
    virtual void pauseGame();
    virtual void unpauseGame();
    virtual void restartPuzzle();
    void onPauseButton(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onResume(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onRestart(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onDayNight(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onBack(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onSound(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void onMusic(engine::Ref* sender, engine::Widget::TouchEventType event) override;
    void finishedLevel(Level* level) override;
    void finishedGameOverAnimation(Level* level) override;
    void onHintButton() override;

    // Timer.
    void resumeTimer();
    void pauseTimer();
    void timerDidFire(float dt);
    void setSeconds(long s);
    void resetTimer();

    // Saving and data.
    void storeCurrentLevel();
    void refreshData();
    void showRestartDialog();
    // The choice made when the pack's list `puzzles` arrives after "next".
    virtual void chooseNextLevel(const std::vector<LevelParameters>& puzzles);

    // Keys: Escape, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z (see the class comment).
    void onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event);

    void setContentSize(const engine::Size& size) override;
    // Places the bars, the level and its board for the visible area and the board's size.
    void layoutScene();
    void onEnter() override;
    void onExit() override;

    LevelDataSource* getDataSource() const { return _dataSource; }
    const LevelParameters& getPuzzle() const { return _puzzle; }
    const std::vector<LevelParameters>& getPackPuzzles() const { return _packPuzzles; }
    DynamicBackground* getBackground() const { return _background; }
    Level* getLevel() const { return _level; }
    GameTitleBar* getTitleBar() const { return _titleBar; }
    PauseMenu* getPauseMenu() const { return _pauseMenu.get(); }
    VictoryButtonBar* getVictoryBar() const { return _victoryBar; }
    PinnedClueLayer* getPinnedClues() const { return _pinnedClues; }
    long getSeconds() const { return _seconds; }
    bool getIsPaused() const { return _isPaused; }
    bool getIsFinished() const { return _isFinished; }
    bool isTimerRunning();

protected:
    GameScene() = default;
    // Shows the puzzle given to initWith with its saved cells and time, and saves it as the ongoing one.
    void openPuzzle();
    // Shows the playing controls again: the title bar's separator and pause button, the colour picker;
    // hides the victory bar.
    void showPlayingControls();
    // Loads `puzzle` into the level and lays the scene out for its board.
    void loadIntoLevel(const LevelParameters& puzzle);
    // The smallest start scale at which the board's clue numbers can be read (0 for no floor).
    float legibleScale(const GameLayout& layout) const;

    LevelDataSource* _dataSource = nullptr;
    LevelParameters _puzzle;
    std::vector<LevelParameters> _packPuzzles;
    ColorTheme* _theme = nullptr;
    DynamicBackground* _background = nullptr;
    Level* _level = nullptr;
    GameTitleBar* _titleBar = nullptr;
    engine::RefPtr<PauseMenu> _pauseMenu;
    VictoryButtonBar* _victoryBar = nullptr;
    // Over the board, in the level: the clues of the lines in view while the board's own leave it.
    PinnedClueLayer* _pinnedClues = nullptr;
    long _seconds = 0;
    bool _isPaused = false;
    bool _isFinished = false;

private:
    DayNightObserver _dayNight;
    engine::EventListenerCustom* _backgroundListener = nullptr;
    engine::EventListenerKeyboard* _keyListener = nullptr;
};
