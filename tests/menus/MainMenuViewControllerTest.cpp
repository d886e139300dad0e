// The main menu: its buttons and their places, Resume shown only with a puzzle in progress, the slides
// around a push and a pop, the loading cover, and Resume with the lists rebuilt behind the puzzle.
#include "menus/MainMenuViewController.h"

#include "MenusTestFixture.h"

#include "game/GameScene.h"
#include "gameplay/Level.h"
#include "kit/LoadingView.h"
#include "kit/NavigationController.h"
#include "menus/PackListViewController.h"
#include "menus/PuzzleListViewController.h"
#include "menus/SettingsViewController.h"
#include "services/SceneNavigator.h"
#include "tutorials/TutorialGameScene.h"

class MainMenuTest : public MenusTest {
protected:
    MainMenuViewController* onStage() {
        // Held like the root scene of the game, so the menus outlive a puzzle scene pushed over them.
        menus = stage();
        menu = MainMenuViewController::createWith(&source, theme());
        navigation = NavigationController::createWithRootController(menu);
        stage()->addChild(navigation);
        navigation->setContentSize(engine::Size(640, 960));
        // The packs load and the cover fades.
        steps(20);
        return menu;
    }
    void tapButton(engine::Node* button) {
        const engine::Vec2 at = worldCentre(button);
        tap(at.x, at.y);
    }

    void TearDown() override {
        menus.reset();
        MenusTest::TearDown();
    }

    engine::RefPtr<engine::Scene> menus;
    MainMenuViewController* menu = nullptr;
    NavigationController* navigation = nullptr;
};

TEST_F(MainMenuTest, ButtonsStackFromTheBottomAndResumeShowsOnlyWithAPuzzleInProgress) {
    source.packs = {pack(2, 3, 0)};
    onStage();
    const float b = 960.0f / 7.0f;
    EXPECT_EQ(menu->getSettingsButton()->getPosition(), engine::Vec2(320, b * 0.5f));
    EXPECT_EQ(menu->getPlayButton()->getPosition(), engine::Vec2(320, b * 1.5f));
    EXPECT_EQ(menu->getResumeButton()->getPosition(), engine::Vec2(320, b * 2.5f));
    EXPECT_EQ(menu->getPlayButton()->getContentSize(), engine::Size(640, b));
    EXPECT_EQ(menu->getLogo()->getPosition(), engine::Vec2(32, 960 * 0.729f));
    EXPECT_FALSE(menu->getResumeButton()->isVisible());
    EXPECT_EQ(menu->getLoadingView(), nullptr);

    source.ongoing = source.packs[0].puzzles[1];
    source.hasOngoing = true;
    menu->viewWillAppear();
    EXPECT_TRUE(menu->getResumeButton()->isVisible());
    EXPECT_EQ(menu->getOngoingPuzzle().puzzleIdentifier, 202);

    // A tap on the hidden button does nothing.
    source.hasOngoing = false;
    menu->viewWillAppear();
    const std::size_t scenes = SceneNavigator::getInstance()->getScenes().size();
    tapButton(menu->getResumeButton());
    EXPECT_EQ(SceneNavigator::getInstance()->getScenes().size(), scenes);
}

TEST_F(MainMenuTest, PlaySlidesTheMenuAwayThenPushesThePackListAndBackBringsItAround) {
    source.packs = {pack(1, 3, 0)};
    onStage();
    const engine::Vec2 play = menu->getPlayButton()->getPosition();
    const engine::Vec2 logo = menu->getLogo()->getPosition();
    tapButton(menu->getPlayButton());
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
    steps(14);
    EXPECT_EQ(menu->getPlayButton()->getPosition(), play - engine::Vec2(0, 480));
    EXPECT_EQ(menu->getLogo()->getPosition(), logo + engine::Vec2(0, 480));
    steps(16);
    auto* packs = dynamic_cast<PackListViewController*>(navigation->topViewController());
    ASSERT_NE(packs, nullptr);
    EXPECT_EQ(packs->getDataSource(), &source);
    EXPECT_FALSE(menu->doButtonsTakeTouches());

    navigation->popViewController();
    steps(16);
    // The pop has ended; the buttons come back and only then take touches.
    EXPECT_FALSE(menu->doButtonsTakeTouches());
    tapButton(menu->getSettingsButton());
    steps(1);
    steps(14);
    EXPECT_EQ(menu->getPlayButton()->getPosition(), play);
    EXPECT_EQ(menu->getLogo()->getPosition(), logo);
    EXPECT_TRUE(menu->doButtonsTakeTouches());
    steps(40);
    EXPECT_EQ(navigation->topViewController(), menu);
}

TEST_F(MainMenuTest, SettingsOpensTheSettingsScreen) {
    onStage();
    tapButton(menu->getSettingsButton());
    steps(40);
    EXPECT_NE(dynamic_cast<SettingsViewController*>(navigation->topViewController()), nullptr);
}

TEST_F(MainMenuTest, TheLoadingCoverTakesTheTouchesUntilThePacksHaveLoaded) {
    source.holdPacks = true;
    menu = MainMenuViewController::createWith(&source, theme());
    navigation = NavigationController::createWithRootController(menu);
    stage()->addChild(navigation);
    ASSERT_NE(menu->getLoadingView(), nullptr);
    tapButton(menu->getPlayButton());
    steps(40);
    EXPECT_EQ(navigation->topViewController(), menu);
    source.releasePacks();
    EXPECT_EQ(menu->getLoadingView(), nullptr);
    steps(15);
    tapButton(menu->getPlayButton());
    steps(40);
    EXPECT_NE(navigation->topViewController(), menu);
}

TEST_F(MainMenuTest, ResumeOpensThePuzzleWithItsCellsAndTimeAndRebuildsItsListsBehindIt) {
    for (int packId : {2, 1}) {
        source.packs = {pack(1, 4, 0), pack(2, 4, 0)};
        LevelParameters ongoing = source.find(packId)->puzzles[2];
        ongoing.progressData[1][0] = 2;
        ongoing.progressTime = 75.9;
        source.ongoing = ongoing;
        source.hasOngoing = true;
        onStage();
        const std::size_t scenes = SceneNavigator::getInstance()->getScenes().size();
        ASSERT_TRUE(menu->getResumeButton()->isVisible());
        tapButton(menu->getResumeButton());
        ASSERT_EQ(SceneNavigator::getInstance()->getScenes().size(), scenes + 1) << "pack " << packId;
        auto* scene = dynamic_cast<GameScene*>(SceneNavigator::getInstance()->getScenes().back());
        ASSERT_NE(scene, nullptr);
        // The tutorial pack's puzzles play in the tutorial scene.
        EXPECT_EQ(dynamic_cast<TutorialGameScene*>(scene) != nullptr, packId == 1);
        EXPECT_EQ(scene->getPuzzle().puzzleIdentifier, ongoing.puzzleIdentifier);
        EXPECT_EQ(scene->getSeconds(), 75);
        EXPECT_EQ(scene->getLevel()->getPlayerData()[1][0], 2);

        // About a second later, behind the puzzle, the pack list and the pack's puzzle list.
        run(1.1f);
        const auto& stack = navigation->getViewControllers();
        ASSERT_EQ(stack.size(), 3u);
        EXPECT_NE(dynamic_cast<PackListViewController*>(stack[1]), nullptr);
        auto* puzzles = dynamic_cast<PuzzleListViewController*>(stack[2]);
        ASSERT_NE(puzzles, nullptr);
        EXPECT_EQ(puzzles->getPackId(), packId);
        EXPECT_TRUE(menu->isMovedOff());

        SceneNavigator::getInstance()->popScene();
        steps(20);
        director()->replaceScene(stage());
        steps(2);
        navigation->removeFromParent();
        steps(2);
    }
}
