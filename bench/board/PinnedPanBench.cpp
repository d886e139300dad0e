// The game scene at 1920 x 1080 on the software renderer with the built resources and fonts: one frame
// of panning a zoomed 30 x 30 and a 100 x 100 board whose row and column clues are pinned (the scene
// work alone: the per-frame callbacks, the pinned copies, the visit and the command list; then the whole
// frame with the drawing), and the relayout of the scene when the window changes shape.
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/PanZoomLayer.h"
#include "GameElements/PinnedClueLayer.h"
#include "game/GameScene.h"
#include "gameplay/Level.h"
#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/sdl/SDLFontBackend.h"
#include "engine/platform/sdl/SDLOffscreenWindow.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

constexpr int kWide = 1920;
constexpr int kHigh = 1080;
constexpr float kStep = 1.0f / 30.0f;

// A side x side picture in four colours whose lines hold five to nine runs, as the large shipped ones.
LevelParameters picture(int side) {
    LevelParameters p;
    p.data = Matrix(MatrixSize{side, side});
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int band = (r / 3 + c / 4) % 4;
            const bool dot = (r * 7 + c * 3) % 11 == 0;
            p.data[r][c] = dot ? 5 : (band == 0 ? 0 : band + 1);
        }
    p.progressData = Matrix(MatrixSize{side, side});
    p.colorMap = {{0, Color3B(255, 255, 255)}, {1, Color3B(255, 255, 255)}, {2, Color3B(220, 60, 70)},
                  {3, Color3B(60, 160, 90)},   {4, Color3B(40, 110, 200)},  {5, Color3B(240, 190, 40)}};
    p.puzzleIdentifier = 9900 + side;
    p.packId = 9;
    p.name = "Bench";
    return p;
}

struct Fixture {
    SDLOffscreenWindow window{kWide, kHigh};
    SDLFontBackend fonts;
    AccentColorTheme theme{Themes::Capri};
    std::filesystem::path folder;

    Fixture() {
        if (!window.isOpen())
            throw std::runtime_error(window.error());
        Director* director = Director::getInstance();
        director->reset();
        director->setRenderer(&window.renderer());
        director->setDesignResolutionSize(Size(640, 960));
        director->setFrameSize(Size(kWide, kHigh));
        window.renderer().setDesignSize(director->getVisibleSize(), director->getVisibleOrigin());
        TextureCache::getInstance()->setRenderer(&window.renderer());
        FontBackend::setInstance(&fonts);
        folder = std::filesystem::temp_directory_path() / "tavlin-board-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto* files = FileUtils::getInstance();
        files->setWritablePath(folder.string());
        UserDefault::getInstance()->reload();
        for (const char* card : {"UserDefaultsTutorialHint", "UserDefaultsTutorialZoom",
                                 "UserDefaultsTutorialMultiColor", "UserDefaultsTutorialX"})
            UserDefault::getInstance()->setBoolForKey(card, true);
        const std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
        files->setResourceRoot(resources);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"resources-2x"});
        Label::resetFontLookup();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist"))
            throw std::runtime_error("build the game's resources first");
    }
    ~Fixture() {
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        Director::getInstance()->setRenderer(nullptr);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        FontBackend::setInstance(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A fresh game scene with the puzzle, run and settled.
    GameScene* open(int side) {
        GameScene* scene = GameScene::createWith(nullptr, picture(side), &theme);
        if (scene == nullptr)
            throw std::runtime_error("the puzzle does not open");
        Director* director = Director::getInstance();
        if (director->getRunningScene() != nullptr)
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        for (int i = 0; i < 5; ++i)
            director->step(kStep);
        return scene;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Zoomed to full size with the block's top-left part in view, so both clue edges are pinned; each
// iteration pans the board a few points along a loop and runs one frame. The copies shown are counted.
template <bool Draw> void panFrames(benchmark::State& state) {
    Fixture& f = fixture();
    GameScene* scene = f.open(static_cast<int>(state.range(0)));
    PanZoomLayer* board = scene->getLevel()->getPanZoomLayer();
    board->setScale(1.0f);
    // The block's top-left corner a little inside the area's: the clue stacks lie beyond its edges.
    const Rect area = board->GetPanBoundsRect();
    const InformativeGameGrid* grid = scene->getLevel()->getGrid();
    const float pitch = static_cast<float>(grid->getTileSize()) + grid->getBorderWidth();
    const Vec2 corner = grid->getPosition() +
                        Vec2(0.0f, static_cast<float>(grid->getRows()) * pitch + grid->getBorderWidth());
    const Vec2 start = Vec2(area.getMinX() + 150.0f, area.getMaxY() - 150.0f) - corner;
    board->LayerColor::setPosition(start);
    Director* director = Director::getInstance();
    director->step(kStep);
    if (!scene->getPinnedClues()->rowsPinned() || !scene->getPinnedClues()->columnsPinned()) {
        state.SkipWithError("the clues are not pinned");
        return;
    }
    Renderer& renderer = *director->getRenderer();
    int frame = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(frame++) * 0.1f;
        board->LayerColor::setPosition(start + Vec2(120.0f * std::cos(angle), 120.0f * std::sin(angle)));
        if (Draw) {
            director->step(kStep);
        } else {
            director->getScheduler()->update(kStep);
            scene->visit(renderer, AffineTransform::IDENTITY, 0);
            commands = renderer.takeCommands().size();
        }
    }
    if (!Draw)
        state.counters["commands"] = static_cast<double>(commands);
    state.counters["pinnedLeaves"] = static_cast<double>(scene->getPinnedClues()->shownLeaves().size());
}

void BM_PinnedPanSceneWork(benchmark::State& state) {
    panFrames<false>(state);
}
BENCHMARK(BM_PinnedPanSceneWork)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PinnedPanWholeFrame(benchmark::State& state) {
    panFrames<true>(state);
}
BENCHMARK(BM_PinnedPanWholeFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The window between 16:9 and 4:3 at the same height: the scene lays itself out again each time.
void BM_RelayoutAfterResize(benchmark::State& state) {
    Fixture& f = fixture();
    f.open(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        director->setFrameSize(wide ? Size(kWide, kHigh) : Size(1440, kHigh));
    }
    director->setFrameSize(Size(kWide, kHigh));
}
BENCHMARK(BM_RelayoutAfterResize)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
