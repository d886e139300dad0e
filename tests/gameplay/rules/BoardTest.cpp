// The board's rules on the board alone: loading, clues in reading order, strokes and their direction,
// painting, crossing a complete line, hints, undo and redo, the solution and the mistakes.
#include "gameplay/rules/Board.h"

#include "gameplay/rules/Hint.h"
#include "gameplay/rules/RulesTestSupport.h"

#include "model/InfoDataUtility.h"

#include <gtest/gtest.h>

#include <set>

using rulestest::board;
using rulestest::cells;

namespace {

// Top row first: row 4 reads R _ R _ R, row 3 is empty, row 0 (the bottom one) reads R R _ B _.
Matrix solution() {
    return board({"R_R_R", "_____", "Y___Y", "_GGG_", "RR_B_"});
}

Matrix empty() {
    return Matrix(MatrixSize{5, 5});
}

class RecordingObserver : public BoardObserver {
public:
    void boardChanged(const Board& board, const BoardChange& change) override {
        ++calls;
        rows = change.rows;
        columns = change.columns;
        lastCells = board.getCells();
    }
    int calls = 0;
    std::vector<int> rows;
    std::vector<int> columns;
    Matrix lastCells;
};

std::string marks(const std::vector<bool>& done) {
    std::string text;
    for (bool d : done)
        text += d ? '1' : '0';
    return text;
}

// Paints the way a finger does: a stroke from `from` through `to`, then the history stores the board.
void stroke(Board& b, const GridIndex& from, const GridIndex& to, int paintValue) {
    b.beginStroke(from);
    b.continueStroke(to);
    b.paint(b.strokeSelection(paintValue), b.getStroke().getMotion(), paintValue);
    b.endStroke();
    b.storeState();
}

} // namespace

TEST(Board, LoadingTakesAProgressOfTheRightSizeAndStartsEmptyOtherwise) {
    Board b;
    Matrix progress = empty();
    progress[0][0] = 2;
    EXPECT_TRUE(b.load(solution(), progress));
    EXPECT_EQ(b.getCells(), progress);
    EXPECT_EQ(b.getHistory().states().size(), 1u);

    EXPECT_FALSE(b.load(solution(), Matrix(MatrixSize{3, 5})));
    EXPECT_EQ(b.getCells(), empty());
    EXPECT_FALSE(b.hasUndo());
    EXPECT_EQ(b.valueAt({0, 0}), 0);
    EXPECT_EQ(b.valueAt({5, 0}), -1);
    EXPECT_EQ(b.valueAt(GridIndex::NOTFOUND), -1);
}

TEST(Board, CluesReadRowsLeftToRightAndColumnsTopDown) {
    Board b;
    b.load(solution(), empty());
    EXPECT_EQ(b.rowClue(0), InfoDataUtility::rowDataToInfoVector(cells("RR_B_")));
    // Column 0 from the top: R _ Y _ R.
    EXPECT_EQ(b.columnClue(0), (std::vector<InfoData>{{1, 2}, {1, 5}, {1, 2}}));
    EXPECT_TRUE(b.rowClue(5).empty());
    EXPECT_TRUE(b.columnMarks(-1).empty());

    // Column 0 holds, top down, R at the top and R at the bottom: both ends are read.
    Matrix progress = empty();
    progress[4][0] = 2;
    progress[0][0] = 2;
    b.load(solution(), progress);
    EXPECT_EQ(marks(b.columnMarks(0)), "101");
    EXPECT_EQ(marks(b.rowMarks(0)), "00") << "one R against the clue's two";
    EXPECT_EQ(marks(b.rowMarks(4)), "100");
    EXPECT_EQ(marks(b.rowMarks(3)), "1") << "the empty row's zero clue";
    EXPECT_TRUE(b.isRowComplete(3));
    EXPECT_FALSE(b.isRowComplete(0));
}

TEST(Board, AStrokeLocksToTheStartsLineAndFollowsTheLargerDistance) {
    Board b;
    b.load(Matrix(MatrixSize{8, 8}), Matrix(MatrixSize{8, 8}));
    b.beginStroke({2, 2});
    ASSERT_TRUE(b.getStroke().isUnderway());
    EXPECT_EQ(b.getStroke().getMotion(), MotionType::Paint);
    // Diagonally off the start: no direction, only the start.
    EXPECT_TRUE(b.continueStroke({3, 3}));
    EXPECT_FALSE(b.getStroke().getVerticalLock() || b.getStroke().getHorizontalLock());
    EXPECT_EQ(b.strokeSelection(3), (std::vector<GridIndex>{{2, 2}}));
    EXPECT_EQ(b.getStroke().focus(), GridIndex::NOTFOUND);
    // Into the start's row: horizontal, the start listed twice.
    b.continueStroke({2, 5});
    EXPECT_TRUE(b.getStroke().getHorizontalLock());
    EXPECT_EQ(b.strokeSelection(3), (std::vector<GridIndex>{{2, 2}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}));
    EXPECT_EQ(b.getStroke().focus(), (GridIndex{2, 5}));
    // Four rows away against three columns: vertical along the start's column.
    b.continueStroke({6, 5});
    EXPECT_TRUE(b.getStroke().getVerticalLock());
    EXPECT_EQ(b.strokeSelection(3), (std::vector<GridIndex>{{2, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
    EXPECT_EQ(b.getStroke().focus(), (GridIndex{6, 2}));
    // Back on the start: a tie, vertical.
    b.continueStroke({2, 2});
    EXPECT_TRUE(b.getStroke().getVerticalLock());
    EXPECT_FALSE(b.continueStroke({2, 2})) << "the same cell again moves nothing";
    EXPECT_FALSE(b.continueStroke({9, 9})) << "off the board the stroke stays";
    b.endStroke();
    EXPECT_FALSE(b.getStroke().isUnderway());
    EXPECT_TRUE(b.strokeSelection(3).empty());

    b.beginStroke({8, 0});
    EXPECT_FALSE(b.getStroke().isUnderway()) << "no stroke starts off the board";
}

struct TapCase {
    const char* what;
    int before;
    int paintValue;
    int after;
};

class BoardTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(BoardTapTest, AStrokeFillsOnlyEmptyCellsOrClearsOnlyThePaintValue) {
    const TapCase& c = GetParam();
    Board b;
    Matrix progress = empty();
    progress[1][1] = c.before;
    b.load(solution(), progress);
    stroke(b, {1, 1}, {1, 1}, c.paintValue);
    EXPECT_EQ(b.valueAt({1, 1}), c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Taps, BoardTapTest,
                         ::testing::Values(TapCase{"empty painted", 0, 3, 3},
                                           TapCase{"same value cleared", 3, 3, 0},
                                           TapCase{"another colour kept", 4, 3, 4},
                                           TapCase{"a cross crosses an empty cell", 0, 1, 1},
                                           TapCase{"a cross clears a cross", 1, 1, 0},
                                           TapCase{"a colour keeps a cross", 1, 3, 1}));

TEST(Board, APaintStrokeSkipsFilledCellsAndTellsTheObserverWhichLinesChanged) {
    Board b;
    Matrix progress = empty();
    progress[1][2] = 5;
    b.load(solution(), progress);
    RecordingObserver observer;
    b.addObserver(&observer);
    stroke(b, {1, 0}, {1, 3}, 4);
    EXPECT_EQ(b.getCells().getRow(1), (MatrixRow{4, 4, 5, 4, 0}));
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(observer.rows, (std::vector<int>{1}));
    EXPECT_EQ(observer.columns, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(observer.lastCells, b.getCells());
    // An erase stroke from the 4 clears the 4s and leaves the 5.
    stroke(b, {1, 3}, {1, 0}, 4);
    EXPECT_EQ(b.getCells().getRow(1), (MatrixRow{0, 0, 5, 0, 0}));
    b.removeObserver(&observer);
    stroke(b, {0, 0}, {0, 0}, 2);
    EXPECT_EQ(observer.calls, 2);
}

TEST(Board, TheMarksFollowEveryStroke) {
    Board b;
    b.load(solution(), empty());
    EXPECT_EQ(marks(b.rowMarks(0)), "00");
    stroke(b, {0, 0}, {0, 1}, 2);
    EXPECT_EQ(marks(b.rowMarks(0)), "10");
    stroke(b, {0, 3}, {0, 3}, 3);
    EXPECT_TRUE(b.isRowComplete(0));
    EXPECT_EQ(marks(b.columnMarks(3)), "01") << "the blue at the bottom of column 3";
    b.undo();
    EXPECT_EQ(marks(b.rowMarks(0)), "10");
    EXPECT_EQ(marks(b.columnMarks(3)), "00");
}

TEST(Board, OnlyALineWhoseClueIsCompleteIsCrossedOut) {
    Board b;
    b.load(solution(), empty());
    // Row 0 is not complete: crossing its rest changes nothing.
    EXPECT_FALSE(b.crossRestOfRow(0));
    EXPECT_EQ(b.getCells(), empty());
    EXPECT_FALSE(b.crossRestOfColumn(4)) << "column 4 (R _ Y _ _ top down) shows nothing yet";

    stroke(b, {0, 0}, {0, 1}, 2);
    stroke(b, {0, 3}, {0, 3}, 3);
    ASSERT_TRUE(b.isRowComplete(0));
    EXPECT_TRUE(b.crossRestOfRow(0));
    EXPECT_EQ(b.getCells().getRow(0), (MatrixRow{2, 2, 1, 3, 1}));
    EXPECT_FALSE(b.crossRestOfRow(0)) << "nothing left to cross";
    // The empty row's zero clue is complete from the start.
    EXPECT_TRUE(b.crossRestOfRow(3));
    EXPECT_EQ(b.getCells().getRow(3), (MatrixRow{1, 1, 1, 1, 1}));
    EXPECT_FALSE(b.crossRestOfRow(7));
    EXPECT_FALSE(b.crossRestOfColumn(-1));
}

TEST(Board, AHintRevealsItsRowAndColumnAndNoUndoOrRedoTakesItBack) {
    Board b;
    Matrix progress = empty();
    progress[4][4] = 3; // a wrong cell elsewhere stays
    b.load(solution(), progress);
    stroke(b, {1, 0}, {1, 1}, 4); // stroke A
    stroke(b, {0, 3}, {0, 3}, 5); // stroke B
    b.undo();
    b.applyHint(CrossHint(), {2, 2});
    // Row 2 (Y _ _ _ Y) and column 2 (_ G _ _ R from the bottom up) as the solution has them.
    EXPECT_EQ(b.getCells().getRow(2), (MatrixRow{5, 1, 1, 1, 5}));
    EXPECT_EQ(b.getCells().getColumn(2), (MatrixRow{1, 4, 1, 1, 2}));
    EXPECT_EQ(b.valueAt({4, 4}), 3);
    EXPECT_TRUE(b.redo());
    EXPECT_EQ(b.valueAt({0, 3}), 5) << "stroke B comes back";
    EXPECT_EQ(b.getCells().getRow(2), (MatrixRow{5, 1, 1, 1, 5}));
    b.undo();
    b.undo();
    EXPECT_FALSE(b.undo());
    EXPECT_EQ(b.getCells().getRow(1), (MatrixRow{0, 0, 4, 0, 0})) << "stroke A undone, the hint kept";
    EXPECT_EQ(b.getCells().getRow(2), (MatrixRow{5, 1, 1, 1, 5}));
    // Off the board a hint does nothing.
    const Matrix before = b.getCells();
    b.applyHint(CrossHint(), GridIndex::NOTFOUND);
    EXPECT_EQ(b.getCells(), before);
}

TEST(Board, UndoAndRedoStepThroughTheStrokesAndANewChangeEndsRedo) {
    Board b;
    b.load(solution(), empty());
    EXPECT_FALSE(b.undo());
    EXPECT_FALSE(b.redo());
    stroke(b, {0, 0}, {0, 1}, 2);
    stroke(b, {4, 0}, {4, 0}, 2);
    const Matrix two = b.getCells();
    ASSERT_TRUE(b.undo());
    ASSERT_TRUE(b.undo());
    EXPECT_EQ(b.getCells(), empty());
    EXPECT_TRUE(b.redo());
    EXPECT_TRUE(b.redo());
    EXPECT_EQ(b.getCells(), two);
    EXPECT_FALSE(b.redo());

    b.undo();
    // A tap that changes nothing keeps the redo; a change drops it.
    stroke(b, {0, 0}, {0, 0}, 3);
    EXPECT_TRUE(b.hasRedo());
    stroke(b, {2, 2}, {2, 2}, 3);
    EXPECT_FALSE(b.hasRedo());
    b.resetHistory();
    EXPECT_FALSE(b.hasUndo());
}

TEST(Board, CrossesCountAsEmptyButAnExtraColourIsNotASolution) {
    Board b;
    Matrix crossed = solution();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (crossed[r][c] == 0)
                crossed[r][c] = 1;
    b.load(solution(), crossed);
    EXPECT_TRUE(b.isSolved());
    Matrix extra = solution();
    extra[2][1] = 4;
    b.load(solution(), extra);
    EXPECT_FALSE(b.isSolved());
    b.load(Matrix(), Matrix());
    EXPECT_FALSE(b.isSolved()) << "a board of no size is never solved";
}

TEST(Board, WrongCellsAreMistakesAndEachWrongPaintingCounts) {
    Board b;
    Matrix progress = empty();
    progress[2][2] = 3; // wrong on loading: the solution is empty there
    b.load(solution(), progress);
    EXPECT_EQ(b.getMistakeCount(), 1);
    EXPECT_TRUE(b.isMistake({2, 2}));

    stroke(b, {0, 0}, {0, 1}, 2); // right
    EXPECT_EQ(b.getMistakeCount(), 1);
    stroke(b, {0, 3}, {0, 4}, 4); // (0, 3) should be blue, (0, 4) empty: two wrong
    EXPECT_EQ(b.getMistakeCount(), 3);
    EXPECT_TRUE(b.isMistake({0, 3}));
    stroke(b, {4, 0}, {4, 0}, 1); // a cross where the solution is red
    EXPECT_EQ(b.getMistakeCount(), 4);
    EXPECT_TRUE(b.isMistake({4, 0}));
    stroke(b, {4, 1}, {4, 1}, 1); // a cross where the solution is empty is right
    EXPECT_FALSE(b.isMistake({4, 1}));
    EXPECT_EQ(b.getMistakeCount(), 4);

    // Clearing or undoing a mistake leaves the count; the cell is no longer wrong.
    stroke(b, {0, 3}, {0, 4}, 4);
    EXPECT_FALSE(b.isMistake({0, 3}));
    b.undo();
    EXPECT_TRUE(b.isMistake({0, 3}));
    b.undo();
    EXPECT_EQ(b.getMistakeCount(), 4);
    // A hint is never a mistake.
    b.applyHint(CrossHint(), {1, 1});
    EXPECT_EQ(b.getMistakeCount(), 4);
    EXPECT_FALSE(b.isMistake({5, 5}));
}

TEST(Board, CellsOfAnotherSizeAreTakenWithoutMarksForLinesThatHaveNoClue) {
    Board b;
    b.load(solution(), empty());
    b.setCells(Matrix(MatrixSize{7, 3}));
    EXPECT_EQ(b.getRows(), 7);
    EXPECT_EQ(b.rowMarks(6).size(), 0u);
    EXPECT_FALSE(b.isRowComplete(6));
    EXPECT_FALSE(b.crossRestOfRow(6));
    EXPECT_FALSE(b.isMistake({6, 0}));
    stroke(b, {6, 0}, {6, 2}, 2);
    EXPECT_EQ(b.getCells().getRow(6), (MatrixRow{2, 2, 2}));
}
