// A test fixture that starts every test from a fresh Director and fails a test that leaks engine objects.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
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
    // Runs `frames` frame steps of `dt` seconds.
    void steps(int frames, float dt) {
        for (int i = 0; i < frames; ++i)
            director()->step(dt);
    }

private:
    std::size_t _liveBefore = 0;
};
