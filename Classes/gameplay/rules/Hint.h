// Hints: strategies that copy part of the solution onto the player's cells (one cell, a row, a column,
// or the row and the column through a cell).
#pragma once

#include "model/Matrix.h"

#include <utility>

// Writes solution values into `target` around `position` = (row, column); an empty solution cell
// becomes a cross (1). Cells outside the target are left alone.
class Hint {
public:
    using Position = std::pair<float, float>;

    virtual ~Hint() = default;
    virtual void applyTo(Matrix& target, const Matrix& solution, Position position) const = 0;
};

// The one cell at the position.
class PixelHint : public Hint {
public:
    void applyTo(Matrix& target, const Matrix& solution, Position position) const override;
};

// Every cell of the position's row.
class RowHint : public Hint {
public:
    void applyTo(Matrix& target, const Matrix& solution, Position position) const override;
};

// Every cell of the position's column.
class ColumnHint : public Hint {
public:
    void applyTo(Matrix& target, const Matrix& solution, Position position) const override;
};

// The row and the column through the position: the hint the game arms.
class CrossHint : public Hint {
public:
    void applyTo(Matrix& target, const Matrix& solution, Position position) const override;
};
