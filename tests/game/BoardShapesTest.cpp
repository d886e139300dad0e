// Every shipped puzzle opened in the game scene on windows of many shapes: at the start zoom every tile
// and every clue leaf lies inside the window and clear of the title and bottom bars, measured from the
// views' own rectangles; large landscape screens show big cells and readable clue numbers.
#include "game/GameSceneTestFixture.h"

#include "GameElements/PanZoomLayer.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "game/GameScene.h"
#include "services/SceneNavigator.h"
#include "tools/import/PackReader.h"

#include "engine/core/Director.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

using scenerects::describe;
using scenerects::inside;
using scenerects::kSlack;
using scenerects::worldRect;

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() - kSlack && b.getMinX() < a.getMaxX() - kSlack &&
           a.getMinY() < b.getMaxY() - kSlack && b.getMinY() < a.getMaxY() - kSlack;
}

struct Shape {
    const char* name;
    Size frame;
};

// The shapes players use most, from a tall phone to an ultra-wide monitor, some at two pixels a unit.
const Shape kShapes[] = {
    {"640x960", {640, 960}},     {"390x844", {390, 844}},     {"800x600", {800, 600}},
    {"1280x720", {1280, 720}},   {"1920x1080", {1920, 1080}}, {"2560x800", {2560, 800}},
    {"1080x2340", {1080, 2340}}, {"1024x1024", {1024, 1024}}, {"3840x1600", {3840, 1600}},
    {"768x1024", {768, 1024}},   {"800x1000", {800, 1000}},   {"1366x768", {1366, 768}},
    {"2048x1536", {2048, 1536}}, {"3440x1440", {3440, 1440}}, {"320x480", {320, 480}},
    {"1280x400", {1280, 400}},
};

std::vector<LevelParameters> shippedPuzzles() {
    std::vector<PuzzlePack> packs;
    std::string error;
    std::vector<LevelParameters> puzzles;
    if (!PackReader::readPacks(std::string(TAVLIN_BINARY_DIR) + "/Resources", packs, error))
        return puzzles;
    for (const PuzzlePack& pack : packs)
        for (const LevelParameters& puzzle : pack.puzzles)
            puzzles.push_back(puzzle);
    return puzzles;
}

// A game scene that shows one puzzle after another, as "next" does.
class ShowingScene : public GameScene {
public:
    static ShowingScene* createWith(const LevelParameters& puzzle, ColorTheme* theme) {
        auto* scene = new ShowingScene();
        if (engine::autoreleaseOrDelete(scene, scene->initWith(nullptr, puzzle, theme)) == nullptr)
            return nullptr;
        scene->show(puzzle);
        return scene;
    }
    void show(const LevelParameters& puzzle) { loadIntoLevel(puzzle); }
};

} // namespace

class BoardShapesTest : public GameSceneFixture {
protected:
    // Opens the scene with the first puzzle, or shows `puzzle` in the open one; a frame then passes.
    ShowingScene* show(const LevelParameters& puzzle) {
        if (_scene == nullptr) {
            _scene = push(ShowingScene::createWith(puzzle, theme()));
        } else {
            _scene->show(puzzle);
            steps(1);
        }
        return _scene;
    }

    ShowingScene* _scene = nullptr;

    // The failures of one scene, or empty.
    static std::string faultsOf(GameScene* scene) {
        const Rect visible = engine::Director::getInstance()->getVisibleRect();
        const Rect title = worldRect(scene->getTitleBar());
        const Rect bottom = worldRect(scene->getLevel()->getBottomBar());
        const InformativeGameGrid* grid = scene->getLevel()->getGrid();
        std::string faults;
        auto check = [&](const engine::Node* node, const std::string& what) {
            const Rect box = worldRect(node);
            if (!inside(box, visible))
                faults += what + " " + describe(box) + " leaves the window " + describe(visible) + "; ";
            else if (overlaps(box, title) || overlaps(box, bottom))
                faults += what + " " + describe(box) + " lies under a bar; ";
        };
        const auto& tiles = grid->getTiles();
        // The four corner tiles bound the block; every tile is checked all the same.
        for (std::size_t i = 0; i < tiles.size() && faults.size() < 400; ++i)
            check(tiles[i], "tile " + std::to_string(i));
        for (const auto* bars : {&grid->getRowBars(), &grid->getColumnBars()})
            for (const GridRowInfo* bar : *bars)
                for (const InfoTile* leaf : bar->getClueTiles())
                    if (faults.size() < 400)
                        check(leaf, "a clue leaf");
        return faults;
    }
};

TEST_F(BoardShapesTest, EveryShippedPuzzleShowsWholeAtTheStartOnEveryWindowShape) {
    const std::vector<LevelParameters> puzzles = shippedPuzzles();
    ASSERT_GE(puzzles.size(), 100u) << "the build's Resources hold the shipped packs";
    for (const Shape& shape : kShapes) {
        director()->setFrameSize(shape.frame);
        for (const LevelParameters& puzzle : puzzles) {
            GameScene* scene = show(puzzle);
            ASSERT_NE(scene, nullptr) << puzzle.puzzleIdentifier;
            const std::string faults = faultsOf(scene);
            EXPECT_TRUE(faults.empty())
                << shape.name << ", puzzle " << puzzle.puzzleIdentifier << ": " << faults;
        }
    }
}

TEST_F(BoardShapesTest, OnPhonesEveryBoardStartsAsFarInFromTheSidesAsTheBars) {
    const std::vector<LevelParameters> puzzles = shippedPuzzles();
    ASSERT_FALSE(puzzles.empty());
    for (const Shape& shape :
         {Shape{"640x960", {640, 960}}, Shape{"390x844", {390, 844}}, Shape{"1080x2340", {1080, 2340}}}) {
        director()->setFrameSize(shape.frame);
        for (const LevelParameters& puzzle : puzzles) {
            GameScene* scene = show(puzzle);
            ASSERT_NE(scene, nullptr);
            const Rect bar = worldRect(scene->getLevel()->getBottomBar());
            const Rect board = worldRect(scene->getLevel()->getPanZoomLayer());
            EXPECT_TRUE(board.getMinX() >= bar.getMinX() - kSlack &&
                        board.getMaxX() <= bar.getMaxX() + kSlack)
                << shape.name << ", puzzle " << puzzle.puzzleIdentifier << ": the board " << describe(board)
                << " reaches past the bottom bar " << describe(bar);
        }
    }
}

TEST_F(BoardShapesTest, LargeLandscapeScreensShowBigCellsAndReadableCluesAtTheStart) {
    const std::vector<LevelParameters> puzzles = shippedPuzzles();
    ASSERT_FALSE(puzzles.empty());
    for (const Shape& shape : {Shape{"1920x1080", {1920, 1080}}, Shape{"1280x720", {1280, 720}}}) {
        director()->setFrameSize(shape.frame);
        const float pixelsPerPoint = shape.frame.height / director()->getVisibleSize().height;
        for (const LevelParameters& puzzle : puzzles) {
            GameScene* scene = show(puzzle);
            ASSERT_NE(scene, nullptr);
            const InformativeGameGrid* grid = scene->getLevel()->getGrid();
            const engine::Label* label = grid->getRowBars().front()->getClueTiles().front()->getLabel();
            const float digitPixels = worldRect(label).size.height * pixelsPerPoint;
            EXPECT_GE(digitPixels, GameScene::kLegibleDigitPixels)
                << shape.name << ", puzzle " << puzzle.puzzleIdentifier;
        }
    }
}

TEST_F(BoardShapesTest, AThirtyByThirtyBoardFillsTheHeightOfASixteenByNineScreen) {
    // Squares of two cells: eight runs in every line, a stack of eight leaves on every side.
    Matrix solution = emptyMatrix(30, 30);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30; ++c)
            solution[r][c] = (r / 2 + c / 2) % 2 == 0 ? 2 : 0;
    director()->setFrameSize(Size(1920, 1080));
    GameScene* scene = show(makePuzzle(solution, Matrix(), 2));
    ASSERT_NE(scene, nullptr);
    const float pixelsPerPoint = 1080.0f / director()->getVisibleSize().height;
    const Rect board = worldRect(scene->getLevel()->getPanZoomLayer());
    EXPECT_GE(board.size.height, 0.95f * director()->getVisibleSize().height) << describe(board);
    const float cellPixels =
        worldRect(scene->getLevel()->getGrid()->getTiles().front()).size.height * pixelsPerPoint;
    EXPECT_GE(cellPixels, 24.0f);
    EXPECT_TRUE(faultsOf(scene).empty()) << faultsOf(scene);
}
