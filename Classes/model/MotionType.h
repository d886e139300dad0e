// The kind of a touch motion on the grid, fixed by the cell the touch began on.
#pragma once

enum class MotionType {
    Paint = 0, // began on an empty cell: paints the empty cells it crosses
    Erase = 1, // began on a painted or crossed cell: clears the cells it crosses
};
