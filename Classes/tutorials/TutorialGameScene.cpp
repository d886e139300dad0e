// The tutorial scene: choosing the script, and handing it the level's and the scene's events.
#include "tutorials/TutorialGameScene.h"

#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "gameplay/Level.h"
#include "kit/PostponedTutorial.h"
#include "tutorials/TutorialScripts.h"

#include "engine/base/Log.h"

namespace {

// Tutorial scenes alive; the first-use cards wait while there is one.
int liveTutorialScenes = 0;

} // namespace

TutorialGameScene* TutorialGameScene::createWith(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                                 ColorTheme* theme) {
    auto* scene = new TutorialGameScene();
    if (engine::autoreleaseOrDelete(scene, scene->initWith(dataSource, puzzle, theme)) == nullptr)
        return nullptr;
    scene->openPuzzle();
    return scene;
}

GameScene* TutorialGameScene::createSceneForPuzzle(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                                   ColorTheme* theme) {
    if (puzzle.packId == kTutorialPackId)
        return createWith(dataSource, puzzle, theme);
    return GameScene::createWith(dataSource, puzzle, theme);
}

TutorialGameScene::~TutorialGameScene() {
    _tutorialSteps = nullptr;
    if (_holdsCards && --liveTutorialScenes == 0)
        PostponedTutorial::allowTutorial = true;
}

bool TutorialGameScene::initWith(LevelDataSource* source, const LevelParameters& p, ColorTheme* colorTheme) {
    if (!GameScene::initWith(source, p, colorTheme))
        return false;
    _holdsCards = true;
    ++liveTutorialScenes;
    PostponedTutorial::allowTutorial = false;
    _level->getBottomBar()->setHideHintButton(true);
    // The hand taps the bar's buttons by their places: a redo button would move the colours.
    _level->getBottomBar()->setShowsRedoButton(false);
    return true;
}

void TutorialGameScene::loadTutorial() {
    if (_tutorialSteps) {
        _tutorialSteps->finishTutorial();
        _tutorialSteps = nullptr;
    }
    // A solved puzzle shows its victory, not a hint.
    if (_isFinished)
        return;
    const Matrix& solution = _level->getPuzzle().data;
    TutorialSteps* script = TutorialScripts::createForPuzzle(_puzzle.puzzleIdentifier, this);
    if (script && !script->fitsBoard(solution.rows, solution.columns)) {
        engine::log(
            "\nTutorialGameScene: the script of puzzle %d names cells outside its %dx%d board; it plays "
            "without the hand",
            _puzzle.puzzleIdentifier, solution.rows, solution.columns);
        script = nullptr;
    } else if (script == nullptr) {
        engine::log("\nTutorialGameScene: puzzle %d has no tutorial script; it plays without the hand",
                    _puzzle.puzzleIdentifier);
    }
    if (script == nullptr)
        script = TutorialSteps::createWithScene(this);
    _tutorialSteps = engine::RefPtr<TutorialSteps>(script);
    if (_isPaused)
        _tutorialSteps->onPause();
    else
        _tutorialSteps->nextStep();
}

void TutorialGameScene::setContentSize(const engine::Size& size) {
    const bool resized = size != _contentSize;
    GameScene::setContentSize(size);
    if (resized && _tutorialSteps && isRunning() && !_isPaused && !_isFinished)
        _tutorialSteps->changedColorIndex(_level->getPaintValue());
}

void TutorialGameScene::onEnter() {
    GameScene::onEnter();
    loadTutorial();
}

void TutorialGameScene::onExit() {
    // Off the stage nothing animates; entering again brings a fresh script.
    if (_tutorialSteps)
        _tutorialSteps->onPause();
    GameScene::onExit();
}

void TutorialGameScene::chooseNextLevel(const std::vector<LevelParameters>& puzzles) {
    GameScene::chooseNextLevel(puzzles);
    // Still finished: no puzzle was left to play and the scene is leaving.
    if (!_isFinished)
        loadTutorial();
}

void TutorialGameScene::restartPuzzle() {
    GameScene::restartPuzzle();
    loadTutorial();
}

void TutorialGameScene::pauseGame() {
    if (_tutorialSteps)
        _tutorialSteps->onPause();
    GameScene::pauseGame();
}

void TutorialGameScene::unpauseGame() {
    if (_tutorialSteps && _isPaused)
        _tutorialSteps->onUnPause();
    GameScene::unpauseGame();
}

void TutorialGameScene::onApplicationEnterBackground() {
    if (_tutorialSteps)
        _tutorialSteps->onPause();
    GameScene::onApplicationEnterBackground();
}

void TutorialGameScene::finishedLevel(Level* finished) {
    GameScene::finishedLevel(finished);
    _level->getGrid()->markAllTiles(false);
    if (_tutorialSteps)
        _tutorialSteps->finishTutorial();
}

void TutorialGameScene::finishedGameOverAnimation(Level* finished) {
    GameScene::finishedGameOverAnimation(finished);
    _tutorialSteps = nullptr;
}

void TutorialGameScene::changedDataMap(const Matrix& data) {
    if (_tutorialSteps)
        _tutorialSteps->changedMap(_level->getPuzzle().data, data);
}

void TutorialGameScene::gridTouchBegan(GridIndex index, MotionType motion) {
    if (_tutorialSteps)
        _tutorialSteps->gridTouchBegan(index, motion);
}

void TutorialGameScene::onChangedColorIndex(int value) {
    if (_tutorialSteps)
        _tutorialSteps->changedColorIndex(value);
}
