// Tests of the learning search against a plain count of every picture that fits the clues.
#include "tools/ConflictSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using Cells = ConflictSearch::Cells;

// The clues of a grid, with one list of run lengths for each row and column. An empty list stands
// for a line with nothing painted.
struct Puzzle {
    int rows;
    int columns;
    std::vector<std::vector<int>> rowRuns;
    std::vector<std::vector<int>> columnRuns;
};

// Counts consecutive painted cells and closes a run at each empty cell, so {1, 1, 0, 1} gives {2,
// 1} and an empty line gives no runs. Any nonzero cell counts as painted, including the -1 that
// marks an open cell in the searches below, so only fully decided lines may be passed.
std::vector<int> runsOf(const std::vector<int>& line) {
    std::vector<int> runs;
    int count = 0;
    for (int cell : line) {
        if (cell) {
            ++count;
        } else if (count) {
            runs.push_back(count);
            count = 0;
        }
    }
    // A run that touches the end of the line has no empty cell after it to close it.
    if (count) {
        runs.push_back(count);
    }
    return runs;
}

// Cells are stored row by row, so cell (r, c) is at r * columns + c. The tests take their clues
// from a picture, which guarantees at least one solution.
Puzzle puzzleOf(const Cells& picture, int rows, int columns) {
    Puzzle puzzle{rows, columns, {}, {}};
    for (int r = 0; r < rows; ++r) {
        std::vector<int> line;
        for (int c = 0; c < columns; ++c) {
            line.push_back(picture[static_cast<size_t>(r * columns + c)]);
        }
        puzzle.rowRuns.push_back(runsOf(line));
    }
    for (int c = 0; c < columns; ++c) {
        std::vector<int> line;
        for (int r = 0; r < rows; ++r) {
            line.push_back(picture[static_cast<size_t>(r * columns + c)]);
        }
        puzzle.columnRuns.push_back(runsOf(line));
    }
    return puzzle;
}

// Every picture with the clues, row by row, each row from all its arrangements, each column checked
// for a fit as it fills.
void countFrom(const Puzzle& p, int row, std::vector<std::uint64_t>& columnsPainted,
               std::vector<std::uint64_t>& columnsEmpty,
               const std::vector<std::vector<std::uint64_t>>& rowChoices, std::set<Cells>& found) {
    // Bit r of a column's painted mask is cell (r, c). With the last row placed no rows were left
    // open, so the last round of column checks was exact and the picture needs no further test.
    if (row == p.rows) {
        Cells picture(static_cast<size_t>(p.rows * p.columns));
        for (int c = 0; c < p.columns; ++c) {
            for (int r = 0; r < p.rows; ++r) {
                picture[static_cast<size_t>(r * p.columns + c)] =
                    static_cast<signed char>((columnsPainted[static_cast<size_t>(c)] >> r) & 1);
            }
        }
        found.insert(picture);
        return;
    }
    // The rows below this one, still undecided. With 5 rows and row 1 just placed this is 31 & ~3
    // = 28, that is rows 2, 3 and 4. The shifts need fewer than 64 rows.
    const std::uint64_t rest = ((std::uint64_t(1) << p.rows) - 1) & ~((std::uint64_t(1) << (row + 1)) - 1);
    for (std::uint64_t choice : rowChoices[static_cast<size_t>(row)]) {
        bool fits = true;
        // The loop stops at the first column that fails, so the columns after it have no bit for
        // this row yet.
        for (int c = 0; c < p.columns && fits; ++c) {
            std::uint64_t& painted = columnsPainted[static_cast<size_t>(c)];
            std::uint64_t& empty = columnsEmpty[static_cast<size_t>(c)];
            const std::uint64_t bit = std::uint64_t(1) << row;
            painted |= ((choice >> c) & 1) ? bit : 0;
            empty |= ((choice >> c) & 1) ? 0 : bit;
            const BinaryLine column(p.columnRuns[static_cast<size_t>(c)], p.rows);
            // Undecided rows go into both masks, so the column may take them as empty or painted.
            // The check asks whether the clue can still be met by some filling of the rest, which
            // cuts hopeless branches early.
            fits = column.fits(empty | rest, painted | rest);
        }
        if (fits) {
            countFrom(p, row + 1, columnsPainted, columnsEmpty, rowChoices, found);
        }
        // The masks are shared by the whole recursion, so this row's bits must be cleared before
        // the next choice. A leftover painted bit beside a new empty bit would make the cell look
        // open. Clearing a bit that was not set does no harm.
        for (int c = 0; c < p.columns; ++c) {
            columnsPainted[static_cast<size_t>(c)] &= ~(std::uint64_t(1) << row);
            columnsEmpty[static_cast<size_t>(c)] &= ~(std::uint64_t(1) << row);
        }
    }
}

// The reference answer, found without the search under test. Each row is matched against all
// 2^columns bit patterns, 512 for 9 columns, and the fitting ones are then combined by countFrom.
// The cost doubles with each column, so this suits small grids only. A set is returned because the
// search may find the pictures in another order.
std::set<Cells> everyPicture(const Puzzle& p) {
    std::vector<std::vector<std::uint64_t>> rowChoices(static_cast<size_t>(p.rows));
    for (int r = 0; r < p.rows; ++r) {
        for (std::uint64_t bits = 0; bits < (std::uint64_t(1) << p.columns); ++bits) {
            std::vector<int> line;
            for (int c = 0; c < p.columns; ++c) {
                line.push_back(static_cast<int>((bits >> c) & 1));
            }
            if (runsOf(line) == p.rowRuns[static_cast<size_t>(r)]) {
                rowChoices[static_cast<size_t>(r)].push_back(bits);
            }
        }
    }
    std::vector<std::uint64_t> painted(static_cast<size_t>(p.columns), 0);
    std::vector<std::uint64_t> empty(static_cast<size_t>(p.columns), 0);
    std::set<Cells> found;
    countFrom(p, 0, painted, empty, rowChoices, found);
    return found;
}

// Each cell is painted when a draw from 0 to 99 is below the percentage, so 0 paints nothing and
// 100 paints everything. The generator's output is used directly, without a library distribution,
// and its sequence is fixed by the standard, so a seed gives the same pictures everywhere.
Cells randomPicture(std::mt19937& random, int rows, int columns, unsigned paintedPercent) {
    Cells picture(static_cast<size_t>(rows * columns));
    for (signed char& cell : picture) {
        cell = static_cast<signed char>(random() % 100 < paintedPercent);
    }
    return picture;
}

// Asking for more pictures than there are finds each exactly once and then proves there are no more.
TEST(ConflictSearchTest, FindsEveryPictureAndThenProvesThereAreNoMore) {
    std::mt19937 random(2011);
    int several = 0;
    for (int round = 0; round < 300; ++round) {
        const int rows = 4 + static_cast<int>(random() % 6);
        const int columns = 4 + static_cast<int>(random() % 6);
        const Puzzle puzzle = puzzleOf(randomPicture(random, rows, columns, 50), rows, columns);
        const std::set<Cells> expected = everyPicture(puzzle);
        ConflictSearch search(rows, columns, puzzle.rowRuns, puzzle.columnRuns);
        const Cells open(static_cast<size_t>(rows * columns), -1);
        // Nothing is known and a million pictures are asked for, so Complete means that the search
        // ran out of pictures and not that it reached its limit.
        const auto outcome = search.run(open, {}, 1000000, false, {});
        ASSERT_EQ(outcome, ConflictSearch::Outcome::Complete) << "round " << round;
        const std::set<Cells> got(search.solutions().begin(), search.solutions().end());
        // The set drops duplicates, so a smaller size than the list shows that a picture was found
        // twice.
        ASSERT_EQ(got.size(), search.solutions().size()) << "round " << round << ": a picture came twice";
        ASSERT_EQ(got, expected) << "round " << round;
        several += expected.size() > 1;
    }
    // Guards the test itself: without enough puzzles with several pictures, going on after a first
    // solution would hardly be tried.
    EXPECT_GT(several, 30);
}

// Restarting after almost every contradiction, and probing the open cells each time (with the clauses
// that rule out the pictures found so far), the search still finds each picture exactly once, also from
// known cells beside a known picture.
TEST(ConflictSearchTest, RestartsAndProbesLoseNoPictureAndRepeatNone) {
    std::mt19937 random(29);
    long restarted = 0;
    for (int round = 0; round < 400; ++round) {
        const int side = 5 + static_cast<int>(random() % 5);
        const Cells picture = randomPicture(random, side, side, round % 2 ? 30U : 50U);
        const Puzzle puzzle = puzzleOf(picture, side, side);
        const bool fromKnown = round % 3 == 0;
        Cells start(picture.size(), -1);
        const size_t fixed = random() % picture.size();
        std::set<Cells> expected;
        for (const Cells& other : everyPicture(puzzle)) {
            // Every third round keeps only the pictures that agree with the fixed cell and leaves
            // out the one given as known. The other rounds expect all of them.
            if (!fromKnown || (other[fixed] == picture[fixed] && other != picture)) {
                expected.insert(other);
            }
        }
        std::vector<Cells> known;
        if (fromKnown) {
            start[fixed] = picture[fixed];
            known.push_back(picture);
        }
        ConflictSearch search(side, side, puzzle.rowRuns, puzzle.columnRuns);
        // The unit runs through 1, 2 and 3, and the rounds that start from known cells are those
        // with unit 1.
        search.setRestartUnit(1 + round % 3);
        ASSERT_EQ(search.run(start, known, 1000000, false, {}), ConflictSearch::Outcome::Complete)
            << "round " << round;
        const std::set<Cells> got(search.solutions().begin(), search.solutions().end());
        ASSERT_EQ(got.size(), search.solutions().size()) << "round " << round << ": a picture came twice";
        ASSERT_EQ(got, expected) << "round " << round;
        // Adds one for each round with at least one restart, so the check after the loop proves
        // that restarts really took place.
        restarted += search.restarts() > 0;
    }
    EXPECT_GT(restarted, 100);
}

// Started from known cells and told of known pictures, the search finds only the others; clues that
// no picture fits end complete with none.
TEST(ConflictSearchTest, KnownCellsAndKnownPicturesAreRespected) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int side = 5 + static_cast<int>(random() % 5);
        const Cells picture = randomPicture(random, side, side, 55);
        const Puzzle puzzle = puzzleOf(picture, side, side);
        const std::set<Cells> every = everyPicture(puzzle);
        Cells start(picture.size(), -1);
        const size_t fixed = random() % picture.size();
        start[fixed] = picture[fixed];
        // May well be empty, when the clues have one picture or the others differ at the fixed
        // cell. The search must then end complete with no solution.
        std::set<Cells> expected;
        for (const Cells& other : every) {
            if (other[fixed] == picture[fixed] && other != picture) {
                expected.insert(other);
            }
        }
        ConflictSearch search(side, side, puzzle.rowRuns, puzzle.columnRuns);
        const auto outcome = search.run(start, {picture}, 1000000, false, {});
        ASSERT_EQ(outcome, ConflictSearch::Outcome::Complete) << "round " << round;
        ASSERT_EQ(std::set<Cells>(search.solutions().begin(), search.solutions().end()), expected)
            << "round " << round;
    }
    // Row 0 needs both its cells painted while column 0 must stay empty, so no picture can exist.
    Puzzle impossible{2, 2, {{2}, {}}, {{}, {1}}};
    ConflictSearch search(2, 2, impossible.rowRuns, impossible.columnRuns);
    EXPECT_EQ(search.run(Cells(4, -1), {}, 2, false, {}), ConflictSearch::Outcome::Complete);
    EXPECT_TRUE(search.solutions().empty());
}

// Larger random pictures, as in tournaments: stopping at the number wanted, each picture has the
// clues; a deadline already passed is reported as such.
TEST(ConflictSearchTest, StopsAtTheNumberWantedOrTheDeadline) {
    std::mt19937 random(25);
    for (int round = 0; round < 4; ++round) {
        const Puzzle puzzle = puzzleOf(randomPicture(random, 25, 25, 50), 25, 25);
        ConflictSearch search(25, 25, puzzle.rowRuns, puzzle.columnRuns);
        const auto outcome = search.run(Cells(625, -1), {}, 2, false, {});
        // The pictures are too large for everyPicture, at 2^25 patterns a row, so each result is
        // checked by working out its clues again.
        ASSERT_NE(outcome, ConflictSearch::Outcome::TimedOut);
        for (const Cells& found : search.solutions()) {
            EXPECT_EQ(puzzleOf(found, 25, 25).rowRuns, puzzle.rowRuns) << round;
            EXPECT_EQ(puzzleOf(found, 25, 25).columnRuns, puzzle.columnRuns) << round;
        }
        // The source picture always fits, so a complete search that did not reach the two wanted
        // has found exactly one.
        EXPECT_EQ(search.solutions().size(), outcome == ConflictSearch::Outcome::Enough ? 2u : 1u) << round;
    }
    const Puzzle puzzle = puzzleOf(randomPicture(random, 40, 40, 50), 40, 40);
    ConflictSearch late(40, 40, puzzle.rowRuns, puzzle.columnRuns);
    // The deadline is the moment of the call, so it has passed by the time the search can look at
    // the clock.
    EXPECT_EQ(late.run(Cells(1600, -1), {}, 2, true, ConflictSearch::Clock::now()),
              ConflictSearch::Outcome::TimedOut);
}

} // namespace
