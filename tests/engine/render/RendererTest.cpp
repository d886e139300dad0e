// Ordering of the frame's command list, scissor placement, render targets, layer commands, null textures.
#include "engine/core/EngineTestFixture.h"

#include "engine/render/NullRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;
using Type = RenderCommand::Type;

namespace {
RenderCommand marked(std::uint8_t id) {
    return RenderCommand::filledRect({}, Color4B(id, 0, 0, 255));
}

// "S(x,y,w,h)" for pushes, "P" for pops, the red channel for drawing commands.
std::string describe(const std::vector<RenderCommand>& commands) {
    std::string out;
    for (const RenderCommand& c : commands) {
        char buf[64];
        switch (c.type) {
        case Type::SCISSOR_PUSH:
            std::snprintf(buf, sizeof buf, "S(%g,%g,%g,%g) ", c.rect.origin.x, c.rect.origin.y,
                          c.rect.size.width, c.rect.size.height);
            break;
        case Type::SCISSOR_POP:
            std::snprintf(buf, sizeof buf, "P ");
            break;
        case Type::RENDER_TARGET_BEGIN:
            std::snprintf(buf, sizeof buf, "T[ ");
            break;
        case Type::RENDER_TARGET_END:
            std::snprintf(buf, sizeof buf, "] ");
            break;
        default:
            std::snprintf(buf, sizeof buf, "%d ", c.color.r);
        }
        out += buf;
    }
    return out;
}
} // namespace

class RendererTest : public EngineTest {};

TEST_F(RendererTest, ScissorsFollowTheirCommandsThroughTheZOrderSort) {
    NullRenderer r;
    r.addCommand(marked(1));
    r.pushScissor(Rect(0, 0, 100, 100));
    r.addCommand(marked(2));
    r.setCurrentGlobalZOrder(5.0f);
    r.addCommand(marked(3));
    r.setCurrentGlobalZOrder(0.0f);
    r.pushScissor(Rect(50, 50, 100, 100));
    r.addCommand(marked(4));
    r.popScissor();
    r.popScissor();
    r.addCommand(marked(5));
    EXPECT_EQ(describe(r.takeCommands()), "1 S(0,0,100,100) 2 S(50,50,50,50) 4 P P 5 S(0,0,100,100) 3 P ");
    EXPECT_FALSE(r.hasPendingCommands());
}

TEST_F(RendererTest, RenderTargetsComeFirstAndUnbalancedCallsAreClosed) {
    NullRenderer r;
    Texture* target = r.createRenderTarget(8, 8);
    r.addCommand(marked(1));
    r.beginRenderTarget(target, true, Color4B::TRANSPARENT, 2.0f);
    r.setCurrentGlobalZOrder(3.0f);
    r.addCommand(marked(2));
    r.setCurrentGlobalZOrder(-3.0f);
    r.addCommand(marked(3));
    r.endRenderTarget();
    r.setCurrentGlobalZOrder(0.0f);
    r.popScissor();
    r.pushScissor(Rect(0, 0, 1, 1));
    r.addCommand(marked(4));
    std::vector<RenderCommand> commands = r.takeCommands();
    EXPECT_EQ(describe(commands), "T[ 3 2 ] 1 S(0,0,1,1) 4 P ");
    EXPECT_EQ(commands[0].texture, target);
    EXPECT_EQ(commands[0].pixelsPerPoint, 2.0f);
}

TEST_F(RendererTest, RenderTargetsCanBeDrawnAtOnceMidFrame) {
    NullRenderer r;
    Texture* target = r.createRenderTarget(4, 4);
    r.pushScissor(Rect(0, 0, 9, 9));
    r.addCommand(marked(1));
    r.beginRenderTarget(target, false, Color4B::TRANSPARENT, 1.0f);
    r.addCommand(marked(2));
    r.endRenderTarget();
    r.flushRenderTargets();
    ASSERT_EQ(r.getSubmissions().size(), 1u);
    EXPECT_EQ(describe(r.getLastSubmission()), "T[ 2 ] ");
    r.addCommand(marked(3));
    r.popScissor();
    EXPECT_EQ(describe(r.takeCommands()), "S(0,0,9,9) 1 3 P ") << "the screen's commands stay whole";
}

TEST_F(RendererTest, ColourLayersEmitTransformedTintedRectangles) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    layer->setPosition(10, 10);
    layer->setRotation(90);
    scene->addChild(layer);
    scene->setCascadeOpacityEnabled(true);
    scene->setOpacity(128);
    director()->runWithScene(scene);
    director()->step(0.0f);
    const auto& commands = renderer()->getLastSubmission();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].type, Type::FILLED_RECT);
    EXPECT_EQ(commands[0].color, Color4B(10, 20, 30, 100));
    const Vec2 expected[4] = {{10, 10}, {10, -90}, {60, -90}, {60, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(commands[0].corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(commands[0].corners[i].y, expected[i].y, 1e-3f) << i;
    }
}

TEST_F(RendererTest, GradientsRunFromStartToEndAlongTheirVector) {
    struct Case {
        const char* name;
        Vec2 direction;
        // Start-colour share (red = 255 start, 0 end) at bottom-left, bottom-right, top-right, top-left.
        int red[4];
    };
    const Case cases[] = {
        {"down (default)", {0, -1}, {0, 0, 255, 255}},
        {"right", {1, 0}, {255, 0, 0, 255}},
        {"up-right diagonal", {1, 1}, {255, 128, 0, 128}},
    };
    for (const Case& c : cases) {
        LayerGradient* g =
            LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 100), c.direction);
        auto colors = g->cornerColors();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(colors[i].r, c.red[i], 1) << c.name << " corner " << i;
            EXPECT_NEAR(colors[i].b, 255 - c.red[i], 1) << c.name << " corner " << i;
        }
        if (c.red[0] == 255) {
            EXPECT_EQ(colors[0].a, 255) << c.name;
        }
    }
    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 100));
    g->setOpacity(51);
    EXPECT_EQ(g->cornerColors()[0].a, 20) << "the layer's opacity scales the end opacity";
}

TEST_F(RendererTest, NullTexturesKeepThePngSizeAcrossSaveAndLoad) {
    NullRenderer r;
    Texture* target = r.createRenderTarget(37, 21);
    std::string path = std::string(TAVLIN_BINARY_DIR) + "/null_renderer_test.png";
    ASSERT_TRUE(r.saveTextureToFile(target, path));
    Texture* loaded = r.loadTexture(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsWide(), 37);
    EXPECT_EQ(loaded->getPixelsHigh(), 21);
    std::remove(path.c_str());
    EXPECT_EQ(r.loadTexture(path), nullptr);
    EXPECT_EQ(r.loadTexture(std::string(TAVLIN_SOURCE_DIR) + "/CMakeLists.txt"), nullptr) << "not a PNG";
}

TEST_F(RendererTest, CullingTakesTheScreenAreaAndTheInnermostScissorButNotARenderTargetsPoints) {
    NullRenderer r;
    const Rect far(1000, 1000, 10, 10);
    const Rect edge(-11, 50, 10, 10);
    EXPECT_FALSE(r.isCulled(far)) << "no screen area known, nothing is culled";
    r.setScreenArea(Rect(0, 0, 640, 960));
    EXPECT_TRUE(r.isCulled(far));
    EXPECT_FALSE(r.isCulled(edge)) << "a point off the edge is within the slack";
    EXPECT_TRUE(r.isCulled(Rect(-20, 50, 10, 10)));
    EXPECT_FALSE(r.isCulled(Rect(-100, -100, 2000, 2000))) << "covering the screen";
    r.pushScissor(Rect(100, 100, 100, 100));
    r.pushScissor(Rect(150, 150, 100, 100));
    EXPECT_TRUE(r.isCulled(Rect(185, 110, 10, 10))) << "inside the outer scissor, outside the overlap";
    EXPECT_FALSE(r.isCulled(Rect(160, 160, 10, 10)));
    r.popScissor();
    EXPECT_FALSE(r.isCulled(Rect(185, 110, 10, 10)));
    r.popScissor();
    Texture* target = r.createRenderTarget(64, 64);
    r.beginRenderTarget(target, true, Color4B::TRANSPARENT, 1.0f);
    EXPECT_FALSE(r.isCulled(far)) << "a render target has its own points";
    r.pushScissor(Rect(0, 0, 8, 8));
    EXPECT_TRUE(r.isCulled(Rect(20, 20, 4, 4)));
    r.popScissor();
    r.endRenderTarget();
    r.takeCommands();
}

TEST_F(RendererTest, NodesOutsideTheScreenAreaMakeNoCommandsAndTheRestKeepTheirOrder) {
    renderer()->setScreenArea(Rect(0, 0, 640, 960));
    Scene* scene = Scene::create();
    auto layer = [scene](std::uint8_t id, const Vec2& at, float rotation) {
        LayerColor* l = LayerColor::create(Color4B(id, 0, 0, 255), 100, 100);
        l->setIgnoreAnchorPointForPosition(false);
        l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        l->setPosition(at);
        l->setRotation(rotation);
        scene->addChild(l);
        return l;
    };
    layer(1, {10, 10}, 0);
    layer(2, {700, 10}, 0);
    // Turned a quarter about its corner, it hangs below the screen from (600, 10) down.
    layer(3, {600, -5}, 90);
    // Turned back into view: from below the screen its rectangle reaches up to y = 87.
    layer(4, {300, -50}, -30);
    // Its own rectangle lies off the screen; a child brings it back, so it is visited all the same.
    LayerColor* parent = layer(5, {-300, 10}, 0);
    LayerColor* child = LayerColor::create(Color4B(6, 0, 0, 255), 50, 50);
    child->setPosition(400, 0);
    parent->addChild(child);
    // The same, promising that its subtree stays inside it: nothing of it is drawn.
    LayerColor* promised = layer(7, {-300, 200}, 0);
    LayerColor* hidden = LayerColor::create(Color4B(8, 0, 0, 255), 50, 50);
    hidden->setPosition(400, 0);
    promised->addChild(hidden);
    promised->setSubtreeInsideContent(true);
    layer(9, {500, 800}, 0);
    director()->runWithScene(scene);
    director()->step(0.0f);
    EXPECT_EQ(describe(renderer()->getLastSubmission()), "1 4 6 9 ");
    renderer()->setScreenArea(Rect::ZERO);
    director()->step(0.0f);
    EXPECT_EQ(describe(renderer()->getLastSubmission()), "1 2 3 4 5 6 7 8 9 ");
}
