// GridDataSet: keeps a line together with its runs.
#include "model/GridDataSet.h"

#include "model/InfoDataUtility.h"

void GridDataSet::setOriginalRow(const std::vector<int>& line) {
    originalRow = line;
    runs = InfoDataUtility::rowDataToInfoVector(line);
}
