// The grid with clue bars: where the bars stand, the largest bars and the recorded size, showing the
// board's cells, marks and mistakes, focus, which bar a touch finds, the tutorials' marks, the victory
// animation and the night-mode restyle of everything, also after the grid is gone.
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "gameplay/rules/Board.h"

#include "kit/KitTestFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"

#include <stdexcept>

namespace {

const engine::Color3B kRed(220, 30, 40);
const engine::Color3B kBlue(20, 40, 200);

// A 3 x 4 puzzle (row 0 at the bottom):
//   row 2:  R R _ B     runs from the right: 1B, 2R
//   row 1:  _ _ _ _     0
//   row 0:  R B R B     1B 1R 1B 1R
LevelParameters puzzle() {
    LevelParameters p;
    p.data = Matrix({{2, 3, 2, 3}, {0, 0, 0, 0}, {2, 2, 0, 3}});
    p.colorMap = {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, kRed}, {3, kBlue}};
    p.progressData = Matrix(MatrixSize{3, 4});
    p.puzzleIdentifier = 7;
    return p;
}

struct RecordingDelegate : InformativeGameGridDelegate {
    void finishedGameOverAnimation(InformativeGameGrid* grid) override { finished.push_back(grid); }
    std::vector<InformativeGameGrid*> finished;
};

std::vector<int> leafValues(const GridRowInfo* bar) {
    std::vector<int> out;
    for (InfoTile* leaf : bar->getClueTiles())
        out.push_back(leaf->getValue());
    return out;
}

} // namespace

class InformativeGameGridTest : public KitTest {
protected:
    InformativeGameGrid* makeGrid(const LevelParameters& params = puzzle()) {
        InformativeGameGrid* grid = InformativeGameGrid::createWith(theme());
        stage()->addChild(grid);
        grid->setLevelParameters(params);
        return grid;
    }
};

TEST_F(InformativeGameGridTest, RowBarsEndLeftOfTheBlockAndColumnBarsStandOnIt) {
    InformativeGameGrid* grid = makeGrid();
    ASSERT_EQ(grid->getRowBars().size(), 3u);
    ASSERT_EQ(grid->getColumnBars().size(), 4u);
    EXPECT_EQ(grid->getLabelLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(grid->getLabelLayer()->getParent(), grid);

    EXPECT_EQ(leafValues(grid->getRowBars()[2]), (std::vector<int>{1, 2}));
    EXPECT_EQ(leafValues(grid->getRowBars()[1]), (std::vector<int>{0}));
    EXPECT_EQ(leafValues(grid->getRowBars()[0]), (std::vector<int>{1, 1, 1, 1}));
    for (int i = 0; i < 3; ++i) {
        GridRowInfo* bar = grid->getRowBars()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(bar->isHorizontalLayout());
        EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2::ZERO);
        EXPECT_EQ(bar->getPosition(),
                  engine::Vec2(-bar->getContentSize().width - 5, 3 + 69.0f * static_cast<float>(i)))
            << i;
        EXPECT_EQ(bar->getParent(), grid);
    }
    // Column 3 read top down: B, _, B; column 1: R, _, B.
    EXPECT_EQ(leafValues(grid->getColumnBars()[3]), (std::vector<int>{1, 1}));
    EXPECT_EQ(grid->getColumnBars()[1]->getClueTiles()[0]->getColor(), kRed);
    EXPECT_EQ(grid->getColumnBars()[1]->getClueTiles()[1]->getColor(), kBlue);
    for (int i = 0; i < 4; ++i) {
        GridRowInfo* bar = grid->getColumnBars()[static_cast<std::size_t>(i)];
        EXPECT_FALSE(bar->isHorizontalLayout());
        // The block is 3 * 69 + 3 = 210 high, the row bars widen the recorded size first.
        EXPECT_EQ(bar->getPosition(), engine::Vec2(3 + 69.0f * static_cast<float>(i), 210)) << i;
    }

    // The first bar with the most runs is the largest: row 0 (4 runs); columns 0, 1 and 3 tie at 2.
    EXPECT_EQ(grid->getLargestRowBar(), grid->getRowBars()[0]);
    EXPECT_EQ(grid->getLargestColumnBar(), grid->getColumnBars()[0]);
    EXPECT_FLOAT_EQ(grid->getLargestRowWidth(), 284);
    EXPECT_EQ(grid->getContentSize(), engine::Size(4 * 69 + 3 + 284, 210 + 142));
    // Numbers draw above every leaf: all labels live in the label layer.
    EXPECT_EQ(grid->getLabelLayer()->getChildrenCount(), 7u + 7u);
}

TEST_F(InformativeGameGridTest, ANewPuzzleReplacesEveryBarAndItsNumbers) {
    InformativeGameGrid* grid = makeGrid();
    LevelParameters small;
    small.data = Matrix({{2}});
    small.colorMap = puzzle().colorMap;
    grid->setLevelParameters(small);
    EXPECT_EQ(grid->getRowBars().size(), 1u);
    EXPECT_EQ(grid->getColumnBars().size(), 1u);
    EXPECT_EQ(grid->getTiles().size(), 1u);
    EXPECT_EQ(grid->getLabelLayer()->getChildrenCount(), 2u);
    EXPECT_EQ(grid->getContentSize(), engine::Size(72 + 71, 72 + 71));

    grid->resetInfos();
    EXPECT_TRUE(grid->getRowBars().empty());
    EXPECT_EQ(grid->getLargestRowBar(), nullptr);
    EXPECT_EQ(grid->getLargestRowWidth(), 0.0f);
    EXPECT_EQ(grid->getLabelLayer()->getChildrenCount(), 0u);
}

TEST_F(InformativeGameGridTest, APuzzleOfTheSameSizeIsDrawnInItsOwnColours) {
    InformativeGameGrid* grid = makeGrid();
    grid->drawData(puzzle().data);
    LevelParameters other = puzzle();
    other.colorMap[2] = engine::Color3B(10, 200, 10);
    grid->setLevelParameters(other);
    grid->drawData(other.data);
    EXPECT_EQ(grid->tileForIndex({0, 0})->getColor(), engine::Color3B(10, 200, 10));
    EXPECT_EQ(grid->tileForIndex({0, 1})->getColor(), kBlue);
}

TEST_F(InformativeGameGridTest, ShowingTheBoardDrawsItsCellsAndTheMarksOfTheChangedLines) {
    InformativeGameGrid* grid = makeGrid();
    Board board;
    ASSERT_TRUE(board.load(puzzle().data, Matrix({{2, 3, 0, 0}, {1, 1, 1, 1}, {2, 2, 0, 3}})));
    BoardChange change;
    change.rows = {2};
    change.columns = {3};
    grid->showBoard(board, change);
    EXPECT_EQ(grid->getDisplayedData(), board.getCells());
    EXPECT_TRUE(grid->getRowBars()[2]->isSolved());
    EXPECT_TRUE(grid->getColumnBars()[3]->getClueTiles()[0]->isFinished()) << "the top blue of column 3";
    EXPECT_FALSE(grid->getColumnBars()[3]->getClueTiles()[1]->isFinished());
    EXPECT_FALSE(grid->getRowBars()[1]->isSolved()) << "row 1 was not among the changed lines";

    grid->showBoard(board);
    EXPECT_TRUE(grid->getRowBars()[1]->isSolved());
    // Row 0 seen from the left: R B, then a gap; from the right nothing.
    std::vector<InfoTile*> row0 = grid->getRowBars()[0]->getClueTiles(); // right to left
    EXPECT_FALSE(row0[0]->isFinished());
    EXPECT_FALSE(row0[1]->isFinished());
    EXPECT_TRUE(row0[2]->isFinished());
    EXPECT_TRUE(row0[3]->isFinished());

    // Lines outside the bars change nothing and do not fail.
    BoardChange outside;
    outside.rows = {3, -1};
    outside.columns = {4};
    grid->showBoard(board, outside);
    EXPECT_TRUE(grid->getRowBars()[2]->isSolved());
}

TEST_F(InformativeGameGridTest, WrongCellsCarryTheMistakeBadgeOnlyWhileMistakesAreShown) {
    InformativeGameGrid* grid = makeGrid();
    Board board;
    // (0, 1) should be blue and holds red; (1, 0) should be empty and holds a cross, which is right.
    board.load(puzzle().data, Matrix({{2, 2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}));
    grid->showBoard(board);
    EXPECT_FALSE(grid->tileForIndex({0, 1})->isMistake());
    grid->setShowsMistakes(true);
    grid->showBoard(board);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid->tileForIndex({r, c})->isMistake(), r == 0 && c == 1) << r << ", " << c;
    board.setCells(Matrix({{2, 3, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}));
    grid->showBoard(board);
    EXPECT_FALSE(grid->tileForIndex({0, 1})->isMistake()) << "the cell was put right";
}

TEST_F(InformativeGameGridTest, FocusHighlightsOnlyTheRowAndColumnOfTheCell) {
    InformativeGameGrid* grid = makeGrid();
    grid->focusTile(GridIndex{1, 2});
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(grid->getRowBars()[i]->getSelected(), i == 1);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(grid->getColumnBars()[i]->getSelected(), i == 2);
    grid->focusTile(GridIndex{0, 0});
    EXPECT_FALSE(grid->getRowBars()[1]->getSelected());
    EXPECT_TRUE(grid->getRowBars()[0]->getSelected());
    grid->defocusAllTiles();
    for (GridRowInfo* bar : grid->getRowBars())
        EXPECT_FALSE(bar->getSelected());
    for (GridRowInfo* bar : grid->getColumnBars())
        EXPECT_FALSE(bar->getSelected());
}

TEST_F(InformativeGameGridTest, ATouchFindsTheBarUnderItAndBarsKnowTheirIndex) {
    InformativeGameGrid* grid = makeGrid();
    grid->setPosition(300, 100);
    engine::Vec2 onRow2 = grid->convertToWorldSpace(engine::Vec2(-20, 3 + 2 * 69 + 30));
    engine::Vec2 onColumn1 = grid->convertToWorldSpace(engine::Vec2(72 + 30, 230));
    engine::Vec2 onBlock = grid->convertToWorldSpace(engine::Vec2(100, 100));
    GridRowInfo* row = grid->gridInfoForLocation(onRow2);
    GridRowInfo* column = grid->gridInfoForLocation(onColumn1);
    EXPECT_EQ(row, grid->getRowBars()[2]);
    EXPECT_EQ(column, grid->getColumnBars()[1]);
    EXPECT_EQ(grid->gridInfoForLocation(onBlock), nullptr);
    EXPECT_EQ(grid->gridInfoIndex(row), (GridIndex{2, -1}));
    EXPECT_EQ(grid->gridInfoIndex(column), (GridIndex{-1, 1}));
    EXPECT_EQ(grid->gridInfoAtIndex(2, true), row);
    EXPECT_EQ(grid->gridInfoAtIndex(1, false), column);
    EXPECT_THROW(grid->gridInfoAtIndex(3, true), std::out_of_range);
    EXPECT_THROW(grid->gridInfoAtIndex(-1, false), std::out_of_range);
    EXPECT_EQ(grid->indexForLocation(onBlock), (GridIndex{1, 1}));

    InformativeGameGrid* other = makeGrid();
    EXPECT_EQ(grid->gridInfoIndex(other->getRowBars()[0]), GridIndex::NOTFOUND);
    EXPECT_EQ(grid->gridInfoIndex(nullptr), GridIndex::NOTFOUND);
}

TEST_F(InformativeGameGridTest, TutorialMarksReachTheLeafAndBadIndexesAreIgnored) {
    InformativeGameGrid* grid = makeGrid();
    grid->markRowInfoTile(0, 3, true);
    grid->markColumnInfoTile(3, 1, true);
    EXPECT_EQ(grid->getRowBars()[0]->getClueTiles()[3]->getBackground()->getOpacity(), 88);
    EXPECT_EQ(grid->getColumnBars()[3]->getClueTiles()[1]->getBackground()->getOpacity(), 88);
    // Row index 3 is a valid column index but no row: each kind is checked against its own bars.
    grid->markRowInfoTile(3, 0, true);
    grid->markColumnInfoTile(4, 0, true);
    grid->markColumnInfoTile(-1, 0, true);
    EXPECT_EQ(grid->getColumnBars()[3]->getClueTiles()[0]->getBackground()->getOpacity(), 255);
}

TEST_F(InformativeGameGridTest, TheVictoryHidesSeparatorsShrinksMovesFadesAndThenTellsTheDelegate) {
    LevelParameters big;
    big.data = Matrix(MatrixSize{10, 10});
    big.data[9][0] = 2;
    big.data[0][9] = 3;
    big.colorMap = puzzle().colorMap;
    InformativeGameGrid* grid = makeGrid(big);
    RecordingDelegate delegate;
    grid->delegate = &delegate;
    engine::Vec2 start = grid->getPosition();
    float rowWidth = grid->getLargestRowWidth();
    float columnHeight = grid->getLargestColumnBar()->getContentSize().height;
    float width = grid->getContentSize().width;

    grid->runGameOverAnimation();
    for (engine::Sprite* line : grid->getHorizontalBorders())
        EXPECT_FALSE(line->isVisible());
    steps(30, 1.0f / 60.0f);
    engine::Vec2 moved = grid->getPosition() - start;
    EXPECT_NEAR(moved.x, -(rowWidth * 0.5f - width * 0.1f * 0.5f), 1e-3);
    EXPECT_NEAR(moved.y, columnHeight * 0.5f, 1e-3);
    for (GridRowInfo* bar : grid->getRowBars())
        EXPECT_FALSE(bar->isVisible());
    for (GridRowInfo* bar : grid->getColumnBars())
        EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(delegate.finished.empty());
    steps(32, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(grid->getScale(), 0.9f);
    ASSERT_EQ(delegate.finished.size(), 1u);
    EXPECT_EQ(delegate.finished[0], grid);
}

TEST_F(InformativeGameGridTest, NightModeRestylesSeparatorsAndHighlightsAndNothingAfterTheGridIsGone) {
    LevelParameters big;
    big.data = Matrix(MatrixSize{10, 10});
    big.colorMap = puzzle().colorMap;
    InformativeGameGrid* grid = makeGrid(big);
    theme()->switchToNightMode(true);
    EXPECT_EQ(grid->getHorizontalBorders()[0]->getColor(), engine::Color3B(229, 223, 238));
    EXPECT_EQ(grid->getRowBars()[4]->getHighlight()->getStartColor(), engine::Color3B(203, 208, 218));
    EXPECT_EQ(grid->getColumnBars()[9]->getHighlight()->getEndColor(), engine::Color3B(203, 208, 218));

    grid->removeFromParent();
    steps(1);
    // The grid and its 20 bars are gone: switching again must reach none of them (the fixture checks
    // that nothing was left behind).
    theme()->switchToNightMode(false);
    theme()->switchToNightMode(true);
}
