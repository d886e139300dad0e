// The game scene: saving when opened and paused, the timer, victory, the next-puzzle choice, restart,
// the sound switch, the background reaction, the keys and leaving the stage.
#include "gameplay/LevelTestFixture.h"
#include "support/LogCapture.h"

#include "GameElements/SelectionCounter.h"
#include "game/GameScene.h"
#include "game/VictoryButtonBar.h"
#include "gameplay/rules/PlayAids.h"
#include "kit/DynamicBackground.h"
#include "kit/SharpText.h"
#include "menus/MenuDestinations.h"
#include "services/AddManager.h"
#include "services/SceneNavigator.h"
#include "services/SoundManager.h"
#include "storage/LevelDataSource.h"
#include "tutorials/TutorialGameScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Answers at once from its list, and keeps its saves in that list as the real source keeps its cache.
class RecordingDataSource : public LevelDataSource {
public:
    std::vector<LevelParameters> pack;
    std::vector<LevelParameters> savedLevels;
    std::vector<LevelParameters> savedOngoing;
    int clears = 0;
    int packReads = 0;

    void getAllPacks(const PacksCallback&) override {}
    void getPack(int, const PackCallback&) override {}
    void getAllLevels(const LevelsCallback&) override {}
    void getLevelsForPack(int, const LevelsCallback& callback) override {
        ++packReads;
        if (callback)
            callback(pack);
    }
    void getOngoingLevel(const LevelCallback&) override {}
    void createPack(const PuzzlePack&, const SuccessCallback&) override {}
    void savePack(const PuzzlePack&, const SuccessCallback&) override {}
    void saveLevel(const LevelParameters& puzzle, const SuccessCallback&) override {
        savedLevels.push_back(puzzle);
        for (LevelParameters& p : pack)
            if (p.order == puzzle.order)
                p = puzzle;
    }
    void saveOngoingLevel(const LevelParameters& puzzle, const SuccessCallback&) override {
        savedOngoing.push_back(puzzle);
    }
    void clearOngoingLevel(const SuccessCallback&) override { ++clears; }
};

int interstitials = 0;

class CountingAdsPlugin : public AdsPlugin {
public:
    bool bannerLoaded() override { return true; }
    bool interstitialLoaded() override { return true; }
    void showInterstitial() override { ++interstitials; }
    void showBanner() override {}
    void hideBanner() override {}
};

} // namespace

class GameSceneTest : public LevelTest {
protected:
    void SetUp() override {
        // The scene stack keeps its bottom scene for the whole process; one made before the leak count
        // starts lets the scenes of these tests be pushed and popped over it.
        if (SceneNavigator::getInstance()->getScenes().empty())
            SceneNavigator::getInstance()->setRootScene(engine::Scene::create());
        LevelTest::SetUp();
        AddManager::getInstance()->useBackEnd(std::make_unique<CountingAdsPlugin>());
        interstitials = 0;
    }
    void TearDown() override {
        if (_scene && navigatorHolds(_scene)) {
            SceneNavigator::getInstance()->popScene();
            steps(20);
        }
        _scene = nullptr;
        LevelTest::TearDown();
    }

    static bool navigatorHolds(GameScene* s) {
        const auto& scenes = SceneNavigator::getInstance()->getScenes();
        return std::find(scenes.begin(), scenes.end(), s) != scenes.end();
    }

    // Two-by-two puzzles of one colour, `order` and identifier following their position.
    static LevelParameters packPuzzle(int position, bool completed) {
        LevelParameters p = makePuzzle(Matrix({{2, 0}, {0, 2}}), Matrix(), 2);
        p.order = position + 1;
        p.puzzleIdentifier = 7001 + position;
        p.name = "Puzzle " + std::to_string(position + 1);
        p.completed = completed;
        p.completedInSeconds = completed ? 30.0 : 0.0;
        return p;
    }

    // Opens `puzzle` the way the lists do: pushed over the scene below once it is made.
    GameScene* open(const LevelParameters& puzzle, LevelDataSource* source) {
        _scene = GameScene::createWith(source, puzzle, theme());
        EXPECT_NE(_scene, nullptr);
        SceneNavigator::getInstance()->pushScene(_scene);
        steps(20);
        EXPECT_EQ(director()->getRunningScene(), _scene);
        level = _scene->getLevel();
        return _scene;
    }
    GameScene* openInPack(int position) {
        return open(_source.pack[static_cast<std::size_t>(position)], &_source);
    }

    // Solves the two-by-two puzzle and lets the victory animation end.
    void solve() {
        tapCell(0, 0);
        tapCell(1, 1);
        ASSERT_TRUE(_scene->getIsFinished());
        steps(80);
    }
    std::string timeText() const { return _scene->getTitleBar()->getTimeLabel()->getString(); }
    void play(float secondsOfPlay) { steps(static_cast<int>(secondsOfPlay * 30.0f + 0.5f), 1.0f / 30.0f); }
    void pressKey(engine::KeyCode code, unsigned int modifiers = engine::KeyModifier::NONE) {
        engine::EventKeyboard event(code, true, modifiers);
        director()->getEventDispatcher()->dispatchEvent(&event);
    }
    int pauseMenusAttached() const {
        int count = 0;
        for (engine::Node* child : _scene->getChildren())
            count += child == _scene->getPauseMenu() ? 1 : 0;
        return count;
    }

    RecordingDataSource _source;
    GameScene* _scene = nullptr;
};

TEST_F(GameSceneTest, OpeningSavesThePuzzleAtOnceAsTheOngoingOneWithItsProgressAndTime) {
    LevelParameters puzzle = packPuzzle(0, false);
    puzzle.progressData = Matrix({{2, 1}, {0, 0}});
    puzzle.progressTime = 42.7;
    _source.pack = {puzzle};
    GameScene* s = GameScene::createWith(&_source, puzzle, theme());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(_source.savedOngoing.size(), 1u);
    ASSERT_EQ(_source.savedLevels.size(), 1u);
    EXPECT_EQ(_source.savedOngoing[0].puzzleIdentifier, puzzle.puzzleIdentifier);
    EXPECT_EQ(_source.savedOngoing[0].progressData, puzzle.progressData);
    EXPECT_EQ(_source.savedOngoing[0].progressTime, 42.0);
    EXPECT_EQ(_source.savedLevels[0].progressData, puzzle.progressData);
    EXPECT_EQ(s->getSeconds(), 42);
    EXPECT_EQ(s->getTitleBar()->getTimeLabel()->getString(), "00:42");
    EXPECT_EQ(s->getPackPuzzles().size(), 1u);
    EXPECT_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(GameSceneTest, PuzzlesLargerThanTheBoardLimitAreRefusedBeforeAnyView) {
    const int limit = MatrixSize::kMaxBoardSide;
    ASSERT_GE(limit, 30);
    struct Case {
        MatrixSize size;
        bool opens;
    };
    const Case cases[] = {
        {{30, 30}, true},        {{1, limit}, true},  {{limit, 1}, true},    {{1, limit + 1}, false},
        {{limit + 1, 1}, false}, {{1, 40000}, false}, {{1000, 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.rows) + " x " + std::to_string(c.size.columns));
        Matrix picture(c.size);
        picture[0][0] = 2;
        LevelParameters puzzle = makePuzzle(picture, Matrix(), 2);
        puzzle.puzzleIdentifier = 7100;
        const std::size_t nodesBefore = engine::Ref::liveObjectCount();
        _source.savedOngoing.clear();
        testlog::LogCapture log;
        GameScene* s = GameScene::createWith(&_source, puzzle, theme());
        EXPECT_EQ(s != nullptr, c.opens);
        if (c.opens)
            continue;
        EXPECT_EQ(log.countAny({"7100", std::to_string(c.size.rows), std::to_string(c.size.columns)}), 1u)
            << "one line names the puzzle and its size: " << log.dump();
        EXPECT_EQ(engine::Ref::liveObjectCount(), nodesBefore) << "no view was built";
        EXPECT_TRUE(_source.savedOngoing.empty()) << "nothing was saved";
        // The tutorial scene keeps the same limit.
        puzzle.packId = TutorialGameScene::kTutorialPackId;
        EXPECT_EQ(MenuDestinations::createSceneForPuzzle(&_source, puzzle, theme()), nullptr);
        EXPECT_EQ(engine::Ref::liveObjectCount(), nodesBefore);
    }
}

TEST_F(GameSceneTest, TheBarsHangBelowTheBannerAndTheVictoryBarWaitsAboveIt) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    const engine::Size size = director()->getWinSize();
    GameTitleBar* bar = _scene->getTitleBar();
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 576.0f);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 0.185f * 640.0f);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().getMaxY(), size.height - 100.0f);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().getMidX(), 320.0f);
    EXPECT_FLOAT_EQ(level->getContentSize().height, size.height - 100.0f - 0.185f * 640.0f);
    EXPECT_FALSE(_scene->getVictoryBar()->isVisible());
    EXPECT_EQ(_scene->getVictoryBar()->getPosition(), engine::Vec2(320.0f, 100.0f));
}

TEST_F(GameSceneTest, PausingTwiceAttachesTheMenuOnceButSavesTwice) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    tapCell(0, 0);
    const std::size_t before = _source.savedLevels.size();
    _scene->pauseGame();
    _scene->pauseGame();
    EXPECT_EQ(pauseMenusAttached(), 1);
    EXPECT_TRUE(_scene->getIsPaused());
    ASSERT_EQ(_source.savedLevels.size(), before + 2);
    EXPECT_EQ(_source.savedOngoing.size(), before + 2);
    EXPECT_EQ(_source.savedLevels.back().progressData[0][0], 2);

    _scene->unpauseGame();
    EXPECT_EQ(pauseMenusAttached(), 0);
    EXPECT_FALSE(_scene->getIsPaused());
    // The menu is kept for the next pause.
    _scene->pauseGame();
    EXPECT_EQ(pauseMenusAttached(), 1);
}

TEST_F(GameSceneTest, TheTimerCountsWholeSecondsStopsWhilePausedAndAfterTheVictory) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    play(65.0f);
    EXPECT_EQ(timeText(), "01:05");
    EXPECT_EQ(_scene->getSeconds(), 65);

    _scene->pauseGame();
    play(10.0f);
    EXPECT_EQ(_scene->getSeconds(), 65);
    EXPECT_EQ(_source.savedLevels.back().progressTime, 65.0);
    _scene->unpauseGame();
    play(5.0f);
    EXPECT_EQ(_scene->getSeconds(), 70);

    solve();
    const long solvedIn = _scene->getSeconds();
    play(10.0f);
    EXPECT_EQ(_scene->getSeconds(), solvedIn);
    EXPECT_FALSE(_scene->isTimerRunning());
    EXPECT_EQ(timeText(), "Puzzle 1");
}

TEST_F(GameSceneTest, AVictoryStoresTheTimeClearsTheOngoingPuzzleAndShowsTheBarAfterTheAnimation) {
    _source.pack = {packPuzzle(0, false), packPuzzle(1, false)};
    openInPack(0);
    play(12.0f);
    tapCell(0, 0);
    tapCell(1, 1);
    ASSERT_TRUE(_scene->getIsFinished());
    EXPECT_FALSE(level->getColorPicker()->isVisible());
    EXPECT_FALSE(_scene->getTitleBar()->getPauseButton()->isVisible());
    EXPECT_FALSE(_scene->getTitleBar()->getSeparator()->isVisible());
    EXPECT_EQ(_source.clears, 1);
    const LevelParameters& saved = _source.savedLevels.back();
    EXPECT_TRUE(saved.completed);
    EXPECT_EQ(saved.completedInSeconds, 12.0);
    EXPECT_EQ(saved.progressTime, 0.0);
    EXPECT_EQ(saved.progressData, emptyMatrix(2, 2));
    EXPECT_FALSE(_scene->getVictoryBar()->isVisible());
    EXPECT_EQ(interstitials, 0);

    steps(80);
    EXPECT_TRUE(_scene->getVictoryBar()->isVisible());
    EXPECT_EQ(interstitials, 1);
    // Finished puzzles are not saved again: not by a pause from the background, not by leaving.
    const std::size_t saves = _source.savedLevels.size();
    director()->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterBackground");
    EXPECT_FALSE(_scene->getIsPaused());
    EXPECT_EQ(_source.savedLevels.size(), saves);
}

TEST_F(GameSceneTest, TheTutorialPackShowsNoInterstitial) {
    LevelParameters tutorial = packPuzzle(0, false);
    tutorial.packId = 1;
    _source.pack = {tutorial};
    openInPack(0);
    solve();
    EXPECT_TRUE(_scene->getVictoryBar()->isVisible());
    EXPECT_EQ(interstitials, 0);
}

// The next-puzzle choice after solving the puzzle at `current`: the puzzle opened, or -1 for leaving.
struct NextCase {
    const char* name;
    std::vector<bool> completed;
    int current;
    int expected;
};

class GameSceneNextTest : public GameSceneTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(GameSceneNextTest, NextChoosesTheFirstUnsolvedFromHereOnThenFromTheStartThenTheFollowing) {
    const NextCase& c = GetParam();
    for (std::size_t i = 0; i < c.completed.size(); ++i)
        _source.pack.push_back(packPuzzle(static_cast<int>(i), c.completed[i]));
    openInPack(c.current);
    play(3.0f);
    solve();
    _scene->onNextButton(nullptr, engine::Widget::TouchEventType::ENDED);
    steps(20);
    if (c.expected < 0) {
        EXPECT_FALSE(navigatorHolds(_scene));
        EXPECT_NE(director()->getRunningScene(), _scene);
        return;
    }
    ASSERT_TRUE(navigatorHolds(_scene));
    EXPECT_EQ(_scene->getPuzzle().puzzleIdentifier, 7001 + c.expected);
    EXPECT_FALSE(_scene->getIsFinished());
    EXPECT_FALSE(_scene->getVictoryBar()->isVisible());
    EXPECT_TRUE(_scene->getTitleBar()->getPauseButton()->isVisible());
    EXPECT_TRUE(level->getColorPicker()->isVisible());
    EXPECT_TRUE(level->isListening());
    EXPECT_EQ(timeText(), "00:00");
    EXPECT_EQ(_source.savedOngoing.back().puzzleIdentifier, 7001 + c.expected);
    play(2.0f);
    EXPECT_EQ(_scene->getSeconds(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, GameSceneNextTest,
    ::testing::Values(NextCase{"LastUnsolvedLeaves", {true, false, true}, 1, -1},
                      NextCase{"LaterUnsolvedFirst", {false, false, true, false}, 1, 3},
                      NextCase{"EarlierUnsolvedWhenNoneFollows", {false, true, false, true}, 2, 0},
                      NextCase{"AllSolvedOpensTheFollowing", {true, true, true}, 1, 2},
                      NextCase{"AllSolvedLastLeaves", {true, true, true}, 2, -1}),
    [](const ::testing::TestParamInfo<NextCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameSceneTest, NextWithoutADataSourceLeaves) {
    open(packPuzzle(0, false), nullptr);
    solve();
    _scene->onNextButton(nullptr, engine::Widget::TouchEventType::ENDED);
    steps(20);
    EXPECT_FALSE(navigatorHolds(_scene));
}

TEST_F(GameSceneTest, ANextPuzzlePlayedBeforeGoesOnFromItsSavedCellsAndTime) {
    _source.pack = {packPuzzle(0, false), packPuzzle(1, false)};
    _source.pack[1].progressData = Matrix({{2, 0}, {0, 0}});
    _source.pack[1].progressTime = 33.0;
    openInPack(0);
    solve();
    _scene->onNextButton(nullptr, engine::Widget::TouchEventType::ENDED);
    EXPECT_EQ(_scene->getPuzzle().puzzleIdentifier, 7002);
    EXPECT_EQ(level->getPlayerData()[0][0], 2);
    EXPECT_EQ(_scene->getSeconds(), 33);
    EXPECT_EQ(_source.savedOngoing.back().progressTime, 33.0);
}

TEST_F(GameSceneTest, RestartAfterAVictoryClearsBoardAndTimeButKeepsThePuzzleSolved) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    play(7.0f);
    solve();
    _scene->onRestart(nullptr, engine::Widget::TouchEventType::ENDED);
    auto* dialog = dynamic_cast<AlertDialog*>(_scene->getChildByTag(GameScene::kRestartDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "Restart?");
    EXPECT_EQ(dialog->getMessage(), "Are you sure you want to restart the puzzle?");
    EXPECT_EQ(dialog->buttonTitleAt(0), "OK");
    EXPECT_EQ(dialog->buttonTitleAt(1), "Cancel");
    tapAt(worldCentre(dialog->getButtons()[0]));
    steps(1);

    EXPECT_EQ(_scene->getChildByTag(GameScene::kRestartDialogTag), nullptr);
    EXPECT_FALSE(_scene->getIsFinished());
    EXPECT_TRUE(_scene->getPuzzle().completed);
    EXPECT_EQ(_scene->getPuzzle().completedInSeconds, 7.0);
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(2, 2));
    EXPECT_EQ(timeText(), "00:00");
    EXPECT_FALSE(_scene->getVictoryBar()->isVisible());
    const LevelParameters& saved = _source.savedLevels.back();
    EXPECT_TRUE(saved.completed);
    EXPECT_EQ(saved.progressTime, 0.0);
    play(4.0f);
    EXPECT_EQ(_scene->getSeconds(), 4);
}

TEST_F(GameSceneTest, RestartFromThePauseMenuAsksFirstAndResumesAfterOk) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    tapCell(0, 0);
    _scene->pauseGame();
    tapAt(worldCentre(_scene->getPauseMenu()->getRestartButton()));
    auto* dialog = dynamic_cast<AlertDialog*>(_scene->getChildByTag(GameScene::kRestartDialogTag));
    ASSERT_NE(dialog, nullptr);
    // Cancel keeps everything.
    tapAt(worldCentre(dialog->getButtons()[1]));
    EXPECT_TRUE(_scene->getIsPaused());
    EXPECT_EQ(level->getPlayerData()[0][0], 2);

    tapAt(worldCentre(_scene->getPauseMenu()->getRestartButton()));
    dialog = dynamic_cast<AlertDialog*>(_scene->getChildByTag(GameScene::kRestartDialogTag));
    ASSERT_NE(dialog, nullptr);
    tapAt(worldCentre(dialog->getButtons()[0]));
    EXPECT_FALSE(_scene->getIsPaused());
    EXPECT_EQ(pauseMenusAttached(), 0);
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(2, 2));
    EXPECT_TRUE(_scene->isTimerRunning());
}

TEST_F(GameSceneTest, ACancelledTouchOnTheSoundSwitchLeavesTheSettingAsItWas) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    _scene->pauseGame();
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(UserDefaultsSoundKey, false);
    const engine::Vec2 at = worldCentre(_scene->getPauseMenu()->getSoundButton());

    touchDown(at.x, at.y);
    EXPECT_TRUE(settings->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_TRUE(SoundManager::isEffectsMuted());
    director()->getEventDispatcher()->handleTouchesCancel({1}, {director()->convertToView(at)});
    EXPECT_FALSE(settings->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_FALSE(SoundManager::isEffectsMuted());

    // A completed tap switches the effects off once.
    tap(at.x, at.y);
    EXPECT_TRUE(settings->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_TRUE(SoundManager::isEffectsMuted());
}

TEST_F(GameSceneTest, TheMusicSwitchActsWhenTheFingerLifts) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    _scene->pauseGame();
    auto* settings = engine::UserDefault::getInstance();
    const engine::Vec2 at = worldCentre(_scene->getPauseMenu()->getMusicButton());
    touchDown(at.x, at.y);
    EXPECT_FALSE(settings->getBoolForKey(UserDefaultsMusicKey));
    touchUp(at.x, at.y);
    EXPECT_TRUE(settings->getBoolForKey(UserDefaultsMusicKey));
    EXPECT_TRUE(SoundManager::isMusicMuted());
    tap(at.x, at.y);
    EXPECT_FALSE(settings->getBoolForKey(UserDefaultsMusicKey));
    EXPECT_FALSE(SoundManager::isMusicMuted());
}

TEST_F(GameSceneTest, GoingToTheBackgroundWhilePlayingPausesAndSaves) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    play(3.0f);
    tapCell(1, 1);
    director()->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterBackground");
    EXPECT_TRUE(_scene->getIsPaused());
    EXPECT_EQ(pauseMenusAttached(), 1);
    EXPECT_EQ(_source.savedLevels.back().progressData[1][1], 2);
    EXPECT_EQ(_source.savedLevels.back().progressTime, 3.0);
}

TEST_F(GameSceneTest, EscapePausesAndResumesAndCtrlZUndoesOnlyWhilePlaying) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    tapCell(0, 0);
    pressKey(engine::KeyCode::Z);
    EXPECT_EQ(level->getPlayerData()[0][0], 2);
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL);
    EXPECT_EQ(level->getPlayerData()[0][0], 0);

    tapCell(0, 0);
    pressKey(engine::KeyCode::ESCAPE);
    EXPECT_TRUE(_scene->getIsPaused());
    EXPECT_EQ(_source.savedLevels.back().progressData[0][0], 2);
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL);
    EXPECT_EQ(level->getPlayerData()[0][0], 2);
    pressKey(engine::KeyCode::ESCAPE);
    EXPECT_FALSE(_scene->getIsPaused());
    EXPECT_TRUE(_scene->isTimerRunning());

    // Escape cancels the restart dialog rather than pausing under it.
    _scene->showRestartDialog();
    pressKey(engine::KeyCode::ESCAPE);
    EXPECT_EQ(_scene->getChildByTag(GameScene::kRestartDialogTag), nullptr);
    EXPECT_FALSE(_scene->getIsPaused());
    EXPECT_EQ(level->getPlayerData()[0][0], 2);
}

TEST_F(GameSceneTest, CtrlYAndCtrlShiftZRedoWhatCtrlZUndid) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    // Two cells off the picture, so that the puzzle is not solved.
    tapCell(0, 1);
    tapCell(1, 0);
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL);
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL);
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(2, 2));
    pressKey(engine::KeyCode::Y, engine::KeyModifier::CTRL);
    EXPECT_EQ(level->getPlayerData()[0][1], 2);
    EXPECT_EQ(level->getPlayerData()[1][0], 0);
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL | engine::KeyModifier::SHIFT);
    EXPECT_EQ(level->getPlayerData()[1][0], 2);
    // Y alone, or while paused, redoes nothing.
    pressKey(engine::KeyCode::Z, engine::KeyModifier::CTRL);
    pressKey(engine::KeyCode::Y);
    EXPECT_EQ(level->getPlayerData()[1][0], 0);
    pressKey(engine::KeyCode::ESCAPE);
    pressKey(engine::KeyCode::Y, engine::KeyModifier::CTRL);
    EXPECT_EQ(level->getPlayerData()[1][0], 0);
}

TEST_F(GameSceneTest, WithMistakesCheckedTheVictoryBarCountsTheWrongCellsPainted) {
    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::CheckMistakesKey, true);
    _source.pack = {packPuzzle(0, false), packPuzzle(1, false)};
    openInPack(0);
    tapCell(0, 1);
    EXPECT_TRUE(level->getGrid()->tileForIndex({0, 1})->isMistake());
    tapCell(0, 1);
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 1})->isMistake());
    solve();
    ASSERT_NE(_scene->getVictoryBar()->getMistakesText(), nullptr);
    EXPECT_TRUE(_scene->getVictoryBar()->getMistakesText()->isVisible());
    EXPECT_EQ(_scene->getVictoryBar()->getMistakesText()->getString(), "Mistakes: 1");

    // Switched off, the next victory shows no count.
    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::CheckMistakesKey, false);
    _scene->onNextButton(nullptr, engine::Widget::TouchEventType::ENDED);
    steps(2);
    tapCell(0, 1);
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 1})->isMistake());
    tapCell(0, 1);
    solve();
    EXPECT_FALSE(_scene->getVictoryBar()->getMistakesText()->isVisible());
}

TEST_F(GameSceneTest, BackFromThePauseMenuLeavesWithoutAnotherSave) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    tapCell(0, 0);
    _scene->pauseGame();
    const std::size_t saves = _source.savedLevels.size();
    tapAt(worldCentre(_scene->getPauseMenu()->getBackButton()));
    steps(20);
    EXPECT_FALSE(navigatorHolds(_scene));
    EXPECT_EQ(_source.savedLevels.size(), saves);
}

TEST_F(GameSceneTest, EndingTheProgramWhilePlayingKeepsTheBoard) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    play(4.0f);
    tapCell(1, 1);
    const std::size_t saves = _source.savedLevels.size();
    // The platform's shutdown ends the running scene.
    _scene->retain();
    director()->reset();
    ASSERT_EQ(_source.savedLevels.size(), saves + 1);
    EXPECT_EQ(_source.savedLevels.back().progressData[1][1], 2);
    EXPECT_EQ(_source.savedLevels.back().progressTime, 4.0);
    SceneNavigator::getInstance()->popScene();
    _scene->release();
    _scene = nullptr;
    director()->runWithScene(engine::Scene::create());
    steps(1);
}

TEST_F(GameSceneTest, NightModeFromThePauseMenuRecoloursTheBackground) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    _scene->pauseGame();
    const engine::Color4B day = theme()->getBackgroundGradientEnd();
    _scene->onDayNight(nullptr, engine::Widget::TouchEventType::BEGAN);
    EXPECT_FALSE(theme()->nightMode);
    _scene->onDayNight(nullptr, engine::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(theme()->nightMode);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey));
    EXPECT_NE(theme()->getBackgroundGradientEnd(), day);
    engine::LayerGradient* gradient = _scene->getBackground()->getGradient();
    EXPECT_EQ(gradient->getStartColor(), engine::Color3B(theme()->getBackgroundGradientStart()));
    EXPECT_EQ(gradient->getEndColor(), engine::Color3B(theme()->getBackgroundGradientEnd()));
    _scene->onDayNight(nullptr, engine::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(theme()->nightMode);
}

TEST_F(GameSceneTest, BackOnStageAPausedGameStaysPausedAndAPlayingOneCountsOn) {
    _source.pack = {packPuzzle(0, false)};
    openInPack(0);
    auto* navigator = SceneNavigator::getInstance();
    for (bool paused : {true, false}) {
        if (paused)
            _scene->pauseGame();
        else
            _scene->unpauseGame();
        navigator->pushScene(engine::Scene::create());
        steps(20);
        EXPECT_FALSE(_scene->isTimerRunning());
        navigator->popScene();
        steps(20);
        ASSERT_EQ(director()->getRunningScene(), _scene);
        EXPECT_EQ(_scene->isTimerRunning(), !paused) << (paused ? "paused" : "playing");
    }
}

TEST_F(GameSceneTest, WhatCoversTheBoardDuringAStrokeEndsItFirstPaintingNothing) {
    struct Case {
        const char* what;
        std::function<void(GameScene*)> cover;
    };
    const Case cases[] = {
        {"the pause menu", [](GameScene* scene) { scene->pauseGame(); }},
        {"the app going to the background",
         [](GameScene*) {
             engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                 "NotificationDidEnterBackground");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelParameters puzzle = makePuzzle(Matrix({{2, 2, 2}, {0, 0, 0}, {0, 0, 0}}), Matrix(), 2);
        open(puzzle, nullptr);
        const Matrix before = level->getPlayerData();
        downAt(cellPoint(0, 0));
        moveTo(cellPoint(0, 1));
        moveTo(cellPoint(0, 2));
        steps(1);
        ASSERT_TRUE(level->getSelectionCounter()->isVisible()) << "the stroke is under way";

        c.cover(_scene);
        steps(1);
        EXPECT_FALSE(level->getSelectionCounter()->isVisible()) << "no counter above what covers the board";
        // The finger goes on and lifts over whatever covers the board.
        moveTo(cellPoint(1, 2));
        upAt(cellPoint(1, 2));
        steps(1);
        EXPECT_EQ(level->getPlayerData(), before) << "nothing was painted under it";
        EXPECT_FALSE(level->getSelectionCounter()->isVisible());

        SceneNavigator::getInstance()->popScene();
        steps(20);
        _scene = nullptr;
    }
}
