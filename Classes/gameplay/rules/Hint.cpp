// The hint strategies: one cell, a row, a column, and the row and column through a cell.
#include "gameplay/rules/Hint.h"

namespace {

// Copies solution values onto the player's cells, one cell at a time. Row and column hints walk
// the solution's line and hand each cell to the pixel hint, which alone checks bounds and writes;
// the cross hint runs both. A solution cell without colour thus becomes a cross the same way for
// every hint.
bool inside(const Matrix& m, int row, int column) {
    return row >= 0 && row < m.rows && column >= 0 && column < m.columns;
}

} // namespace

void PixelHint::applyTo(Matrix& target, const Matrix& solution, Position position) const {
    // The cast drops the fraction, so 2.9 means row 2.
    const int row = static_cast<int>(position.first);
    const int column = static_cast<int>(position.second);
    // Both matrices are checked because their sizes may differ.
    if (!inside(target, row, column) || !inside(solution, row, column))
        return;
    const int value = solution[row][column];
    target[row][column] = value == 0 ? 1 : value;
}

void RowHint::applyTo(Matrix& target, const Matrix& solution, Position position) const {
    PixelHint pixel;
    for (int c = 0; c < solution.columns; ++c)
        pixel.applyTo(target, solution, {position.first, static_cast<float>(c)});
}

void ColumnHint::applyTo(Matrix& target, const Matrix& solution, Position position) const {
    PixelHint pixel;
    for (int r = 0; r < solution.rows; ++r)
        pixel.applyTo(target, solution, {static_cast<float>(r), position.second});
}

// The cell where the lines meet is written twice, with the same value.
void CrossHint::applyTo(Matrix& target, const Matrix& solution, Position position) const {
    RowHint().applyTo(target, solution, position);
    ColumnHint().applyTo(target, solution, position);
}
