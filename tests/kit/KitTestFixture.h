// A fixture for the screen-kit and board-view tests: a fresh Director on the null renderer, the sprite
// sheet of the built resources when present, and a check that no engine object outlives the test.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        _liveBefore = engine::Ref::liveObjectCount();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        EXPECT_EQ(engine::Ref::liveObjectCount(), _liveBefore) << "engine objects leaked";
    }

    engine::Director* director() { return engine::Director::getInstance(); }
    engine::NullRenderer* renderer() { return director()->getNullRenderer(); }
    void steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            director()->step(dt);
    }
    // A running scene to put views on the stage.
    engine::Scene* stage() {
        if (_scene == nullptr) {
            _scene = engine::Scene::create();
            director()->runWithScene(_scene);
            steps(1);
        }
        return _scene;
    }

private:
    std::size_t _liveBefore = 0;
    engine::Scene* _scene = nullptr;
};
