// The game grid: block and separator geometry, hit testing at the gaps, the changed-tiles redraw,
// resizing with reused tiles, tile selection and marks, and the night-mode restyle of the separators.
#include "GameElements/GameGrid/GameGrid.h"
#include "GameElements/GameGrid/GameTile.h"

#include "kit/KitTestFixture.h"

#include "engine/scene/SpriteFrameCache.h"

namespace {

const engine::Color3B kRed(220, 30, 40);
const engine::Color3B kBlue(20, 40, 200);
const engine::Color3B kSentinel(1, 2, 3);

ColorMap colours() {
    return {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, kRed}, {3, kBlue}};
}

engine::SpriteFrame* frame(const char* name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

} // namespace

class GameGridTest : public KitTest {
protected:
    GameGrid* makeGrid(int rows, int columns) {
        GameGrid* grid = GameGrid::createWith(theme());
        grid->setColorMap(colours());
        grid->setRows(rows);
        grid->setColumns(columns);
        stage()->addChild(grid);
        return grid;
    }
};

TEST_F(GameGridTest, BlockSizeAndTilePlacesFollowThePitchWithRowZeroAtTheBottom) {
    GameGrid* grid = makeGrid(3, 4);
    EXPECT_EQ(grid->getContentSize(), engine::Size(4 * 69 + 3, 3 * 69 + 3));
    EXPECT_EQ(grid->getBorderWidth(), 3.0f);
    ASSERT_EQ(grid->getTiles().size(), 12u);
    GameTile* bottomLeft = grid->tileForIndex({0, 0});
    GameTile* topRight = grid->tileForIndex({2, 3});
    EXPECT_EQ(bottomLeft, grid->getTiles()[0]);
    EXPECT_EQ(topRight, grid->getTiles()[11]);
    EXPECT_EQ(bottomLeft->getBoundingBox(), engine::Rect(3, 3, 66, 66));
    EXPECT_EQ(topRight->getBoundingBox(), engine::Rect(3 * 69 + 3, 2 * 69 + 3, 66, 66));
    EXPECT_EQ(grid->indexForTile(grid->tileForIndex({1, 2})), (GridIndex{1, 2}));
    EXPECT_EQ(grid->tileForIndex({3, 0}), nullptr);
    EXPECT_EQ(grid->tileForIndex({0, -1}), nullptr);
    EXPECT_EQ(grid->tileForIndex({-1, 0}), nullptr);
    EXPECT_EQ(grid->getDisplayedData().getSize(), (MatrixSize{3, 4}));
}

TEST_F(GameGridTest, TilesReachTheirSizeThroughTheirScaleAndStartPlainAndWhite) {
    GameGrid* grid = makeGrid(1, 1);
    GameTile* tile = grid->getTiles()[0];
    EXPECT_EQ(tile->getSpriteFrame(), frame("rounded.png"));
    EXPECT_EQ(tile->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(tile->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(tile->getLocalZOrder(), 2);
    EXPECT_FALSE(tile->getOverlay()->isVisible());
    EXPECT_EQ(tile->getOverlay()->getOpacity(), 100);
    EXPECT_EQ(tile->getOverlay()->getColor(), engine::Color3B::BLACK);

    // The picture keeps its own size; a new size is reached by scaling, the overlay following inside.
    engine::Size own = tile->getContentSize();
    tile->setContentSize(engine::Size(own.width * 2, own.height * 2));
    EXPECT_EQ(tile->getContentSize(), own);
    EXPECT_FLOAT_EQ(tile->getScale(), 2.0f);
    EXPECT_EQ(tile->getOverlay()->getContentSize(), own);
    EXPECT_EQ(tile->getBoundingBox().size, engine::Size(own.width * 2, own.height * 2));
    tile->crossTile(true);
    EXPECT_EQ(tile->getSpriteFrame(), frame("roundedX.png"));
    EXPECT_FLOAT_EQ(tile->getScale(), 2.0f);
}

struct SeparatorCase {
    int rows;
    int columns;
    std::vector<float> horizontalY; // positions from the first separator
    std::vector<float> verticalX;
};

class SeparatorTest : public GameGridTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorTest, SeparatorsLieInTheGapAfterEveryFifthLineFromTheTopAndFromTheLeft) {
    const SeparatorCase& c = GetParam();
    GameGrid* grid = makeGrid(c.rows, c.columns);
    ASSERT_EQ(grid->getHorizontalBorders().size(), c.horizontalY.size());
    ASSERT_EQ(grid->getVerticalBorders().size(), c.verticalX.size());
    for (std::size_t i = 0; i < c.horizontalY.size(); ++i) {
        engine::Sprite* line = grid->getHorizontalBorders()[i];
        EXPECT_EQ(line->getPosition(), engine::Vec2(3, c.horizontalY[i]));
        EXPECT_EQ(line->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(line->getScaleY(), 0.25f);
        EXPECT_FLOAT_EQ(line->getScaleX() * line->getContentSize().width,
                        static_cast<float>(c.columns) * 69.0f - 3);
        EXPECT_EQ(line->getLocalZOrder(), 1);
        EXPECT_EQ(line->getColor(), theme()->getGridSeparatorColor());
    }
    for (std::size_t i = 0; i < c.verticalX.size(); ++i) {
        engine::Sprite* line = grid->getVerticalBorders()[i];
        EXPECT_EQ(line->getPosition(), engine::Vec2(c.verticalX[i], 3));
        EXPECT_EQ(line->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(line->getScaleX(), 0.25f);
        EXPECT_FLOAT_EQ(line->getScaleY() * line->getContentSize().height,
                        static_cast<float>(c.rows) * 69.0f - 3);
    }
}

// The gap below the fifth row from the top of 10 rows lies between rows 4 and 5: y = 5 * 69 + 1.5.
INSTANTIATE_TEST_SUITE_P(Sizes, SeparatorTest,
                         ::testing::Values(SeparatorCase{10, 10, {346.5f}, {346.5f}},
                                           SeparatorCase{5, 5, {}, {}},
                                           SeparatorCase{12, 7, {484.5f, 139.5f}, {346.5f}},
                                           SeparatorCase{11, 16, {415.5f, 70.5f}, {346.5f, 691.5f, 1036.5f}},
                                           SeparatorCase{6, 1, {70.5f}, {}}));

TEST_F(GameGridTest, FewerRowsRemoveSeparatorsAndTilesFromTheEnd) {
    GameGrid* grid = makeGrid(12, 12);
    GameTile* first = grid->getTiles()[0];
    engine::Sprite* firstLine = grid->getHorizontalBorders()[0];
    grid->setRows(6);
    EXPECT_EQ(grid->getTiles().size(), 72u);
    EXPECT_EQ(grid->getTiles()[0], first);
    ASSERT_EQ(grid->getHorizontalBorders().size(), 1u);
    EXPECT_EQ(grid->getHorizontalBorders()[0], firstLine);
    EXPECT_EQ(firstLine->getPosition(), engine::Vec2(3, 70.5f));
    // 72 tiles, 1 + 2 separators: nothing else was left in the grid.
    EXPECT_EQ(grid->getChildrenCount(), 75u);
}

struct HitCase {
    float x;
    float y;
    GridIndex expected;
};

class HitTest : public GameGridTest, public ::testing::WithParamInterface<HitCase> {};

// A 3 x 3 block placed at (100, 50) and scaled by 0.5 on the stage; points are given in the grid's space
// and converted to the world, so the lookup must go through the grid's transform.
TEST_P(HitTest, EveryPointOfTheBlockFindsTheTileWhoseHalfOfTheGapItIsIn) {
    GameGrid* grid = makeGrid(3, 3);
    grid->setPosition(100, 50);
    grid->setScale(0.5f);
    grid->drawData(Matrix({{2, 0, 0}, {0, 3, 0}, {0, 0, 1}}));
    const HitCase& c = GetParam();
    engine::Vec2 world = grid->convertToWorldSpace(engine::Vec2(c.x, c.y));
    EXPECT_EQ(grid->indexForLocation(world), c.expected) << c.x << ", " << c.y;
    GameTile* tile = grid->tileForLocation(world);
    EXPECT_EQ(tile, grid->tileForIndex(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{36, 36, {0, 0}},             // inside the first tile
                      HitCase{2, 36, {0, 0}},              // in the margin, within half a gap of column 0
                      HitCase{1, 36, GridIndex::NOTFOUND}, // in the outer half of the margin
                      HitCase{-5, 36, GridIndex::NOTFOUND}, HitCase{36, -0.5f, GridIndex::NOTFOUND},
                      HitCase{70.5f, 36, {0, 0}}, // the middle of the gap goes to the earlier tile
                      HitCase{70.75f, 36, {0, 1}}, HitCase{36, 70.75f, {1, 0}},
                      HitCase{70.5f, 70.5f, {0, 0}}, // a gap crossing: the earliest of four tiles
                      HitCase{105, 105, {1, 1}}, HitCase{139.6f, 105, {1, 2}},
                      HitCase{208.5f, 208.5f, {2, 2}}, HitCase{209.5f, 100, GridIndex::NOTFOUND},
                      HitCase{100, 211, GridIndex::NOTFOUND}));

TEST_F(GameGridTest, DrawingRetouchesOnlyTheTilesWhoseValueChanged) {
    GameGrid* grid = makeGrid(2, 3);
    grid->drawData(Matrix({{2, 3, 0}, {1, 0, 2}}));
    EXPECT_EQ(grid->tileForIndex({0, 0})->getColor(), kRed);
    EXPECT_EQ(grid->tileForIndex({0, 1})->getColor(), kBlue);
    EXPECT_EQ(grid->tileForIndex({1, 0})->getSpriteFrame(), frame("roundedX.png"));
    EXPECT_EQ(grid->tileForIndex({1, 0})->getColor(), engine::Color3B::WHITE);

    // Paint every tile with a colour no cell has: whatever the next drawing leaves alone keeps it.
    for (GameTile* tile : grid->getTiles())
        tile->setColor(kSentinel);
    grid->drawData(Matrix({{2, 3, 0}, {1, 0, 2}}));
    for (GameTile* tile : grid->getTiles())
        EXPECT_EQ(tile->getColor(), kSentinel) << "the same matrix again touched a tile";

    grid->drawData(Matrix({{2, 2, 0}, {3, 0, 2}}));
    EXPECT_EQ(grid->tileForIndex({0, 1})->getColor(), kRed);
    EXPECT_EQ(grid->tileForIndex({1, 0})->getColor(), kBlue);
    EXPECT_EQ(grid->tileForIndex({1, 0})->getSpriteFrame(), frame("rounded.png"));
    for (GridIndex untouched : {GridIndex{0, 0}, GridIndex{0, 2}, GridIndex{1, 1}, GridIndex{1, 2}})
        EXPECT_EQ(grid->tileForIndex(untouched)->getColor(), kSentinel);

    grid->drawData(Matrix({{2, 1, 0}, {3, 0, 7}}));
    EXPECT_EQ(grid->tileForIndex({0, 1})->getSpriteFrame(), frame("roundedX.png"));
    EXPECT_EQ(grid->tileForIndex({0, 1})->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(grid->tileForIndex({1, 2})->getColor(), engine::Color3B::BLACK) << "a value without colour";
    EXPECT_EQ(grid->getDisplayedData(), Matrix({{2, 1, 0}, {3, 0, 7}}));
}

TEST_F(GameGridTest, AMatrixOfAnotherSizeResizesTheBlockReusingTilesThatThenShowTheNewCells) {
    GameGrid* grid = makeGrid(2, 2);
    grid->drawData(Matrix({{1, 2}, {3, 1}}));
    std::vector<GameTile*> before = grid->getTiles();

    grid->drawData(Matrix({{0, 0, 0}, {0, 0, 2}, {0, 0, 0}}));
    EXPECT_EQ(grid->getContentSize(), engine::Size(210, 210));
    ASSERT_EQ(grid->getTiles().size(), 9u);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(grid->getTiles()[i], before[i]) << "tile " << i << " was not reused";
    // Reused tiles stand at their new places and no longer show the old cells.
    EXPECT_EQ(grid->tileForIndex({0, 2})->getPosition(), engine::Vec2(141, 3));
    EXPECT_EQ(grid->tileForIndex({1, 0})->getPosition(), engine::Vec2(3, 72));
    for (int i : {0, 1, 2, 3}) {
        GameTile* tile = grid->getTiles()[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile->getSpriteFrame(), frame("rounded.png")) << i;
        EXPECT_EQ(tile->getColor(), engine::Color3B::WHITE) << i;
    }
    EXPECT_EQ(grid->tileForIndex({1, 2})->getColor(), kRed);
}

TEST_F(GameGridTest, ReenteringTheStageKeepsWhatIsShownInStepWithTheCells) {
    GameGrid* grid = makeGrid(2, 2);
    grid->drawData(Matrix({{1, 2}, {0, 0}}));
    engine::RefPtr<GameGrid> keep(grid);
    grid->removeFromParent();
    stage()->addChild(grid);
    // Clearing the cells must clear their tiles, crossed or coloured.
    grid->drawData(Matrix({{0, 0}, {0, 0}}));
    EXPECT_EQ(grid->tileForIndex({0, 0})->getSpriteFrame(), frame("rounded.png"));
    EXPECT_EQ(grid->tileForIndex({0, 1})->getColor(), engine::Color3B::WHITE);
}

TEST_F(GameGridTest, SelectionAndMarksShowTheOverlayAndAMarkPulsesUntilRemoved) {
    GameGrid* grid = makeGrid(1, 2);
    GameTile* tile = grid->getTiles()[0];
    tile->setSelected(true);
    EXPECT_TRUE(tile->getOverlay()->isVisible());
    tile->markTile(true);
    EXPECT_TRUE(tile->getOverlay()->isVisible());
    EXPECT_EQ(tile->getOverlay()->getNumberOfRunningActions(), 1u);
    steps(30, 1.0f / 60.0f);
    EXPECT_LT(tile->getOverlay()->getOpacity(), 100) << "the pulse fades the overlay out first";
    tile->markTile(false);
    EXPECT_FALSE(tile->getOverlay()->isVisible()) << "unmarking hides the overlay even while selected";
    EXPECT_EQ(tile->getOverlay()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tile->getOverlay()->getOpacity(), 100);
    tile->setSelected(false);
    EXPECT_FALSE(tile->getOverlay()->isVisible());

    grid->markAllTiles(true);
    for (GameTile* t : grid->getTiles())
        EXPECT_TRUE(t->isMarked() && t->getOverlay()->isVisible());
    grid->markAllTiles(false);
    for (GameTile* t : grid->getTiles())
        EXPECT_FALSE(t->getOverlay()->isVisible());
}

TEST_F(GameGridTest, HidingTheBordersHidesEverySeparator) {
    GameGrid* grid = makeGrid(11, 6);
    grid->showBorders(false);
    EXPECT_EQ(grid->getColor(), engine::Color3B::WHITE);
    for (engine::Sprite* line : grid->getHorizontalBorders())
        EXPECT_FALSE(line->isVisible());
    for (engine::Sprite* line : grid->getVerticalBorders())
        EXPECT_FALSE(line->isVisible());
    grid->showBorders(true);
    EXPECT_EQ(grid->getColor(), engine::Color3B::RED);
    EXPECT_TRUE(grid->getVerticalBorders()[0]->isVisible());
}

TEST_F(GameGridTest, NightModeRetintsTheSeparatorsAndLeavesTheTiles) {
    GameGrid* grid = makeGrid(10, 10);
    grid->drawData(Matrix(MatrixSize{10, 10}));
    engine::Color3B day = theme()->getGridSeparatorColor();
    theme()->switchToNightMode(true);
    engine::Color3B night = theme()->getGridSeparatorColor();
    ASSERT_NE(day, night);
    EXPECT_EQ(grid->getHorizontalBorders()[0]->getColor(), night);
    EXPECT_EQ(grid->getVerticalBorders()[0]->getColor(), night);
    EXPECT_EQ(grid->getTiles()[0]->getColor(), engine::Color3B::WHITE);
    theme()->switchToNightMode(false);
    EXPECT_EQ(grid->getHorizontalBorders()[0]->getColor(), day);
}

TEST_F(GameGridTest, SwitchingNightModeAfterTheGridIsGoneCallsNothing) {
    GameGrid* grid = makeGrid(10, 10);
    grid->removeFromParent();
    steps(1);
    // The fixture checks that nothing leaked; the switch must not reach the destroyed grid.
    theme()->switchToNightMode(true);
    theme()->switchToNightMode(false);
}

TEST_F(GameGridTest, CreationNeedsATheme) {
    EXPECT_EQ(GameGrid::createWith(nullptr), nullptr);
}
