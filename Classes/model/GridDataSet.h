// The data of one clue bar: a line of cells and the runs derived from it.
#pragma once

#include "model/InfoData.h"

#include <vector>

struct GridDataSet {
    std::vector<int> originalRow;
    std::vector<InfoData> runs;

    // Keeps a copy of `line` and derives its runs.
    void setOriginalRow(const std::vector<int>& line);
};
