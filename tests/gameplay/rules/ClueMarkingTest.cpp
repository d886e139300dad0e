// Which clues the player's line marks done: the worked example and the edge cases of the marking.
#include "gameplay/rules/ClueMarking.h"

#include "gameplay/rules/RulesTestSupport.h"

#include "model/InfoDataUtility.h"

#include <gtest/gtest.h>

#include <cctype>

using rulestest::cells;

namespace {

// Checks which clues count as done for a player's line, one table row per case. The solution text
// is turned into a clue, and only that clue and the player's line reach ClueMarking::doneClues, so
// the solution's cell positions cannot affect the marks. The returned flags become a string of 1s
// and 0s that must equal the expected text in full, length included.
struct MarkCase {
    const char* name;
    const char* solution; // reading order
    const char* player;   // reading order
    // One character per clue: RR_B_R_ has three clues, so 110 means RR and B are done and the last
    // R is not. A line without colour still has one clue, the zero clue.
    const char* expected; // done marks of the clues in reading order
};

std::string marks(const std::vector<bool>& done) {
    std::string text;
    for (bool d : done)
        text += d ? '1' : '0';
    return text;
}

class ClueMarkingTest : public ::testing::TestWithParam<MarkCase> {};

} // namespace

TEST_P(ClueMarkingTest, DoneMarksFollowOnlyThePlayersLineAndTheClues) {
    const MarkCase& c = GetParam();
    const std::vector<InfoData> clue = InfoDataUtility::rowDataToInfoVector(cells(c.solution));
    EXPECT_EQ(marks(ClueMarking::doneClues(clue, cells(c.player))), c.expected)
        << c.name << ": " << c.player << " against " << c.solution;
}

// Runs are credited from an end only while no empty cell interrupts: in _RR___R the left end is
// open at once, so RR earns nothing, while the R in the last cell marks the last clue, giving 001.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClueMarkingTest,
    ::testing::Values(
        MarkCase{"worked example, two runs seen from the left", "RR_B_R_", "RRXB___", "110"},
        MarkCase{"worked example, runs equal the clue", "RR_B_R_", "RRB___R", "111"},
        MarkCase{"worked example, every clue seen but one run too many", "RR_B_R_", "RRB_B_R", "000"},
        MarkCase{"the solution line", "RR_B_R_", "RR_B_R_", "111"},
        MarkCase{"crosses between the runs", "RR_B_R_", "RRXBXR_", "111"},
        MarkCase{"colours in another order", "RR_B", "B_RR", "00"},
        MarkCase{"another order, the run in place at the left end", "RR_BB_R", "RR_R_BB", "100"},
        MarkCase{"crossing is never required", "_RR_B", "XRR_B", "11"},
        MarkCase{"zero clue, all crossed", "_____", "XXXXX", "1"},
        MarkCase{"zero clue, all empty", "_____", "_____", "1"},
        MarkCase{"zero clue, crosses and gaps", "_____", "X_X__", "1"},
        MarkCase{"zero clue, one coloured cell", "_____", "X_R__", "0"},
        MarkCase{"a run shorter than its clue next to a gap", "RRR_B", "RR___", "00"},
        MarkCase{"a run of the clue's length next to a gap", "RRR_B", "RRR__", "10"},
        MarkCase{"first cell empty: only the right end is read", "RR_B_R_", "_RR___R", "001"},
        MarkCase{"both ends read, the middle open", "RR_B_R_", "RRX___R", "101"},
        MarkCase{"the two ends together mark every clue", "RR_B_R_", "RRXB__R", "111"},
        MarkCase{"wrong colour at the start", "RR_B", "BB__", "00"},
        MarkCase{"a mismatch does not stop the scan", "R_B_G", "GB___", "010"},
        MarkCase{"all marked but more runs", "R_R__", "R_R_R", "00"},
        MarkCase{"the bottom end read", "RR_B", "___B", "01"},
        MarkCase{"top and bottom ends", "GYY_R", "G___R", "101"},
        MarkCase{"a short zero clue", "___", "X_X", "1"}),
    [](const ::testing::TestParamInfo<MarkCase>& testInfo) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // two cases must differ in more than spaces or punctuation.
        std::string name;
        for (const char* p = testInfo.param.name; *p != '\0'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });
