// The stage of the screenshot tests: the built resources, a theme by day or by night, and a scene drawn
// into a picture kept under <build>/test-output/<folder>/ and read back.
#pragma once

#include "PlatformTestSupport.h"

#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kitshot {

// The engine set up on the SDL test renderer with the built resources and a data folder of its own;
// everything it changes is put back by `close`.
class ScreenshotStage {
public:
    // False (with a test failure) when the built sprite sheet is missing.
    bool open(const std::string& folderName) {
        using namespace engine;
        SDLRenderer& r = sdltest::renderer();
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(&r);
        const std::string folder = sdltest::freshFolder(folderName);
        ::unsetenv("TAVLIN_DATA_DIR");
        auto* files = FileUtils::getInstance();
        files->setWritablePath(folder + "data");
        UserDefault::getInstance()->reload();
        _savedRoot = files->getResourceRoot();
        _savedSearchPaths = files->getSearchPaths();
        _savedResolutions = files->getSearchResolutionsOrder();
        const std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
        files->setResourceRoot(resources);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"resources-2x"});
        Label::resetFontLookup();
        const bool sheet = SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist");
        EXPECT_TRUE(sheet) << "build tavlin_resources_art first";
        return sheet;
    }

    void close() {
        using namespace engine;
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::purgeCache();
        FileUtils::getInstance()->setResourceRoot(_savedRoot);
        FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        FileUtils::getInstance()->setSearchResolutionsOrder(_savedResolutions);
        Label::resetFontLookup();
        AutoreleasePool::getInstance().drain();
    }

    // One of the themes by name ("Capri", "Honey", "Mint", "Viola"; anything else is Bio), switched to
    // night or day.
    static std::unique_ptr<ColorTheme> theme(const std::string& name, bool night) {
        std::unique_ptr<ColorTheme> chosen;
        if (name == "Capri")
            chosen = std::make_unique<AccentColorTheme>(Themes::Capri);
        else if (name == "Honey")
            chosen = std::make_unique<AccentColorTheme>(Themes::Honey);
        else if (name == "Mint")
            chosen = std::make_unique<AccentColorTheme>(Themes::Mint);
        else if (name == "Viola")
            chosen = std::make_unique<AccentColorTheme>(Themes::Viola);
        else
            chosen = std::make_unique<AccentColorTheme>(Themes::Bio);
        chosen->switchToNightMode(night);
        return chosen;
    }

    // Runs the scene for a frame (its views enter the stage), draws it into a picture of `wide` × `high`
    // points at one pixel per point, writes <build>/test-output/<folder>/<name>.png and reads it back.
    static sdltest::Frame shoot(engine::Scene* scene, int wide, int high, const std::string& folder,
                                const std::string& name) {
        using namespace engine;
        SDLRenderer& r = sdltest::renderer();
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        director->step(1.0f / 60);
        RefPtr<RenderTexture> target(RenderTexture::create(wide, high));
        target->beginWithClear(0, 0, 0, 1);
        target->drawNode(scene);
        target->end();
        r.flushRenderTargets();
        const std::string outFolder = std::string(TAVLIN_BINARY_DIR) + "/test-output/" + folder + "/";
        std::filesystem::create_directories(outFolder);
        const std::string path = outFolder + name + ".png";
        EXPECT_TRUE(r.saveTextureToFile(target->getTexture(), path));
        sdltest::Frame frame;
        EXPECT_TRUE(readImage(path, frame.wide, frame.high, frame.rgba));
        return frame;
    }

private:
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
    std::vector<std::string> _savedResolutions;
};

struct Shot {
    const char* theme; // "Capri" or "Honey"
    bool night;
};

inline std::string shotName(const Shot& shot) {
    return std::string(shot.theme) + (shot.night ? "Night" : "Day");
}

// The kit's screenshot tests, one run a theme by day and by night.
class ScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        ASSERT_TRUE(_stage.open("kit-" + shotName(GetParam())));
        theme = ScreenshotStage::theme(GetParam().theme, GetParam().night);
    }
    void TearDown() override { _stage.close(); }

    sdltest::Frame shoot(engine::Scene* scene, int wide, int high, const std::string& name) {
        return ScreenshotStage::shoot(scene, wide, high, "kit", name);
    }

    std::unique_ptr<ColorTheme> theme;

private:
    ScreenshotStage _stage;
};

} // namespace kitshot
