// Clue derivation: the runs of a line, runs without crosses, and the runs before a line's first gap.
#pragma once

#include "model/InfoData.h"

#include <vector>

class InfoDataUtility {
public:
    // Maximal stretches of equal non-zero values, in line order; {0, 0} alone when there is none.
    static std::vector<InfoData> rowDataToInfoVector(const std::vector<int>& line);
    // The runs without those of crossed cells (value 1).
    static std::vector<InfoData> removeXtags(const std::vector<InfoData>& runs);
    // The runs of the cells before the line's first 0, crosses removed.
    static std::vector<InfoData> continuousValues(const std::vector<int>& line);
};
