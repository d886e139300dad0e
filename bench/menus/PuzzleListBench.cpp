// The puzzle list of a 50-puzzle pack whose puzzles are all solved, on the software renderer at
// 640 x 960 with the built resources and the real fonts: the time from the tap on the pack to the first
// drawn frame of the list (the push, the 17 rows, the 50 thumbnails read from the data folder), and one
// frame of scrolling it a screen over a second (scene work alone, then the whole frame).
#include "kit/NavigationController.h"
#include "menus/PackCell.h"
#include "menus/PackListViewController.h"
#include "menus/PuzzleListViewController.h"
#include "model/Utility.h"
#include "storage/LevelDataSource.h"
#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/sdl/SDLFontBackend.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLOffscreenWindow.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kPuzzles = 50;
constexpr int kPackId = 3;

// Answers at once from its one pack, as the real source answers from its memory copy.
class PackSource : public LevelDataSource {
public:
    PuzzlePack pack;
    void getAllPacks(const PacksCallback& callback) override { callback({pack}); }
    void getPack(int, const PackCallback& callback) override { callback(pack, true); }
    void getAllLevels(const LevelsCallback& callback) override { callback(pack.puzzles); }
    void getLevelsForPack(int, const LevelsCallback& callback) override { callback(pack.puzzles); }
    void getOngoingLevel(const LevelCallback& callback) override { callback(LevelParameters(), false); }
    void createPack(const PuzzlePack&, const SuccessCallback&) override {}
    void savePack(const PuzzlePack&, const SuccessCallback&) override {}
    void saveLevel(const LevelParameters&, const SuccessCallback&) override {}
    void saveOngoingLevel(const LevelParameters&, const SuccessCallback&) override {}
    void clearOngoingLevel(const SuccessCallback&) override {}
};

struct Fixture {
    SDLOffscreenWindow window{640, 960};
    SDLFontBackend fonts;
    AccentColorTheme theme{Themes::Capri};
    PackSource source;
    std::filesystem::path folder;
    Scene* scene = nullptr;
    NavigationController* navigation = nullptr;
    PackListViewController* packs = nullptr;

    Fixture() {
        if (!window.isOpen())
            throw std::runtime_error(window.error());
        Director* director = Director::getInstance();
        director->reset();
        window.renderer().setDesignSize(Size(640, 960));
        director->setRenderer(&window.renderer());
        TextureCache::getInstance()->setRenderer(&window.renderer());
        FontBackend::setInstance(&fonts);
        folder = std::filesystem::temp_directory_path() / "tavlin-menus-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto* files = FileUtils::getInstance();
        files->setWritablePath(folder.string());
        UserDefault::getInstance()->reload();
        const std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
        files->setResourceRoot(resources);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"resources-2x"});
        Label::resetFontLookup();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist"))
            throw std::runtime_error("build the game's resources first");

        source.pack.identifier = kPackId;
        source.pack.name = "Fifty";
        source.pack.description = "Fifty solved puzzles";
        source.pack.image = "pack2.png";
        for (int i = 0; i < kPuzzles; ++i) {
            LevelParameters p;
            const int side = 10 + i % 21;
            p.data = Matrix(MatrixSize{side, side});
            p.completed = true;
            p.name = "Puzzle " + std::to_string(i + 1);
            p.packId = kPackId;
            p.order = i + 1;
            p.puzzleIdentifier = 5000 + i;
            source.pack.puzzles.push_back(p);
            // A thumbnail as the game renders it: 10 pixels a cell.
            const int pixels = side * 10;
            std::vector<unsigned char> rgba(static_cast<std::size_t>(pixels) * pixels * 4, 255);
            for (std::size_t k = 0; k < rgba.size(); k += 4)
                rgba[k] = static_cast<unsigned char>((k / 4 + static_cast<std::size_t>(i) * 7) % 256);
            writePng(Utility::pngPath(p.imageFileName()), pixels, pixels, rgba);
        }

        scene = Scene::create();
        scene->retain();
        director->runWithScene(scene);
        navigation = NavigationController::createWithRootController(ViewController::create());
        scene->addChild(navigation);
        navigation->setContentSize(Size(640, 960));
        packs = PackListViewController::createWith(&theme);
        packs->setDataSource(&source);
        navigation->pushViewController(packs, false);
        director->step(1.0f / 60.0f);
    }
    ~Fixture() {
        Director::getInstance()->reset();
        scene->release();
        PuzzleListViewController::drainCellPool();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        Director::getInstance()->setRenderer(nullptr);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        FontBackend::setInstance(nullptr);
        std::filesystem::remove_all(folder);
    }

    void tapPack() {
        const Rect box = packs->getList()->getItem(0)->getWorldBoundingBox();
        const Vec2 at = Director::getInstance()->convertToView(Vec2(box.getMidX(), box.getMidY()));
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->handleTouchesBegin({1}, {at});
        events->handleTouchesEnd({1}, {at});
    }
    // Back to the pack list at once, the list's rows in the pool.
    void leaveList() {
        if (navigation->topViewController() == packs)
            return;
        navigation->hideSecondToLastViewController(false);
        navigation->removeLastViewController();
        packs->getView()->stopAllActions();
        packs->getView()->setPosition(Vec2::ZERO);
        packs->setTapsEnabled(true);
        Director::getInstance()->step(1.0f / 60.0f);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// From the tap on the pack to the first frame that draws the list. The first opening of a run: new rows,
// every thumbnail read and decoded from the data folder. Opening it again reuses the pooled rows, which
// still show the same puzzles.
template <bool First> void tapToFirstFrame(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        if (First) {
            PuzzleListViewController::drainCellPool();
            TextureCache::getInstance()->removeAllTextures();
        }
        state.ResumeTiming();
        f.tapPack();
        Director::getInstance()->step(1.0f / 60.0f);
        state.PauseTiming();
        if (!dynamic_cast<PuzzleListViewController*>(f.navigation->topViewController())) {
            state.SkipWithError("the tap opened no puzzle list");
            break;
        }
        f.leaveList();
        state.ResumeTiming();
    }
}

void BM_PuzzleListTapToFirstFrame(benchmark::State& state) {
    tapToFirstFrame<true>(state);
}
BENCHMARK(BM_PuzzleListTapToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PuzzleListTapToFirstFrameAgain(benchmark::State& state) {
    tapToFirstFrame<false>(state);
}
BENCHMARK(BM_PuzzleListTapToFirstFrameAgain)->Unit(benchmark::kMillisecond);

// The list open, scrolled a screen down and back over 60 frames each: one frame per iteration.
template <bool Draw> void scrollFrames(benchmark::State& state) {
    Fixture& f = fixture();
    f.tapPack();
    for (int i = 0; i < 20; ++i)
        Director::getInstance()->step(1.0f / 60.0f);
    auto* list = dynamic_cast<PuzzleListViewController*>(f.navigation->topViewController());
    if (list == nullptr) {
        state.SkipWithError("the tap opened no puzzle list");
        return;
    }
    ListViewInsets* view = list->getList();
    const float screen = view->getContentSize().height;
    const Vec2 top = view->getInnerContainerPosition();
    Renderer& renderer = *Director::getInstance()->getRenderer();
    int frame = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame % 120) / 60.0f;
        const float offset = phase <= 1.0f ? phase : 2.0f - phase;
        view->setInnerContainerPosition(top + Vec2(0.0f, screen * offset));
        if (Draw) {
            Director::getInstance()->step(1.0f / 60.0f);
        } else {
            Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
            Director::getInstance()->getActionManager()->update(1.0f / 60.0f);
            f.scene->visit(renderer, AffineTransform::IDENTITY, 0);
            commands = renderer.takeCommands().size();
        }
        ++frame;
    }
    if (!Draw)
        state.counters["commands"] = static_cast<double>(commands);
    f.leaveList();
}

void BM_PuzzleListScrollSceneWork(benchmark::State& state) {
    scrollFrames<false>(state);
}
BENCHMARK(BM_PuzzleListScrollSceneWork)->Unit(benchmark::kMillisecond);

void BM_PuzzleListScrollWholeFrame(benchmark::State& state) {
    scrollFrames<true>(state);
}
BENCHMARK(BM_PuzzleListScrollWholeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
