// Tests of the dynamic-programming line solver against hand-worked lines and a brute-force reference.
#include "tools/LineSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr CellMask E = EMPTY_CELL_BIT;
constexpr CellMask A = colourSlotBit(1);
constexpr CellMask B = colourSlotBit(2);
constexpr CellMask C = colourSlotBit(3);

// Every arrangement of the runs in `length` cells, each cell given as its single value bit.
void arrangements(const std::vector<LineRun>& runs, std::size_t next, std::vector<CellMask>& line,
                  std::size_t at, std::vector<std::vector<CellMask>>& out) {
    if (next == runs.size()) {
        std::vector<CellMask> full = line;
        for (std::size_t i = at; i < full.size(); ++i)
            full[i] = E;
        out.push_back(full);
        return;
    }
    const LineRun& run = runs[next];
    std::size_t first = at;
    if (next > 0 && runs[next - 1].slot == run.slot)
        ++first;
    for (std::size_t s = first; s + static_cast<std::size_t>(run.count) <= line.size(); ++s) {
        for (std::size_t i = at; i < s; ++i)
            line[i] = E;
        for (std::size_t i = s; i < s + static_cast<std::size_t>(run.count); ++i)
            line[i] = colourSlotBit(run.slot);
        arrangements(runs, next + 1, line, s + static_cast<std::size_t>(run.count), out);
    }
}

// The reference answer: the union of the fitting arrangements, or nothing when none fits.
bool referenceSolve(const std::vector<LineRun>& runs, std::vector<CellMask>& cells) {
    std::vector<CellMask> line(cells.size(), 0);
    std::vector<std::vector<CellMask>> all;
    arrangements(runs, 0, line, 0, all);
    std::vector<CellMask> result(cells.size(), 0);
    bool any = false;
    for (const auto& candidate : all) {
        bool fitsMasks = true;
        for (std::size_t i = 0; i < cells.size() && fitsMasks; ++i)
            fitsMasks = (candidate[i] & cells[i]) != 0;
        if (!fitsMasks)
            continue;
        any = true;
        for (std::size_t i = 0; i < cells.size(); ++i)
            result[i] |= candidate[i];
    }
    if (any)
        cells = result;
    return any;
}

// The last solve turned `before` into `after`: it must list exactly the cells that changed, in
// order, with the masks they held.
void expectNarrowedListed(const LineSolver& solver, const std::vector<CellMask>& before,
                          const std::vector<CellMask>& after, int trial) {
    const LineSolver::NarrowedCells listed = solver.narrowed();
    std::size_t next = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        ASSERT_LT(next, listed.size()) << "trial " << trial << ", cell " << i;
        EXPECT_EQ(listed[next].index, static_cast<int>(i)) << "trial " << trial;
        EXPECT_EQ(listed[next].before, before[i]) << "trial " << trial;
        ++next;
    }
    EXPECT_EQ(next, listed.size()) << "trial " << trial;
}

struct LineCase {
    const char* name;
    std::vector<LineRun> runs;
    std::vector<CellMask> cells;
    LineStatus status;
    std::vector<CellMask> expected;
};

TEST(LineSolverTest, HandWorkedLines) {
    const CellMask any = E | A | B;
    const std::vector<LineCase> cases = {
        {"overlap fixes the middle",
         {{3, 1}},
         {E | A, E | A, E | A, E | A, E | A},
         LineStatus::Changed,
         {E | A, E | A, A, E | A, E | A}},
        {"different colours touch",
         {{2, 1}, {2, 2}},
         {any, any, any, any},
         LineStatus::Changed,
         {A, A, B, B}},
        {"same colour needs a gap",
         {{2, 1}, {2, 1}},
         {E | A, E | A, E | A, E | A, E | A},
         LineStatus::Changed,
         {A, A, E, A, A}},
        {"different colours may also part",
         {{1, 1}, {1, 2}},
         {any, any, any},
         LineStatus::Changed,
         {E | A, any, E | B}},
        {"nothing to learn", {{1, 1}}, {E | A, E | A}, LineStatus::Unchanged, {E | A, E | A}},
        {"known empty cell pushes the run",
         {{2, 1}},
         {E | A, E, E | A, E | A},
         LineStatus::Changed,
         {E, E, A, A}},
        {"no runs: every cell empty", {}, {E | A, E, E | A}, LineStatus::Changed, {E, E, E}},
        {"no runs with a painted cell", {}, {E | A, A}, LineStatus::Contradiction, {E | A, A}},
        {"runs longer than the line",
         {{2, 1}, {2, 1}},
         {E | A, E | A, E | A, E | A},
         LineStatus::Contradiction,
         {E | A, E | A, E | A, E | A}},
        {"colour missing from the line", {{1, 1}}, {B | E, B | E}, LineStatus::Contradiction, {B | E, B | E}},
        {"zero count is malformed", {{0, 1}}, {E | A}, LineStatus::Contradiction, {E | A}},
        {"slot 0 is malformed", {{1, 0}}, {E | A}, LineStatus::Contradiction, {E | A}},
        {"slot 64 is malformed", {{1, 64}}, {E | A}, LineStatus::Contradiction, {E | A}},
        {"empty line, no runs", {}, {}, LineStatus::Unchanged, {}},
        {"empty line with a run", {{1, 1}}, {}, LineStatus::Contradiction, {}},
        {"highest slot", {{1, 63}}, {colourSlotBit(63) | E}, LineStatus::Changed, {colourSlotBit(63)}},
        {"three colours squeezed",
         {{1, 1}, {2, 2}, {1, 3}, {1, 3}},
         {any | C, any | C, any | C, any | C, any | C, any | C},
         LineStatus::Changed,
         {A, B, B, C, E, C}},
        {"decided ends hold the outer runs",
         {{1, 1}, {2, 1}, {1, 1}},
         {A, E, E | A, E | A, E | A, E, A},
         LineStatus::Changed,
         {A, E, E | A, A, E | A, E, A}},
        {"decided start is not the first run",
         {{2, 1}},
         {A, E, E | A, E | A},
         LineStatus::Contradiction,
         {A, E, E | A, E | A}},
        {"decided end is not the last run",
         {{1, 1}, {1, 2}},
         {any, any, E, A},
         LineStatus::Contradiction,
         {any, any, E, A}},
        {"decided colours touch before the rest",
         {{1, 1}, {1, 2}, {2, 1}},
         {A, B, E, any, any, any},
         LineStatus::Changed,
         {A, B, E, E | A, A, E | A}},
        {"every cell decided and fitting",
         {{1, 1}, {1, 2}},
         {E, A, B, E},
         LineStatus::Unchanged,
         {E, A, B, E}},
        {"every cell decided, a run missing",
         {{1, 1}, {1, 1}},
         {A, E, E, E},
         LineStatus::Contradiction,
         {A, E, E, E}},
        {"every cell decided, a run too many", {{1, 1}}, {A, E, B}, LineStatus::Contradiction, {A, E, B}},
    };
    LineSolver solver;
    for (const LineCase& c : cases) {
        std::vector<CellMask> cells = c.cells;
        EXPECT_EQ(solver.solve(c.runs, cells), c.status) << c.name;
        EXPECT_EQ(cells, c.expected) << c.name;
        EXPECT_EQ(solver.fits(c.runs, c.cells), c.status != LineStatus::Contradiction) << c.name;
    }
}

TEST(LineSolverTest, StrideReadsAndWritesEveryStrideCell) {
    // A 3-wide grid, solving its middle column of 3 cells: the run of 3 fills it; other cells untouched.
    std::vector<CellMask> grid(9, E | A);
    LineSolver solver;
    EXPECT_EQ(solver.solve(std::vector<LineRun>{{3, 1}}.data(), 1, grid.data() + 1, 3, 3),
              LineStatus::Changed);
    EXPECT_EQ(grid, (std::vector<CellMask>{E | A, A, E | A, E | A, A, E | A, E | A, A, E | A}));
}

TEST(LineSolverTest, LineWithoutRunsGivenAsNoArray) {
    // An empty clue may come as no array at all; a decided first cell must not send the solver
    // looking for a last run.
    std::vector<CellMask> line{E, E | A, E | A};
    LineSolver solver;
    EXPECT_EQ(solver.solve(nullptr, 0, line.data(), 3), LineStatus::Changed);
    EXPECT_EQ(line, (std::vector<CellMask>{E, E, E}));
    std::vector<CellMask> painted{A, E | A};
    EXPECT_EQ(solver.solve(nullptr, 0, painted.data(), 2), LineStatus::Contradiction);
}

TEST(LineSolverTest, AgreesWithBruteForceOnRandomLines) {
    std::mt19937 random(20261223);
    LineSolver solver;
    int contradictions = 0;
    int changes = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int length = std::uniform_int_distribution<int>(0, 12)(random);
        const int slots = std::uniform_int_distribution<int>(1, 3)(random);
        // Runs from a random picture, so that most clues fit their line.
        std::vector<int> picture(static_cast<std::size_t>(length));
        for (int& cell : picture)
            cell = std::uniform_int_distribution<int>(0, 2)(random) == 0
                       ? 0
                       : std::uniform_int_distribution<int>(1, slots)(random);
        std::vector<LineRun> runs;
        for (int i = 0; i < length; ++i) {
            if (picture[i] == 0)
                continue;
            if (i > 0 && picture[i - 1] == picture[i])
                ++runs.back().count;
            else
                runs.push_back({1, picture[i]});
        }
        if (trial % 7 == 0 && !runs.empty())
            ++runs[std::uniform_int_distribution<std::size_t>(0, runs.size() - 1)(random)].count;
        CellMask all = E;
        for (int s = 1; s <= slots; ++s)
            all |= colourSlotBit(s);
        std::vector<CellMask> cells(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind < 5)
                cells[i] = all;
            else if (kind < 8)
                cells[i] = picture[i] == 0 ? E : colourSlotBit(picture[i]);
            else
                cells[i] = std::uniform_int_distribution<CellMask>(1, all)(random) & all;
        }
        std::vector<CellMask> expected = cells;
        const bool expectedFits = referenceSolve(runs, expected);
        std::vector<CellMask> actual = cells;
        const LineStatus status = solver.solve(runs, actual);
        ASSERT_EQ(status != LineStatus::Contradiction, expectedFits) << "trial " << trial;
        ASSERT_EQ(actual, expected) << "trial " << trial;
        expectNarrowedListed(solver, cells, actual, trial);
        ASSERT_EQ(status == LineStatus::Changed, expectedFits && expected != cells) << "trial " << trial;
        ASSERT_EQ(solver.fits(runs, cells), expectedFits) << "trial " << trial;
        contradictions += status == LineStatus::Contradiction;
        changes += status == LineStatus::Changed;
    }
    // The random lines must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(contradictions, 1000);
    EXPECT_GT(changes, 1000);
}

// Runs and masks of a random line: runs from a random picture (one lengthened now and then, so that
// some do not fit), masks partly unknown, partly the picture's, partly random.
struct RandomLine {
    std::vector<LineRun> runs;
    std::vector<CellMask> cells;
};

// Runs are 1 to maxCount cells long, with up to maxGap cells before each; a cell's mask is random
// (and then often wrong) `randomTenths` times in ten among the cells not left unknown.
RandomLine randomLine(std::mt19937& random, int length, int slots, int maxRuns, int maxCount = 5,
                      int maxGap = 3, int randomTenths = 1) {
    RandomLine line;
    std::vector<int> picture(static_cast<std::size_t>(length), 0);
    int i = 0;
    while (i < length && static_cast<int>(line.runs.size()) < maxRuns) {
        i += std::uniform_int_distribution<int>(0, maxGap)(random);
        if (i >= length)
            break;
        const int count = std::uniform_int_distribution<int>(1, maxCount)(random);
        const int slot = std::uniform_int_distribution<int>(1, slots)(random);
        if (!line.runs.empty() && picture[static_cast<std::size_t>(i - 1)] == slot)
            ++i;
        if (i + count > length)
            break;
        for (int p = i; p < i + count; ++p)
            picture[static_cast<std::size_t>(p)] = slot;
        line.runs.push_back({count, slot});
        i += count;
    }
    if (std::uniform_int_distribution<int>(0, 6)(random) == 0 && !line.runs.empty())
        ++line.runs[std::uniform_int_distribution<std::size_t>(0, line.runs.size() - 1)(random)].count;
    CellMask all = E;
    for (int s = 1; s <= slots; ++s)
        all |= colourSlotBit(s);
    for (int p = 0; p < length; ++p) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const int value = picture[static_cast<std::size_t>(p)];
        if (kind < 6)
            line.cells.push_back(all);
        else if (kind < 10 - randomTenths)
            line.cells.push_back(value == 0 ? E : colourSlotBit(value));
        else
            line.cells.push_back(std::uniform_int_distribution<CellMask>(1, all)(random) & all);
    }
    return line;
}

// Cells that may be empty or hold a colour no run of the test lines has: padding that the solver
// cannot drop as decided, and that every fitting arrangement leaves empty.
constexpr CellMask PADDING = E | colourSlotBit(MAX_COLOUR_SLOT);

// The padded line's answer must be the plain line's answer followed by empty padding; the padding
// always changes unless nothing fits, and a contradiction leaves the masks alone.
void expectPaddedAgrees(const std::vector<CellMask>& plainCells, LineStatus plainStatus,
                        const std::vector<CellMask>& paddedCells, LineStatus paddedStatus, int trial) {
    const std::size_t length = plainCells.size();
    ASSERT_EQ(paddedStatus, plainStatus == LineStatus::Contradiction ? plainStatus : LineStatus::Changed)
        << "trial " << trial;
    ASSERT_EQ(plainCells, std::vector<CellMask>(paddedCells.begin(), paddedCells.begin() + length))
        << "trial " << trial;
    const CellMask padding = plainStatus == LineStatus::Contradiction ? PADDING : E;
    for (std::size_t i = length; i < paddedCells.size(); ++i)
        ASSERT_EQ(paddedCells[i], padding) << "trial " << trial << ", cell " << i;
}

TEST(LineSolverTest, ShortAndLongLinesAgree) {
    // Lines up to SHORT_LINE cells use machine words; the same line followed by 64 padding cells is
    // long and uses the tables, and must give the same answer for its first cells.
    std::mt19937 random(31337);
    LineSolver solver;
    int fitting = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int length =
            trial < 200 ? LineSolver::SHORT_LINE : std::uniform_int_distribution<int>(0, 63)(random);
        const RandomLine line =
            randomLine(random, length, std::uniform_int_distribution<int>(1, 6)(random), 20);
        std::vector<CellMask> shortCells = line.cells;
        std::vector<CellMask> longCells = line.cells;
        longCells.resize(line.cells.size() + 64, PADDING);
        const LineStatus shortStatus = solver.solve(line.runs, shortCells);
        expectNarrowedListed(solver, line.cells, shortCells, trial);
        const LineStatus longStatus = solver.solve(line.runs, longCells);
        expectPaddedAgrees(shortCells, shortStatus, longCells, longStatus, trial);
        ASSERT_EQ(solver.fits(line.runs, line.cells), shortStatus != LineStatus::Contradiction)
            << "trial " << trial;
        fitting += shortStatus != LineStatus::Contradiction;
    }
    EXPECT_GT(fitting, 5000);
    EXPECT_LT(fitting, 19000);
}

TEST(LineSolverTest, WideLinesAgreeWithTheTables) {
    // Lines up to WIDE_LINE cells use rows of several words; the same line followed by more than
    // WIDE_LINE padding cells uses the tables of bytes, and must agree on its first cells.
    std::mt19937 random(4242);
    LineSolver solver;
    int fitting = 0;
    int packedFitting = 0;
    for (int trial = 0; trial < 900; ++trial) {
        const int length =
            trial < 20 ? LineSolver::WIDE_LINE : std::uniform_int_distribution<int>(64, 300)(random);
        // Every third line is tightly packed with long runs and no wrong masks: little slack, runs
        // longer than it, and mostly a fit.
        const bool packed = trial % 3 == 0;
        const RandomLine line = randomLine(random, length, std::uniform_int_distribution<int>(1, 4)(random),
                                           length / 3, packed ? 90 : 5, packed ? 1 : 3, packed ? 0 : 1);
        std::vector<CellMask> wideCells = line.cells;
        std::vector<CellMask> tableCells = line.cells;
        tableCells.resize(line.cells.size() + LineSolver::WIDE_LINE + 1, PADDING);
        const LineStatus wideStatus = solver.solve(line.runs, wideCells);
        expectNarrowedListed(solver, line.cells, wideCells, trial);
        std::vector<CellMask> tableBefore = line.cells;
        tableBefore.resize(tableCells.size(), PADDING);
        const LineStatus tableStatus = solver.solve(line.runs, tableCells);
        expectNarrowedListed(solver, tableBefore, tableCells, trial);
        expectPaddedAgrees(wideCells, wideStatus, tableCells, tableStatus, trial);
        ASSERT_EQ(solver.fits(line.runs, line.cells), wideStatus != LineStatus::Contradiction)
            << "trial " << trial;
        fitting += wideStatus != LineStatus::Contradiction;
        packedFitting += packed && wideStatus != LineStatus::Contradiction;
    }
    // Both answers occur: long random lines often hold a contradiction, packed ones seldom.
    EXPECT_GT(fitting, 10);
    EXPECT_LT(fitting, 890);
    EXPECT_GT(packedFitting, 150);
}

TEST(LineSolverTest, LongLinesAgreeWithBruteForce) {
    std::mt19937 random(8080);
    LineSolver solver;
    for (int trial = 0; trial < 300; ++trial) {
        const int length = std::uniform_int_distribution<int>(64, 75)(random);
        const RandomLine line = randomLine(random, length, 2, 2);
        std::vector<CellMask> expected = line.cells;
        const bool expectedFits = referenceSolve(line.runs, expected);
        std::vector<CellMask> actual = line.cells;
        ASSERT_EQ(solver.solve(line.runs, actual) != LineStatus::Contradiction, expectedFits)
            << "trial " << trial;
        ASSERT_EQ(actual, expected) << "trial " << trial;
    }
}

TEST(LineSolverTest, LongLineThroughAStride) {
    // A 2-wide grid of 70 rows, solving its second column: one run of 70 fills it.
    std::vector<CellMask> grid(140, E | A);
    LineSolver solver;
    const std::vector<LineRun> runs{{70, 1}};
    EXPECT_EQ(solver.solve(runs.data(), 1, grid.data() + 1, 70, 2), LineStatus::Changed);
    for (int r = 0; r < 70; ++r) {
        EXPECT_EQ(grid[2 * r], E | A);
        EXPECT_EQ(grid[2 * r + 1], A);
    }
}

} // namespace
