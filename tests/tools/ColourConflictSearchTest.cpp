// Tests of the colour learning search against plain counts of every line arrangement and every picture.
#include "tools/ColourConflictSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "SmallPictures.h"
#include "tools/FastSolver.h"

namespace {

using namespace smallpictures;

TEST(ColourConflictSearchTest, FindsEveryPictureAndThenProvesThereAreNoMore) {
    expectEveryPictureFound({{4, 4, 2, 40, 80},
                             {5, 4, 2, 55, 80},
                             {4, 5, 3, 30, 60},
                             {5, 5, 2, 60, 40},
                             {3, 6, 4, 25, 60},
                             {6, 4, 1, 50, 60},
                             {1, 6, 3, 30, 20},
                             {6, 1, 2, 30, 20}},
                            2027, [](const Puzzle& puzzle, std::vector<Masks>& found) {
                                ColourConflictSearch search(puzzle.rows, puzzle.columns, puzzle.slots,
                                                            puzzle.rowRuns, puzzle.columnRuns);
                                // The limit of a million pictures is there so that the search ends
                                // by exhausting the puzzle, which gives Complete, and not by
                                // having enough. The false means that the deadline after it does
                                // not apply.
                                const auto outcome = search.run(open(puzzle), {}, 1000000, false, {});
                                found = search.solutions();
                                return outcome == ColourConflictSearch::Outcome::Complete;
                            });
}

// Restarting after almost every contradiction, and probing the open cells each time (with the clauses
// that rule out the pictures found so far), the search still finds each picture exactly once, also from
// narrowed cells beside a known picture.
TEST(ColourConflictSearchTest, RestartsAndProbesLoseNoPictureAndRepeatNone) {
    // A fixed seed makes every run draw the same puzzles, so the round named in a failure can be
    // repeated.
    std::mt19937 random(29);
    long restarted = 0;
    for (int round = 0; round < 300; ++round) {
        const int side = 5 + static_cast<int>(random() % 4);
        const int slots = 1 + static_cast<int>(random() % 3);
        const std::vector<int> values = randomPicture(random, side * side, slots, round % 2 ? 45U : 60U);
        const Puzzle puzzle = puzzleOf(values, side, side, slots);
        const bool fromKnown = round % 3 == 0;
        // Every third round starts beside a known picture; the others start with all cells open
        // and no picture known.
        Masks picture;
        for (int value : values) {
            picture.push_back(maskOf(value));
        }
        Masks start = open(puzzle);
        const size_t narrowed = random() % start.size();
        std::vector<Masks> known;
        if (fromKnown) {
            // Strikes a value that the known picture does not have in this cell, so that picture
            // still fits the start. With two slots a cell of value 2 loses (2 + 1) % 3 = 0. The
            // sum never comes back to the cell's own value, since slots is at least 1.
            start[narrowed] &= ~maskOf((values[narrowed] + 1) % (slots + 1));
            known.push_back(picture);
        }
        std::set<Masks> expected;
        for (const Masks& other : everyPicture(puzzle)) {
            // A picture's mask has a single bit for each cell, so a non-zero overlap means that
            // its value is still allowed in the narrowed cell. The known picture fits too but must
            // not be reported again.
            if (!fromKnown || ((other[narrowed] & start[narrowed]) && other != picture)) {
                expected.insert(other);
            }
        }
        ColourConflictSearch search(side, side, slots, puzzle.rowRuns, puzzle.columnRuns);
        // Small units of 1 to 3 make restarts frequent, even on boards as small as these.
        search.setRestartUnit(1 + round % 3);
        ASSERT_EQ(search.run(start, known, 1000000, false, {}), ColourConflictSearch::Outcome::Complete)
            << "round " << round;
        const std::set<Masks> got(search.solutions().begin(), search.solutions().end());
        // A set drops repeats silently, so its size is compared with that of the list before the
        // pictures themselves are compared.
        ASSERT_EQ(got.size(), search.solutions().size()) << "round " << round << ": a picture came twice";
        ASSERT_EQ(got, expected) << "round " << round;
        restarted += search.restarts() > 0;
    }
    // Guards the test itself: if hardly any round restarted, the checks above would pass without
    // having tried what they are meant for.
    EXPECT_GT(restarted, 30);
}

// Started from narrowed cells and told of known pictures, the search finds only the others.
TEST(ColourConflictSearchTest, StartingMasksAndKnownPicturesAreRespected) {
    std::mt19937 random(11);
    for (int round = 0; round < 120; ++round) {
        const int side = 4 + static_cast<int>(random() % 2);
        const std::vector<int> values = randomPicture(random, side * side, 2, 45);
        const Puzzle puzzle = puzzleOf(values, side, side, 2);
        const std::set<Masks> every = everyPicture(puzzle);
        Masks picture;
        for (int value : values) {
            picture.push_back(maskOf(value));
        }
        Masks start = open(puzzle);
        const size_t narrowed = random() % start.size();
        // Adding 1 or 2 modulo 3 reaches either of the two values that the picture does not have
        // here: a cell of value 1 loses 2 or 0. The picture therefore fits the narrowed start, and
        // only its being known keeps it out of the results.
        start[narrowed] &= ~maskOf((values[narrowed] + 1 + static_cast<int>(random() % 2)) % 3);
        std::set<Masks> expected;
        for (const Masks& other : every) {
            if ((other[narrowed] & start[narrowed]) && other != picture) {
                expected.insert(other);
            }
        }
        ColourConflictSearch search(side, side, 2, puzzle.rowRuns, puzzle.columnRuns);
        // Complete is required as well as the right pictures, since a search that stopped early
        // could have found them without proving that there are no more.
        ASSERT_EQ(search.run(start, {picture}, 1000000, false, {}), ColourConflictSearch::Outcome::Complete)
            << "round " << round;
        ASSERT_EQ(std::set<Masks>(search.solutions().begin(), search.solutions().end()), expected)
            << "round " << round;
    }
}

// A reason cut down keeps only struck-out values the line needs: with just those struck (and the cell
// explained holding the value struck from it), no arrangement of the runs fits; putting any one of them
// back lets one fit. Checked against every arrangement of random short lines.
TEST(ColourConflictSearchTest, ACutDownReasonIsImpliedAndEachValueInItIsNeeded) {
    std::mt19937 random(7);
    LineSolver solver;
    int explained = 0;
    for (int round = 0; round < 3000; ++round) {
        const int length = 2 + static_cast<int>(random() % 6);
        const int slots = 1 + static_cast<int>(random() % 3);
        // One bit for each value from 0, the empty cell, up to slots: with two slots this is (1 <<
        // 3) - 1 = 7.
        const CellMask all = (CellMask(1) << (slots + 1)) - 1;
        // The runs are taken from a real line, so at least one arrangement of them fits the
        // length.
        const Runs runs = runsOf(randomPicture(random, length, slots, 40));
        const std::vector<std::vector<int>> arrangements = everyLine(runs, length, slots);
        // Strike values from random cells, then pick a cell and a value that some arrangement gives it
        // but none that fits the rest.
        std::vector<CellMask> masks(static_cast<size_t>(length), all);
        std::vector<ColourConflictSearch::Struck> struck;
        for (int k = 0; k < length; ++k) {
            const int index = static_cast<int>(random() % static_cast<unsigned>(length));
            const int value = static_cast<int>(random() % static_cast<unsigned>(slots + 1));
            CellMask& mask = masks[static_cast<size_t>(index)];
            // Strikes a value only if it is still there and another one remains. No cell is left
            // without values, and no pair of cell and value is listed twice.
            if ((mask & maskOf(value)) && (mask & ~maskOf(value))) {
                mask &= ~maskOf(value);
                struck.push_back({index, value});
            }
        }
        // The yardstick for everything below: tries each arrangement in turn and tells whether one
        // has an allowed value in every cell. It does not use the LineSolver, so the two cannot
        // share a mistake.
        const auto fitting = [&](const std::vector<CellMask>& state) {
            for (const std::vector<int>& line : arrangements) {
                bool fits = true;
                for (int i = 0; i < length && fits; ++i) {
                    fits = (state[static_cast<size_t>(i)] & maskOf(line[static_cast<size_t>(i)])) != 0;
                }
                if (fits) {
                    return true;
                }
            }
            return false;
        };
        // If the strikes already rule out every arrangement, the line is contradictory before any
        // value is tried in the target cell, and there is no single deduction to explain.
        if (!fitting(masks)) {
            continue;
        }
        const int target = static_cast<int>(random() % static_cast<unsigned>(length));
        for (int value = 0; value <= slots; ++value) {
            std::vector<CellMask> state = masks;
            state[static_cast<size_t>(target)] = maskOf(value);
            // Goes on only with a value that the cell's mask still allows but no arrangement can
            // give it. That is a true deduction, and state, with the cell fixed to this value, is
            // the contradiction behind it.
            if (!(masks[static_cast<size_t>(target)] & maskOf(value)) || fitting(state)) {
                continue;
            }
            std::vector<ColourConflictSearch::Struck> others;
            for (const auto& s : struck) {
                // Strikes in the target cell are left out, because the cell is fixed to one value
                // and they add nothing to the reason. Inserting at the front puts the latest
                // strike first.
                if (s.index != target) {
                    others.insert(others.begin(), s);
                }
            }
            std::vector<ColourConflictSearch::Struck> kept;
            // keepNeeded gets a pointer to masks it may change, so it works on a copy.
            std::vector<CellMask> work = state;
            ColourConflictSearch::keepNeeded(solver, runs, work.data(), length, others, kept);
            // Rebuilds the line from the reason alone: all cells open, the target fixed to the
            // value, and only the kept strikes applied. Strikes that were dropped are thus allowed
            // again.
            std::vector<CellMask> reason(static_cast<size_t>(length), all);
            reason[static_cast<size_t>(target)] = maskOf(value);
            for (const auto& k : kept) {
                reason[static_cast<size_t>(k.index)] &= ~maskOf(k.value);
            }
            ASSERT_FALSE(fitting(reason)) << "round " << round << ": the reason does not imply the deduction";
            for (const auto& k : kept) {
                std::vector<CellMask> weaker = reason;
                // Gives back one kept value at a time, always starting from the full reason, so
                // each is tested by itself.
                weaker[static_cast<size_t>(k.index)] |= maskOf(k.value);
                ASSERT_TRUE(fitting(weaker)) << "round " << round << ": a value kept is not needed";
            }
            ++explained;
        }
    }
    // Many rounds are skipped or lead to no deduction; this makes sure that enough reasons were
    // really checked.
    EXPECT_GT(explained, 300);
}

// Every clause learnt before the first picture is found holds in every picture with the clues.
TEST(ColourConflictSearchTest, LearntClausesHoldInEveryPicture) {
    std::mt19937 random(4);
    size_t learnt = 0;
    for (int round = 0; round < 300; ++round) {
        const int rows = 8;
        const int columns = 8;
        const int slots = 1 + static_cast<int>(random() % 2);
        const Puzzle puzzle =
            puzzleOf(randomPicture(random, rows * columns, slots, 55), rows, columns, slots);
        const std::set<Masks> every = everyPicture(puzzle);
        ColourConflictSearch search(rows, columns, slots, puzzle.rowRuns, puzzle.columnRuns);
        // Random first values lead the search astray, so that it meets contradictions.
        std::vector<double> priority;
        // A first value for each cell, from 0 to slots, which need not agree with the picture the
        // clues came from.
        std::vector<int> firstValues;
        for (int cell = 0; cell < rows * columns; ++cell) {
            priority.push_back(static_cast<double>(random() % 1000) / 1000.0);
            firstValues.push_back(static_cast<int>(random() % static_cast<unsigned>(slots + 1)));
        }
        search.prefer(priority, firstValues);
        // Stops at one picture. To go on, the search would need clauses that rule out the pictures
        // already found, and such clauses do not hold in every picture. The outcome does not
        // matter here, only the clauses left behind.
        search.run(open(puzzle), {}, 1, false, {});
        for (const auto& clause : search.learntClauses()) {
            ++learnt;
            for (const Masks& picture : every) {
                bool holds = false;
                for (const auto& lit : clause) {
                    // A clause holds if one of its literals does. A literal with holds set is true
                    // where the cell has the value, and one without it is true where the cell has
                    // any other value.
                    holds =
                        holds || ((picture[static_cast<size_t>(lit.cell)] == maskOf(lit.value)) == lit.holds);
                }
                ASSERT_TRUE(holds) << "round " << round << ": a learnt clause rules out a picture";
            }
        }
    }
    EXPECT_GT(learnt, 40u);
}

// Larger random boards: stopping at the number wanted, each picture has the clues; a deadline already
// passed is reported as such.
TEST(ColourConflictSearchTest, StopsAtTheNumberWantedOrTheDeadline) {
    std::mt19937 random(25);
    for (int round = 0; round < 6; ++round) {
        const int slots = 2 + round % 3;
        const Puzzle puzzle = puzzleOf(randomPicture(random, 400, slots, 50), 20, 20, slots);
        ColourConflictSearch search(20, 20, slots, puzzle.rowRuns, puzzle.columnRuns);
        // Two pictures are enough to show that a puzzle is not unique, so the search need not
        // count further.
        const auto outcome = search.run(open(puzzle), {}, 2, false, {});
        ASSERT_NE(outcome, ColourConflictSearch::Outcome::TimedOut);
        expectCluesHeld(puzzle, search.solutions(), "round " + std::to_string(round));
        // The clues come from a picture, so there is at least one solution. Enough therefore means
        // exactly the two asked for, and otherwise the search has finished with just one.
        EXPECT_EQ(search.solutions().size(), outcome == ColourConflictSearch::Outcome::Enough ? 2u : 1u)
            << round;
    }
    const Puzzle puzzle = puzzleOf(randomPicture(random, 1600, 3, 50), 40, 40, 3);
    ColourConflictSearch late(40, 40, 3, puzzle.rowRuns, puzzle.columnRuns);
    // With true the deadline counts, and one set to the present has passed by the time the search
    // looks at it. The 40 by 40 board leaves work to do, so the search should not finish first.
    EXPECT_EQ(late.run(open(puzzle), {}, 2, true, ColourConflictSearch::Clock::now()),
              ColourConflictSearch::Outcome::TimedOut);
}

// The whole solver on small colour puzzles of each kind: its verdict is the count of pictures, its
// grids have the clues, and stopping at the first gives one that has them.
TEST(ColourConflictSearchTest, TheSolversVerdictsMatchACountOfEveryPicture) {
    std::mt19937 random(90);
    // Rounds by verdict, indexed by 0, 1 or 2 solutions. The first stays 0, as each puzzle is made
    // from a picture that solves it.
    int verdicts[3] = {0, 0, 0};
    for (int round = 0; round < 200; ++round) {
        const int slots = 1 + round % 3;
        const int rows = 4 + static_cast<int>(random() % 2);
        const int columns = 5;
        const std::vector<int> values = randomPicture(random, rows * columns, slots, 50);
        Matrix picture(MatrixSize{rows, columns});
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int value =
                    values[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
                // Shifts the colours by one, because the small pictures number them from 1 and a
                // Matrix from 2: value 1 becomes 2 and value 3 becomes 4, while 0 stays empty.
                picture[r][c] = value == 0 ? 0 : value + 1;
            }
        }
        const std::set<Masks> every = everyPicture(puzzleOf(values, rows, columns, slots));
        const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        const FastSolverResult result = FastSolver(clues).solve();
        // The solver's verdict goes no further than 2, which stands for two or more, so a puzzle
        // with five pictures is expected to give 2.
        const int expected = every.size() > 1 ? 2 : static_cast<int>(every.size());
        ASSERT_EQ(result.solutionCount(), expected) << "round " << round;
        ++verdicts[expected];
        EXPECT_TRUE(clues.matches(result.solution)) << "round " << round;
        if (expected == 2) {
            EXPECT_TRUE(clues.matches(result.secondSolution)) << "round " << round;
            // Both grids could match the clues and still be the same picture, which would prove
            // nothing about a second solution.
            EXPECT_NE(result.solution, result.secondSolution) << "round " << round;
        }
        FastSolver first(clues);
        // In this mode the number of solutions is not checked, only that the grid returned has the
        // clues.
        first.setFirstOnly(true);
        EXPECT_TRUE(clues.matches(first.solve().solution)) << "round " << round;
    }
    // Both verdicts must occur often enough, or a solver that always gave the same answer might
    // pass unnoticed.
    EXPECT_GT(verdicts[1], 20);
    EXPECT_GT(verdicts[2], 20);
}

} // namespace
