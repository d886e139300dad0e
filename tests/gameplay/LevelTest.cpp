// The level controller played with synthetic fingers on the screen positions of its tiles: taps and
// strokes, the direction rule, crosses, the selection counter, a second finger, the long-press pick,
// the clue-bar tap, undo and redo, the zoom set-up, the sounds, the mistake marks and the victory.
#include "LevelTestFixture.h"

#include "GameElements/BoardFit.h"
#include "GameElements/PanZoomLayer.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "GameElements/SelectionCounter.h"
#include "gameplay/rules/LevelUndoManager.h"
#include "gameplay/rules/PlayAids.h"

#include "engine/scene/Label.h"

#include <algorithm>

namespace {

// A 5 × 5 puzzle; row 0 (the bottom row) reads 2 2 0 3 0.
Matrix fiveByFive() {
    return Matrix({{2, 2, 0, 3, 0}, {0, 4, 4, 4, 0}, {5, 0, 0, 0, 5}, {0, 3, 3, 0, 0}, {2, 0, 2, 0, 2}});
}

// A picture of one coloured corner cell: large boards that no test solves by accident.
Matrix onlyCorner(int side) {
    Matrix m(MatrixSize{side, side});
    m[side - 1][side - 1] = 3;
    return m;
}

Matrix largeSolution() {
    return onlyCorner(30);
}

} // namespace

struct TapCase {
    const char* what;
    int before;
    int paintValue;
    int after;
};

class LevelTapTest : public LevelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LevelTapTest, ATapTogglesOnlyEmptyCellsAndCellsOfThePaintValue) {
    const TapCase& c = GetParam();
    Matrix progress = emptyMatrix(5, 5);
    progress[1][1] = c.before;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(c.paintValue);
    tapCell(1, 1);
    EXPECT_EQ(cell(1, 1), c.after) << c.what;
    EXPECT_EQ(level->getGrid()->getDisplayedData()[1][1], c.after) << c.what;
    EXPECT_EQ(effectsPlayed("blop.wav"), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Taps, LevelTapTest,
                         ::testing::Values(TapCase{"empty cell takes the paint value", 0, 3, 3},
                                           TapCase{"cell of the paint value is cleared", 3, 3, 0},
                                           TapCase{"another colour stays", 4, 3, 4},
                                           TapCase{"a cross stays under a colour", 1, 3, 1},
                                           TapCase{"the cross paints an empty cell", 0, 1, 1},
                                           TapCase{"a cross is cleared by the cross", 1, 1, 0}));

TEST_F(LevelTest, TappingTheSameCellTwiceTogglesItBackAndTheStrokeTellsTheDelegate) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(3);
    tapCell(4, 4);
    ASSERT_EQ(delegate.began.size(), 1u);
    EXPECT_EQ(delegate.began[0].first, (GridIndex{4, 4}));
    EXPECT_EQ(delegate.began[0].second, MotionType::Paint);
    EXPECT_EQ(cell(4, 4), 3);
    EXPECT_EQ(delegate.lastData[4][4], 3);
    tapCell(4, 4);
    EXPECT_EQ(delegate.began[1].second, MotionType::Erase);
    EXPECT_EQ(cell(4, 4), 0);
    EXPECT_TRUE(level->getSelectedTiles().empty());
}

TEST_F(LevelTest, APaintStrokeFillsTheEmptyCellsOfItsRowAndLeavesFilledOnes) {
    Matrix progress = emptyMatrix(5, 5);
    progress[2][2] = 5;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(3);
    strokeCells(2, 1, 2, 3);
    EXPECT_EQ(level->getPlayerData().getRow(2), (MatrixRow{0, 3, 5, 3, 0}));
    // Other rows are untouched.
    EXPECT_EQ(level->getPlayerData().getRow(1), (MatrixRow{0, 0, 0, 0, 0}));
    EXPECT_FALSE(level->getGrid()->tileForIndex({2, 2})->isSelected());
}

TEST_F(LevelTest, AnEraseStrokeClearsOnlyCellsOfThePaintValue) {
    Matrix progress = emptyMatrix(5, 5);
    for (int r = 0; r < 5; ++r)
        progress[r][3] = r == 2 ? 4 : 3;
    progress[0][3] = 1;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(3);
    strokeCells(4, 3, 0, 3);
    EXPECT_EQ(level->getPlayerData().getColumn(3), (MatrixRow{1, 0, 4, 0, 0}));
}

TEST_F(LevelTest, TheDirectionLocksOnTheStartsLineAndFollowsTheLargerDistance) {
    makeLevel(makePuzzle(onlyCorner(8)));
    choose(2);
    downAt(cellPoint(2, 2));
    EXPECT_EQ(selectedCells(), rowSpan(2, 2, 2));

    // Diagonally away: no direction yet, the stroke stays on its start.
    moveTo(cellPoint(3, 3));
    EXPECT_FALSE(level->getHorizontalLock());
    EXPECT_FALSE(level->getVerticalLock());
    EXPECT_EQ(selectedCells(), rowSpan(2, 2, 2));

    moveTo(cellPoint(2, 5));
    EXPECT_TRUE(level->getHorizontalLock());
    EXPECT_EQ(selectedCells(), rowSpan(2, 2, 5));
    // The start is listed twice once there is a direction; the counter counts cells.
    EXPECT_EQ(level->getSelectedTiles().size(), 5u);
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(2, true)->getSelected());
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(5, false)->getSelected());

    // Four rows away against three columns: vertical.
    moveTo(cellPoint(6, 5));
    EXPECT_TRUE(level->getVerticalLock());
    EXPECT_FALSE(level->getHorizontalLock());
    EXPECT_EQ(selectedCells(), columnSpan(2, 2, 6));
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(6, true)->getSelected());
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(2, false)->getSelected());
    EXPECT_FALSE(level->getGrid()->gridInfoAtIndex(5, false)->getSelected());

    upAt(cellPoint(6, 5));
    EXPECT_EQ(level->getPlayerData().getColumn(2), (MatrixRow{0, 0, 2, 2, 2, 2, 2, 0}));
    EXPECT_EQ(level->getPlayerData().getRow(2), (MatrixRow{0, 0, 2, 0, 0, 0, 0, 0}));
    for (GridRowInfo* bar : level->getGrid()->getRowBars())
        EXPECT_FALSE(bar->getSelected());
}

TEST_F(LevelTest, BackOnTheStartCellTheStrokeTurnsVertical) {
    makeLevel(makePuzzle(onlyCorner(6)));
    choose(2);
    downAt(cellPoint(2, 2));
    moveTo(cellPoint(2, 4));
    EXPECT_TRUE(level->getHorizontalLock());
    moveTo(cellPoint(2, 2));
    EXPECT_TRUE(level->getVerticalLock());
    EXPECT_EQ(selectedCells(), rowSpan(2, 2, 2));
    moveTo(cellPoint(4, 2));
    upAt(cellPoint(4, 2));
    EXPECT_EQ(level->getPlayerData().getColumn(2), (MatrixRow{0, 0, 2, 2, 2, 0}));
}

TEST_F(LevelTest, WithTheCrossAStrokeCrossesTheEmptyCellsOfItsLine) {
    Matrix progress = emptyMatrix(5, 5);
    progress[3][2] = 4;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(1);
    strokeCells(3, 0, 3, 4);
    EXPECT_EQ(level->getPlayerData().getRow(3), (MatrixRow{1, 1, 4, 1, 1}));
    for (int c : {0, 1, 3, 4})
        EXPECT_TRUE(level->getGrid()->tileForIndex({3, c})->isCrossed());
}

TEST_F(LevelTest, TheCounterAppearsAtThreeEntriesFollowsTheFingerAndHidesAtTheEnd) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(4);
    SelectionCounter* counter = level->getSelectionCounter();
    downAt(cellPoint(1, 1));
    EXPECT_FALSE(counter->isVisible());
    const engine::Vec2 second = cellPoint(1, 2);
    moveTo(second);
    // Start, start again, and one more cell: three entries for two cells.
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getCountLabel()->getString(), "2");
    EXPECT_EQ(counter->getLeaf()->getColor(), level->getColorPicker()->getSelectedColor());
    EXPECT_EQ(counter->getPosition(), level->convertToNodeSpace(second) + engine::Vec2(-20, 20));
    EXPECT_EQ(counter->getGlobalZOrder(), 2.0f);
    moveTo(cellPoint(1, 4));
    EXPECT_EQ(counter->getCountLabel()->getString(), "4");
    // Off the block the counter stays where it was.
    const engine::Vec2 before = counter->getPosition();
    moveTo(engine::Vec2(2.0f, 2.0f));
    EXPECT_EQ(counter->getPosition(), before);
    EXPECT_EQ(selectedCells(), rowSpan(1, 1, 4));
    upAt(engine::Vec2(2.0f, 2.0f));
    EXPECT_FALSE(counter->isVisible());
    EXPECT_EQ(level->getPlayerData().getRow(1), (MatrixRow{0, 4, 4, 4, 4}));
}

TEST_F(LevelTest, TheTickSoundsWhenTheSelectionChangesAndTheBlopAtEveryEnd) {
    Matrix progress = emptyMatrix(5, 5);
    progress[0][2] = 5;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(3);
    downAt(cellPoint(0, 0));
    EXPECT_EQ(effectsPlayed("tick.mp3"), 1);
    moveTo(cellPoint(0, 1));
    EXPECT_EQ(effectsPlayed("tick.mp3"), 2);
    // Onto the filled cell: the selection does not change.
    moveTo(cellPoint(0, 2));
    EXPECT_EQ(effectsPlayed("tick.mp3"), 2);
    upAt(cellPoint(0, 2));
    EXPECT_EQ(effectsPlayed("blop.wav"), 1);
    // A tap on a cell of another colour selects nothing but still ends with the blop.
    tapCell(0, 2);
    EXPECT_EQ(effectsPlayed("tick.mp3"), 2);
    EXPECT_EQ(effectsPlayed("blop.wav"), 2);
}

TEST_F(LevelTest, ASecondFingerDiscardsTheStrokeAtTheEndOfTheGesture) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    downAt(cellPoint(2, 0));
    moveTo(cellPoint(2, 3));
    downAt(cellPoint(4, 4), 2);
    EXPECT_FALSE(level->isActive);
    moveTo(cellPoint(2, 4));
    upAt(cellPoint(4, 4), 2);
    upAt(cellPoint(2, 4));
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(5, 5));
    EXPECT_TRUE(level->getSelectedTiles().empty());
    for (GameTile* tile : level->getGrid()->getTiles())
        EXPECT_FALSE(tile->isSelected());
    // The next single finger paints again.
    tapCell(0, 0);
    EXPECT_EQ(cell(0, 0), 2);
}

TEST_F(LevelTest, TouchesOffTheBlockStartNoStroke) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    const engine::Rect block = level->getGrid()->getWorldBoundingBox();
    downAt(engine::Vec2(block.getMaxX() + 40.0f, block.getMidY()));
    moveTo(cellPoint(2, 2));
    upAt(cellPoint(2, 2));
    EXPECT_TRUE(delegate.began.empty());
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(5, 5));
}

TEST_F(LevelTest, ALongPressPicksTheCellsColourAndPaintsNothing) {
    Matrix progress = emptyMatrix(5, 5);
    progress[3][1] = 5;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(2);
    const std::size_t reported = delegate.chosenValues.size();
    downAt(cellPoint(3, 1));
    steps(40, kFrame);
    EXPECT_EQ(level->getPaintValue(), 5);
    EXPECT_EQ(level->getColorPicker()->getSelectedColorTag(), 5);
    EXPECT_FALSE(level->isActive);
    // The cell holds the new paint value, so it shows selected.
    EXPECT_EQ(selectedCells(), rowSpan(3, 1, 1));
    upAt(cellPoint(3, 1));
    EXPECT_EQ(cell(3, 1), 5);
    EXPECT_FALSE(level->getGrid()->tileForIndex({3, 1})->isSelected());
    // The picked colour paints the next stroke; no colour choice was reported for the pick.
    tapCell(0, 4);
    EXPECT_EQ(cell(0, 4), 5);
    EXPECT_EQ(delegate.chosenValues.size(), reported);
}

TEST_F(LevelTest, AShortPressOnAColourIsAnEraseTap) {
    Matrix progress = emptyMatrix(5, 5);
    progress[3][1] = 2;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(2);
    downAt(cellPoint(3, 1));
    steps(10, kFrame);
    upAt(cellPoint(3, 1));
    steps(40, kFrame);
    EXPECT_EQ(cell(3, 1), 0);
    EXPECT_EQ(level->getPaintValue(), 2);
}

TEST_F(LevelTest, TappingACompleteClueBarCrossesItsLineOnceWithOneUndoState) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    strokeCells(0, 0, 0, 1);
    choose(3);
    tapCell(0, 3);
    ASSERT_TRUE(level->getGrid()->gridInfoAtIndex(0, true)->isSolved());
    const std::size_t states = level->getUndoManager().states().size();

    tapAt(barPoint(true, 0));
    EXPECT_EQ(level->getPlayerData().getRow(0), (MatrixRow{2, 2, 1, 3, 1}));
    EXPECT_TRUE(level->getGrid()->tileForIndex({0, 4})->isCrossed());
    EXPECT_EQ(level->getUndoManager().states().size(), states + 1);

    tapAt(barPoint(true, 0));
    EXPECT_EQ(level->getUndoManager().states().size(), states + 1);

    pressUndoButton();
    EXPECT_EQ(level->getPlayerData().getRow(0), (MatrixRow{2, 2, 0, 3, 0}));
}

TEST_F(LevelTest, TappingAnIncompleteBarOrEndingAStrokeOnACompleteOneCrossesNothing) {
    Matrix progress = emptyMatrix(5, 5);
    // Column 4 reads, bottom up, 0 0 5 0 2: complete once (2,4) and (4,4) hold 5 and 2.
    progress[2][4] = 5;
    progress[4][4] = 2;
    makeLevel(makePuzzle(fiveByFive(), progress));
    ASSERT_TRUE(level->getGrid()->gridInfoAtIndex(4, false)->isSolved());
    ASSERT_FALSE(level->getGrid()->gridInfoAtIndex(0, false)->isSolved());
    tapAt(barPoint(false, 0));
    EXPECT_EQ(level->getPlayerData().getColumn(0), (MatrixRow{0, 0, 0, 0, 0}));

    // A stroke in column 3 that ends over column 4's complete bar paints its cell and crosses nothing:
    // only a touch that begins on the bar is a tap on it.
    choose(4);
    downAt(cellPoint(3, 3));
    moveTo(barPoint(false, 4));
    upAt(barPoint(false, 4));
    EXPECT_EQ(cell(3, 3), 4);
    ASSERT_TRUE(level->getBoard().isColumnComplete(4));
    EXPECT_EQ(level->getPlayerData().getColumn(4), (MatrixRow{0, 0, 5, 0, 2}));
}

TEST_F(LevelTest, UndoStepsBackStrokeByStrokeToTheLoadedState) {
    Matrix progress = emptyMatrix(5, 5);
    progress[4][0] = 2;
    makeLevel(makePuzzle(fiveByFive(), progress));
    choose(4);
    strokeCells(1, 1, 1, 3);
    tapCell(3, 3);
    pressUndoButton();
    EXPECT_EQ(cell(3, 3), 0);
    EXPECT_EQ(level->getPlayerData().getRow(1), (MatrixRow{0, 4, 4, 4, 0}));
    EXPECT_EQ(level->getGrid()->getDisplayedData(), level->getPlayerData());
    pressUndoButton();
    EXPECT_EQ(level->getPlayerData(), progress);
    // Only the loaded state is left.
    pressUndoButton();
    EXPECT_EQ(level->getPlayerData(), progress);
    EXPECT_FALSE(level->getGrid()->gridInfoAtIndex(1, true)->isSolved());
}

// Reads the first row's clue bar when the level reports a change, as a tutorial script does.
class BarReadingDelegate : public RecordingLevelDelegate {
public:
    void changedDataMap(const Matrix& data) override {
        RecordingLevelDelegate::changedDataMap(data);
        rowSolved.push_back(level->getGrid()->gridInfoAtIndex(0, true)->isSolved());
    }
    Level* level = nullptr;
    std::vector<bool> rowSolved;
};

TEST_F(LevelTest, AfterAnUndoTheOwnerReadsClueBarsThatMatchTheCells) {
    makeLevel(makePuzzle(Matrix({{2, 2}, {2, 0}}), Matrix(), 2));
    BarReadingDelegate reader;
    reader.level = level;
    level->delegate = &reader;
    strokeCells(0, 0, 0, 1);
    ASSERT_EQ(reader.rowSolved, (std::vector<bool>{true}));
    pressUndoButton();
    EXPECT_EQ(reader.rowSolved, (std::vector<bool>{true, false}));
    level->delegate = &delegate;
}

TEST_F(LevelTest, APuzzleThatFitsIsHeldAndALargeOneZoomsOutAboveTheBottomBar) {
    makeLevel(makePuzzle(fiveByFive()));
    PanZoomLayer* layer = level->getPanZoomLayer();
    EXPECT_TRUE(layer->IsHeld());
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    EXPECT_EQ(layer->GetPanBoundsRect(), engine::Rect::ZERO);
    EXPECT_EQ(layer->getContentSize(), level->getGrid()->getContentSize());
    EXPECT_EQ(layer->minTouches, 2);
    EXPECT_EQ(layer->maxTouches, 2);

    level->removeFromParent();
    makeLevel(makePuzzle(largeSolution()));
    layer = level->getPanZoomLayer();
    const engine::Size size = level->getContentSize();
    const float bar = level->getBottomBar()->getContentSize().height;
    const engine::Size board = level->getGrid()->getContentSize();
    EXPECT_FALSE(layer->IsHeld());
    EXPECT_FLOAT_EQ(layer->GetMaxScale(), 1.0f);
    const float sides = 2.0f * std::max(BoardFit::kMargin, BoardFit::kSideShare * size.width);
    const float margin = 2.0f * BoardFit::kMargin;
    EXPECT_FLOAT_EQ(layer->GetMinScale(), std::min((size.width - sides) / board.width,
                                                   (size.height - bar - margin) / board.height));
    EXPECT_FLOAT_EQ(layer->getScale(), layer->GetMinScale());
    EXPECT_EQ(layer->GetPanBoundsRect(), engine::Rect(0, bar, size.width, size.height - bar));
    // The whole board is visible above the bar.
    const engine::Rect shown = layer->getBoundingBox();
    EXPECT_GE(shown.getMinX(), -0.5f);
    EXPECT_LE(shown.getMaxX(), size.width + 0.5f);
    EXPECT_GE(shown.getMinY(), bar - 0.5f);
    EXPECT_LE(shown.getMaxY(), size.height + 0.5f);
    // The zoomed-out tiles still take their strokes.
    choose(2);
    strokeCells(29, 0, 29, 29);
    EXPECT_EQ(level->getPlayerData().getRow(29), MatrixRow(30, 2));
    EXPECT_EQ(level->getBottomBar()->getPosition(), engine::Vec2(0.05f * size.width, 0));
    EXPECT_EQ(level->getBottomBar()->getContentSize(), engine::Size(0.9f * size.width, 0.22f * size.width));
}

TEST_F(LevelTest, CrossesCountAsEmptyButAnExtraColourIsNotASolution) {
    Matrix solution = fiveByFive();
    Matrix withCrosses = solution;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (withCrosses[r][c] == 0)
                withCrosses[r][c] = 1;
    Matrix extra = solution;
    extra[0][2] = 3;
    withCrosses[0][3] = 0;
    makeLevel(makePuzzle(solution, extra));
    choose(3);
    tapCell(4, 4);
    tapCell(4, 4);
    EXPECT_EQ(delegate.finished, 0);

    level->removeFromParent();
    makeLevel(makePuzzle(solution, withCrosses));
    choose(3);
    tapCell(0, 3);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(LevelTest, TheVictoryStartsWhenTheSolvingFingerLifts) {
    Matrix solution = fiveByFive();
    Matrix progress = solution;
    progress[1][1] = progress[1][2] = progress[1][3] = 0;
    progress[2][1] = 1;
    makeLevel(makePuzzle(solution, progress));
    choose(4);
    downAt(cellPoint(1, 1));
    moveTo(cellPoint(1, 3));
    EXPECT_EQ(delegate.finished, 0);
    upAt(cellPoint(1, 3));
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(effectsPlayed("woohoo.wav"), 1);
    EXPECT_EQ(effectsPlayed("shortaplause.wav"), 1);
    EXPECT_FALSE(level->getBottomBar()->isVisible());
    EXPECT_FALSE(level->isListening());
    // The board drops its crosses; the player's cells keep them.
    EXPECT_EQ(level->getGrid()->getDisplayedData(), solution);
    EXPECT_EQ(cell(2, 1), 1);

    // No more strokes after the victory.
    tapCell(0, 2);
    EXPECT_EQ(cell(0, 2), 0);
    EXPECT_EQ(delegate.animationsEnded, 0);
    steps(70, kFrame);
    EXPECT_EQ(delegate.animationsEnded, 1);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(LevelTest, LoadingTheNextPuzzleReplacesTheBoardAndListensAgain) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(4);
    tapCell(0, 0);
    LevelParameters next = makePuzzle(Matrix({{2, 3}, {3, 2}}), Matrix(), 3);
    level->loadLevel(next);
    steps(1);
    EXPECT_EQ(level->getGrid()->getRows(), 2);
    EXPECT_EQ(level->getGrid()->getParent(), level->getPanZoomLayer());
    // The old board is gone; beside the new one only the keyboard cursor stays.
    const auto& children = level->getPanZoomLayer()->getChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](engine::Node* n) { return dynamic_cast<InformativeGameGrid*>(n) != nullptr; }),
              1);
    EXPECT_EQ(level->getPanZoomLayer()->getChildrenCount(), 2u);
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(2, 2));
    EXPECT_TRUE(level->getBottomBar()->isVisible());
    // Every puzzle starts with its first colour.
    EXPECT_EQ(level->getPaintValue(), 2);
    EXPECT_EQ(level->getColorPicker()->getSelectedColorTag(), 2);
    EXPECT_EQ(level->getUndoManager().states().size(), 1u);
    tapCell(0, 0);
    EXPECT_EQ(cell(0, 0), 2);
}

TEST_F(LevelTest, AProgressOfAnotherSizeStartsTheBoardEmpty) {
    makeLevel(makePuzzle(fiveByFive(), emptyMatrix(3, 3)));
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(5, 5));
    EXPECT_EQ(level->getGrid()->getRows(), 5);
    EXPECT_EQ(level->getGrid()->getColumns(), 5);
}

TEST_F(LevelTest, ACancelledTouchDiscardsTheStroke) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    downAt(cellPoint(3, 0));
    moveTo(cellPoint(3, 3));
    ASSERT_EQ(selectedCells(), rowSpan(3, 0, 3));
    const engine::Vec2 view = director()->convertToView(cellPoint(3, 3));
    director()->getEventDispatcher()->handleTouchesCancel({1}, {view});
    EXPECT_TRUE(level->getSelectedTiles().empty());
    EXPECT_FALSE(level->getSelectionCounter()->isVisible());
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(5, 5));
    tapCell(1, 1);
    EXPECT_EQ(cell(1, 1), 2);
}

TEST_F(LevelTest, TwoFingersPanTheLargeBoardAndPaintNothing) {
    makeLevel(makePuzzle(largeSolution()));
    choose(2);
    PanZoomLayer* layer = level->getPanZoomLayer();
    // Zoomed in, so there is room to pan.
    layer->setScale(1.0f);
    layer->correctFinalPosition(0.0f);
    steps(2);
    const engine::Vec2 before = layer->getPosition();
    const engine::Vec2 a = cellPoint(20, 10), b = cellPoint(20, 12);
    downAt(a, 1);
    downAt(b, 2);
    for (int i = 1; i <= 5; ++i)
        moveBoth(a + engine::Vec2(0, -10.0f * static_cast<float>(i)),
                 b + engine::Vec2(0, -10.0f * static_cast<float>(i)));
    EXPECT_NE(layer->getPosition(), before);
    upAt(b + engine::Vec2(0, -50), 2);
    upAt(a + engine::Vec2(0, -50), 1);
    steps(10);
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(30, 30));
}

TEST_F(LevelTest, OffTheStageTheLevelStopsListeningAndOnItStartsAfresh) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    tapCell(0, 0);
    engine::RefPtr<Level> keep(level);
    level->removeFromParent();
    EXPECT_FALSE(level->isListening());
    EXPECT_EQ(level->getLongPress(), nullptr);
    stage()->addChild(level);
    EXPECT_TRUE(level->isListening());
    // The history starts at the board as it is now.
    EXPECT_EQ(level->getUndoManager().states().size(), 1u);
    EXPECT_EQ(level->getUndoManager().states()[0], level->getPlayerData());
    tapCell(0, 1);
    EXPECT_EQ(cell(0, 1), 2);
}

TEST_F(LevelTest, TilesPannedUnderTheBottomBarTakeNoTouches) {
    makeLevel(makePuzzle(largeSolution()));
    choose(2);
    PanZoomLayer* layer = level->getPanZoomLayer();
    layer->setScale(1.0f);
    layer->correctFinalPosition(0.0f);
    steps(2);
    // Two fingers drag the board down and left, so that its lower rows pass under the bar, left of it.
    const engine::Vec2 a(300, 600), b(400, 600);
    downAt(a, 1);
    downAt(b, 2);
    for (int i = 1; i <= 10; ++i) {
        const float step = -30.0f * static_cast<float>(i);
        moveBoth(a + engine::Vec2(step, step), b + engine::Vec2(step, step));
    }
    upAt(b + engine::Vec2(-300, -300), 2);
    upAt(a + engine::Vec2(-300, -300), 1);
    steps(10);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    const float bar = level->getBottomBar()->getContentSize().height;
    // Left of the bar nothing else takes the touch.
    ASSERT_GT(level->getBottomBar()->getPositionX(), 20.0f);
    const engine::Vec2 hidden(12.0f, bar * 0.5f), shown(12.0f, bar + 30.0f);
    const GridIndex under = level->getGrid()->indexForLocation(hidden);
    const GridIndex above = level->getGrid()->indexForLocation(shown);
    ASSERT_NE(under, GridIndex::NOTFOUND) << "no tile under the bar";
    ASSERT_NE(above, GridIndex::NOTFOUND);
    tapAt(hidden);
    EXPECT_EQ(cell(under.row, under.column), 0);
    tapAt(shown);
    EXPECT_EQ(cell(above.row, above.column), 2);
}

TEST_F(LevelTest, AStrokeUnderwayWhenTheNextPuzzleLoadsPaintsNothing) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(2);
    downAt(cellPoint(1, 0));
    moveTo(cellPoint(1, 3));
    ASSERT_EQ(level->getSelectedTiles().size(), 5u);
    // The game scene restarts or moves on while the finger is still down.
    level->loadLevel(makePuzzle(onlyCorner(6)));
    steps(2);
    moveTo(cellPoint(1, 4));
    upAt(cellPoint(1, 4));
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(6, 6));
    EXPECT_TRUE(level->getSelectedTiles().empty());
    tapCell(2, 2);
    EXPECT_EQ(cell(2, 2), 2);
}

TEST_F(LevelTest, TheRedoButtonShowsWithItsSwitchAndStepsForwardOverWhatUndoTookBack) {
    makeLevel(makePuzzle(fiveByFive()));
    EXPECT_FALSE(level->getBottomBar()->getRedoButton()->isVisible()) << "off unless switched on";
    level->removeFromParent();

    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::RedoButtonKey, true);
    makeLevel(makePuzzle(fiveByFive()));
    ASSERT_TRUE(level->getBottomBar()->getRedoButton()->isVisible());
    strokeCells(0, 0, 0, 1);
    tapCell(3, 3);
    pressUndoButton();
    pressUndoButton();
    EXPECT_EQ(level->getPlayerData(), emptyMatrix(5, 5));
    tapAt(worldCentre(level->getBottomBar()->getRedoButton()));
    steps(1);
    EXPECT_EQ(level->getPlayerData().getRow(0), (MatrixRow{2, 2, 0, 0, 0}));
    EXPECT_EQ(cell(3, 3), 0);
    EXPECT_EQ(level->getGrid()->getDisplayedData(), level->getPlayerData());
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(0, true)->getClueTiles()[1]->isFinished())
        << "the bars follow the redo: the row's first run, 2 red, is done";
    EXPECT_EQ(delegate.lastData, level->getPlayerData());
    // A new stroke ends what can be redone.
    tapCell(0, 0);
    tapAt(worldCentre(level->getBottomBar()->getRedoButton()));
    steps(1);
    EXPECT_EQ(cell(3, 3), 0);
}

TEST_F(LevelTest, WithMistakesCheckedAWrongCellIsMarkedAsItIsPaintedAndAHintIsNever) {
    makeLevel(makePuzzle(fiveByFive()));
    choose(3);
    tapCell(1, 0); // the solution is empty there
    EXPECT_FALSE(level->getGrid()->tileForIndex({1, 0})->isMistake()) << "not checked unless switched on";
    level->removeFromParent();

    engine::UserDefault::getInstance()->setBoolForKey(PlayAids::CheckMistakesKey, true);
    makeLevel(makePuzzle(fiveByFive()));
    choose(3);
    tapCell(1, 0);
    EXPECT_TRUE(level->getGrid()->tileForIndex({1, 0})->isMistake());
    tapCell(0, 3); // right: blue
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 3})->isMistake());
    choose(1);
    tapCell(0, 0); // a cross on a red cell
    GameTile* crossed = level->getGrid()->tileForIndex({0, 0});
    EXPECT_TRUE(crossed->isMistake());
    EXPECT_TRUE(crossed->isCrossed());
    EXPECT_FALSE(crossed->getOverlay()->isVisible());
    EXPECT_EQ(crossed->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(level->getBoard().getMistakeCount(), 2);
    pressUndoButton();
    EXPECT_FALSE(level->getGrid()->tileForIndex({0, 0})->isMistake());
    EXPECT_EQ(level->getBoard().getMistakeCount(), 2) << "a mistake made stays counted";
}
