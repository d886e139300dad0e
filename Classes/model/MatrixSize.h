// The size of a matrix: a number of rows and a number of columns.
#pragma once

struct MatrixSize {
    int rows = 0;
    int columns = 0;

    constexpr bool operator==(const MatrixSize& o) const { return rows == o.rows && columns == o.columns; }
    constexpr bool operator!=(const MatrixSize& o) const { return !(*this == o); }
};
