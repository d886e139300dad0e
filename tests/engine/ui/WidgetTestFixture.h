// A fixture for widget tests: a running scene, pictures as sprite frames, and touches in design points.
#pragma once

#include "engine/core/EngineTestFixture.h"

#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->step(0.0f);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    // A picture of `w` × `h` points, found by name in the sprite-frame cache.
    static void addFrame(const std::string& name, int w, int h) {
        auto* texture = engine::NullTexture::create(w, h);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, float(w), float(h))), name);
    }

    // Touches at design points (the frame is 640 × 960 pixels, one pixel per point, y down).
    engine::Vec2 view(float x, float y) const { return engine::Vec2(x, 960.0f - y); }
    void down(float x, float y, int id = 0) { dispatcher()->handleTouchesBegin({id}, {view(x, y)}); }
    void move(float x, float y, int id = 0) { dispatcher()->handleTouchesMove({id}, {view(x, y)}); }
    void up(float x, float y, int id = 0) { dispatcher()->handleTouchesEnd({id}, {view(x, y)}); }
    void cancel(float x, float y, int id = 0) { dispatcher()->handleTouchesCancel({id}, {view(x, y)}); }
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    engine::Scene* scene = nullptr;
};
