// GameScene: layout, timer, saving, pause, victory, next puzzle, restart and keys.
#include "game/GameScene.h"

#include "GameElements/BoardFit.h"
#include "GameElements/ColorPicker.h"
#include "GameElements/GameBottomBar.h"
#include "GameElements/GridRenderer.h"
#include "GameElements/PanZoomLayer.h"
#include "GameElements/PinnedClueLayer.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "GameElements/SelectionCounter.h"
#include "gameplay/Level.h"
#include "kit/DynamicBackground.h"
#include "kit/PostponedTutorial.h"
#include "kit/ScreenArea.h"
#include "model/Utility.h"
#include "services/AddManager.h"
#include "services/EventLoggingManager.h"
#include "services/SceneNavigator.h"
#include "services/SoundManager.h"
#include "storage/LevelDataSource.h"
#include "themes/ColorTheme.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

using engine::Director;
using engine::Size;
using engine::Vec2;
using engine::Widget;

namespace {

const char* const NotificationDidEnterBackground = "NotificationDidEnterBackground";
const int kSquareCount = 20;

// The same cells, all empty.
Matrix emptyLike(const Matrix& matrix) {
    Matrix empty;
    empty.setSize(matrix.getSize());
    return empty;
}

long wholeSeconds(double value) {
    return value > 0.0 ? static_cast<long>(std::floor(value)) : 0L;
}

// Whether the game can show the puzzle; a larger one is logged and never given a view.
bool fitsTheBoard(const LevelParameters& puzzle) {
    if (puzzle.data.getSize().fitsBoard())
        return true;
    engine::log("\nthe puzzle %d has %d rows and %d columns: the game plays boards of at most %d x %d, so "
                "it is not opened",
                puzzle.puzzleIdentifier, puzzle.data.rows, puzzle.data.columns, MatrixSize::kMaxBoardSide,
                MatrixSize::kMaxBoardSide);
    return false;
}

} // namespace

GameScene* GameScene::createWith(LevelDataSource* dataSource, const LevelParameters& puzzle,
                                 ColorTheme* theme) {
    auto* scene = new GameScene();
    if (engine::autoreleaseOrDelete(scene, scene->initWith(dataSource, puzzle, theme)) == nullptr)
        return nullptr;
    scene->openPuzzle();
    return scene;
}

void GameScene::openPuzzle() {
    loadIntoLevel(_puzzle);
    // The time saved with the puzzle goes with the first save, so that opening it never stores 0 s.
    setSeconds(wholeSeconds(_puzzle.progressTime));
    storeCurrentLevel();
}

void GameScene::loadIntoLevel(const LevelParameters& puzzle) {
    _level->loadLevel(puzzle);
    // The arrangement and the zoom depend on the board's size.
    layoutScene();
}

GameScene::~GameScene() {
    Director::getInstance()->setAnimationInterval(kDefaultFrameInterval);
}

bool GameScene::initWith(LevelDataSource* source, const LevelParameters& p, ColorTheme* colorTheme) {
    if (colorTheme == nullptr || !fitsTheBoard(p))
        return false;
    Director::getInstance()->setAnimationInterval(kFrameInterval);
    _dataSource = source;
    _puzzle = p;
    _theme = colorTheme;

    _background = DynamicBackground::create();
    if (_background == nullptr)
        return false;
    _background->setGradientStart(_theme->getBackgroundGradientStart());
    _background->setGradientEnd(_theme->getBackgroundGradientEnd());
    _background->squareColor1 = _theme->getLeafColor1();
    _background->squareColor2 = _theme->getLeafColor2();
    _background->setSquareNum(kSquareCount);
    addChild(_background);

    _level = Level::createWith(_theme);
    if (_level == nullptr)
        return false;
    _level->delegate = this;
    addChild(_level);
    _pinnedClues = PinnedClueLayer::createWith(_theme, _level->getPanZoomLayer());
    if (_pinnedClues == nullptr)
        return false;
    _level->addChild(_pinnedClues);

    _titleBar = GameTitleBar::createWith(_theme);
    if (_titleBar == nullptr)
        return false;
    _titleBar->setIgnoreAnchorPointForPosition(false);
    _titleBar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    _titleBar->delegate = this;
    addChild(_titleBar);

    _pauseMenu = PauseMenu::createWith(_theme);
    if (!_pauseMenu)
        return false;
    _pauseMenu->delegate = this;

    _victoryBar = VictoryButtonBar::create();
    if (_victoryBar == nullptr)
        return false;
    _victoryBar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _victoryBar->setVisible(false);
    _victoryBar->delegate = this;
    _victoryBar->setTheme(_theme);
    addChild(_victoryBar);

    if (!engine::Scene::init())
        return false;
    refreshData();
    _dayNight.listen([this] {
        _background->setGradientStart(_theme->getBackgroundGradientStart());
        _background->setGradientEnd(_theme->getBackgroundGradientEnd());
    });

    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](engine::KeyCode code, engine::EventKeyboard* event) {
        onKeyPressed(code, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
    return true;
}

void GameScene::setContentSize(const Size& size) {
    engine::Scene::setContentSize(size);
    if (_background == nullptr)
        return;
    // A new shape keeps the player's zoom (a whole board stays whole) and the board's point at the
    // middle of the view, as far as the new limits and bounds allow.
    PanZoomLayer* board = _level->getPanZoomLayer();
    const bool zoomable = !board->GetPanBoundsRect().equals(engine::Rect::ZERO);
    const float scale = board->getScale();
    const bool whole = scale <= board->GetMinScale();
    const engine::Rect before = board->getShownRect();
    const Vec2 focus = board->getParentToNodeTransform().apply(Vec2(before.getMidX(), before.getMidY()));
    layoutScene();
    if (!zoomable || board->GetPanBoundsRect().equals(engine::Rect::ZERO))
        return;
    board->setScale(whole ? board->GetMinScale() : scale);
    const engine::Rect after = board->getShownRect();
    const Vec2 shift =
        Vec2(after.getMidX(), after.getMidY()) - board->getNodeToParentTransform().apply(focus);
    board->LayerColor::setPosition(board->getPosition() + shift);
    board->correctFinalPosition(0.0f);
}

void GameScene::layoutScene() {
    // The scene stands at the design's origin, so the visible area is the same in its space; a scene as
    // large as the window lays itself out over the whole visible area, the sides of a wide one included.
    const Director* director = Director::getInstance();
    const engine::Rect visible = _contentSize == director->getWinSize()
                                     ? director->getVisibleRect()
                                     : engine::Rect(Vec2::ZERO, _contentSize);
    const float banner = std::trunc(AddManager::bannerSize().height);
    const Size board = _level->getGrid()->getContentSize();
    const GameLayout layout = GameLayout::compute(visible, banner, board);
    // The background covers the whole visible area by itself.
    _background->setContentSize(_contentSize);
    _titleBar->setContentSize(layout.titleBar.size);
    _titleBar->setPosition(Vec2(layout.titleBar.getMidX(), layout.titleBar.getMaxY()));
    _level->setPosition(layout.level.origin);
    _level->setContentSize(layout.level.size);
    GameBottomBar* bottomBar = _level->getBottomBar();
    bottomBar->setPosition(layout.bottomBar.origin);
    bottomBar->setContentSize(layout.bottomBar.size);
    _level->getSelectionCounter()->setContentSize(Size(layout.counterSide, layout.counterSide));
    // In landscape a small board grows to fill its area, up to kLargestLandscapeScale.
    float smallestStart = legibleScale(layout);
    if (layout.arrangement != GameLayout::Arrangement::Portrait)
        smallestStart = std::max(
            smallestStart, std::min(kLargestLandscapeScale, BoardFit::fillingScale(layout.boardArea, board)));
    _level->setBoardArea(layout.boardArea, smallestStart);
    _victoryBar->setContentSize(layout.victoryBar.size);
    _victoryBar->setPosition(Vec2(layout.victoryBar.getMidX(), layout.victoryBar.getMidY()));
    if (_pauseMenu)
        ScreenArea::cover(_pauseMenu.get());
}

float GameScene::legibleScale(const GameLayout& layout) const {
    // Only a landscape screen of desktop size trades the whole board for numbers that can be read; a
    // smaller one shows the whole board.
    const Director* director = Director::getInstance();
    if (layout.arrangement == GameLayout::Arrangement::Portrait ||
        director->getFrameSize().height < kLegibleFrameHeight)
        return 0.0f;
    const auto& rows = _level->getGrid()->getRowBars();
    if (rows.empty() || rows.front()->getClueTiles().empty())
        return 0.0f;
    const engine::Label* label = rows.front()->getClueTiles().front()->getLabel();
    const float pointsHigh = label ? label->getContentSize().height * label->getScale() : 0.0f;
    const float pixelsPerPoint = director->getFrameSize().height / director->getVisibleSize().height;
    if (pointsHigh <= 0.0f || pixelsPerPoint <= 0.0f)
        return 0.0f;
    return kLegibleDigitPixels / (pointsHigh * pixelsPerPoint);
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    // Back on stage under its pause menu, the game stays paused until the player resumes it.
    if (!_isPaused)
        resumeTimer();
    if (_backgroundListener == nullptr)
        _backgroundListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            NotificationDidEnterBackground, [this](engine::EventCustom*) { onApplicationEnterBackground(); });
}

void GameScene::onExit() {
    pauseTimer();
    if (_backgroundListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_backgroundListener);
        _backgroundListener = nullptr;
    }
    // Leaving while still playing (the window closed, the program told to end) keeps the board; a pause
    // or a victory has saved everything already.
    if (!_isPaused && !_isFinished)
        storeCurrentLevel();
    engine::Scene::onExit();
}

// Timer.

void GameScene::resumeTimer() {
    if (_isFinished)
        return;
    schedule([this](float dt) { timerDidFire(dt); }, 1.0f, kTimerKey);
}

void GameScene::pauseTimer() {
    unschedule(kTimerKey);
}

bool GameScene::isTimerRunning() {
    return Director::getInstance()->getScheduler()->isScheduled(kTimerKey, this);
}

void GameScene::timerDidFire(float dt) {
    _seconds += static_cast<long>(dt);
    _titleBar->getTimeLabel()->setString(Utility::formattedTime(_seconds));
}

void GameScene::setSeconds(long s) {
    _seconds = s;
    _titleBar->getTimeLabel()->setString(Utility::formattedTime(_seconds));
}

void GameScene::resetTimer() {
    _seconds = 0;
    _titleBar->getTimeLabel()->setString(Utility::formattedTime(0));
    _isFinished = false;
}

// Saving and data.

void GameScene::storeCurrentLevel() {
    if (_dataSource == nullptr || _isFinished)
        return;
    LevelParameters copy = _puzzle;
    copy.progressData = _level->getPlayerData();
    copy.progressTime = static_cast<double>(_seconds);
    _dataSource->saveOngoingLevel(copy, nullptr);
    _dataSource->saveLevel(copy, nullptr);
}

void GameScene::refreshData() {
    if (_dataSource == nullptr)
        return;
    engine::RefPtr<GameScene> self(this);
    _dataSource->getLevelsForPack(_puzzle.packId, [self](const std::vector<LevelParameters>& puzzles) {
        self->_packPuzzles = puzzles;
    });
}

void GameScene::loadNextLevel() {
    if (_dataSource == nullptr) {
        chooseNextLevel({});
        return;
    }
    engine::RefPtr<GameScene> self(this);
    _dataSource->getLevelsForPack(_puzzle.packId, [self](const std::vector<LevelParameters>& puzzles) {
        // A list that arrives after the player left has nothing left to choose for.
        if (self->isRunning())
            self->chooseNextLevel(puzzles);
    });
}

void GameScene::chooseNextLevel(const std::vector<LevelParameters>& puzzles) {
    auto unsolved = [](const LevelParameters& p) { return !p.completed && p.data.getSize().fitsBoard(); };
    const bool hadUnsolved = std::any_of(_packPuzzles.begin(), _packPuzzles.end(), unsolved);
    const bool hasUnsolved = std::any_of(puzzles.begin(), puzzles.end(), unsolved);
    if (hadUnsolved && !hasUnsolved) {
        SceneNavigator::getInstance()->popScene();
        return;
    }
    _packPuzzles = puzzles;

    const auto position = std::find(puzzles.begin(), puzzles.end(), _puzzle);
    auto candidate = std::find_if(position, puzzles.end(), unsolved);
    if (candidate == puzzles.end()) {
        candidate = std::find_if(puzzles.begin(), position, unsolved);
        if (candidate == position)
            candidate = puzzles.end();
    }
    const LevelParameters* next = nullptr;
    if (candidate != puzzles.end() && candidate->puzzleIdentifier != 0)
        next = &*candidate;
    else if (position != puzzles.end() && position + 1 != puzzles.end())
        next = &*(position + 1);
    if (next == nullptr || !fitsTheBoard(*next)) {
        SceneNavigator::getInstance()->popScene();
        return;
    }

    const LevelParameters chosen = *next;
    loadIntoLevel(chosen);
    _puzzle = chosen;
    showPlayingControls();
    resetTimer();
    // An unsolved puzzle played before goes on from its saved time, as its saved cells do.
    if (!chosen.completed)
        setSeconds(wholeSeconds(chosen.progressTime));
    resumeTimer();
    storeCurrentLevel();
}

void GameScene::showPlayingControls() {
    _victoryBar->setVisible(false);
    _titleBar->getSeparator()->setVisible(true);
    _titleBar->getPauseButton()->setVisible(true);
    _level->getColorPicker()->setVisible(true);
}

// Restart.

void GameScene::showRestartDialog() {
    AlertDialog* dialog = AlertDialog::create("Restart?", "Are you sure you want to restart the puzzle?",
                                              _theme, {"OK", "Cancel"});
    if (dialog == nullptr)
        return;
    dialog->delegate = this;
    dialog->setTag(kRestartDialogTag);
    dialog->show();
}

void GameScene::restartPuzzle() {
    _puzzle.progressData = emptyLike(
        _puzzle.progressData.getSize() == _puzzle.data.getSize() ? _puzzle.progressData : _puzzle.data);
    _puzzle.progressTime = 0.0;
    if (_dataSource)
        _dataSource->saveLevel(_puzzle, nullptr);
    loadIntoLevel(_puzzle);
    showPlayingControls();
    resetTimer();
    if (_isPaused)
        unpauseGame();
    else
        resumeTimer();
}

void GameScene::alertViewDidDismissButtonAt(AlertDialog* dialog, int index) {
    if (dialog && dialog->getTag() == kRestartDialogTag && index == 0)
        restartPuzzle();
}

// Pause.

void GameScene::pauseGame() {
    if (!_isPaused) {
        // A stroke under a finger ends first, painting nothing: the menu covers the board.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        // Last in the tree, so above everything but what comes later: the restart dialog, a first-use card.
        addChild(_pauseMenu.get());
        pauseTimer();
        _isPaused = true;
    }
    storeCurrentLevel();
}

void GameScene::unpauseGame() {
    if (!_isPaused)
        return;
    _pauseMenu->removeFromParent();
    resumeTimer();
    _isPaused = false;
}

void GameScene::onApplicationEnterBackground() {
    if (!_isFinished)
        pauseGame();
}

// Buttons.

void GameScene::onPauseButton(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        pauseGame();
}

void GameScene::onResume(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        unpauseGame();
}

void GameScene::onRestart(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        showRestartDialog();
}

void GameScene::onDayNight(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        _theme->switchToNightMode(
            !engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey));
}

void GameScene::onBack(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        SceneNavigator::getInstance()->popScene();
}

void GameScene::onSound(engine::Ref*, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::BEGAN && event != Widget::TouchEventType::CANCELLED)
        return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool wasOff = settings->getBoolForKey(UserDefaultsSoundKey);
    settings->setBoolForKey(UserDefaultsSoundKey, !wasOff);
    SoundManager::turnSoundON(wasOff);
}

void GameScene::onMusic(engine::Ref*, Widget::TouchEventType event) {
    if (event != Widget::TouchEventType::ENDED)
        return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool wasOff = settings->getBoolForKey(UserDefaultsMusicKey);
    settings->setBoolForKey(UserDefaultsMusicKey, !wasOff);
    SoundManager::turnMusicON(wasOff);
}

void GameScene::onNextButton(engine::Ref*, Widget::TouchEventType event) {
    if (event == Widget::TouchEventType::ENDED)
        loadNextLevel();
}

// The level.

void GameScene::finishedLevel(Level*) {
    _level->getColorPicker()->setVisible(false);
    pauseTimer();
    _titleBar->getTimeLabel()->setString(_puzzle.name);
    _titleBar->getSeparator()->setVisible(false);
    _titleBar->getPauseButton()->setVisible(false);
    _isFinished = true;
    if (_dataSource == nullptr)
        return;
    if (!GridRenderer::renderLevelIfNeeded(_puzzle))
        engine::log("\nGameScene: the thumbnail of puzzle %d could not be written", _puzzle.puzzleIdentifier);
    _puzzle.progressData = emptyLike(_puzzle.data);
    _puzzle.progressTime = 0.0;
    const double bestBefore = _puzzle.bestTime();
    _puzzle.recordSolve(static_cast<double>(_seconds));
    _victoryBar->setTimes(static_cast<long>(_seconds), static_cast<long>(_puzzle.bestSeconds),
                          bestBefore < 0.0 || _puzzle.bestSeconds < bestBefore);
    _dataSource->saveLevel(_puzzle, nullptr);
    _dataSource->clearOngoingLevel(nullptr);
    EventLoggingManager::logLevelFinished(_puzzle.puzzleIdentifier, static_cast<int>(_seconds));
}

void GameScene::finishedGameOverAnimation(Level*) {
    if (_puzzle.packId != 1)
        AddManager::getInstance()->showInterstitial();
    _victoryBar->showMistakes(Level::checksMistakes() ? _level->getBoard().getMistakeCount() : -1, _theme);
    _victoryBar->setVisible(true);
}

void GameScene::onHintButton() {
    if (_isFinished)
        return;
    if (!PostponedTutorial::hasShownHintTutorial())
        PostponedTutorial::showHintTutorial();
}

// Keys.

void GameScene::onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event) {
    if (code == engine::KeyCode::ESCAPE || code == engine::KeyCode::BACK) {
        if (auto* dialog = dynamic_cast<AlertDialog*>(getChildByTag(kRestartDialogTag))) {
            dialog->dismissWithClickedButtonIndex(1);
        } else if (_isPaused) {
            unpauseGame();
        } else if (_isFinished) {
            SceneNavigator::getInstance()->popScene();
        } else {
            pauseGame();
        }
        return;
    }
    // Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
    if (!event || !event->isCtrlDown() || _isPaused || _isFinished || !_level->isListening())
        return;
    if (code == engine::KeyCode::Y || (code == engine::KeyCode::Z && event->isShiftDown()))
        _level->onRedoButton();
    else if (code == engine::KeyCode::Z)
        _level->onUndoButton();
}
