// GradeEdits: one-cell changes that bring a puzzle's grade into a wanted range.
#include "GradeEdits.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

PuzzleSource source(const std::string& picture) {
    std::istringstream in(
        "name: P\nby: TV\nidentifier: 3001\npack: 3\norder: 1\npalette:\n  a 2 #C8102E\npicture:\n" +
        picture);
    std::vector<SourceLine> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        lines.push_back({n, text});
    }
    PuzzleSource out;
    std::vector<std::string> errors;
    EXPECT_TRUE(PuzzleSource::parse("p.txt", lines, out, errors)) << errors[0];
    return out;
}

// Unique, but line logic stalls three times: a person would guess (see the human solver's tests).
const char* kGuessing = ".aaa.a\n.....a\na..a.a\n.aa..a\n..a.aa\n.a....\n";

TEST(GradeEdits, LowersAPuzzleThatNeedsAGuessWithFewCellsChanged) {
    const PuzzleSource puzzle = source(kGuessing);
    const GradeEdits::Result result =
        GradeEdits::search(puzzle, HumanGrade::kLineLogic, HumanGrade::kTwoTrialRounds, 3);
    EXPECT_EQ(result.before.grade, HumanGrade::kGuessing);
    ASSERT_TRUE(result.reached) << result.after.summary();
    ASSERT_FALSE(result.edits.empty());
    EXPECT_LE(result.edits.size(), 3u);
    EXPECT_LE(result.after.grade, HumanGrade::kTwoTrialRounds);
    // The edited picture is graded as reported, and each edit copies a neighbour's value.
    const PuzzleSource edited = GradeEdits::applied(puzzle, result.edits);
    EXPECT_EQ(HumanSolver::gradePicture(edited.toLevelParameters().data).grade, result.after.grade);
    for (const GradeEdits::Edit& e : result.edits) {
        EXPECT_NE(e.from, e.to);
        EXPECT_EQ(edited.rows[static_cast<size_t>(e.pictureRow - 1)].text[static_cast<size_t>(e.column - 1)],
                  e.to);
    }
}

TEST(GradeEdits, LeavesAPuzzleAlreadyInRangeAlone) {
    const GradeEdits::Result result =
        GradeEdits::search(source("aaa\na.a\naaa\n"), HumanGrade::kLineLogic, HumanGrade::kLongLineLogic, 3);
    EXPECT_TRUE(result.reached);
    EXPECT_TRUE(result.edits.empty());
}

} // namespace
