// The tutorial scene and its step engine on the shipped Stairs, Tree and Gate puzzles: the hand's
// cycle and timing, colour changes, wrong marks, touches, pause, victory, the stray-cell hint, and
// puzzles without a script.
#include "TutorialTestFixture.h"

#include "GameElements/ColourSymbols.h"
#include "model/ClueContrast.h"

#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"

#include "../gameplay/GestureTestSupport.h"
#include "gameplay/rules/PlayAids.h"
#include "kit/PostponedTutorial.h"
#include "tutorials/TutorialScripts.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"

namespace {

int framesFor(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

} // namespace

class TutorialSceneTest : public TutorialTest {
protected:
    std::vector<GridIndex> selectedTiles() const {
        std::vector<GridIndex> selected;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (level->getGrid()->tileForIndex({r, c})->isSelected())
                    selected.push_back({r, c});
        return selected;
    }
    SelectionCounter* counter() const { return level->getSelectionCounter(); }
};

TEST_F(TutorialSceneTest,
       StairsOnAnEmptyBoardBlinksRowZeroThenSwipesHandAndCounterAndRepeatsFourSecondsLater) {
    ASSERT_NE(open(378), nullptr);
    ASSERT_EQ(level->getPaintValue(), 5);
    EXPECT_EQ(currentStepNumber(), 1);
    // Choosing the colour again starts the cycle afresh, at a known frame.
    choose(5);

    // Three blinks of row 0's only leaf in 1.5 s, with the hand hidden.
    int blinks = 0;
    bool wasLit = false;
    int frame = 0;
    for (; frame < framesFor(3.0f) && !handShown(); ++frame) {
        const std::vector<LitLeaf> lit = litLeaves();
        for (const LitLeaf& leaf : lit)
            EXPECT_EQ(leaf, (LitLeaf{true, 0, 0}));
        blinks += !lit.empty() && !wasLit ? 1 : 0;
        wasLit = !lit.empty();
        steps(1);
    }
    EXPECT_EQ(blinks, 3);
    EXPECT_NEAR(frame, framesFor(1.5f), 3);
    ASSERT_TRUE(handShown());

    // Hand and counter glide from column 4 to column 0, 0.2 s a cell, lighting the tiles they pass.
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 4)));
    EXPECT_TRUE(counter()->isVisible());
    EXPECT_EQ(selectedTiles(), (std::vector<GridIndex>{{0, 4}}));
    steps(framesFor(0.4f));
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 2)));
    EXPECT_EQ(selectedTiles(), (std::vector<GridIndex>{{0, 2}, {0, 3}, {0, 4}}));
    steps(framesFor(0.4f));
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 0)));
    EXPECT_TRUE(near(counter()->getPosition(), level->convertToNodeSpace(tileCorner(0, 0))));
    EXPECT_EQ(selectedTiles().size(), 5u);

    // A rest of 0.5 s, then everything is put away.
    steps(framesFor(0.45f));
    EXPECT_TRUE(handShown());
    steps(framesFor(0.1f));
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_TRUE(selectedTiles().empty());

    // Four seconds later the cycle starts again with the blink.
    steps(framesFor(3.9f));
    EXPECT_TRUE(litLeaves().empty());
    EXPECT_FALSE(handShown());
    steps(framesFor(0.4f));
    EXPECT_EQ(litLeaves().size(), 1u);
    ASSERT_TRUE(waitForHand(2.0f));
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 4)));
}

TEST_F(TutorialSceneTest, WithTheCrossChosenTheTurnedHandTapsTheColoursSlotAndChoosingItSwitchesToTheSwipe) {
    ASSERT_NE(open(378), nullptr);
    choose(1);
    ASSERT_TRUE(handShown()) << "the tap starts at once, without a blink";
    EXPECT_TRUE(near(fingertip(), slotPoint(slotOf(5))));
    EXPECT_FLOAT_EQ(hand()->getRotation(), 180.0f);
    EXPECT_FALSE(counter()->isVisible());
    // Press and release: 0.25 s up, 0.25 s pressed, 0.25 s up again, then gone.
    steps(framesFor(0.3f));
    EXPECT_FLOAT_EQ(hand()->getScale(), 0.9f);
    steps(framesFor(0.25f));
    EXPECT_FLOAT_EQ(hand()->getScale(), 1.0f);
    steps(framesFor(0.3f));
    EXPECT_FALSE(handShown());

    choose(5);
    EXPECT_EQ(litLeaves().size(), 0u);
    steps(framesFor(0.3f));
    EXPECT_EQ(litLeaves(), (std::vector<LitLeaf>{{true, 0, 0}}));
    ASSERT_TRUE(waitForHand(2.0f));
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 4)));
    EXPECT_FLOAT_EQ(hand()->getRotation(), 0.0f);
}

TEST_F(TutorialSceneTest, WithColourSymbolsOnTheHandCarriesTheSymbolOfTheColourItAsksFor) {
    engine::UserDefault::getInstance()->setBoolForKey(ColourSymbols::kSettingKey, true);
    ASSERT_NE(open(378), nullptr);
    choose(1);
    ASSERT_TRUE(handShown());
    engine::Sprite* hint = script()->getColourHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    const ColorMap& map = level->getGrid()->getColorMap();
    EXPECT_EQ(hint->getColor(), map.at(5));
    // Upright while the hand points down at the picker.
    EXPECT_FLOAT_EQ(std::fmod(hint->getRotation() + hand()->getRotation() + 360.0f, 360.0f), 0.0f);
    engine::Sprite* symbol = script()->getColourHintSymbol();
    EXPECT_TRUE(symbol->isVisible());
    const std::string frame = ColourSymbols::frameName(ColourSymbols::symbolIndex(map, 5));
    EXPECT_EQ(symbol->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    EXPECT_EQ(symbol->getColor(), ClueContrast::digitColor(map.at(5)));
    waitForHandToGo();
    EXPECT_FALSE(hint->isVisible());

    // The swipe that paints with it carries it too.
    choose(5);
    ASSERT_TRUE(waitForHand(2.0f));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FLOAT_EQ(hint->getRotation(), 0.0f);
}

TEST_F(TutorialSceneTest, WithColourSymbolsOffTheHandCarriesNoColourHint) {
    ASSERT_NE(open(378), nullptr);
    choose(1);
    ASSERT_TRUE(handShown());
    engine::Sprite* hint = script()->getColourHint();
    EXPECT_TRUE(hint == nullptr || !hint->isVisible());
}

TEST_F(TutorialSceneTest, AfterThreeOfFiveCellsTheNextSwipeStartsOnTheFourth) {
    ASSERT_NE(open(378), nullptr);
    strokeCells(0, 4, 0, 2);
    EXPECT_EQ(currentStepNumber(), 1);
    ASSERT_TRUE(waitForHand());
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 1)));
    EXPECT_EQ(counter()->getCountLabel()->getString(), "1");
    steps(framesFor(0.2f));
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 0)));
    EXPECT_EQ(counter()->getCountLabel()->getString(), "2");
}

// Tree's first step paints (0, 1) to (0, 3) with 2; a 3 sits on (0, 2).
struct WrongMarkCase {
    const char* name;
    int chosen;
    bool handOnTheCell;
};

class TutorialWrongMarkTest : public TutorialSceneTest,
                              public ::testing::WithParamInterface<WrongMarkCase> {};

TEST_P(TutorialWrongMarkTest, AWrongColourInTheSpanIsClearedBeforeAnythingIsPainted) {
    const WrongMarkCase& c = GetParam();
    ASSERT_NE(open(14), nullptr);
    choose(3);
    tapCell(0, 2);
    ASSERT_EQ(cell(0, 2), 3);
    if (c.chosen != 3)
        choose(c.chosen);
    EXPECT_EQ(currentStepNumber(), 1);
    ASSERT_TRUE(waitForHand());
    if (c.handOnTheCell) {
        // One-cell stroke on the wrong mark, which clears it with its own colour chosen.
        EXPECT_TRUE(near(fingertip(), tileCorner(0, 2)));
        EXPECT_FLOAT_EQ(hand()->getRotation(), 0.0f);
        EXPECT_EQ(selectedTiles(), (std::vector<GridIndex>{{0, 2}}));
        tapCell(0, 2);
        EXPECT_EQ(cell(0, 2), 0);
    } else {
        EXPECT_TRUE(near(fingertip(), slotPoint(slotOf(3))));
        EXPECT_FLOAT_EQ(hand()->getRotation(), 180.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialWrongMarkTest,
                         ::testing::Values(WrongMarkCase{"MarkColourChosen", 3, true},
                                           WrongMarkCase{"StepColourChosen", 2, false},
                                           WrongMarkCase{"CrossChosen", 1, false}),
                         [](const ::testing::TestParamInfo<WrongMarkCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(TutorialSceneTest, ATouchOnTheBoardPutsTheAnimationAwayAtOnceAndTheNextCycleComesFourSecondsLater) {
    ASSERT_NE(open(378), nullptr);
    ASSERT_TRUE(waitForHand());
    steps(framesFor(0.3f));
    ASSERT_GE(selectedTiles().size(), 2u);

    // A finger that comes down and is cancelled changes nothing on the board.
    gestures::down(1, cellPoint(3, 0));
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(counter()->isVisible());
    EXPECT_EQ(selectedTiles(), (std::vector<GridIndex>{{3, 0}})) << "only the finger's own tile is lit";
    gestures::cancel(1, cellPoint(3, 0));
    steps(1);
    EXPECT_TRUE(selectedTiles().empty());
    EXPECT_EQ(cell(3, 0), 0);

    steps(framesFor(3.9f));
    EXPECT_TRUE(litLeaves().empty());
    steps(framesFor(0.4f));
    EXPECT_FALSE(litLeaves().empty());
}

TEST_F(TutorialSceneTest, ANewWindowSizeShowsTheHintAgainWhereTheBoardNowIs) {
    ASSERT_NE(open(378), nullptr);
    ASSERT_TRUE(waitForHand());
    const engine::Vec2 before = tileCorner(0, 4);
    scene->setContentSize(engine::Size(640, 700));
    steps(1);
    ASSERT_FALSE(near(tileCorner(0, 4), before)) << "the board did not move";
    EXPECT_FALSE(handShown());
    ASSERT_TRUE(waitForHand());
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 4)));
}

TEST_F(TutorialSceneTest, NothingAnimatesWhilePausedAndResumingPlaysTheCurrentStepAtOnce) {
    ASSERT_NE(open(378), nullptr);
    ASSERT_TRUE(waitForHand());
    scene->pauseGame();
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(script()->isScheduled());
    for (int frame = 0; frame < framesFor(10.0f); ++frame) {
        steps(1);
        ASSERT_FALSE(handShown());
        ASSERT_TRUE(litLeaves().empty());
    }
    scene->unpauseGame();
    EXPECT_TRUE(script()->isScheduled());
    steps(framesFor(0.3f));
    EXPECT_EQ(litLeaves().size(), 1u);
}

TEST_F(TutorialSceneTest, GoingToTheBackgroundStopsTheHand) {
    ASSERT_NE(open(378), nullptr);
    ASSERT_TRUE(waitForHand());
    scene->onApplicationEnterBackground();
    EXPECT_TRUE(scene->getIsPaused());
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(script()->isScheduled());
}

TEST_F(TutorialSceneTest, TheVictoryShowsNoHandReleasesTheScriptAndNextBringsTheNextPuzzlesScript) {
    ASSERT_NE(open(378), nullptr);
    strokeCells(0, 4, 0, 0);
    strokeCells(1, 4, 1, 1);
    strokeCells(2, 4, 2, 2);
    strokeCells(3, 4, 3, 3);
    tapCell(4, 4);
    ASSERT_TRUE(scene->getIsFinished());
    ASSERT_NE(script(), nullptr);
    EXPECT_FALSE(script()->isScheduled());
    for (int frame = 0; frame < 80 && scene->getTutorialSteps(); ++frame) {
        ASSERT_FALSE(handShown());
        steps(1);
    }
    EXPECT_EQ(scene->getTutorialSteps(), nullptr);
    ASSERT_TRUE(scene->getVictoryBar()->isVisible());

    scene->onNextButton(nullptr, engine::Widget::TouchEventType::ENDED);
    ASSERT_EQ(scene->getPuzzle().puzzleIdentifier, 384);
    EXPECT_NE(dynamic_cast<GateTutorialSteps*>(scene->getTutorialSteps()), nullptr);
    EXPECT_EQ(currentStepNumber(), 1);
    ASSERT_TRUE(waitForHand());
    EXPECT_TRUE(near(fingertip(), tileCorner(4, 0)));
}

TEST_F(TutorialSceneTest, RestartingBringsAFreshScriptAtTheFirstStep) {
    ASSERT_NE(open(378), nullptr);
    strokeCells(0, 4, 0, 0);
    ASSERT_EQ(currentStepNumber(), 2);
    TutorialSteps* before = scene->getTutorialSteps();
    scene->restartPuzzle();
    EXPECT_NE(scene->getTutorialSteps(), before);
    EXPECT_EQ(currentStepNumber(), 1);
    ASSERT_TRUE(waitForHand());
    EXPECT_TRUE(near(fingertip(), tileCorner(0, 4)));
}

TEST_F(TutorialSceneTest, WithEveryStepMetAStrayCellIsShownOnceAsACellToClear) {
    ASSERT_NE(open(378), nullptr);
    // Strays first (the lowest, then leftmost, is (3, 0)), so that the steps do not solve the puzzle.
    tapCell(4, 1);
    tapCell(3, 0);
    strokeCells(0, 4, 0, 0);
    strokeCells(1, 4, 1, 1);
    strokeCells(2, 4, 2, 2);
    strokeCells(3, 4, 3, 3);
    tapCell(4, 4);
    ASSERT_FALSE(scene->getIsFinished());
    EXPECT_EQ(currentStepNumber(), 0);
    ASSERT_TRUE(waitForHand(0.1f)) << "the erase hint needs no blink";
    EXPECT_TRUE(near(fingertip(), tileCorner(3, 0)));
    waitForHandToGo();
    for (int frame = 0; frame < framesFor(10.0f); ++frame) {
        steps(1);
        ASSERT_FALSE(handShown()) << "the erase hint is not repeated";
    }
    tapCell(3, 0);
    ASSERT_TRUE(waitForHand(0.1f));
    EXPECT_TRUE(near(fingertip(), tileCorner(4, 1)));
    tapCell(4, 1);
    EXPECT_TRUE(scene->getIsFinished());
}

TEST_F(TutorialSceneTest, TheTutorialHidesTheHintButtonAndHoldsTheFirstUseCardsWhileItLives) {
    setCardsShown(false);
    ASSERT_NE(open(382), nullptr);
    EXPECT_TRUE(level->getBottomBar()->isHideHintButton());
    EXPECT_FALSE(level->getBottomBar()->getHintButton()->isVisible());
    EXPECT_FALSE(PostponedTutorial::allowTutorial);
    choose(1);
    EXPECT_FALSE(PostponedTutorial::hasShownXTutorial());

    SceneNavigator::getInstance()->popScene();
    steps(20);
    scene = nullptr;
    EXPECT_TRUE(PostponedTutorial::allowTutorial);
}

TEST_F(TutorialSceneTest, TheHandsButtonPlacesStayWithTheRedoButtonSwitchedOn) {
    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::RedoButtonKey, true);
    ASSERT_NE(open(382), nullptr);
    EXPECT_FALSE(level->getBottomBar()->getRedoButton()->isVisible());
    EXPECT_FLOAT_EQ(level->getColorPicker()->getPositionX(),
                    level->getBottomBar()->getUndoButton()->getBoundingBox().size.width)
        << "the picker follows the undo button, as without the switch";
}

TEST_F(TutorialSceneTest, TheTutorialBoardTakesNoHintEvenWhenOneIsAskedForWithoutTheButton) {
    ASSERT_NE(open(378), nullptr);
    const int before = Level::storedHintCount();
    level->onHintButton();
    EXPECT_EQ(level->getArmedHint(), nullptr);
    tapCell(2, 2);
    EXPECT_EQ(Level::storedHintCount(), before);
    EXPECT_EQ(cell(2, 2), 5) << "the tap painted as usual";
}

TEST_F(TutorialSceneTest, OnlyTheTutorialPackOpensInTheTutorialScene) {
    LevelParameters other = shipped(378);
    other.packId = 2;
    other.puzzleIdentifier = 2001;
    GameScene* plain = TutorialGameScene::createSceneForPuzzle(&source, other, theme());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TutorialGameScene*>(plain), nullptr);
    EXPECT_TRUE(PostponedTutorial::allowTutorial);
    EXPECT_FALSE(plain->getLevel()->getBottomBar()->isHideHintButton());
}

// A puzzle of the tutorial pack that the scripts do not know, or one whose board is smaller than its
// script's cells, plays as an ordinary puzzle without the hand.
struct UnscriptedCase {
    const char* name;
    int identifier;
    Matrix solution;
};

class TutorialUnscriptedTest : public TutorialSceneTest,
                               public ::testing::WithParamInterface<UnscriptedCase> {};

TEST_P(TutorialUnscriptedTest, PlaysWithoutTheHand) {
    const UnscriptedCase& c = GetParam();
    LevelParameters puzzle = shipped(378);
    puzzle.puzzleIdentifier = c.identifier;
    puzzle.data = c.solution;
    puzzle.progressData = Matrix(c.solution.getSize());
    source.pack.push_back(puzzle);
    ASSERT_NE(open(puzzle), nullptr);
    ASSERT_NE(scene->getTutorialSteps(), nullptr);
    EXPECT_EQ(script(), nullptr);
    EXPECT_TRUE(level->getBottomBar()->isHideHintButton());
    steps(framesFor(6.0f));
    for (engine::Node* child : scene->getChildren())
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(child), nullptr) << "a hand was put on the scene";
    tapCell(0, 0);
    tapCell(1, 1);
    EXPECT_TRUE(scene->getIsFinished());
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialUnscriptedTest,
                         ::testing::Values(UnscriptedCase{"UnknownIdentifier", 399, Matrix({{5, 0}, {0, 5}})},
                                           UnscriptedCase{"BoardSmallerThanTheScript", 378,
                                                          Matrix({{5, 0}, {0, 5}})}),
                         [](const ::testing::TestParamInfo<UnscriptedCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(TutorialStepsCells, IndexesBetweenRunAlongOneLineInTheGivenDirection) {
    using V = std::vector<GridIndex>;
    EXPECT_EQ(AnimationTutorialSteps::indexesBetween({0, 4}, {0, 1}), (V{{0, 4}, {0, 3}, {0, 2}, {0, 1}}));
    EXPECT_EQ(AnimationTutorialSteps::indexesBetween({1, 2}, {3, 2}), (V{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(AnimationTutorialSteps::indexesBetween({3, 0}, {1, 0}), (V{{3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(AnimationTutorialSteps::indexesBetween({2, 2}, {2, 2}), (V{{2, 2}}));
    // A diagonal pair walks the rows and keeps the first column.
    EXPECT_EQ(AnimationTutorialSteps::indexesBetween({0, 0}, {2, 3}), (V{{0, 0}, {1, 0}, {2, 0}}));
}
