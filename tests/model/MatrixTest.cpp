// Matrix: sizes, row and column access, comparison, overlay, difference, crosses and the cell walk.
#include "model/Matrix.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const MatrixRows kSample = {{0, 1, 5}, {2, 0, 1}};

TEST(Matrix, SizedMatrixHoldsZerosAndColumnsOfItsHeight) {
    Matrix m(MatrixSize{3, 4});
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(m.columns, 4);
    EXPECT_EQ(m.getAllRows(), MatrixRows(3, MatrixRow(4, 0)));
    EXPECT_EQ(m.getAllColumns(), MatrixRows(4, MatrixRow(3, 0)));
}

TEST(Matrix, EmptyDataGivesEmptyMatrixWithoutColumnsOrCells) {
    Matrix m(kSample);
    m.setData({});
    EXPECT_EQ(m.rows, 0);
    EXPECT_EQ(m.columns, 0);
    EXPECT_TRUE(m.getAllColumns().empty());
    int calls = 0;
    m.itterateAllElements([&](int, int, int) { return ++calls, false; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m, Matrix());
}

TEST(Matrix, SetDataTakesSizeFromRowCountAndFirstRow) {
    Matrix m({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(m.getSize(), (MatrixSize{2, 3}));
    EXPECT_EQ(m[1][2], 6);
    EXPECT_EQ(m.getRow(0), (MatrixRow{1, 2, 3}));
    EXPECT_EQ(m.getColumn(1), (MatrixRow{2, 5}));
}

TEST(Matrix, RaggedRowsArePaddedOrCutToTheFirstRowsLength) {
    Matrix m({{1, 2, 3}, {4}, {5, 6, 7, 8}});
    EXPECT_EQ(m.getAllRows(), (MatrixRows{{1, 2, 3}, {4, 0, 0}, {5, 6, 7}}));
}

TEST(Matrix, ResizeAndResetClearEveryCell) {
    Matrix m(kSample);
    m.setSize({2, 2});
    EXPECT_EQ(m.getAllRows(), MatrixRows(2, MatrixRow(2, 0)));
    m[0][1] = 7;
    m.resetData();
    EXPECT_EQ(m.getAllRows(), MatrixRows(2, MatrixRow(2, 0)));
}

TEST(Matrix, IndexOperatorWritesInPlaceAndCopiesStayApart) {
    Matrix m(MatrixSize{2, 3});
    m[1][2] = 9;
    Matrix copy = m;
    copy[1][2] = 4;
    EXPECT_EQ(m[1][2], 9);
    EXPECT_EQ(copy[1][2], 4);
    MatrixRow row = m[1];
    EXPECT_EQ(row, (MatrixRow{0, 0, 9}));
    Matrix moved = std::move(copy);
    EXPECT_EQ(moved.getSize(), (MatrixSize{2, 3}));
    EXPECT_EQ(moved[1][2], 4);
}

TEST(Matrix, SetRowAndSetColumnReplaceOneLine) {
    Matrix m(MatrixSize{3, 3});
    m.setRow({1, 2, 3}, 1);
    m.setColumn({7, 8, 9}, 2);
    EXPECT_EQ(m.getAllRows(), (MatrixRows{{0, 0, 7}, {1, 2, 8}, {0, 0, 9}}));
    EXPECT_EQ(m.getAllColumns(), (MatrixRows{{0, 1, 0}, {0, 2, 0}, {7, 8, 9}}));
}

TEST(Matrix, LinesOutsideTheMatrixAreEmptyAndIgnored) {
    Matrix m(kSample);
    EXPECT_TRUE(m.getRow(2).empty());
    EXPECT_TRUE(m.getColumn(-1).empty());
    m.setRow({9, 9, 9}, 5);
    m.setColumn({9, 9}, 3);
    m.setColumn({4}, 0); // shorter than the column: only row 0 changes
    EXPECT_EQ(m.getAllRows(), (MatrixRows{{4, 1, 5}, {2, 0, 1}}));
}

TEST(Matrix, EqualityComparesCellsHoweverTheMatrixWasBuilt) {
    Matrix built;
    built.setSize({2, 3});
    built[0][1] = 1;
    built[0][2] = 5;
    built[1][0] = 2;
    built[1][2] = 1;
    EXPECT_EQ(built, Matrix(kSample));
    built[1][1] = 3;
    EXPECT_NE(built, Matrix(kSample));
    EXPECT_NE(Matrix(MatrixSize{2, 3}), Matrix(MatrixSize{3, 2}));
    EXPECT_NE(Matrix(MatrixSize{2, 3}), Matrix(MatrixSize{2, 4}));
    EXPECT_EQ(Matrix(MatrixSize{0, 4}), Matrix()) << "no rows: nothing to compare";
}

TEST(Matrix, OverlayLaysNonZeroCellsOfTheRightOperand) {
    const Matrix a(kSample);
    const Matrix b({{3, 0, 0}, {0, 4, 0}});
    EXPECT_EQ(a + b, Matrix({{3, 1, 5}, {2, 4, 1}}));
    EXPECT_EQ(a + Matrix(MatrixSize{2, 3}), a);
    EXPECT_EQ(a + Matrix({{9, 9}, {9, 9}}), a) << "different sizes leave the left operand";
    EXPECT_EQ(a, Matrix(kSample)) << "operands unchanged";
}

TEST(Matrix, DifferenceHoldsTheRightValuesWhereTheyDiffer) {
    const Matrix a(kSample);
    const Matrix b({{0, 3, 5}, {2, 0, 0}});
    EXPECT_EQ(a - a, Matrix(MatrixSize{2, 3}));
    EXPECT_EQ(a - b, Matrix({{0, 3, 0}, {0, 0, 0}}));
    const Matrix other({{1, 1}, {1, 1}, {1, 1}});
    EXPECT_EQ(a - other, Matrix(MatrixSize{3, 2})) << "different sizes: all zero, sized like the right";
}

TEST(Matrix, RemoveXClearsOnlyCrosses) {
    EXPECT_EQ(Matrix(kSample).removeX(), Matrix({{0, 0, 5}, {2, 0, 0}}));
}

TEST(Matrix, WalkVisitsRowByRowAndStopsWhenAsked) {
    const Matrix m(kSample);
    std::vector<std::tuple<int, int, int>> seen;
    m.itterateAllElements([&](int r, int c, int v) {
        seen.emplace_back(r, c, v);
        return false;
    });
    const std::vector<std::tuple<int, int, int>> expected = {{0, 0, 0}, {0, 1, 1}, {0, 2, 5},
                                                             {1, 0, 2}, {1, 1, 0}, {1, 2, 1}};
    EXPECT_EQ(seen, expected);

    int calls = 0;
    m.itterateAllElements([&](int, int, int) { return ++calls, true; });
    EXPECT_EQ(calls, 1);

    calls = 0;
    m.itterateAllElements([&](int, int, int v) { return ++calls, v == 2; });
    EXPECT_EQ(calls, 4);
}

TEST(GridIndex, NotFoundIsMinusOneInBothFields) {
    EXPECT_EQ(GridIndex::NOTFOUND, (GridIndex{-1, -1}));
    EXPECT_NE(GridIndex::NOTFOUND, (GridIndex{-1, 0}));
    EXPECT_EQ(static_cast<int>(MotionType::Paint), 0);
    EXPECT_EQ(static_cast<int>(MotionType::Erase), 1);
}

} // namespace
