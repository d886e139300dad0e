// The hint strategies on their own: one cell, a row, a column, and the row and column through a cell.
#include "gameplay/rules/Hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Row 0 is the bottom row.
Matrix solution5() {
    // The first inner list is row 0, so row 2 is 5 0 0 0 5 and column 3 reads 3 4 0 0 0 from row 0
    // up.
    return Matrix({{2, 2, 0, 3, 0}, {0, 4, 4, 4, 0}, {5, 0, 0, 0, 5}, {0, 3, 3, 0, 0}, {2, 0, 2, 0, 2}});
}

} // namespace

struct StrategyCase {
    const char* name;
    // Not owned: it points at a strategy local to the test, which must outlive the case.
    const Hint* hint;
    std::vector<GridIndex> changed;
};

TEST(HintStrategies, EachRevealsItsCellsWithCrossesForEmptySolutionCells) {
    const Matrix solution = solution5();
    const PixelHint pixel;
    const RowHint row;
    const ColumnHint column;
    const CrossHint cross;
    std::vector<GridIndex> rowCells, columnCells, crossCells;
    for (int i = 0; i < 5; ++i) {
        rowCells.push_back({2, i});
        columnCells.push_back({i, 3});
    }
    // The crossing cell (2, 3) is in both lists, so the column's copy is skipped: 5 + 4 = 9 cells.
    // Listing it twice would break the size check below.
    crossCells = rowCells;
    for (const GridIndex& g : columnCells)
        if (g.row != 2)
            crossCells.push_back(g);
    for (const StrategyCase& c :
         {StrategyCase{"pixel", &pixel, {{2, 3}}}, StrategyCase{"row", &row, rowCells},
          StrategyCase{"column", &column, columnCells}, StrategyCase{"cross", &cross, crossCells}}) {
        Matrix target(MatrixSize{5, 5});
        // 9 is neither a value in the solution nor the cross, so a cell still holding 9 was not
        // written.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col)
                target[r][col] = 9;
        // Row first, then column.
        c.hint->applyTo(target, solution, {2.0f, 3.0f});
        int changed = 0;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col)
                if (target[r][col] != 9) {
                    ++changed;
                    const int expected = solution[r][col] == 0 ? 1 : solution[r][col];
                    EXPECT_EQ(target[r][col], expected) << c.name << " at " << r << "," << col;
                }
        // An equal count plus every listed cell changed means that no other cell was touched.
        EXPECT_EQ(changed, static_cast<int>(c.changed.size())) << c.name;
        for (const GridIndex& g : c.changed)
            EXPECT_NE(target[g.row][g.column], 9) << c.name << " missed " << g.row << "," << g.column;
    }
    // A position outside the board changes nothing.
    Matrix target(MatrixSize{5, 5});
    // Only the row is out of range; column 1 exists.
    PixelHint().applyTo(target, solution, {7.0f, 1.0f});
    EXPECT_EQ(target, Matrix(MatrixSize{5, 5}));
}
