// The creator's uniqueness verdict on painted pictures.
#include "tools/creator/UniquenessVerdict.h"

#include <gtest/gtest.h>

TEST(UniquenessVerdict, APictureLineLogicDecidesIsUnique) {
    // An L with a second colour; crosses count as empty.
    const UniquenessVerdict verdict = UniquenessVerdict::check(Matrix({{5, 5, 11}, {5, 1, 0}, {5, 0, 1}}));
    EXPECT_TRUE(verdict.isUnique());
    EXPECT_TRUE(verdict.differingCells.empty());
    EXPECT_EQ(verdict.message, "Unique solution (line logic), grade 1 (line logic)");
    EXPECT_EQ(verdict.difficulty, 1);
}

TEST(UniquenessVerdict, ADiagonalHasSeveralSolutionsDifferingInItsFourCells) {
    const UniquenessVerdict verdict = UniquenessVerdict::check(Matrix({{5, 0}, {0, 5}}));
    EXPECT_EQ(verdict.kind, UniquenessVerdict::Kind::Several);
    const std::vector<GridIndex> all = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(verdict.differingCells, all);
    EXPECT_EQ(verdict.message, "Several solutions: they differ in 4 cells");
}

TEST(UniquenessVerdict, OnlyTheAmbiguousCellsAreMarked) {
    // A fixed full row above a free diagonal pair: only the pair's four cells differ.
    const UniquenessVerdict verdict = UniquenessVerdict::check(Matrix({{5, 0, 0}, {0, 5, 0}, {11, 11, 11}}));
    ASSERT_EQ(verdict.kind, UniquenessVerdict::Kind::Several);
    for (const GridIndex& cell : verdict.differingCells)
        EXPECT_LT(cell.row, 2) << cell.row << "," << cell.column;
    EXPECT_FALSE(verdict.differingCells.empty());
}

TEST(UniquenessVerdict, AnEmptyOrCrossedOnlyBoardIsNotAPuzzle) {
    EXPECT_EQ(UniquenessVerdict::check(Matrix({{0, 1}, {1, 0}})).kind, UniquenessVerdict::Kind::Empty);
}

TEST(UniquenessVerdict, AFullThirtyByThirtyPictureIsDecided) {
    Matrix picture(MatrixSize{30, 30});
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 30; ++c)
            picture[r][c] = (r * 7 + c * 3) % 5 == 0 ? 0 : 2 + (r + c) % 3;
    }
    const UniquenessVerdict verdict = UniquenessVerdict::check(picture);
    EXPECT_NE(verdict.kind, UniquenessVerdict::Kind::Undecided) << verdict.message;
}

TEST(UniquenessVerdict, WarnsOfPaintedColoursPlayersWouldConfuse) {
    const Matrix picture{{2, 3}, {4, 0}};
    // Red and olive fold together under deuteranopia; the blue is unused and so not judged.
    ColorMap colours = {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {204, 51, 51}},
                        {3, {128, 128, 0}},   {4, {40, 60, 200}},   {5, {42, 62, 202}}};
    const std::string warning = UniquenessVerdict::colourWarning(picture, colours);
    EXPECT_EQ(warning.rfind("Colours too alike: #CC3333 and #808000", 0), 0u) << warning;
    EXPECT_NE(warning.find("under deuteranopia"), std::string::npos) << warning;
    colours[3] = {250, 230, 120};
    EXPECT_EQ(UniquenessVerdict::colourWarning(picture, colours), "");
}
