// A whole shipped puzzle played with fingers: colours chosen in the picker, every run of every row
// painted with one stroke, a finished row crossed out through its clue bar, and the victory at the end.
#include "LevelTestFixture.h"

#include "GameElements/PanZoomLayer.h"
#include "storage/PuzzlePackParser.h"

#include "engine/io/Plist.h"

#include <stdexcept>
#include <string>

namespace {

LevelParameters shippedPuzzle(int packId, int puzzleIdentifier) {
    const std::string path =
        std::string(TAVLIN_BINARY_DIR) + "/Resources/pack_" + std::to_string(packId) + ".plist";
    PuzzlePack pack = PuzzlePackParser::createFromMap(engine::plist::readDictionary(path));
    for (const LevelParameters& p : pack.puzzles)
        if (p.puzzleIdentifier == puzzleIdentifier)
            return p;
    // Going on would paint a board of no size.
    throw std::runtime_error("pack " + std::to_string(packId) + " in the build's resources has no puzzle " +
                             std::to_string(puzzleIdentifier));
}

} // namespace

TEST_F(LevelTest, AShippedPuzzleIsSolvedWithStrokesAndEndsInTheVictory) {
    const LevelParameters apple = shippedPuzzle(2, 2010);
    makeLevel(apple);
    // Ten columns do not fit at full size: the board is zoomed out and may be panned.
    ASSERT_FALSE(level->getPanZoomLayer()->IsHeld());
    ASSERT_LT(level->getPanZoomLayer()->getScale(), 1.0f);

    const Matrix& solution = apple.data;
    int strokes = 0;
    for (int r = 0; r < solution.rows; ++r) {
        for (int c = 0; c < solution.columns;) {
            const int value = solution[r][c];
            int end = c;
            while (end + 1 < solution.columns && solution[r][end + 1] == value)
                ++end;
            if (value != 0) {
                if (level->getPaintValue() != value)
                    choose(value);
                strokeCells(r, c, r, end);
                ++strokes;
            }
            c = end + 1;
        }
        EXPECT_EQ(level->getPlayerData().getRow(r), solution.getRow(r)) << "row " << r;
        if (r == 0) {
            // The finished bottom row: its bar crosses the rest of it.
            ASSERT_TRUE(level->getGrid()->gridInfoAtIndex(0, true)->isSolved());
            tapAt(barPoint(true, 0));
            for (int col = 0; col < solution.columns; ++col)
                EXPECT_EQ(cell(0, col), solution[0][col] == 0 ? 1 : solution[0][col]);
        }
        if (r + 1 < solution.rows) {
            ASSERT_EQ(delegate.finished, 0) << "solved early after row " << r;
        }
    }
    EXPECT_GT(strokes, 10);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(level->getPlayerData().removeX(), solution);
    EXPECT_EQ(level->getGrid()->getDisplayedData(), solution);
    for (GridRowInfo* bar : level->getGrid()->getRowBars())
        EXPECT_TRUE(bar->isSolved());
    EXPECT_EQ(effectsPlayed("woohoo.wav"), 1);
    steps(70, kFrame);
    EXPECT_EQ(delegate.animationsEnded, 1);
    EXPECT_FLOAT_EQ(level->getPanZoomLayer()->getScale(), level->getPanZoomLayer()->GetMinScale());
}
