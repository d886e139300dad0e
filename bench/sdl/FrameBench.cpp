// One busy frame on the software renderer at 640 x 960: 1,200 tinted sprites, 200 bitmap-font labels and
// 60 nine-slice sprites, timed as scene-graph work (visit and command building) and as rasterisation.
#include "engine/base/Random.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLOffscreenWindow.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

void picture(const std::string& path, int w, int h, bool framed) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[3] = framed && !edge ? 160 : 255;
        }
    writePng(path, w, h, rgba);
}

// A bitmap font of the ten digits, each an 18 x 28 block on one page.
std::string digitFont(const std::string& folder) {
    std::ofstream fnt(folder + "digits.fnt");
    fnt << "info face=\"Digits\" size=32\ncommon lineHeight=36 base=30 scaleW=256 scaleH=32 pages=1\n"
           "page id=0 file=\"digits.png\"\nchars count=11\n";
    for (int d = 0; d < 10; ++d)
        fnt << "char id=" << 48 + d << " x=" << d * 20
            << " y=0 width=18 height=28 xoffset=1 yoffset=4 xadvance=20\n";
    fnt << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10\n";
    picture(folder + "digits.png", 256, 32, false);
    return folder + "digits.fnt";
}

struct Fixture {
    SDLOffscreenWindow window{640, 960};
    SDLRenderer* renderer = nullptr;
    RefPtr<Node> root;

    Fixture() {
        if (!window.isOpen())
            throw std::runtime_error(window.error());
        renderer = &window.renderer();
        renderer->setDesignSize(Size(640, 960));
        TextureCache::getInstance()->setRenderer(renderer);

        std::string folder = std::string(TAVLIN_BINARY_DIR) + "/bench-output/sdl/";
        std::filesystem::create_directories(folder);
        picture(folder + "tile.png", 32, 32, false);
        picture(folder + "panel.png", 30, 30, true);
        std::string font = digitFont(folder);

        Random::getInstance().seed(1);
        Random& random = Random::getInstance();
        root = RefPtr<Node>(Node::create());
        for (int i = 0; i < 1200; ++i) {
            Sprite* s = Sprite::create(folder + "tile.png");
            s->setPosition(Vec2(random.nextFloat(0, 640), random.nextFloat(0, 960)));
            s->setColor(Color3B(static_cast<std::uint8_t>(random.nextInt(0, 255)),
                                static_cast<std::uint8_t>(random.nextInt(0, 255)),
                                static_cast<std::uint8_t>(random.nextInt(0, 255))));
            if (i % 10 == 0)
                s->setOpacity(128);
            root->addChild(s);
        }
        for (int i = 0; i < 60; ++i) {
            Scale9Sprite* s = Scale9Sprite::create(folder + "panel.png");
            s->setContentSize(Size(120, 60));
            s->setPosition(Vec2(random.nextFloat(60, 580), random.nextFloat(30, 930)));
            root->addChild(s);
        }
        for (int i = 0; i < 200; ++i) {
            Label* l = Label::createWithBMFont(font, std::to_string(random.nextInt(1, 999)));
            l->setPosition(Vec2(random.nextFloat(20, 620), random.nextFloat(20, 940)));
            l->setColor(Color3B(40, 40, 40));
            root->addChild(l);
        }
        AutoreleasePool::getInstance().drain();
    }
    ~Fixture() {
        root.reset();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setRenderer(nullptr);
        BMFontConfiguration::purgeCache();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SceneGraph(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t commands = 0;
    for (auto _ : state) {
        f.root->visit(*f.renderer, AffineTransform::IDENTITY, 0);
        std::vector<RenderCommand> list = f.renderer->takeCommands();
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond);

void BM_Rasterisation(benchmark::State& state) {
    Fixture& f = fixture();
    f.root->visit(*f.renderer, AffineTransform::IDENTITY, 0);
    std::vector<RenderCommand> list = f.renderer->takeCommands();
    for (auto _ : state) {
        f.renderer->beginFrame();
        f.renderer->submit(list);
        f.renderer->endFrame();
    }
    state.counters["drawCalls"] = static_cast<double>(f.renderer->drawCallsLastFrame());
}
BENCHMARK(BM_Rasterisation)->Unit(benchmark::kMillisecond);

void BM_WholeFrame(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.renderer->beginFrame();
        f.root->visit(*f.renderer, AffineTransform::IDENTITY, 0);
        f.renderer->submit(f.renderer->takeCommands());
        f.renderer->endFrame();
    }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
