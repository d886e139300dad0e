// Screenshots of the board on the software renderer: a 10 x 10 and a 15 x 20 puzzle with their clue
// bars, half solved, in two themes by day and by night, and the thumbnail of a solved 5 x 10 puzzle. The
// pictures are kept under <build>/test-output/board/ for a look; the checks read back pixels that must
// hold: painted, empty and crossed tiles, done and open leaves, the separators' colour of the hour.
#include "support/LogCapture.h"
#include "support/ScreenshotFixture.h"

#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/GridRenderer.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "gameplay/rules/Board.h"
#include "kit/DynamicBackground.h"
#include "menus/LevelCell.h"
#include "model/Utility.h"
#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using namespace engine;

namespace {

// Pictures written top row first; '.' is an empty cell.
struct Picture {
    std::vector<std::string> rows;
    std::map<char, Color3B> colours;
};

Picture mushroom() {
    return {{"..RRRRRR..", ".RRWWRRRR.", "RRWWRRRWWR", "RRRRRRRWWR", "RWWRRRRRRR", ".RRRRRRRR.", "...BBBB...",
             "...BBBB...", "..GBBBBG..", "GGGGGGGGGG"},
            {{'R', {226, 61, 53}}, {'W', {250, 246, 238}}, {'B', {231, 200, 160}}, {'G', {92, 184, 92}}}};
}

Picture landscape() {
    return {{"SSSSSSSSSSSSSSSSYYSS", "SSSWWWSSSSSSSSSYYYYS", "SSWWWWWSSSSSSSSYYYYS", "SSSSSSSSSSSSSSSSYYSS",
             "SSSSSSSSMSSSSSSSSSSS", "SSSSSSSMMMSSSSSSSSSS", "SSSSSSMMWMMSSSSMSSSS", "SSSSSMMMMMMMSSMMMSSS",
             "SSSSMMMMMMMMMMMMMMSS", "SSSMMMMMMMMMMMMMMMMS", "GGGGGGGGGGGGGGGGGGGG", "GGGGGLLLLLLLGGGGGGGG",
             "GGGLLLLLLLLLLLGGTGGG", "GGGGLLLLLLLLLGGTTTGG", "GGGGGGGGGGGGGGGGBGGG"},
            {{'S', {135, 206, 235}},
             {'Y', {255, 204, 51}},
             {'W', {255, 255, 255}},
             {'M', {128, 138, 150}},
             {'G', {110, 190, 80}},
             {'L', {41, 128, 185}},
             {'T', {30, 110, 60}},
             {'B', {140, 90, 50}}}};
}

Picture banner() {
    return {{"RRRRRYYYYY", "RBBBRYGGGY", "RBBBRYGGGY", "RRRRRYYYYY", ".........."},
            {{'R', {226, 61, 53}}, {'Y', {255, 204, 51}}, {'B', {41, 128, 185}}, {'G', {92, 184, 92}}}};
}

// The puzzle of a picture: its colours get keys from 2 in the order of the letters.
LevelParameters puzzleOf(const Picture& picture, int identifier) {
    LevelParameters p;
    p.colorMap = {{0, {255, 255, 255}}, {1, {255, 255, 255}}};
    std::map<char, int> keys;
    for (const auto& [letter, colour] : picture.colours) {
        int key = static_cast<int>(keys.size()) + 2;
        keys[letter] = key;
        p.colorMap[key] = colour;
    }
    int rows = static_cast<int>(picture.rows.size());
    int columns = static_cast<int>(picture.rows[0].size());
    p.data = Matrix(MatrixSize{rows, columns});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            char letter = picture.rows[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)];
            p.data[r][c] = keys.count(letter) ? keys[letter] : 0;
        }
    p.puzzleIdentifier = identifier;
    return p;
}

// Half solved: the lower rows done with their gaps crossed, the upper rows painted in their left
// third only.
Matrix halfSolved(const Matrix& solution) {
    Matrix progress(solution.getSize());
    for (int r = 0; r < solution.rows; ++r)
        for (int c = 0; c < solution.columns; ++c) {
            int value = solution[r][c];
            if (r < solution.rows / 2)
                progress[r][c] = value == 0 ? 1 : value;
            else if (c < solution.columns / 3)
                progress[r][c] = value;
        }
    return progress;
}

struct Shot {
    const char* theme;
    bool night;
};

class BoardShots : public ::testing::Test {
protected:
    void start(const Shot& shot) {
        ASSERT_TRUE(_stage.open(std::string("board-") + shot.theme + (shot.night ? "-night" : "-day")));
        _theme = kitshot::ScreenshotStage::theme(shot.theme, shot.night);
    }
    void TearDown() override { _stage.close(); }

    // The grid of the puzzle, half solved, scaled to fill a 640-point-wide picture with a margin, over
    // the game's background. The canvas size comes back in `canvas`.
    InformativeGameGrid* buildBoard(const LevelParameters& puzzle, Scene* scene, Size& canvas) {
        InformativeGameGrid* grid = InformativeGameGrid::createWith(_theme.get());
        scene->addChild(grid, 1);
        grid->setLevelParameters(puzzle);
        Board board;
        board.load(puzzle.data, halfSolved(puzzle.data));
        grid->showBoard(board);
        grid->focusTile(GridIndex{puzzle.getRows() - 2, puzzle.getColumns() / 2});

        float pitch = 69.0f;
        float blockWidth = static_cast<float>(puzzle.getColumns()) * pitch + 3;
        float blockHeight = static_cast<float>(puzzle.getRows()) * pitch + 3;
        float left = grid->getLargestRowWidth() + GridRowInfo::kLeafGap;
        float top = grid->getLargestColumnBar()->getContentSize().height;
        const float margin = 16;
        float scale = (640 - 2 * margin) / (left + blockWidth);
        grid->setScale(scale);
        grid->setPosition(margin + left * scale, margin);
        canvas = Size(640, std::ceil((blockHeight + top) * scale + 2 * margin));

        DynamicBackground* background = DynamicBackground::create();
        background->drifting = false;
        background->setSquareNum(0);
        background->setGradientStart(_theme->getBackgroundGradientStart());
        background->setGradientEnd(_theme->getBackgroundGradientEnd());
        background->setContentSize(canvas);
        scene->addChild(background, 0);
        return grid;
    }

    // Draws the scene into a picture of the canvas size, writes it to the build tree and reads it back.
    static sdltest::Frame shoot(Scene* scene, const Size& canvas, const std::string& name) {
        return kitshot::ScreenshotStage::shoot(scene, static_cast<int>(canvas.width),
                                               static_cast<int>(canvas.height), "board", name);
    }

    // The pixel at a point of `node`'s own space.
    static Color4B pixelOf(const sdltest::Frame& frame, const Node* node, const Vec2& local) {
        Vec2 world = node->convertToWorldSpace(local);
        return frame.at(world.x, world.y);
    }

    void checkBoard(const sdltest::Frame& frame, InformativeGameGrid* grid, const LevelParameters& puzzle) {
        const Matrix& shown = grid->getDisplayedData();
        for (int r = 0; r < shown.rows; ++r)
            for (int c = 0; c < shown.columns; ++c) {
                GameTile* tile = grid->tileForIndex({r, c});
                int value = shown[r][c];
                // A painted or empty tile is its colour in the middle; a crossed one is not plain white
                // across its diagonal.
                Color4B middle = pixelOf(frame, tile, Vec2(20, 33));
                if (value != 1)
                    EXPECT_TRUE(sdltest::sameColor(middle, Color4B(puzzle.colorMap.at(value), 255), 12))
                        << "tile " << r << ", " << c;
                else
                    EXPECT_FALSE(sdltest::sameColor(pixelOf(frame, tile, Vec2(33, 33)), Color4B::WHITE, 40))
                        << "crossed tile " << r << ", " << c;
            }
        // The first horizontal separator has the colour of the hour in the middle of its gap.
        Sprite* line = grid->getHorizontalBorders()[0];
        Vec2 onLine = line->getPosition() + Vec2(100.5f, 0);
        EXPECT_TRUE(sdltest::sameColor(pixelOf(frame, grid, onLine),
                                       Color4B(_theme->getGridSeparatorColor(), 255), 40));

        // The bottom row is done: its leaves are faded, so they differ from their colour; the top row
        // is not, so its leaf next to the block shows its colour at full strength.
        GridRowInfo* done = grid->getRowBars().front();
        GridRowInfo* open = grid->getRowBars().back();
        ASSERT_TRUE(done->isSolved());
        ASSERT_FALSE(open->isSolved());
        InfoTile* openLeaf = open->getClueTiles().front();
        InfoTile* doneLeaf = done->getClueTiles().front();
        Color4B openPixel = pixelOf(frame, openLeaf, Vec2(14, 33));
        Color4B donePixel = pixelOf(frame, doneLeaf, Vec2(14, 33));
        EXPECT_TRUE(sdltest::sameColor(openPixel, Color4B(openLeaf->getColor(), 255), 40));
        EXPECT_FALSE(sdltest::sameColor(donePixel, Color4B(doneLeaf->getColor(), 255), 20));
    }

    kitshot::ScreenshotStage _stage;
    std::unique_ptr<ColorTheme> _theme;
};

class BoardScreenshotTest : public BoardShots, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override { start(GetParam()); }
};

std::string shotName(const char* board, const Shot& shot) {
    return std::string(board) + "-" + shot.theme + (shot.night ? "-night" : "-day");
}

TEST_P(BoardScreenshotTest, TenByTenBoardWithClueBars) {
    LevelParameters puzzle = puzzleOf(mushroom(), 1);
    Scene* scene = Scene::create();
    Size canvas;
    InformativeGameGrid* grid = buildBoard(puzzle, scene, canvas);
    sdltest::Frame frame = shoot(scene, canvas, shotName("board-10x10", GetParam()));
    ASSERT_EQ(frame.wide, 640);
    checkBoard(frame, grid, puzzle);
}

TEST_P(BoardScreenshotTest, FifteenByTwentyBoardWithClueBars) {
    LevelParameters puzzle = puzzleOf(landscape(), 2);
    ASSERT_EQ(puzzle.getRows(), 15);
    ASSERT_EQ(puzzle.getColumns(), 20);
    Scene* scene = Scene::create();
    Size canvas;
    InformativeGameGrid* grid = buildBoard(puzzle, scene, canvas);
    sdltest::Frame frame = shoot(scene, canvas, shotName("board-15x20", GetParam()));
    ASSERT_EQ(frame.wide, 640);
    checkBoard(frame, grid, puzzle);
}

INSTANTIATE_TEST_SUITE_P(Themes, BoardScreenshotTest,
                         ::testing::Values(Shot{"Mint", false}, Shot{"Mint", true}, Shot{"Viola", false},
                                           Shot{"Viola", true}),
                         [](const ::testing::TestParamInfo<Shot>& testInfo) {
                             return std::string(testInfo.param.theme) +
                                    (testInfo.param.night ? "Night" : "Day");
                         });

class ThumbnailScreenshotTest : public BoardShots {
protected:
    void SetUp() override { start(Shot{"Mint", false}); }
};

// A solved puzzle whose thumbnail is missing, damaged or declares a huge picture (an inflate bomb) shows
// the question mark without decoding it, and its picture is drawn again from the solution for the next
// visit of the list.
TEST_F(ThumbnailScreenshotTest, DamagedOrHugeThumbnailsAreNotDecodedAndAreDrawnAgain) {
    LevelParameters puzzle = puzzleOf(banner(), 34);
    puzzle.completed = true;
    const std::string path = Utility::pngPath(puzzle.imageFileName());
    // The PNG signature, an IHDR chunk declaring 30000 x 30000 pixels, a little data and the end.
    const std::string bomb =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29) + "crc." +
        std::string("\0\0\0\x05IDAT", 8) + "xxxxxcrc." + std::string("\0\0\0\0IEND", 8) + "crc.";
    const std::pair<const char*, std::string> faults[] = {
        {"missing", ""}, {"not a picture", "damage"}, {"a huge picture", bomb}};
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.first);
        std::filesystem::remove(path);
        if (!fault.second.empty())
            std::ofstream(path, std::ios::binary) << fault.second;
        testlog::LogCapture log;
        // Kept through the frames below: the cell stands in no scene, so the frame's drain would free it.
        const engine::RefPtr<LevelCell> first(LevelCell::createWith(_theme.get()));
        first->setContentSize(engine::Size(181, 241));
        first->setLevel(puzzle);
        director->step(1.0f / 60);
        director->step(1.0f / 60);
        EXPECT_FALSE(first->isShowingThumbnail());
        if (fault.second == bomb) {
            EXPECT_EQ(log.countAny({path, "30000"}), 1u)
                << "the refusal names the picture and its size: " << log.dump();
        }
        int wide = 0;
        int high = 0;
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(readPngWithin(path, GridRenderer::kMaxThumbnailPixels, GridRenderer::kMaxThumbnailPixels,
                                  wide, high, rgba))
            << "drawn again from the solution";
        EXPECT_EQ(wide, 181);
        LevelCell* next = LevelCell::createWith(_theme.get());
        next->setContentSize(engine::Size(181, 241));
        next->setLevel(puzzle);
        EXPECT_TRUE(next->isShowingThumbnail()) << "the next visit shows it";
    }
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    std::ofstream(path, std::ios::binary) << bomb;
    EXPECT_FALSE(readImage(path, wide, high, rgba)) << "no loader decodes it";
}

TEST_F(ThumbnailScreenshotTest, AFiveByTenPuzzleBecomesA181By90Picture) {
    LevelParameters puzzle = puzzleOf(banner(), 33);
    ASSERT_EQ(puzzle.getRows(), 5);
    ASSERT_EQ(puzzle.getColumns(), 10);
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    ASSERT_TRUE(GridRenderer::renderLevelIfNeeded(puzzle));
    director->step(1.0f / 60);
    director->step(1.0f / 60);
    std::string path = Utility::pngPath(puzzle.imageFileName());
    ASSERT_TRUE(Utility::pngExists(puzzle.imageFileName())) << path;
    const std::string kept = std::string(TAVLIN_BINARY_DIR) + "/test-output/board/";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(path, kept + "thumbnail-5x10.png",
                               std::filesystem::copy_options::overwrite_existing);

    sdltest::Frame frame;
    ASSERT_TRUE(readImage(path, frame.wide, frame.high, frame.rgba));
    EXPECT_EQ(frame.wide, 181);
    EXPECT_EQ(frame.high, 90);
    // Cell (r, c) covers 18.1 points square from (18.1 c, 18.1 r); row 0, the empty one, at the bottom.
    auto cell = [&](int r, int c) {
        return frame.at(18.1f * static_cast<float>(c) + 9, 18.1f * static_cast<float>(r) + 9);
    };
    EXPECT_TRUE(sdltest::sameColor(cell(0, 4), Color4B(255, 255, 255, 255), 3));
    EXPECT_TRUE(sdltest::sameColor(cell(4, 0), Color4B(226, 61, 53, 255), 3));
    EXPECT_TRUE(sdltest::sameColor(cell(3, 2), Color4B(41, 128, 185, 255), 3));
    EXPECT_TRUE(sdltest::sameColor(cell(2, 7), Color4B(92, 184, 92, 255), 3));
    EXPECT_TRUE(sdltest::sameColor(cell(1, 9), Color4B(255, 204, 51, 255), 3));
}

} // namespace
