// The puzzle creator: the slider labels and the resize, the colour choice, the uniqueness verdict with its
// marks, the three-step dialog and the saved record.
#include "CreatorTestFixture.h"

#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "creator/DefaultWidgets.h"
#include "gameplay/rules/PlayAids.h"
#include "model/Defaults.h"
#include "tools/creator/CreatorRecords.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <thread>

class GameCreatorTest : public CreatorTest {
protected:
    // A corner: row 0 and column 0 painted in colour 6, unique.
    void paintCorner() {
        sizeBoard(4, 4);
        chooseInCreator(6);
        strokeCells(0, 0, 0, 3);
        strokeCells(1, 0, 3, 0);
    }
    // A 30 x 30 board of one colour painted at random, which takes the solver a while to decide.
    void paintNoise() {
        slide(creator->getColumnSlider(), 100);
        slide(creator->getRowSlider(), 100);
        Matrix noise(MatrixSize{30, 30});
        unsigned state = 11;
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 30; ++c) {
                state = state * 1103515245u + 12345u;
                noise[r][c] = (state >> 16) % 2 == 0 ? 6 : 0;
            }
        }
        level->drawData(noise);
    }
    // Lets frames pass until the background check has answered (at most about ten seconds).
    void waitForVerdict() {
        for (int i = 0; i < 10000 && creator->isChecking(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            steps(1);
        }
        ASSERT_FALSE(creator->isChecking());
    }
    void pressEscape() {
        engine::EventKeyboard event(engine::KeyCode::ESCAPE, true);
        director()->getEventDispatcher()->dispatchEvent(&event);
        steps(1);
    }
};

TEST_F(GameCreatorTest, StartsWithOneBlankCellAndTheStarterColours) {
    open();
    EXPECT_EQ(creator->getColor(), engine::Color3B(200, 200, 200));
    EXPECT_EQ(creator->getOpacity(), 255);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0}}));
    EXPECT_EQ(creator->getColorPicker()->getColorMap(), Defaults::starterColorMap());
    EXPECT_FALSE(level->getColorPicker()->isVisible());
    EXPECT_EQ(creator->getColumnLabel()->getString(), "1");
    EXPECT_EQ(creator->getRowLabel()->getString(), "1");
    EXPECT_EQ(creator->getColumnLabel()->getFontSize(), 20.0f);
    EXPECT_EQ(creator->getColumnLabel()->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(creator->getGenerateButton()->getTitleText(), "Generate");
    EXPECT_EQ(creator->getGenerateButton()->getTitleColor(), engine::Color3B(0, 0, 0));
}

TEST_F(GameCreatorTest, SliderLabelFollowsTheDragAndTheReleaseResizesOneSide) {
    open();
    slide(creator->getColumnSlider(), 50, false);
    EXPECT_EQ(creator->getColumnLabel()->getString(), "15");
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{1, 1})) << "nothing changes before the release";
    const engine::Rect box = creator->getColumnSlider()->getWorldBoundingBox();
    touchUp(box.getMidX(), box.getMidY());
    steps(2);
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{1, 15}));

    slide(creator->getRowSlider(), 100);
    EXPECT_EQ(creator->getRowLabel()->getString(), "30");
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{30, 15}));
    EXPECT_EQ(level->getPlayerData(), Matrix(MatrixSize{30, 15}));

    slide(creator->getRowSlider(), 1);
    EXPECT_EQ(creator->getRowLabel()->getString(), "1");
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{1, 15})) << "never fewer than one row";
}

TEST_F(GameCreatorTest, ACancelledDragKeepsTheSizeAndShowsItAgain) {
    open();
    slide(creator->getColumnSlider(), 40);
    ASSERT_EQ(level->getPuzzle().data.columns, 12);
    slide(creator->getColumnSlider(), 90, false);
    EXPECT_EQ(creator->getColumnLabel()->getString(), "27");
    const engine::Rect box = creator->getColumnSlider()->getWorldBoundingBox();
    director()->getEventDispatcher()->handleTouchesCancel({1}, {director()->convertToView(box.origin)});
    steps(1);
    EXPECT_EQ(level->getPuzzle().data.columns, 12);
    EXPECT_EQ(creator->getColumnLabel()->getString(), "12");
    EXPECT_EQ(CreatorRecords::sideForPercent(creator->getColumnSlider()->getPercent()), 12);
}

TEST_F(GameCreatorTest, ResizingClearsThePaintedPicture) {
    open();
    sizeBoard(3, 3);
    chooseInCreator(9);
    tapCell(1, 1);
    ASSERT_EQ(cell(1, 1), 9);
    slide(creator->getColumnSlider(), 20);
    EXPECT_EQ(level->getPlayerData(), Matrix(MatrixSize{3, 6}));
    EXPECT_EQ(level->getPuzzle().progressData, Matrix(MatrixSize{3, 6}));
}

TEST_F(GameCreatorTest, ThePaintedPictureIsNeverTakenAsSolved) {
    open();
    sizeBoard(2, 1);
    chooseInCreator(6);
    strokeCells(0, 0, 0, 1);
    // The puzzle's own picture is blank: an empty board would "solve" an ordinary level.
    EXPECT_FALSE(level->checkSolution());
    slide(creator->getColumnSlider(), 0);
    EXPECT_FALSE(level->checkSolution());
}

TEST_F(GameCreatorTest, WithMistakesCheckedThePaintedPictureShowsNoMistakes) {
    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::CheckMistakesKey, true);
    open();
    sizeBoard(2, 1);
    chooseInCreator(6);
    strokeCells(0, 0, 0, 1);
    ASSERT_EQ(level->getPlayerData()[0][0], 6);
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 0})->isMistake());
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 1})->isMistake());
}

namespace {

// The bar's runs as (count, value) pairs, in the order the bar holds them.
std::vector<std::pair<int, int>> runsOf(const GridRowInfo* bar) {
    std::vector<std::pair<int, int>> runs;
    for (const InfoData& run : bar->getDataSet().runs)
        runs.emplace_back(run.count, run.value);
    return runs;
}

} // namespace

TEST_F(GameCreatorTest, TheClueBarsShowTheCluesOfThePictureAfterEachStrokeOnTheSameGrid) {
    open();
    sizeBoard(4, 3);
    InformativeGameGrid* grid = level->getGrid();
    const GameTile* tile = grid->tileForIndex(GridIndex{0, 0});
    chooseInCreator(6);
    strokeCells(0, 0, 0, 2);
    chooseInCreator(9);
    tapCell(2, 0);
    tapCell(2, 3);
    using Runs = std::vector<std::pair<int, int>>;
    const std::vector<GridRowInfo*>& rows = grid->getRowBars();
    const std::vector<GridRowInfo*>& columns = grid->getColumnBars();
    EXPECT_EQ(runsOf(rows[0]), (Runs{{3, 6}}));
    EXPECT_EQ(runsOf(rows[1]), (Runs{{0, 0}}));
    // Two runs of one colour, whichever end the bar starts from.
    EXPECT_EQ(runsOf(rows[2]), (Runs{{1, 9}, {1, 9}}));
    EXPECT_EQ(runsOf(columns[0]).size(), 2u);
    EXPECT_EQ(runsOf(columns[3]), (Runs{{1, 9}}));
    // The new numbers are on the bars, and a row bar still ends at the board's edge.
    EXPECT_EQ(rows[2]->getClueTiles().size(), 2u);
    EXPECT_FLOAT_EQ(rows[2]->getPositionX() + rows[2]->getContentSize().width, -GridRowInfo::kLeafGap);
    // Not a new grid: the tiles under the finger stay the same.
    EXPECT_EQ(grid->tileForIndex(GridIndex{0, 0}), tile);

    // Crosses are not part of the picture; an undo takes its stroke's clues back.
    chooseInCreator(1);
    tapCell(1, 1);
    EXPECT_EQ(runsOf(rows[1]), (Runs{{0, 0}}));
    chooseInCreator(6);
    tapCell(1, 2);
    EXPECT_EQ(runsOf(rows[1]), (Runs{{1, 6}}));
    pressUndoButton();
    EXPECT_EQ(runsOf(rows[1]), (Runs{{0, 0}}));
    // A redo brings them back.
    level->onRedoButton();
    EXPECT_EQ(runsOf(rows[1]), (Runs{{1, 6}}));
}

TEST_F(GameCreatorTest, SeveralSolutionsAreShownAndMarkedAndNothingIsAsked) {
    open();
    sizeBoard(2, 2);
    chooseInCreator(6);
    tapCell(0, 0);
    tapCell(1, 1);
    press(creator->getGenerateButton());
    EXPECT_EQ(creator->getVerdict().kind, UniquenessVerdict::Kind::Several);
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Several solutions: they differ in 4 cells");
    EXPECT_EQ(creator->getMarkedCells().size(), 4u);
    int marks = 0;
    for (engine::Node* child : level->getGrid()->getChildren())
        marks += child->getTag() == GameCreator::kMarkTag ? 1 : 0;
    EXPECT_EQ(marks, 4);
    EXPECT_EQ(creator->getDialog(), nullptr);

    // The next stroke changes the picture: the marks go.
    tapCell(0, 1);
    EXPECT_TRUE(creator->getMarkedCells().empty());
    EXPECT_EQ(level->getGrid()->getChildByTag(GameCreator::kMarkTag), nullptr);
}

TEST_F(GameCreatorTest, APictureTheSolverCannotDecideAtOnceIsCheckedInTheBackground) {
    open();
    paintNoise();
    creator->setQuickCheckSeconds(1e-6);
    // Pressed without a frame passing, so that the answer cannot have arrived yet.
    tapAt(worldCentre(creator->getGenerateButton()));
    ASSERT_TRUE(creator->isChecking());
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Checking...");
    tapAt(worldCentre(creator->getGenerateButton()));
    EXPECT_TRUE(creator->isChecking()) << "a second press waits for the first answer";
    waitForVerdict();
    EXPECT_NE(creator->getVerdict().kind, UniquenessVerdict::Kind::Undecided)
        << creator->getVerdict().message;
    EXPECT_EQ(creator->getMessageLabel()->getString(), creator->getVerdict().message);
    EXPECT_EQ(creator->getDialog() != nullptr, creator->getVerdict().isUnique());
}

TEST_F(GameCreatorTest, APictureChangedDuringTheCheckGetsNoVerdict) {
    open();
    paintNoise();
    creator->setQuickCheckSeconds(1e-6);
    // Pressed without a frame passing, so that the answer cannot have arrived yet.
    tapAt(worldCentre(creator->getGenerateButton()));
    ASSERT_TRUE(creator->isChecking());
    // Changed before the next frame, so before the answer can arrive.
    Matrix changed = level->getPlayerData();
    changed[0][0] = changed[0][0] == 0 ? 6 : 0;
    level->drawData(changed);
    waitForVerdict();
    EXPECT_EQ(creator->getMessageLabel()->getString(),
              "The picture changed while it was checked: press Generate again");
    EXPECT_EQ(creator->getDialog(), nullptr);
    EXPECT_TRUE(creator->getMarkedCells().empty());
}

TEST_F(GameCreatorTest, AnEmptyBoardIsNotGenerated) {
    open();
    press(creator->getGenerateButton());
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Nothing is painted yet");
    EXPECT_EQ(creator->getDialog(), nullptr);
}

TEST_F(GameCreatorTest, TheDialogAsksTitleCreatorAndPackThenSavesAndLeaves) {
    PuzzlePack pack;
    pack.identifier = 3;
    pack.puzzles.resize(2);
    pack.puzzles[0].puzzleIdentifier = 3001;
    pack.puzzles[1].puzzleIdentifier = 3002;
    source.packs = {pack};
    open();
    paintCorner();
    chooseInCreator(1);
    tapCell(2, 2);
    press(creator->getGenerateButton());
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Unique solution (line logic), grade 1 (line logic)");
    ASSERT_NE(creator->getDialog(), nullptr);
    EXPECT_EQ(creator->getDialog()->getCaption()->getString(), "Title");
    EXPECT_FALSE(level->isListening()) << "the board rests while the dialog is open";

    answer("Corner");
    EXPECT_EQ(creator->getDialog()->getCaption()->getString(), "Creator");
    EXPECT_EQ(creator->getDialog()->getEditBox()->getText(), "");
    answer("Tester");
    EXPECT_EQ(creator->getDialog()->getCaption()->getString(), "Pack Identifier");
    answer("three");
    EXPECT_TRUE(source.savedLevels.empty()) << "a pack identifier must be a number";
    ASSERT_NE(creator->getDialog(), nullptr);
    answer("3");

    ASSERT_EQ(source.savedLevels.size(), 1u);
    const LevelParameters& saved = source.savedLevels[0];
    EXPECT_EQ(saved.name, "Corner");
    EXPECT_EQ(saved.createdBy, "Tester");
    EXPECT_EQ(saved.packId, 3);
    EXPECT_EQ(saved.order, 3);
    EXPECT_EQ(saved.puzzleIdentifier, 3003);
    EXPECT_EQ(saved.difficulty, 1) << "the solver's figure: line logic";
    EXPECT_EQ(saved.data, Matrix({{6, 6, 6, 6}, {6, 0, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 0}}))
        << "the cross at (2, 2) is not part of the picture";
    const ColorMap colours = {
        {0, Defaults::clearColor3B}, {1, engine::Color3B::WHITE}, {6, Defaults::starterColorMap().at(6)}};
    EXPECT_EQ(saved.colorMap, colours);
    EXPECT_TRUE(source.createdPacks.empty());
    steps(20);
    EXPECT_FALSE(onStack()) << "the creator's scene is popped after the save";
}

TEST_F(GameCreatorTest, APackThatDoesNotExistIsCreatedWithThePuzzle) {
    open();
    paintCorner();
    press(creator->getGenerateButton());
    answer("");
    answer("");
    answer("12");
    ASSERT_EQ(source.createdPacks.size(), 1u);
    const PuzzlePack& pack = source.createdPacks[0];
    EXPECT_EQ(pack.identifier, 12);
    ASSERT_EQ(pack.puzzles.size(), 1u);
    EXPECT_EQ(pack.puzzles[0].order, 1);
    EXPECT_EQ(pack.puzzles[0].puzzleIdentifier, 12001);
    EXPECT_EQ(pack.puzzles[0].name, "Name") << "an empty title keeps the default";
}

TEST_F(GameCreatorTest, AFailedSaveStaysOnTheScreenAndSaysSo) {
    source.succeed = false;
    open();
    paintCorner();
    press(creator->getGenerateButton());
    answer("A");
    answer("B");
    answer("4");
    steps(20);
    EXPECT_TRUE(onStack());
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Saving into pack 4 failed");
    EXPECT_EQ(creator->getDialog(), nullptr);
    EXPECT_TRUE(level->isListening());
}

TEST_F(GameCreatorTest, EscapeClosesTheDialogAndThenLeaves) {
    open();
    paintCorner();
    press(creator->getGenerateButton());
    ASSERT_NE(creator->getDialog(), nullptr);
    pressEscape();
    EXPECT_EQ(creator->getDialog(), nullptr);
    EXPECT_TRUE(level->isListening());
    EXPECT_TRUE(source.savedLevels.empty());
    pressEscape();
    steps(20);
    EXPECT_FALSE(onStack());
}

TEST_F(GameCreatorTest, DefaultWidgetsUseTheDefaultPictures) {
    engine::Button* button = DefaultWidgets::newDefaultButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isNormalTextureLoaded());
    EXPECT_TRUE(button->isPressedTextureLoaded());
    EXPECT_TRUE(button->isDisabledTextureLoaded());
    engine::Slider* slider = DefaultWidgets::newDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_GT(slider->getContentSize().width, 0.0f) << "the bar picture gives the slider its size";
    EXPECT_NE(slider->getSlidBallPressedRenderer(), nullptr);
}

TEST_F(GameCreatorTest, TheVerdictNamesPaintedColoursPlayersWouldConfuse) {
    open();
    sizeBoard(4, 4);
    // The starter colours 2 and 3 are two dark browns.
    chooseInCreator(2);
    strokeCells(0, 0, 0, 3);
    chooseInCreator(3);
    strokeCells(1, 0, 3, 0);
    press(creator->getGenerateButton());
    const std::string message = creator->getMessageLabel()->getString();
    EXPECT_EQ(
        message.rfind("Unique solution (line logic), grade 1 (line logic). Colours too alike: #422C1E and "
                      "#5F3328 are ",
                      0),
        0u)
        << message;
    EXPECT_NE(message.find(" apart in CIEDE2000"), std::string::npos) << message;
}
