// Hints through the level: the hint button, placing, disarming, the stored count and the undo history,
// played with fingers on the screen (the strategies alone are tested with the board's rules).
#include "LevelTestFixture.h"

#include "GameElements/ListenerDispatcher.h"
#include "gameplay/rules/Hint.h"

#include "kit/SharpText.h"

namespace {

// Row 0 is the bottom row.
Matrix solution5() {
    return Matrix({{2, 2, 0, 3, 0}, {0, 4, 4, 4, 0}, {5, 0, 0, 0, 5}, {0, 3, 3, 0, 0}, {2, 0, 2, 0, 2}});
}

// Wrong cells in row 2, column 3 and elsewhere.
Matrix wrongProgress() {
    Matrix m(MatrixSize{5, 5});
    m[2][0] = 3;
    m[2][1] = 4;
    m[0][3] = 4;
    m[4][4] = 5;
    m[0][0] = 5;
    return m;
}

} // namespace

class HintTest : public LevelTest {
protected:
    int storedCount() { return Level::storedHintCount(); }
    std::string shownCount() { return level->getBottomBar()->getHintCountText()->getString(); }
};

TEST_F(HintTest, WithNothingStoredTheButtonShowsTenAndSpendingOneStoresNine) {
    makeLevel(makePuzzle(solution5(), wrongProgress()));
    EXPECT_EQ(level->getBottomBar()->getHintCount(), 10);
    pressHintButton();
    EXPECT_EQ(delegate.hintPresses, 1);
    ASSERT_NE(level->getArmedHint(), nullptr);
    EXPECT_TRUE(hintButtonMarked());
    tapCell(2, 3);
    EXPECT_EQ(storedCount(), 9);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(UserDefaultsHintCountKey, -5), 9);
    EXPECT_EQ(level->getBottomBar()->getHintCount(), 9);
    EXPECT_EQ(level->getArmedHint(), nullptr);
    EXPECT_FALSE(hintButtonMarked());
}

TEST_F(HintTest, AHintRevealsExactlyTheRowAndColumnThroughTheCellAndThatFingerPaintsNothing) {
    const Matrix before = wrongProgress();
    makeLevel(makePuzzle(solution5(), before));
    choose(4);
    pressHintButton();
    downAt(cellPoint(2, 3));
    // The same finger dragging on paints nothing.
    moveTo(cellPoint(1, 3));
    moveTo(cellPoint(0, 3));
    upAt(cellPoint(0, 3));
    const Matrix& after = level->getPlayerData();
    int changed = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (r == 2 || c == 3) {
                const int expected = solution5()[r][c] == 0 ? 1 : solution5()[r][c];
                EXPECT_EQ(after[r][c], expected) << r << "," << c;
            } else {
                EXPECT_EQ(after[r][c], before[r][c]) << r << "," << c;
            }
            changed += after[r][c] != before[r][c] ? 1 : 0;
        }
    // Every one of the 9 cells of row 2 and column 3 differed from the wrong start.
    EXPECT_EQ(changed, 9);
    EXPECT_EQ(level->getGrid()->getDisplayedData(), after);
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(2, true)->isSolved());
    EXPECT_TRUE(level->getGrid()->gridInfoAtIndex(3, false)->isSolved());
    EXPECT_TRUE(level->getSelectedTiles().empty());
    EXPECT_TRUE(level->getDispatcher()->getActiveTouches().empty());
}

TEST_F(HintTest, UndoAfterAHintKeepsTheRevealedCells) {
    makeLevel(makePuzzle(solution5()));
    choose(2);
    tapCell(4, 0);
    choose(3);
    tapCell(2, 0);
    pressHintButton();
    tapCell(3, 2);
    pressUndoButton();
    pressUndoButton();
    Matrix expected(MatrixSize{5, 5});
    for (int c = 0; c < 5; ++c)
        expected[3][c] = solution5()[3][c] == 0 ? 1 : solution5()[3][c];
    for (int r = 0; r < 5; ++r)
        expected[r][2] = solution5()[r][2] == 0 ? 1 : solution5()[r][2];
    EXPECT_EQ(level->getPlayerData(), expected);
    EXPECT_EQ(level->getGrid()->getDisplayedData(), expected);
}

TEST_F(HintTest, DisarmingPathsSpendNothing) {
    struct Path {
        const char* name;
        std::function<void()> disarm;
    };
    const std::vector<Path> paths{
        {"choosing a colour", [this] { choose(3); }},
        {"pressing the button again", [this] { pressHintButton(); }},
        {"a touch off the grid",
         [this] {
             const engine::Rect block = level->getGrid()->getWorldBoundingBox();
             const engine::Vec2 off(block.getMaxX() + 30.0f, block.getMidY());
             downAt(off);
             // Unmarked at once, disarmed when the gesture ends.
             EXPECT_FALSE(hintButtonMarked());
             EXPECT_NE(level->getArmedHint(), nullptr);
             upAt(off);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        if (level)
            level->removeFromParent();
        makeLevel(makePuzzle(solution5()));
        pressHintButton();
        ASSERT_NE(level->getArmedHint(), nullptr);
        path.disarm();
        EXPECT_EQ(level->getArmedHint(), nullptr);
        EXPECT_FALSE(hintButtonMarked());
        EXPECT_EQ(storedCount(), 10);
        EXPECT_EQ(shownCount(), "10");
        // The next tap paints instead of revealing.
        choose(2);
        tapCell(0, 0);
        EXPECT_EQ(level->getPlayerData().getRow(0), (MatrixRow{2, 0, 0, 0, 0}));
    }
}

TEST_F(HintTest, WithNoHintsLeftTheButtonArmsNothing) {
    engine::UserDefault::getInstance()->setIntegerForKey(UserDefaultsHintCountKey, 0);
    makeLevel(makePuzzle(solution5()));
    EXPECT_EQ(shownCount(), "0");
    pressHintButton();
    EXPECT_EQ(delegate.hintPresses, 1);
    EXPECT_EQ(level->getArmedHint(), nullptr);
    EXPECT_FALSE(hintButtonMarked());
    choose(2);
    tapCell(2, 3);
    EXPECT_EQ(cell(2, 3), 2);
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(HintTest, AHintThatCompletesThePuzzleStartsTheVictoryAtOnce) {
    Matrix progress = solution5();
    progress[2][0] = 0;
    progress[4][3] = 3;
    makeLevel(makePuzzle(solution5(), progress));
    pressHintButton();
    downAt(cellPoint(2, 3));
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_FALSE(level->isListening());
    upAt(cellPoint(2, 3));
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(storedCount(), 9);
}
