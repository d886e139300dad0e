// Clue derivation: runs of a line, runs without crosses, runs before the first gap.
#include "model/InfoDataUtility.h"
#include "model/GridDataSet.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<InfoData>;

struct LineCase {
    std::vector<int> line;
    Runs runs;
};

TEST(InfoDataUtility, RunsOfLines) {
    const LineCase cases[] = {
        {{0, 2, 2, 0, 3, 2, 2}, {{2, 2}, {1, 3}, {2, 2}}},
        {{2, 3}, {{1, 2}, {1, 3}}},
        {{0, 0, 0}, {{0, 0}}},
        {{}, {{0, 0}}},
        {{1, 1, 0, 4}, {{2, 1}, {1, 4}}},
        {{5}, {{1, 5}}},
        {{4, 4, 4, 4}, {{4, 4}}},
        {{0, 0, 7}, {{1, 7}}},
        {{7, 0, 0}, {{1, 7}}},
        {{2, 2, 3, 3, 2}, {{2, 2}, {2, 3}, {1, 2}}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(InfoDataUtility::rowDataToInfoVector(c.line), c.runs) << ::testing::PrintToString(c.line);
}

TEST(InfoDataUtility, RemoveXtagsDropsCrossRunsOnly) {
    EXPECT_EQ(InfoDataUtility::removeXtags({{2, 1}, {1, 4}}), (Runs{{1, 4}}));
    EXPECT_EQ(InfoDataUtility::removeXtags({InfoData::ZERO}), (Runs{InfoData::ZERO}));
    EXPECT_EQ(InfoDataUtility::removeXtags({{1, 3}, {3, 1}, {1, 3}}), (Runs{{1, 3}, {1, 3}}));
}

TEST(InfoDataUtility, ContinuousValuesLookBeforeTheFirstGap) {
    const LineCase cases[] = {
        {{4, 4, 1, 5, 0, 4}, {{2, 4}, {1, 5}}},
        {{0, 4, 4}, {InfoData::ZERO}},
        {{1, 1, 0, 3}, {}},
        {{3, 3, 2}, {{2, 3}, {1, 2}}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(InfoDataUtility::continuousValues(c.line), c.runs) << ::testing::PrintToString(c.line);
}

TEST(GridDataSet, KeepsTheLineAndItsRuns) {
    GridDataSet set;
    set.setOriginalRow({0, 3, 3, 0, 2});
    EXPECT_EQ(set.originalRow, (std::vector<int>{0, 3, 3, 0, 2}));
    EXPECT_EQ(set.runs, (Runs{{2, 3}, {1, 2}}));
    set.setOriginalRow({});
    EXPECT_EQ(set.runs, (Runs{InfoData::ZERO}));
}

} // namespace
