// A fixture for the screen-kit and board-view tests: a fresh Director on the null renderer, the built
// resources (sprite sheet, pictures, bitmap fonts), a settings store in a temporary folder, a font back
// end that measures text predictably, touches in design points, and a check that no engine object
// outlives the test.
#pragma once

#include "themes/Themes.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/FontBackend.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Every glyph is half the font size wide; lines are 1.2 sizes apart. Draws nothing.
class FixedFontBackend : public engine::FontBackend {
public:
    bool metrics(const std::string&, float size, engine::FontMetrics& out) override {
        out.ascent = 0.8f * size;
        out.descent = 0.2f * size;
        out.lineHeight = 1.2f * size;
        return true;
    }
    float lineWidth(const std::string&, float size, const std::string& utf8) override {
        return 0.5f * size * static_cast<float>(utf8.size());
    }
    bool rasterizeLine(const std::string&, float, const std::string&, engine::TextImage&) override {
        return false;
    }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() { return engine::Director::getInstance(); }
    engine::NullRenderer* renderer() { return director()->getNullRenderer(); }
    engine::NullAudioEngine* audio() { return director()->getNullAudioEngine(); }
    void steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            director()->step(dt);
    }
    // The running scene, to put views on the stage.
    engine::Scene* stage();
    // A theme made for this test (day unless the settings say night).
    ColorTheme* theme();
    // Touch phases of finger `id` at a point in design space.
    void touchDown(float x, float y, int id = 1);
    void touchMove(float x, float y, int id = 1);
    void touchUp(float x, float y, int id = 1);
    void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    // How many times an effect was played since the test began.
    int effectsPlayed(const std::string& name) const;
    // The centre of a node's bounding box in world space.
    static engine::Vec2 worldCentre(const engine::Node* node);

private:
    std::size_t _liveBefore = 0;
    engine::Scene* _scene = nullptr;
    std::unique_ptr<ColorTheme> _theme;
    std::filesystem::path _folder;
    FixedFontBackend _fonts;
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
    std::vector<std::string> _savedResolutions;
};
