// The human-style grade on small puzzles whose techniques are known, and on clues it cannot finish.
#include "tools/HumanSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows top first, '.' empty, 'a' value 2, 'b' value 3, ...
Matrix picture(const std::vector<std::string>& rows) {
    MatrixRows cells;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        MatrixRow row;
        for (char c : *it) {
            row.push_back(c == '.' ? 0 : c - 'a' + 2);
        }
        cells.push_back(row);
    }
    return Matrix(cells);
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    int grade;
    int trialRounds;
    int trialDepth;
};

const Case kCases[] = {
    {"a full block is read off every line at once", {"aaa", "aaa", "aaa"}, HumanGrade::kLineLogic, 0, 0},
    {"two colours side by side", {"ab", "ba"}, HumanGrade::kLineLogic, 0, 0},
    {"an empty board", {"...", "..."}, HumanGrade::kLineLogic, 0, 0},
    // Found among random pictures: unique, and line logic stalls once, twice or three times, each time
    // undone by one cell whose wrong value fails by line logic.
    {"one round of trials",
     {"..a...", "..aa..", "aaa..a", "...a..", "a.a...", "aa...."},
     HumanGrade::kOneTrialRound,
     1,
     1},
    {"two rounds of trials",
     {".a...a", ".....a", "a.a...", ".a....", "......", ".a.a.."},
     HumanGrade::kTwoTrialRounds,
     2,
     1},
    {"three rounds of trials are guessing",
     {".aaa.a", ".....a", "a..a.a", ".aa..a", "..a.aa", ".a...."},
     HumanGrade::kGuessing,
     3,
     1},
};

TEST(HumanSolverTest, GradesPuzzlesByTheTechniquesTheyNeed) {
    for (const Case& c : kCases) {
        const Matrix solution = picture(c.rows);
        const HumanGrade grade = HumanSolver::gradePicture(solution);
        ASSERT_TRUE(grade.solved()) << c.name;
        EXPECT_EQ(grade.grade, c.grade) << c.name << ": " << grade.summary();
        EXPECT_EQ(grade.trialRounds, c.trialRounds) << c.name;
        EXPECT_EQ(grade.trialDepth, c.trialDepth) << c.name;
        EXPECT_EQ(grade.solution, solution) << c.name;
        EXPECT_EQ(grade.lineCells + grade.trialCells, solution.rows * solution.columns) << c.name;
        EXPECT_EQ(grade.trialCells > 0, c.trialRounds > 0) << c.name;
        EXPECT_EQ(grade.openCells, 0) << c.name;
    }
}

TEST(HumanSolverTest, CountsTheSweepsALongChainNeeds) {
    // A staircase: every sweep decides one more step, from the full row at the bottom upwards.
    const Matrix stairs = picture(
        {"a.......", "aa......", "aaa.....", "aaaa....", "aaaaa...", "aaaaaa..", "aaaaaaa.", "aaaaaaaa"});
    const HumanGrade quick = HumanSolver::gradePicture(stairs);
    EXPECT_EQ(quick.grade, HumanGrade::kLineLogic) << quick.summary();
    EXPECT_LE(quick.lineSweeps, HumanGrade::kShortSweeps);
    // Found among random pictures: line logic finishes, but only after six sweeps on a board of seven.
    const Matrix chain =
        picture({".a...aa", ".a....a", "a....a.", "a.aa.a.", ".a.aaaa", "aa.aaaa", "..a.aaa"});
    const HumanGrade slow = HumanSolver::gradePicture(chain);
    EXPECT_EQ(slow.grade, HumanGrade::kLongLineLogic) << slow.summary();
    EXPECT_EQ(slow.lineSweeps, 6);
    EXPECT_EQ(slow.trialRounds, 0);
}

TEST(HumanSolverTest, StallsWhereOnlyAGuessCouldGoOn) {
    // The checkerboard's clues fit both diagonals: nothing can ever be decided.
    HumanGrade grade = HumanSolver::gradePicture(picture({"a.", ".a"}));
    EXPECT_EQ(grade.outcome, HumanGrade::Outcome::Stuck);
    EXPECT_EQ(grade.grade, 0);
    EXPECT_EQ(grade.openCells, 4);
    EXPECT_STREQ(grade.gradeName(), "unfair");
    // With trials of depth 1 only, the three-round puzzle still finishes; with none it does not.
    HumanSolver noTrials(PuzzleClues::fromMatrix(picture(kCases[5].rows)));
    noTrials.setMaxTrialDepth(0);
    grade = noTrials.grade();
    EXPECT_EQ(grade.outcome, HumanGrade::Outcome::Stuck);
    EXPECT_GT(grade.openCells, 0);
}

TEST(HumanSolverTest, RefusesCluesThatCannotBeAPuzzle) {
    PuzzleClues clues;
    clues.rows = 1;
    clues.columns = 2;
    clues.rowClues = {{{3, 2}}};
    clues.columnClues = {{{1, 2}}, {{1, 2}}};
    EXPECT_EQ(HumanSolver(clues).grade().outcome, HumanGrade::Outcome::NoSolution);
    clues.rowClues = {{{1, 0}}};
    EXPECT_EQ(HumanSolver(clues).grade().outcome, HumanGrade::Outcome::Invalid);
    // Clues of one picture with a row of another: no picture fits all lines.
    PuzzleClues mixed = PuzzleClues::fromMatrix(picture({"aa", ".."}));
    mixed.rowClues[0] = {{2, 2}};
    EXPECT_EQ(HumanSolver(mixed).grade().outcome, HumanGrade::Outcome::NoSolution);
}

} // namespace
