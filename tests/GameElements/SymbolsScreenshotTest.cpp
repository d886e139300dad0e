// Screenshots of the colour symbols on the software renderer: a board whose eight colours include the
// pairs players confuse (red and brown, two sand tones, two greens), with its clue bars and the colour
// picker below, at one and at two pixels per point, by day and by night. The pictures are kept under
// <build>/test-output/symbols/; the checks find each painted tile's and each picker button's symbol drawn
// in the digit colour of its ground.
#include "support/ScreenshotFixture.h"

#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/ColourSymbols.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "gameplay/rules/Board.h"
#include "kit/DynamicBackground.h"
#include "model/ClueContrast.h"

#include <cmath>

using namespace engine;

namespace {

struct SymbolShot {
    const char* resolution; // the resolution folder
    float pixelsPerPoint;
    bool night;
};

// Row 0 at the bottom; every colour key from 2 to 9 is painted at least once.
LevelParameters confusablePuzzle() {
    LevelParameters p;
    p.colorMap = {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {196, 48, 43}}, {3, {150, 75, 40}},
                  {4, {222, 196, 140}}, {5, {236, 214, 160}}, {6, {92, 170, 70}}, {7, {150, 160, 40}},
                  {8, {41, 98, 185}},   {9, {245, 200, 60}}};
    p.data = Matrix({{2, 3, 4, 5, 6, 7, 8, 9},
                     {9, 8, 7, 6, 5, 4, 3, 2},
                     {2, 2, 0, 4, 5, 0, 8, 8},
                     {3, 3, 0, 6, 7, 0, 9, 9}});
    p.progressData = Matrix(MatrixSize{4, 8});
    p.puzzleIdentifier = 1;
    return p;
}

// Pixels within `half` points of `centre` (world space, one point = `ppp` pixels) that are `ink`.
int inkPixels(const sdltest::Frame& frame, const Vec2& centre, float half, float ppp, const Color3B& ink) {
    int count = 0;
    for (float dy = -half; dy <= half; dy += 1.0f / ppp)
        for (float dx = -half; dx <= half; dx += 1.0f / ppp) {
            const Color4B pixel = frame.at((centre.x + dx) * ppp, (centre.y + dy) * ppp);
            if (sdltest::sameColor(pixel, Color4B(ink, 255), 30))
                ++count;
        }
    return count;
}

class SymbolsScreenshotTest : public ::testing::TestWithParam<SymbolShot> {
protected:
    void SetUp() override {
        const SymbolShot& shot = GetParam();
        ASSERT_TRUE(
            _stage.open(std::string("symbols-") + shot.resolution + (shot.night ? "-night" : "-day")));
        FileUtils::getInstance()->setSearchResolutionsOrder({shot.resolution});
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist"));
        _theme = kitshot::ScreenshotStage::theme("Honey", shot.night);
        engine::UserDefault::getInstance()->setBoolForKey(ColourSymbols::kSettingKey, true);
    }
    void TearDown() override { _stage.close(); }

    kitshot::ScreenshotStage _stage;
    std::unique_ptr<ColorTheme> _theme;
};

TEST_P(SymbolsScreenshotTest, EveryPaintedTileAndPickerButtonShowsItsSymbol) {
    const SymbolShot& shot = GetParam();
    const float ppp = shot.pixelsPerPoint;
    LevelParameters puzzle = confusablePuzzle();
    Scene* scene = Scene::create();
    Node* root = Node::create();
    root->setScale(ppp);
    scene->addChild(root, 1);

    InformativeGameGrid* grid = InformativeGameGrid::createWith(_theme.get());
    root->addChild(grid, 1);
    grid->setLevelParameters(puzzle);
    Matrix progress = puzzle.data;
    progress[2][2] = 1;
    progress[3][5] = 1;
    Board board;
    board.load(puzzle.data, progress);
    grid->showBoard(board);
    const float margin = 12;
    const float left = grid->getLargestRowWidth() + GridRowInfo::kLeafGap;
    const float top = grid->getLargestColumnBar()->getContentSize().height;
    const float blockWidth = 8 * 69.0f + 3;
    const float blockHeight = 4 * 69.0f + 3;
    const float scale = (640 - 2 * margin) / (left + blockWidth);
    const float pickerHeight = 56;
    grid->setScale(scale);
    grid->setPosition(margin + left * scale, 2 * margin + pickerHeight);

    ColorPicker* picker = ColorPicker::create();
    picker->setAnchorPoint(Vec2::ZERO);
    picker->setPosition(0, margin);
    picker->setContentSize(Size(640, pickerHeight));
    picker->setColorMap(puzzle.colorMap);
    picker->setSelectedColorTag(4);
    root->addChild(picker, 1);

    const Size canvas(640, std::ceil((blockHeight + top) * scale + 3 * margin + pickerHeight));
    DynamicBackground* background = DynamicBackground::create();
    background->drifting = false;
    background->setSquareNum(0);
    background->setGradientStart(_theme->getBackgroundGradientStart());
    background->setGradientEnd(_theme->getBackgroundGradientEnd());
    background->setContentSize(canvas * ppp);
    scene->addChild(background, 0);

    const std::string name =
        std::string("symbols-") + (ppp > 1 ? "2x" : "1x") + (shot.night ? "-night" : "-day");
    sdltest::Frame frame = kitshot::ScreenshotStage::shoot(
        scene, static_cast<int>(canvas.width * ppp), static_cast<int>(canvas.height * ppp), "symbols", name);
    ASSERT_EQ(frame.wide, static_cast<int>(640 * ppp));

    // A tile's symbol covers a good part of the middle of the tile in its ink; crossed tiles have none.
    for (int r = 0; r < progress.rows; ++r)
        for (int c = 0; c < progress.columns; ++c) {
            GameTile* tile = grid->tileForIndex({r, c});
            const Vec2 middle = tile->convertToWorldSpace(Vec2(33, 33)) / ppp;
            const float half = 33 * GameTile::kSymbolShare * scale * 0.8f;
            const int value = progress[r][c];
            if (value < 2)
                continue;
            const Color3B ink = ClueContrast::digitColor(puzzle.colorMap.at(value));
            EXPECT_GT(inkPixels(frame, middle, half, ppp, ink), 8) << "tile " << r << ", " << c;
        }
    for (ColorPickerButton* button : picker->getButtons()) {
        if (button->getTag() < 2)
            continue;
        const Sprite* symbol = button->getSymbolSprite();
        const Vec2 middle = symbol->convertToWorldSpace(Vec2(16, 16)) / ppp;
        const Color3B ink = ClueContrast::digitColor(puzzle.colorMap.at(button->getTag()));
        EXPECT_GT(inkPixels(frame, middle, 8, ppp, ink), 8) << "button " << button->getTag();
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, SymbolsScreenshotTest,
                         ::testing::Values(SymbolShot{"resources-2x", 1.0f, false},
                                           SymbolShot{"resources-2x", 1.0f, true},
                                           SymbolShot{"resources-4x", 2.0f, false},
                                           SymbolShot{"resources-4x", 2.0f, true}),
                         [](const ::testing::TestParamInfo<SymbolShot>& testInfo) {
                             return std::string(testInfo.param.pixelsPerPoint > 1 ? "TwoX" : "OneX") +
                                    (testInfo.param.night ? "Night" : "Day");
                         });

} // namespace
