// Colour symbols: the symbol of a value in picker order, and the symbols on painted tiles, clue leaves and
// picker buttons, tinted by the digit rule and shown only while the setting is on.
#include "GameElements/ColourSymbols.h"
#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"

#include "kit/KitTestFixture.h"

#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <set>

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kRed(200, 30, 40);
const engine::Color3B kSand(230, 210, 160);
const engine::Color3B kBlue(20, 40, 200);

// Keys 2, 5 and 9: the picker shows them in that order, so they carry symbols 0, 1 and 2.
ColorMap sparseMap() {
    return {{0, kWhite}, {1, kWhite}, {2, kRed}, {5, kSand}, {9, kBlue}};
}

// Row 1 (top): 2 5 9; row 0: 9 9 0.
LevelParameters puzzle() {
    LevelParameters p;
    p.data = Matrix({{9, 9, 0}, {2, 5, 9}});
    p.colorMap = sparseMap();
    p.progressData = Matrix(MatrixSize{2, 3});
    return p;
}

} // namespace

TEST(ColourSymbolsIndexTest, PaintValuesCountInPickerOrder) {
    struct Case {
        int value;
        int symbol;
    };
    const Case cases[] = {{0, -1}, {1, -1}, {2, 0}, {5, 1}, {9, 2}, {3, -1}, {10, -1}, {-4, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ColourSymbols::symbolIndex(sparseMap(), c.value), c.symbol) << "value " << c.value;
    // Without key 2 the lowest paint key takes the first symbol.
    EXPECT_EQ(ColourSymbols::symbolIndex({{0, kWhite}, {7, kRed}}, 7), 0);
}

TEST(ColourSymbolsIndexTest, FramesAreDistinctAndRepeatPastTheLast) {
    const int count = ColourSymbols::symbolCount();
    ASSERT_GE(count, 8);
    std::set<std::string> frames;
    for (int i = 0; i < count; ++i)
        frames.insert(ColourSymbols::frameName(i));
    EXPECT_EQ(static_cast<int>(frames.size()), count);
    EXPECT_EQ(ColourSymbols::frameName(count + 1), ColourSymbols::frameName(1));
    EXPECT_EQ(ColourSymbols::frameName(-1), "");
}

class ColourSymbolsTest : public KitTest {
protected:
    InformativeGameGrid* makeGrid() {
        InformativeGameGrid* grid = InformativeGameGrid::createWith(theme());
        stage()->addChild(grid);
        grid->setLevelParameters(puzzle());
        return grid;
    }
    ColorPicker* makePicker() {
        ColorPicker* picker = ColorPicker::create();
        picker->setContentSize(engine::Size(424, 88));
        picker->setColorMap(sparseMap());
        stage()->addChild(picker);
        return picker;
    }
    // The symbol frame a visible sprite shows, or "".
    static std::string frameOf(const engine::Sprite* sprite) {
        if (!sprite->isVisible())
            return "";
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        for (int i = 0; i < ColourSymbols::symbolCount(); ++i)
            if (cache->getSpriteFrameByName(ColourSymbols::frameName(i)) == sprite->getSpriteFrame())
                return ColourSymbols::frameName(i);
        return "?";
    }
};

TEST_F(ColourSymbolsTest, PaintedTilesShowTheirValuesSymbolAndCrossedOrEmptyOnesNone) {
    engine::UserDefault::getInstance()->setBoolForKey(ColourSymbols::kSettingKey, true);
    InformativeGameGrid* grid = makeGrid();
    grid->drawData(Matrix({{1, 9, 0}, {2, 5, 9}}));
    struct Case {
        int row, column;
        std::string frame;
        engine::Color3B ink;
    };
    // Dark digits on the light sand, white ones on red and blue.
    const Case cases[] = {{1, 0, "symbol_0.png", kWhite},
                          {1, 1, "symbol_1.png", kBlack},
                          {1, 2, "symbol_2.png", kWhite},
                          {0, 1, "symbol_2.png", kWhite},
                          {0, 0, "", kWhite},
                          {0, 2, "", kWhite}};
    for (const Case& c : cases) {
        GameTile* tile = grid->tileForIndex(GridIndex{c.row, c.column});
        EXPECT_EQ(frameOf(tile->getSymbolSprite()), c.frame) << c.row << "," << c.column;
        if (!c.frame.empty()) {
            EXPECT_EQ(tile->getSymbolSprite()->getColor(), c.ink) << c.row << "," << c.column;
        }
    }
    // Painting over a cross and clearing a cell follow the value.
    grid->drawData(Matrix({{5, 1, 0}, {0, 5, 9}}));
    EXPECT_EQ(frameOf(grid->tileForIndex(GridIndex{0, 0})->getSymbolSprite()), "symbol_1.png");
    EXPECT_EQ(frameOf(grid->tileForIndex(GridIndex{0, 1})->getSymbolSprite()), "");
    EXPECT_EQ(frameOf(grid->tileForIndex(GridIndex{1, 0})->getSymbolSprite()), "");
}

TEST_F(ColourSymbolsTest, LeavesShowTheSymbolRightOfTheirNumberAndFadeWithIt) {
    engine::UserDefault::getInstance()->setBoolForKey(ColourSymbols::kSettingKey, true);
    InformativeGameGrid* grid = makeGrid();
    // Row 1 runs from the right: 9, 5, 2.
    const std::vector<InfoTile*>& leaves = grid->getRowBars()[1]->getClueTiles();
    ASSERT_EQ(leaves.size(), 3u);
    const std::string expected[] = {"symbol_2.png", "symbol_1.png", "symbol_0.png"};
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        InfoTile* leaf = leaves[k];
        EXPECT_EQ(frameOf(leaf->getSymbolSprite()), expected[k]);
        const engine::Vec2 symbol = leaf->getSymbolSprite()->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Rect number = leaf->getLabel()->getBoundingBox();
        const engine::Vec2 numberCentre = leaf->getLabel()->getParent()->convertToWorldSpace(
            engine::Vec2(number.getMidX(), number.getMidY()));
        EXPECT_GT(symbol.x, numberCentre.x) << k;
    }
    EXPECT_EQ(leaves[1]->getSymbolSprite()->getColor(), kBlack);
    leaves[0]->setFinished(true);
    EXPECT_EQ(leaves[0]->getSymbolSprite()->getOpacity(), InfoTile::kFinishedOpacity);
}

TEST_F(ColourSymbolsTest, PickerButtonsCarryTheSymbolsInTheirOrderAndTheCrossNone) {
    engine::UserDefault::getInstance()->setBoolForKey(ColourSymbols::kSettingKey, true);
    ColorPicker* picker = makePicker();
    std::vector<std::string> frames;
    for (ColorPickerButton* button : picker->getButtons())
        frames.push_back(frameOf(button->getSymbolSprite()));
    EXPECT_EQ(frames, (std::vector<std::string>{"symbol_0.png", "symbol_1.png", "symbol_2.png", ""}));
    // The symbol stays in the upper right corner, clear of the badge, when the button is chosen.
    picker->setSelectedColorTag(5);
    ColorPickerButton* sand = picker->findButtonWithTag(5);
    EXPECT_EQ(frameOf(sand->getSymbolSprite()), "symbol_1.png");
    EXPECT_GT(sand->getSymbolSprite()->getPositionX(), sand->getContentSize().width * 0.5f);
    EXPECT_GT(sand->getSymbolSprite()->getPositionY(), sand->getContentSize().height * 0.5f);
}

TEST_F(ColourSymbolsTest, WithTheSettingOffNothingShowsAndNumbersStayCentred) {
    InformativeGameGrid* grid = makeGrid();
    grid->drawData(Matrix({{9, 9, 0}, {2, 5, 9}}));
    ColorPicker* picker = makePicker();
    EXPECT_EQ(frameOf(grid->tileForIndex(GridIndex{1, 0})->getSymbolSprite()), "");
    InfoTile* leaf = grid->getRowBars()[1]->getClueTiles()[0];
    EXPECT_FALSE(leaf->showsSymbol());
    const engine::Vec2 centre = leaf->convertToWorldSpace(engine::Vec2(33, 33));
    EXPECT_NEAR(leaf->getLabel()->getParent()->convertToWorldSpace(leaf->getLabel()->getPosition()).x,
                centre.x, 0.01f);
    for (ColorPickerButton* button : picker->getButtons())
        EXPECT_FALSE(button->getSymbolSprite()->isVisible());
}
