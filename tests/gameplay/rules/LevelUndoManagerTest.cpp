// The undo history: stepping back stroke by stroke, duplicate states, hints laid under the history,
// and redo.
#include "gameplay/rules/LevelUndoManager.h"

#include <gtest/gtest.h>

namespace {

Matrix board(const MatrixRows& rows) {
    return Matrix(rows);
}

const Matrix loaded = board({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
const Matrix strokeA = board({{2, 2, 0}, {0, 0, 0}, {0, 0, 0}});
const Matrix strokeB = board({{2, 2, 0}, {0, 1, 0}, {0, 0, 0}});

} // namespace

TEST(LevelUndoManager, PaintOnceThenUndoReturnsToLoadedStateAndStops) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    EXPECT_FALSE(undo.hasUndo());
    undo.setUndoState(strokeA);
    ASSERT_TRUE(undo.hasUndo());
    EXPECT_EQ(undo.getUndo(), loaded);
    EXPECT_FALSE(undo.hasUndo());
}

TEST(LevelUndoManager, UnchangedFirstStrokeIsStoredButLaterDuplicatesAreNot) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(loaded); // a stroke that changed nothing right after loading
    undo.setUndoState(strokeA);
    undo.setUndoState(strokeA); // with two or more states a repeat adds nothing
    ASSERT_EQ(undo.states().size(), 3u);
    EXPECT_EQ(undo.getUndo(), loaded);
    ASSERT_TRUE(undo.hasUndo());
    EXPECT_EQ(undo.getUndo(), loaded);
    EXPECT_FALSE(undo.hasUndo());
}

TEST(LevelUndoManager, HintCellsSurviveEveryUndo) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.setUndoState(strokeB);
    const Matrix hintRow = board({{0, 0, 0}, {0, 0, 0}, {3, 1, 3}});
    undo.pushChangeThroughBottomStack(hintRow);

    EXPECT_EQ(undo.states().back(), strokeB + hintRow);
    undo.getUndo();
    EXPECT_EQ(undo.getUndo(), board({{0, 0, 0}, {0, 0, 0}, {3, 1, 3}}));
}

TEST(LevelUndoManager, ChangeOfAnotherSizeLeavesStatesAlone) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.pushChangeThroughBottomStack(board({{5, 5}, {5, 5}}));
    EXPECT_EQ(undo.states()[0], loaded);
    EXPECT_EQ(undo.states()[1], strokeA);
}

TEST(LevelUndoManager, ResetEmptiesTheHistory) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.resetStacks();
    EXPECT_TRUE(undo.states().empty());
    undo.setUndoState(strokeA);
    EXPECT_FALSE(undo.hasUndo());
}

TEST(LevelUndoManager, RedoStepsForwardAgainUntilANewChange) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.setUndoState(strokeB);
    EXPECT_FALSE(undo.hasRedo());
    undo.getUndo();
    undo.getUndo();
    ASSERT_TRUE(undo.hasRedo());
    EXPECT_EQ(undo.getRedo(), strokeA);
    EXPECT_EQ(undo.getRedo(), strokeB);
    EXPECT_FALSE(undo.hasRedo());
    EXPECT_EQ(undo.states().size(), 3u);

    // Storing the board unchanged keeps what can be redone; a change drops it.
    undo.getUndo();
    undo.setUndoState(strokeA);
    EXPECT_TRUE(undo.hasRedo());
    undo.setUndoState(board({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}}));
    EXPECT_FALSE(undo.hasRedo());
}

TEST(LevelUndoManager, BackAtTheLoadedStateAnUnchangedStrokeIsStoredAndRedoStillWorks) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.getUndo();
    undo.setUndoState(loaded); // one state held: always stored
    ASSERT_TRUE(undo.hasRedo());
    EXPECT_EQ(undo.getRedo(), strokeA);
    // Undo then meets the loaded state twice, as after an unchanged first stroke.
    EXPECT_EQ(undo.getUndo(), loaded);
    EXPECT_EQ(undo.getUndo(), loaded);
    EXPECT_FALSE(undo.hasUndo());
}

TEST(LevelUndoManager, HintCellsReachTheUndoneStatesAndResetForgetsThem) {
    LevelUndoManager undo;
    undo.setUndoState(loaded);
    undo.setUndoState(strokeA);
    undo.setUndoState(strokeB);
    undo.getUndo();
    const Matrix hintRow = board({{0, 0, 0}, {0, 0, 0}, {3, 1, 3}});
    undo.pushChangeThroughBottomStack(hintRow);
    EXPECT_EQ(undo.getRedo(), strokeB + hintRow);
    undo.getUndo();
    undo.resetStacks();
    EXPECT_FALSE(undo.hasRedo());
}
