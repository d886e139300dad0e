// The address of one cell of a grid: a row and a column, with the "no cell" constant.
#pragma once

struct GridIndex {
    int row = 0;
    int column = 0;

    constexpr bool operator==(const GridIndex& o) const { return row == o.row && column == o.column; }
    constexpr bool operator!=(const GridIndex& o) const { return !(*this == o); }

    // Answered by lookups that find no cell under a position.
    static const GridIndex NOTFOUND;
};

inline constexpr GridIndex GridIndex::NOTFOUND{-1, -1};
