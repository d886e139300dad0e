// Tests of the SAT search against plain counts of every picture, and of the fast solver handing its
// learning search over to it.
#include "tools/SatSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "SmallPictures.h"
#include "tools/FastSolver.h"

namespace {

using namespace smallpictures;
using Outcome = FastSolverResult::Outcome;

// Random small boards of each shape, black and white (one slot) and colour, with cells of more values
// than are paired off one by one among them.
TEST(SatSearchTest, FindsEveryPictureAndThenProvesThereAreNoMore) {
    if (!SatSearch::available()) {
        GTEST_SKIP() << "built without CaDiCaL";
    }
    expectEveryPictureFound({{4, 4, 2, 40, 60},
                             {5, 4, 1, 45, 60},
                             {4, 5, 3, 30, 50},
                             {5, 5, 2, 60, 40},
                             {3, 6, 4, 25, 40},
                             {6, 4, 1, 50, 60},
                             {1, 6, 3, 30, 20},
                             {6, 1, 2, 30, 20},
                             {3, 3, 8, 10, 20}},
                            4096, [](const Puzzle& puzzle, std::vector<Masks>& found) {
                                SatSearch search(puzzle.rows, puzzle.columns, puzzle.rowRuns,
                                                 puzzle.columnRuns);
                                const auto outcome = search.run(open(puzzle), {}, 1000000, false, {});
                                found = search.solutions();
                                return outcome == SatSearch::Outcome::Complete;
                            });
}

// Started from narrowed cells (some decided, some with a value struck out) and told of known pictures,
// the search finds only the others; a known picture outside the start changes nothing.
TEST(SatSearchTest, StartingMasksAndKnownPicturesAreRespected) {
    if (!SatSearch::available()) {
        GTEST_SKIP() << "built without CaDiCaL";
    }
    std::mt19937 random(12);
    for (int round = 0; round < 120; ++round) {
        const int side = 4 + static_cast<int>(random() % 2);
        const int slots = 1 + round % 3;
        const std::vector<int> values = randomPicture(random, side * side, slots, 45);
        const Puzzle puzzle = puzzleOf(values, side, side, slots);
        const std::set<Masks> every = everyPicture(puzzle);
        Masks picture;
        for (int value : values) {
            picture.push_back(maskOf(value));
        }
        Masks start = open(puzzle);
        const size_t decided = random() % start.size();
        start[decided] = picture[decided];
        const size_t narrowed = random() % start.size();
        if (narrowed != decided) {
            start[narrowed] &= ~maskOf((values[narrowed] + 1) % (slots + 1));
        }
        std::vector<Masks> known = {picture};
        // Another picture of the clues that the start rules out, if there is one.
        for (const Masks& other : every) {
            if ((other[decided] & start[decided]) == 0) {
                known.push_back(other);
                break;
            }
        }
        std::set<Masks> expected;
        for (const Masks& other : every) {
            if ((other[narrowed] & start[narrowed]) && (other[decided] & start[decided]) &&
                other != picture) {
                expected.insert(other);
            }
        }
        SatSearch search(side, side, puzzle.rowRuns, puzzle.columnRuns);
        ASSERT_EQ(search.run(start, known, 1000000, false, {}), SatSearch::Outcome::Complete)
            << "round " << round;
        ASSERT_EQ(std::set<Masks>(search.solutions().begin(), search.solutions().end()), expected)
            << "round " << round;
    }
}

TEST(SatSearchTest, StopsAtTheNumberWantedOrTheDeadline) {
    if (!SatSearch::available()) {
        GTEST_SKIP() << "built without CaDiCaL";
    }
    std::mt19937 random(26);
    for (int round = 0; round < 6; ++round) {
        const int slots = 1 + round % 3;
        const Puzzle puzzle = puzzleOf(randomPicture(random, 400, slots, 50), 20, 20, slots);
        SatSearch search(20, 20, puzzle.rowRuns, puzzle.columnRuns);
        const auto outcome = search.run(open(puzzle), {}, 2, false, {});
        ASSERT_NE(outcome, SatSearch::Outcome::TimedOut);
        expectCluesHeld(puzzle, search.solutions(), "round " + std::to_string(round));
        EXPECT_EQ(search.solutions().size(), outcome == SatSearch::Outcome::Enough ? 2u : 1u) << round;
    }
    const Puzzle puzzle = puzzleOf(randomPicture(random, 1600, 3, 50), 40, 40, 3);
    SatSearch late(40, 40, puzzle.rowRuns, puzzle.columnRuns);
    EXPECT_EQ(late.run(open(puzzle), {}, 2, true, SatSearch::Clock::now()), SatSearch::Outcome::TimedOut);
}

// The size check keeps the solver's memory in bounds: the estimate is no less than the clauses the
// lines take, small open grids fit and a 200 × 200 one of three
// colours does not.
TEST(SatSearchTest, OnlyGridsOfBoundedSizeFit) {
    if (!SatSearch::available()) {
        GTEST_SKIP() << "built without CaDiCaL";
    }
    std::mt19937 random(5);
    for (int slots = 1; slots <= 4; ++slots) {
        const Puzzle small = puzzleOf(randomPicture(random, 400, slots, 40), 20, 20, slots);
        SatSearch search(20, 20, small.rowRuns, small.columnRuns);
        EXPECT_TRUE(search.fits(open(small))) << slots;
        search.run(open(small), {}, 1, false, {});
        // The cells' own: one for every value, then a pair of values at a time; the one true literal, and
        // the solution ruled out.
        const long cellClauses = slots == 1 ? 0 : 400L * (1 + (slots + 1) * slots / 2);
        EXPECT_GE(search.estimateClauses(open(small)) + cellClauses + 2, search.clauses()) << slots;
    }
    const Puzzle large = puzzleOf(randomPicture(random, 40000, 3, 40), 200, 200, 3);
    EXPECT_FALSE(SatSearch(200, 200, large.rowRuns, large.columnRuns).fits(open(large)));
}

// The fast solver on boards its root steps do not decide, with the learning search handing over to the
// SAT search at once, after one contradiction, after a few, or never: every verdict is the same, every
// picture given has the clues, and a unique picture is the same picture.
TEST(SatSearchTest, TheSolversVerdictDoesNotDependOnWhenTheSearchHandsOver) {
    struct BoardCase {
        int side;
        int colours;
        int emptyPercent;
        int rounds;
    };
    const BoardCase cases[] = {
        {12, 1, 50, 20}, {12, 2, 50, 30}, {16, 2, 55, 15}, {14, 3, 45, 15}, {10, 5, 35, 10}};
    std::mt19937 random(31);
    std::uniform_int_distribution<int> percent(0, 99);
    int searched = 0;
    int verdicts[3] = {0, 0, 0};
    for (const BoardCase& board : cases) {
        std::uniform_int_distribution<int> colour(0, board.colours - 1);
        for (int round = 0; round < board.rounds; ++round) {
            Matrix picture(MatrixSize{board.side, board.side});
            for (int r = 0; r < board.side; ++r) {
                for (int c = 0; c < board.side; ++c) {
                    picture[r][c] = percent(random) < board.emptyPercent ? 0 : 2 + colour(random);
                }
            }
            const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
            const std::string where = std::to_string(board.side) + " x " + std::to_string(board.side) +
                                      " with " + std::to_string(board.colours) + " colours, round " +
                                      std::to_string(round);
            FastSolver own(clues);
            own.setLearningBudget(-1);
            const FastSolverResult expected = own.solve();
            ASSERT_GE(expected.solutionCount(), 1) << where;
            ++verdicts[expected.solutionCount()];
            searched += expected.difficulty == SolveDifficulty::Search;
            for (const long budget : {0L, 1L, 7L}) {
                FastSolver solver(clues);
                solver.setLearningBudget(budget);
                const FastSolverResult result = solver.solve();
                const std::string label = where + ", budget " + std::to_string(budget);
                ASSERT_EQ(result.solutionText(), expected.solutionText()) << label;
                EXPECT_EQ(result.difficulty, expected.difficulty) << label;
                EXPECT_TRUE(clues.matches(result.solution)) << label;
                if (result.outcome == Outcome::Unique) {
                    EXPECT_EQ(result.solution, expected.solution) << label;
                } else {
                    EXPECT_TRUE(clues.matches(result.secondSolution)) << label;
                    EXPECT_NE(result.solution, result.secondSolution) << label;
                }
                FastSolver first(clues);
                first.setLearningBudget(budget);
                first.setFirstOnly(true);
                const FastSolverResult found = first.solve();
                EXPECT_TRUE(found.outcome == Outcome::Found || found.outcome == Outcome::Unique) << label;
                EXPECT_TRUE(clues.matches(found.solution)) << label;
            }
        }
    }
    // The boards are hard enough that many reach the search, and both verdicts come up there.
    EXPECT_GT(searched, 30);
    EXPECT_GT(verdicts[1], 10);
    EXPECT_GT(verdicts[2], 10);
}

} // namespace
