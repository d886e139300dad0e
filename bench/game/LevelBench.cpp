// The cost of one full stroke on a large board: a finger across a 30-cell row of a 30 × 30 puzzle, from
// the touch that begins it to the end of the level's touch-ended handling (selection at every cell,
// painting, re-marking the clue bars, the undo store and the solution check), on the null renderer.
#include "gameplay/Level.h"
#include "services/SoundManager.h"
#include "themes/Themes.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/FontBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSide = 30;

// Measures text as half the font size per glyph; draws nothing.
class BenchFontBackend : public FontBackend {
public:
    bool metrics(const std::string&, float size, FontMetrics& out) override {
        out.ascent = 0.8f * size;
        out.descent = 0.2f * size;
        out.lineHeight = 1.2f * size;
        return true;
    }
    float lineWidth(const std::string&, float size, const std::string& text) override {
        return 0.5f * size * static_cast<float>(text.size());
    }
    bool rasterizeLine(const std::string&, float, const std::string&, TextImage&) override { return false; }
};

// A picture with several runs in every line, in three colours.
LevelParameters largePuzzle() {
    LevelParameters p;
    p.data = Matrix(MatrixSize{kSide, kSide});
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            p.data[r][c] = (r * 7 + c * 3) % 5 < 2 ? 0 : 2 + (r + c) % 3;
    p.progressData = Matrix(MatrixSize{kSide, kSide});
    p.colorMap = {{0, Color3B::WHITE},
                  {1, Color3B::WHITE},
                  {2, Color3B(200, 40, 40)},
                  {3, Color3B(40, 160, 60)},
                  {4, Color3B(30, 60, 200)}};
    p.puzzleIdentifier = 9001;
    return p;
}

Vec2 toView(const Vec2& world) {
    return Director::getInstance()->convertToView(world);
}

void BM_FullRowStroke(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavlin-level-bench";
    std::filesystem::create_directories(folder);
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(folder.string());
    UserDefault::getInstance()->reload();
    for (const char* key : {"UserDefaultsTutorialHint", "UserDefaultsTutorialZoom",
                            "UserDefaultsTutorialMultiColor", "UserDefaultsTutorialX"})
        UserDefault::getInstance()->setBoolForKey(key, true);
    const std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
    files->setResourceRoot(resources);
    files->setSearchPaths({resources});
    files->setSearchResolutionsOrder({"resources-2x"});
    BenchFontBackend fonts;
    FontBackend::setInstance(&fonts);

    Director* director = Director::getInstance();
    director->reset();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist");
    SoundManager::turnSoundON(true);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->step(0.0f);

    AccentColorTheme theme{Themes::Capri};
    const LevelParameters puzzle = largePuzzle();
    Level* level = Level::createWith(&theme);
    level->setContentSize(director->getWinSize());
    scene->addChild(level);
    level->loadLevel(puzzle);
    director->step(1.0f / 60.0f);

    InformativeGameGrid* grid = level->getGrid();
    const float half = static_cast<float>(grid->getTileSize()) * 0.5f;
    const int row = kSide / 2;
    std::vector<Vec2> path;
    for (int c = 0; c < kSide; ++c)
        path.push_back(toView(grid->convertToWorldSpace(grid->tilePosition(row, c) + Vec2(half, half))));

    EventDispatcher* events = director->getEventDispatcher();
    long strokes = 0;
    for (auto _ : state) {
        // Paint and erase strokes alternate, so the board returns to its start every two strokes.
        events->handleTouchesBegin({1}, {path.front()});
        for (int c = 1; c < kSide; ++c)
            events->handleTouchesMove({1}, {path[static_cast<std::size_t>(c)]});
        events->handleTouchesEnd({1}, {path.back()});

        state.PauseTiming();
        ++strokes;
        director->getNullAudioEngine()->clear();
        AutoreleasePool::getInstance().drain();
        // The history keeps one board per stroke; start it afresh now and then.
        if (strokes % 2000 == 0) {
            level->loadLevel(puzzle);
            director->step(1.0f / 60.0f);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSide);
    if (level->getPlayerData()[row][0] == 0 && strokes % 2 == 1)
        state.SkipWithError("the stroke painted nothing");

    director->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    FontBackend::setInstance(nullptr);
}

} // namespace

BENCHMARK(BM_FullRowStroke)->Unit(benchmark::kMicrosecond);
