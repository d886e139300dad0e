// Stroke: one stroke over the board, from the cell it began on along the row or column it locks to.
#pragma once

#include "model/GridIndex.h"
#include "model/MotionType.h"

#include <vector>

// A stroke begins on a cell and follows the cell under the finger. It locks to the start's row or
// column: while no direction is set a finger that leaves the start diagonally stays at the start until
// it enters the start's row or column; once a direction exists it follows the larger distance from the
// start, a tie (also back on the start) being vertical.
class Stroke {
public:
    void begin(const GridIndex& start, MotionType motion);
    // Follows the finger onto `index`; true when that moved the stroke's current cell.
    bool moveTo(const GridIndex& index);
    // No stroke: no start, no current cell, no direction.
    void reset();

    bool isUnderway() const { return _start != GridIndex::NOTFOUND; }
    GridIndex getStart() const { return _start; }
    GridIndex getCurrent() const { return _current; }
    bool getVerticalLock() const { return _verticalLock; }
    bool getHorizontalLock() const { return _horizontalLock; }
    MotionType getMotion() const { return _motion; }

    // The cells the stroke covers: the start, then with a direction every cell of the start's line from
    // the start to the current cell in increasing order (so the start is listed twice). Empty when no
    // stroke is under way.
    std::vector<GridIndex> span() const;
    // The cell whose row and column clue bars show the stroke: the start's row and the current column
    // for a horizontal stroke, the current row and the start's column for a vertical one; NOTFOUND
    // without a direction.
    GridIndex focus() const;

private:
    GridIndex _start = GridIndex::NOTFOUND;
    GridIndex _current = GridIndex::NOTFOUND;
    bool _verticalLock = false;
    bool _horizontalLock = false;
    MotionType _motion = MotionType::Paint;
};
