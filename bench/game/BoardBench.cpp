// The board's frame cost: a 30 x 30 puzzle with its 60 clue bars, redrawn after a stroke along one row
// (the changed tiles, the re-marked bars, the scene visit and the ordered command list) and loaded from
// scratch (grid, tiles, bars, leaves and labels, the progress drawn, every bar marked, the commands).
// Scene-graph and command building only, on the null renderer with the built sprite sheet and fonts.
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "gameplay/rules/Board.h"
#include "model/InfoDataUtility.h"
#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

constexpr int kSide = 30;

// A 30 x 30 picture in five colours (row 0 at the bottom): sky, a sun, two hills, a house with a roof,
// a door and windows, a fence, clouds and flowers, so that its lines hold as many runs as real puzzles of
// this size.
LevelParameters boardPuzzle() {
    enum { Clear = 0, Sky = 2, Sun = 3, Grass = 4, Wall = 5, Roof = 6 };
    LevelParameters p;
    p.data = Matrix(MatrixSize{kSide, kSide});
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            int value = r > 14 ? Sky : Clear;
            int dx = c - 23;
            int dy = r - 24;
            if (dx * dx + dy * dy <= 16)
                value = Sun;
            double hill = 9 + 4 * std::sin(c * 0.35) + 2 * std::cos(c * 0.9);
            if (r < hill)
                value = Grass;
            bool house = c >= 4 && c <= 15 && r >= 6 && r <= 15;
            bool roof = r > 15 && r <= 21 && c >= 4 + (r - 15) && c <= 15 - (r - 15);
            if (house)
                value = ((c == 7 || c == 8 || c == 12 || c == 13) && r >= 11 && r <= 13) ? Sky : Wall;
            if (house && c >= 9 && c <= 10 && r <= 10)
                value = Roof;
            if (roof)
                value = Roof;
            if (r >= 2 && r <= 4 && c >= 17 && c % 3 != 0)
                value = Wall;
            int cx = c - 8;
            int cy = r - 26;
            if (cx * cx + 4 * cy * cy <= 20 || (c - 17) * (c - 17) + 4 * (r - 22) * (r - 22) <= 12)
                value = Wall;
            if (r == 1 && c % 4 == 1)
                value = Sun;
            if (r == 0 && c % 4 == 1)
                value = Roof;
            p.data[r][c] = value;
        }
    }
    p.colorMap = {{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {52, 152, 219}}, {3, {241, 196, 15}},
                  {4, {46, 204, 113}},  {5, {236, 240, 241}}, {6, {192, 57, 43}}};
    p.progressData = p.data;
    return p;
}

class BoardFixture {
public:
    BoardFixture() {
        Director::getInstance()->reset();
        folder = std::filesystem::temp_directory_path() / "tavlin-board-bench";
        std::filesystem::create_directories(folder);
        auto* files = FileUtils::getInstance();
        files->setWritablePath(folder.string());
        UserDefault::getInstance()->reload();
        std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
        files->setResourceRoot(resources);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"resources-2x"});
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist"))
            throw std::runtime_error("build tavlin_resources_art and tavlin_resources_fonts first");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->step(0.0f);
    }
    ~BoardFixture() {
        Director::getInstance()->reset();
        std::filesystem::remove_all(folder);
    }

    // The visit and the ordered command list of one frame; the number of commands.
    std::size_t buildCommands() {
        Renderer& renderer = *Director::getInstance()->getRenderer();
        scene->visit(renderer, AffineTransform::IDENTITY, 0);
        return renderer.takeCommands().size();
    }

    Scene* scene = nullptr;
    AccentColorTheme theme{Themes::Capri};
    std::filesystem::path folder;
};

// The grid draws the board as the level has it draw it: after every change, the changed lines.
class GridDrawing : public BoardObserver {
public:
    explicit GridDrawing(InformativeGameGrid* grid) : _grid(grid) {}
    void boardChanged(const Board& board, const BoardChange& change) override {
        _grid->showBoard(board, change);
    }

private:
    InformativeGameGrid* _grid;
};

InformativeGameGrid* loadBoard(BoardFixture& fixture, const LevelParameters& puzzle, Board& board) {
    InformativeGameGrid* grid = InformativeGameGrid::createWith(&fixture.theme);
    grid->setScale(0.3f);
    fixture.scene->addChild(grid);
    grid->setLevelParameters(puzzle);
    board.load(puzzle.data, puzzle.progressData);
    grid->showBoard(board);
    return grid;
}

// A stroke along row 12 that alternately clears it and paints it back: the board re-marks the row and
// every column the stroke crossed, and the grid redraws the changed tiles and those lines' bars.
void BM_BoardRedrawAfterRowStroke(benchmark::State& state) {
    BoardFixture fixture;
    LevelParameters puzzle = boardPuzzle();
    Board board;
    InformativeGameGrid* grid = loadBoard(fixture, puzzle, board);
    GridDrawing drawing(grid);
    board.addObserver(&drawing);
    Matrix painted = puzzle.progressData;
    Matrix cleared = painted;
    for (int c = 0; c < kSide; ++c)
        cleared[12][c] = 0;
    bool clear = true;
    std::size_t commands = 0;
    for (auto _ : state) {
        board.setCells(clear ? cleared : painted);
        commands = fixture.buildCommands();
        clear = !clear;
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_BoardRedrawAfterRowStroke)->Unit(benchmark::kMicrosecond);

// Loading a puzzle into a new grid on the stage and building the first frame's commands.
void BM_BoardLoad(benchmark::State& state) {
    BoardFixture fixture;
    LevelParameters puzzle = boardPuzzle();
    std::size_t commands = 0;
    for (auto _ : state) {
        Board board;
        InformativeGameGrid* grid = loadBoard(fixture, puzzle, board);
        commands = fixture.buildCommands();
        state.PauseTiming();
        grid->removeFromParent();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["commands"] = static_cast<double>(commands);
    std::size_t leaves = 0;
    for (int i = 0; i < kSide; ++i)
        leaves += InfoDataUtility::rowDataToInfoVector(puzzle.data.getRow(i)).size() +
                  InfoDataUtility::rowDataToInfoVector(puzzle.data.getColumn(i)).size();
    state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_BoardLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
