// TutorialGameScene: the game scene of the first pack's puzzles, with the script whose animated hand
// shows the player the next move.
#pragma once

#include "game/GameScene.h"
#include "tutorials/TutorialSteps.h"

#include "engine/base/Ref.h"

// Plays like the game scene (solution, saving, timer, victory are the same), without the hint button and
// without first-use cards while it exists. It picks the script by the puzzle's identifier each time it
// enters the stage and after every restart or move to the next puzzle, and forwards the board's changes,
// touches, colour picks and pauses to it. The script never takes a touch: the player may do anything the
// game allows and the script follows the board.
class TutorialGameScene : public GameScene {
public:
    // The pack whose puzzles open in this scene.
    static constexpr int kTutorialPackId = 1;

    static TutorialGameScene* createWith(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                         ColorTheme* theme);
    // The scene a puzzle is played in: this one for the tutorial pack, the plain game scene otherwise.
    static GameScene* createSceneForPuzzle(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                           ColorTheme* theme);
    ~TutorialGameScene() override;

    bool initWith(LevelDataSource* dataSource, const LevelParameters& puzzle, ColorTheme* theme) override;
    // Replaces the script by a fresh one for the puzzle on show and shows its first hint.
    void loadTutorial();

    // A new size shows the current hint again at the board's new place.
    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onExit() override;
    void chooseNextLevel(const std::vector<LevelParameters>& puzzles) override;
    void restartPuzzle() override;
    void pauseGame() override;
    void unpauseGame() override;
    void onApplicationEnterBackground() override;
    void finishedLevel(Level* level) override;
    void finishedGameOverAnimation(Level* level) override;
    void changedDataMap(const Matrix& data) override;
    void gridTouchBegan(GridIndex index, MotionType motion) override;
    void onChangedColorIndex(int value) override;

    // Null before the scene first enters the stage and after a victory animation.
    TutorialSteps* getTutorialSteps() const { return _tutorialSteps.get(); }

protected:
    TutorialGameScene() = default;

private:
    engine::RefPtr<TutorialSteps> _tutorialSteps;
    bool _holdsCards = false;
};
