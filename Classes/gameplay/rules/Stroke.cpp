// Stroke: the direction lock and the cells a stroke covers.
#include "gameplay/rules/Stroke.h"

#include <algorithm>
#include <cstdlib>

// Follows a finger from a start cell and turns its path into a straight run of cells. After begin,
// each moveTo updates the lock and the current cell, and span and focus derive their answers from
// these and the start. An unset start marks that no stroke is under way, and moveTo then refuses
// every cell.
void Stroke::begin(const GridIndex& start, MotionType motion) {
    reset();
    _start = _current = start;
    _motion = motion;
}

bool Stroke::moveTo(const GridIndex& index) {
    if (!isUnderway() || index == GridIndex::NOTFOUND || index == _current)
        return false;
    // From start (5,5), a move to (6,6) sets no lock and (5,7) locks horizontally; (8,6) then
    // turns it vertical, as 3 rows exceed 1 column. The two locks are never both set.
    if (_verticalLock != _horizontalLock || index == _start) {
        const int dr = std::abs(_start.row - index.row);
        const int dc = std::abs(_start.column - index.column);
        _verticalLock = dr >= dc;
        _horizontalLock = dr < dc;
    } else {
        _horizontalLock = index.row == _start.row;
        _verticalLock = index.column == _start.column;
    }
    _current = index;
    return true;
}

// The motion keeps its last value; begin sets it anew.
void Stroke::reset() {
    _start = _current = GridIndex::NOTFOUND;
    _verticalLock = _horizontalLock = false;
}

std::vector<GridIndex> Stroke::span() const {
    std::vector<GridIndex> cells;
    if (!isUnderway())
        return cells;
    // A horizontal stroke from column 4 to column 2 lists columns 4, 2, 3, 4.
    cells.push_back(_start);
    if (_horizontalLock) {
        for (int c = std::min(_start.column, _current.column); c <= std::max(_start.column, _current.column);
             ++c)
            cells.push_back({_start.row, c});
    } else if (_verticalLock) {
        for (int r = std::min(_start.row, _current.row); r <= std::max(_start.row, _current.row); ++r)
            cells.push_back({r, _start.column});
    }
    return cells;
}

GridIndex Stroke::focus() const {
    if (_horizontalLock)
        return {_start.row, _current.column};
    if (_verticalLock)
        return {_current.row, _start.column};
    return GridIndex::NOTFOUND;
}
