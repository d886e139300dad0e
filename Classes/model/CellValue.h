// The values a cell of the player's board holds: empty, crossed out, or a key of the puzzle's colours.
#pragma once

namespace CellValue {

// Undecided: nothing painted.
inline constexpr int Empty = 0;
// Crossed out: the player's note that the cell stays empty.
inline constexpr int Cross = 1;
// The lowest colour key; every key from here up names a colour of the puzzle's colour map.
inline constexpr int FirstColour = 2;

constexpr bool isColour(int value) {
    return value >= FirstColour;
}

} // namespace CellValue
