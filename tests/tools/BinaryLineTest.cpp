// Tests of black-and-white line solving on words against the general line solver.
#include "tools/BinaryLine.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tools/LineSolver.h"

namespace {

struct Words {
    std::uint64_t canEmpty;
    std::uint64_t canFill;
};

// The general solver's answer for the same line, as words; false when it finds no arrangement.
bool reference(const std::vector<int>& runs, int length, Words& words) {
    std::vector<LineRun> lineRuns;
    for (int run : runs) {
        lineRuns.push_back({run, 1});
    }
    std::vector<CellMask> cells(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        cells[static_cast<size_t>(i)] =
            ((words.canEmpty >> i) & 1) * EMPTY_CELL_BIT | ((words.canFill >> i) & 1) * colourSlotBit(1);
    }
    LineSolver solver;
    if (solver.solve(lineRuns, cells) == LineStatus::Contradiction) {
        return false;
    }
    words = {0, 0};
    for (int i = 0; i < length; ++i) {
        words.canEmpty |= std::uint64_t((cells[static_cast<size_t>(i)] & EMPTY_CELL_BIT) != 0) << i;
        words.canFill |= std::uint64_t((cells[static_cast<size_t>(i)] & colourSlotBit(1)) != 0) << i;
    }
    return true;
}

TEST(BinaryLineTest, HandWorkedLines) {
    struct Case {
        std::vector<int> runs;
        int length;
        const char* before; // '?' open, '.' empty, '#' painted
        const char* after;  // nullptr when nothing fits
    };
    const std::vector<Case> cases = {
        {{3}, 5, "?????", "??#??"},     {{1, 1}, 3, "???", "#.#"},       {{}, 4, "????", "...."},
        {{}, 3, "?#?", nullptr},        {{2, 2}, 6, "?#????", "?#??#?"}, {{5}, 5, "?????", "#####"},
        {{5}, 4, "????", nullptr},      {{1}, 4, "?.#?", "..#."},        {{2, 1}, 5, "#????", "##.??"},
        {{1, 3}, 62, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string before = c.before ? c.before : std::string(static_cast<size_t>(c.length), '?');
        std::uint64_t canEmpty = 0;
        std::uint64_t canFill = 0;
        for (int i = 0; i < c.length; ++i) {
            const char cell = before[static_cast<size_t>(i)];
            canEmpty |= std::uint64_t(cell != '#') << i;
            canFill |= std::uint64_t(cell != '.') << i;
        }
        const BinaryLine line(c.runs, c.length);
        const bool solved = line.solve(canEmpty, canFill);
        EXPECT_EQ(line.fits(canEmpty, canFill), solved) << before;
        if (!c.after) {
            EXPECT_EQ(solved, c.before == nullptr) << before;
            continue;
        }
        ASSERT_TRUE(solved) << before;
        std::string got;
        for (int i = 0; i < c.length; ++i) {
            const bool e = (canEmpty >> i) & 1;
            const bool f = (canFill >> i) & 1;
            got += e && f ? '?' : e ? '.' : '#';
        }
        EXPECT_EQ(got, c.after) << before;
    }
}

// Random lines of every length up to the longest, with random runs and random known cells, agree
// with the general solver on whether they fit and on every narrowed cell.
TEST(BinaryLineTest, AgreesWithTheGeneralSolver) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 40000; ++trial) {
        const int length = 1 + static_cast<int>(random() % BinaryLine::MAX_LENGTH);
        std::vector<int> runs;
        int used = 0;
        while (random() % 4 != 0) {
            const int run = 1 + static_cast<int>(random() % static_cast<unsigned>(std::max(1, length / 3)));
            if (used + run + (runs.empty() ? 0 : 1) > length + static_cast<int>(random() % 3)) {
                break;
            }
            used += run + (runs.empty() ? 0 : 1);
            runs.push_back(run);
        }
        Words words{0, 0};
        const auto known = random() % 100;
        for (int i = 0; i < length; ++i) {
            const auto roll = random() % 100;
            const bool fixed = roll < known / 2;
            const bool painted = random() & 1;
            words.canEmpty |= std::uint64_t(!fixed || !painted) << i;
            words.canFill |= std::uint64_t(!fixed || painted) << i;
        }
        Words expected = words;
        const bool expectedFits = reference(runs, length, expected);
        const BinaryLine line(runs, length);
        Words got = words;
        ASSERT_EQ(line.fits(got.canEmpty, got.canFill), expectedFits) << "trial " << trial;
        ASSERT_EQ(line.solve(got.canEmpty, got.canFill), expectedFits) << "trial " << trial;
        if (expectedFits) {
            ASSERT_EQ(got.canEmpty, expected.canEmpty) << "trial " << trial;
            ASSERT_EQ(got.canFill, expected.canFill) << "trial " << trial;
        }
    }
}

} // namespace
