// Tests of the puzzle measurement: the search against a literal copying search and against every
// picture of tiny grids, the column filter, row attachment, depth, difficulty and messages.
#include "tools/PuzzleMeasurements.h"

#include "model/GridDataSet.h"
#include "tools/GameSolver.h"

#include "tools/SolverMessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Clue = std::vector<InfoData>;

LevelParameters puzzleOf(const Matrix& picture) {
    LevelParameters puzzle;
    puzzle.data = picture;
    return puzzle;
}

Matrix withCrosses(Matrix picture) {
    for (int r = 0; r < picture.rows; ++r)
        for (int c = 0; c < picture.columns; ++c)
            if (picture[r][c] == 0)
                picture[r][c] = 1;
    return picture;
}

// The search as first written: copies of the candidate lists, shortened column lines, rows attached
// on the way back.
struct LiteralSearch {
    int depth = 0;
    bool dfs(std::vector<Matrix> rows, const std::vector<Matrix>& columns, std::vector<Matrix>& solutions) {
        const int d = depth++;
        if (rows.empty()) {
            solutions.push_back(Matrix());
            SolverMessages::print("\n Solution Found, depth %d", depth);
            return true;
        }
        const Matrix first = rows.front();
        rows.erase(rows.begin());
        bool found = false;
        for (int k = 0; k < first.rows; ++k) {
            if (d == 0)
                SolverMessages::print("\n progress %d - %lu", k, static_cast<unsigned long>(first.rows));
            const std::vector<int> row = first.getRow(k);
            const std::vector<Matrix> kept = PuzzleMeasurements::filterColumns(columns, row);
            if (kept.size() != columns.size())
                continue;
            std::vector<Matrix> deeper;
            if (dfs(rows, kept, deeper)) {
                for (Matrix& picture : deeper) {
                    attachRowToMatrix(picture, row);
                    solutions.push_back(picture);
                }
                found = true;
            }
        }
        return found;
    }
};

TEST(PuzzleMeasurementsTest, LineSolvablePictureIsItsOnlySolution) {
    MessageCapture capture;
    const Matrix picture(MatrixRows{{2, 2, 0}, {0, 3, 3}, {2, 0, 3}});
    PuzzleMeasurements measurement(puzzleOf(picture));
    measurement.solve();
    ASSERT_EQ(measurement.solutions.size(), 1u);
    EXPECT_EQ(measurement.solutions[0], withCrosses(picture));
    // Milliseconds of the line solver plus its three passes; no search.
    EXPECT_GE(measurement.difficulty, 3);
    EXPECT_LT(measurement.difficulty, 3 + 1000);
    EXPECT_EQ(measurement.depth, 0);
    EXPECT_EQ(
        capture.blanked({{"elapsed", "N"}, {"passed", "N"}, {"difficulty", "D"}}),
        (std::vector<std::string>{"\nsolving finished with 3 itterations", "\ntime elapsed N miliseconds"}));
    EXPECT_EQ(measurement.LevelParameters::difficulty, 1) << "the puzzle's own rating is left alone";
}

TEST(PuzzleMeasurementsTest, CheckerboardHasTwoSolutionsAtDepthFive) {
    MessageCapture capture;
    PuzzleMeasurements measurement(puzzleOf(Matrix(MatrixRows{{4, 0}, {0, 4}})));
    measurement.solve();
    EXPECT_EQ(measurement.solutions,
              (std::vector<Matrix>{Matrix(MatrixRows{{4, 1}, {1, 4}}), Matrix(MatrixRows{{1, 4}, {4, 1}})}));
    EXPECT_EQ(measurement.depth, 5);
    EXPECT_GE(measurement.difficulty, 5);
    EXPECT_EQ(capture.blanked({{"elapsed", "N"}, {"passed", "N"}, {"difficulty", "D"}}),
              (std::vector<std::string>{"\nconventional searching failed", "\nfailed to solve 0 itterations",
                                        "\ntime elapsed N miliseconds", "\n progress 0 - 2",
                                        "\n Solution Found, depth 3", "\n progress 1 - 2",
                                        "\n Solution Found, depth 5", "\n Solvable, Solutions 2",
                                        "\n time passed N, depth 5", "\n difficulty D\n"}));
}

TEST(PuzzleMeasurementsTest, CrossedCellsMeasureAsEmpty) {
    MessageCapture capture;
    const Matrix plain(MatrixRows{{4, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    Matrix crossed = plain;
    crossed[0][1] = 1;
    crossed[2][0] = 1;
    PuzzleMeasurements a(puzzleOf(plain));
    PuzzleMeasurements b(puzzleOf(crossed));
    a.solve();
    b.solve();
    EXPECT_EQ(a.solutions, b.solutions);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(b.data, plain);
}

TEST(PuzzleMeasurementsTest, FilterColumnsKeepsMatchingLinesWithoutTheirFirstCell) {
    const std::vector<Matrix> columns = {Matrix(MatrixRows{{2, 1, 2}, {1, 2, 2}, {2, 2, 1}}),
                                         Matrix(MatrixRows{{1, 3}, {3, 1}})};
    const std::vector<Matrix> both = PuzzleMeasurements::filterColumns(columns, {2, 3});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], Matrix(MatrixRows{{1, 2}, {2, 1}}));
    EXPECT_EQ(both[1], Matrix(MatrixRows{{1}}));
    // No line of the first column starts with 3: it is missing and the second moves up.
    const std::vector<Matrix> one = PuzzleMeasurements::filterColumns(columns, {3, 1});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Matrix(MatrixRows{{3}}));
    // A row shorter than the columns keeps only the columns it reaches.
    EXPECT_EQ(PuzzleMeasurements::filterColumns(columns, {2}).size(), 1u);
}

TEST(PuzzleMeasurementsTest, AttachRowPutsTheRowFirst) {
    Matrix picture;
    attachRowToMatrix(picture, {2, 3});
    EXPECT_EQ(picture, Matrix(MatrixRows{{2, 3}}));
    attachRowToMatrix(picture, {4, 5});
    EXPECT_EQ(picture, Matrix(MatrixRows{{4, 5}, {2, 3}}));
    EXPECT_EQ(picture.getSize(), (MatrixSize{2, 2}));
}

TEST(PuzzleMeasurementsTest, DfsSolveReportsNoPictureWhenColumnsRefuseEveryRow) {
    MessageCapture capture;
    PuzzleMeasurements measurement;
    std::vector<Matrix> solutions;
    const std::vector<Matrix> rows = {Matrix(MatrixRows{{2, 2}})};
    const std::vector<Matrix> columns = {Matrix(MatrixRows{{1}}), Matrix(MatrixRows{{2}})};
    EXPECT_FALSE(measurement.dfsSolve(rows, columns, solutions));
    EXPECT_TRUE(solutions.empty());
    EXPECT_EQ(measurement.depth, 1);
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"\n progress 0 - 1"}));
}

TEST(PuzzleMeasurementsTest, SearchMatchesTheLiteralSearchOnRandomCandidates) {
    std::mt19937 random(77);
    for (int trial = 0; trial < 400; ++trial) {
        const int rows = std::uniform_int_distribution<int>(1, 5)(random);
        const int columns = std::uniform_int_distribution<int>(1, 5)(random);
        const int colours = std::uniform_int_distribution<int>(1, 2)(random);
        Matrix picture(MatrixSize{rows, columns});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                picture[r][c] = std::uniform_int_distribution<int>(0, 1)(random)
                                    ? 0
                                    : std::uniform_int_distribution<int>(2, colours + 1)(random);
        std::vector<Matrix> rowCandidates;
        std::vector<Matrix> columnCandidates;
        for (const Clue& clue : PuzzleMeasurements::getRowsInfoData(picture))
            rowCandidates.push_back(PuzzleMeasurements::allSolutions(clue, columns));
        for (const Clue& clue : PuzzleMeasurements::getColumnsInfoData(picture))
            columnCandidates.push_back(PuzzleMeasurements::allSolutions(clue, rows));
        if (trial % 5 == 0)
            std::reverse(columnCandidates.begin(), columnCandidates.end());

        std::vector<Matrix> expected;
        std::vector<std::string> expectedMessages;
        LiteralSearch literal;
        bool expectedFound;
        {
            MessageCapture capture;
            expectedFound = literal.dfs(rowCandidates, columnCandidates, expected);
            expectedMessages = capture.messages;
        }
        MessageCapture capture;
        PuzzleMeasurements measurement;
        std::vector<Matrix> actual;
        ASSERT_EQ(measurement.dfsSolve(rowCandidates, columnCandidates, actual), expectedFound) << trial;
        ASSERT_EQ(actual, expected) << trial;
        ASSERT_EQ(measurement.depth, literal.depth) << trial;
        ASSERT_EQ(capture.messages, expectedMessages) << trial;
    }
}

std::vector<Clue> cluesOf(const MatrixRows& lines) {
    std::vector<Clue> clues;
    GridDataSet set;
    for (const MatrixRow& line : lines) {
        set.setOriginalRow(line);
        clues.push_back(set.runs);
    }
    return clues;
}

TEST(PuzzleMeasurementsTest, FindsExactlyThePicturesWithTheSameCluesOnTinyGrids) {
    struct Grid {
        int rows;
        int columns;
        std::vector<int> values;
    };
    const std::vector<Grid> grids = {{3, 3, {0, 2, 3}}, {4, 4, {0, 2}}, {2, 4, {0, 2, 3}}};
    std::mt19937 random(5);
    int ambiguous = 0;
    for (const Grid& grid : grids) {
        const int cells = grid.rows * grid.columns;
        const int base = static_cast<int>(grid.values.size());
        int total = 1;
        for (int i = 0; i < cells; ++i)
            total *= base;
        // Every picture of the grid with its clues, worked out once.
        std::vector<Matrix> all;
        std::vector<std::pair<std::vector<Clue>, std::vector<Clue>>> clues;
        for (int code = 0; code < total; ++code) {
            Matrix picture(MatrixSize{grid.rows, grid.columns});
            for (int i = 0, rest = code; i < cells; ++i, rest /= base)
                picture[i / grid.columns][i % grid.columns] = grid.values[rest % base];
            clues.emplace_back(cluesOf(picture.getAllRows()), cluesOf(picture.getAllColumns()));
            all.push_back(picture);
        }
        for (int trial = 0; trial < 40; ++trial) {
            const int chosen = std::uniform_int_distribution<int>(0, total - 1)(random);
            const Matrix& picture = all[chosen];
            std::vector<Matrix> expected;
            for (int other = 0; other < total; ++other)
                if (clues[other] == clues[chosen])
                    expected.push_back(withCrosses(all[other]));
            MessageCapture capture;
            PuzzleMeasurements measurement(puzzleOf(picture));
            measurement.solve();
            std::vector<Matrix> actual = measurement.solutions;
            const auto order = [](const Matrix& a, const Matrix& b) { return a.cells() < b.cells(); };
            std::sort(actual.begin(), actual.end(), order);
            std::sort(expected.begin(), expected.end(), order);
            ASSERT_EQ(actual, expected) << grid.rows << "x" << grid.columns << " trial " << trial;
            ambiguous += expected.size() > 1;
        }
    }
    EXPECT_GT(ambiguous, 5);
}

} // namespace
