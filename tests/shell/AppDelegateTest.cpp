// Start-up: the resolution folder by frame height, the engine settings, and the order of the
// background and foreground reactions.
#include "shell/AppDelegate.h"

#include "services/AnalyticsPlugin.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AppDelegate, TheResolutionFolderFollowsTheFrameHeightWithItsExactThresholds) {
    const std::vector<std::pair<float, const char*>> cases = {
        {320.0f, "resources-1x"},  {480.0f, "resources-1x"},  {481.0f, "resources-2x"},
        {960.0f, "resources-2x"},  {1136.0f, "resources-2x"}, {1137.0f, "resources-3x"},
        {2046.0f, "resources-3x"}, {2047.0f, "resources-4x"}, {2732.0f, "resources-4x"},
    };
    for (const auto& [height, folder] : cases)
        EXPECT_EQ(AppDelegate::resolutionFolderForFrameHeight(height), folder) << "height " << height;
}

TEST(AppDelegate, TheSurfaceAsksForEightBitColoursADepthAndAStencilBuffer) {
    AppDelegate app;
    app.initSurfaceAttributes();
    const AppDelegate::SurfaceAttributes& s = app.getSurfaceAttributes();
    EXPECT_EQ(std::vector<int>({s.redBits, s.greenBits, s.blueBits, s.alphaBits, s.depthBits, s.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

class AppDelegateEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        _savedPaths = files->getSearchPaths();
        _savedOrder = files->getSearchResolutionsOrder();
        _savedRoot = files->getResourceRoot();
        files->setResourceRoot(std::string(TAVLIN_BINARY_DIR) + "/Resources/");
        files->setSearchPaths({});
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(_savedPaths);
        files->setSearchResolutionsOrder(_savedOrder);
        files->setResourceRoot(_savedRoot);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Label::resetFontLookup();
    }
    std::vector<std::string> _savedPaths, _savedOrder;
    std::string _savedRoot;
};

TEST_F(AppDelegateEngineTest, TheEngineGetsTheDesignWidthFrameIntervalSearchPathsAndFolder) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(750.0f, 1334.0f));
    director->setAnimationInterval(1.0 / 10.0);
    AppDelegate app;
    app.configureEngine();
    EXPECT_EQ(director->getWinSize().width, 640.0f);
    // 1334 × 640 / 750 = 1138.3, rounded up.
    EXPECT_EQ(director->getWinSize().height, 1139.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    std::vector<std::string> tails;
    for (const std::string& path : engine::FileUtils::getInstance()->getSearchPaths()) {
        std::string trimmed = path.back() == '/' ? path.substr(0, path.size() - 1) : path;
        for (const char* wanted : {"res/Sounds", "res/Licenses", "res"})
            if (trimmed.size() >= std::string(wanted).size() &&
                trimmed.compare(trimmed.size() - std::string(wanted).size(), std::string::npos, wanted) ==
                    0) {
                tails.push_back(wanted);
                break;
            }
    }
    EXPECT_EQ(tails, std::vector<std::string>({"res", "res/Sounds", "res/Licenses"}));
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(),
              std::vector<std::string>({"resources-3x/"}));
    EXPECT_TRUE(AnalyticsPlugin::isInitialised());
}

TEST_F(AppDelegateEngineTest, AFrameOfAnotherDensitySwitchesTheResolutionFolderAndItsPictures) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(640.0f, 960.0f));
    AppDelegate app;
    app.configureEngine();
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->hasSpriteFrame("leafright.png"));
    const float pointsWide = frames->getSpriteFrameByName("leafright.png")->getOriginalSize().width;
    struct Case {
        engine::Size frame;
        const char* folder;
        float pixelsPerPoint;
    };
    // The window moved to a screen of twice the density, full screen on a 16:9 one, then back.
    const Case cases[] = {{{1280, 1920}, "resources-3x/", 1.5f},
                          {{1920, 1080}, "resources-2x/", 1.0f},
                          {{3840, 2160}, "resources-4x/", 2.0f},
                          {{640, 960}, "resources-2x/", 1.0f}};
    for (const Case& c : cases) {
        director->setFrameSize(c.frame);
        app.applicationFrameSizeChanged();
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(),
                  std::vector<std::string>({c.folder}))
            << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), c.pixelsPerPoint);
        engine::SpriteFrame* frame = frames->getSpriteFrameByName("leafright.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getPixelsPerPoint(), c.pixelsPerPoint) << "the pictures of the new folder";
        EXPECT_NEAR(frame->getOriginalSize().width, pointsWide, 0.5f) << "of the same size in points";
    }
}

TEST_F(AppDelegateEngineTest, BackgroundAndForegroundReactInTheirOrder) {
    auto* director = engine::Director::getInstance();
    engine::NullAudioEngine* audio = director->getNullAudioEngine();
    AppDelegate app;
    std::vector<std::string> seen;
    director->getEventDispatcher()->addCustomEventListener(
        "NotificationDidEnterBackground", [&](engine::EventCustom*) {
            seen.push_back(std::string("background") + (director->isAnimating() ? " animating" : " stopped") +
                           (AnalyticsPlugin::isSessionRunning() ? " session" : " no session") + " pauses " +
                           std::to_string(audio->countCalls("pauseBackgroundMusic")));
        });
    director->getEventDispatcher()->addCustomEventListener(
        "NotificationDidEnterForeground", [&](engine::EventCustom*) {
            seen.push_back(std::string("foreground") + (director->isAnimating() ? " animating" : " stopped") +
                           (AnalyticsPlugin::isSessionRunning() ? " session" : " no session") + " resumes " +
                           std::to_string(audio->countCalls("resumeBackgroundMusic")));
        });
    AnalyticsPlugin::startSession();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(seen, std::vector<std::string>({"background stopped no session pauses 1",
                                              "foreground animating session resumes 1"}));
}
