// Screenshots of the game's bottom bar on the software renderer: colour pickers of 3 and of 12 colours,
// by day and by night, in two themes, over the game's background. The pictures are kept under
// <build>/test-output/kit/ for a look; the checks read back a few pixels that must hold.
#include "SDLTestSupport.h"

#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/GameBottomBar.h"
#include "kit/DynamicBackground.h"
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

#include <filesystem>
#include <memory>

using namespace engine;

namespace {

constexpr int kWide = 640;
constexpr int kBarHigh = 150;

ColorMap puzzleColours(int count) {
    static const Color3B palette[] = {
        {231, 76, 60},  {46, 204, 113},  {52, 152, 219}, {241, 196, 15}, {155, 89, 182},  {230, 126, 34},
        {26, 188, 156}, {236, 240, 241}, {52, 73, 94},   {192, 57, 43},  {127, 140, 141}, {255, 159, 243},
    };
    ColorMap map{{0, {255, 255, 255}}, {1, {255, 255, 255}}};
    for (int i = 0; i < count; ++i)
        map[2 + i] = palette[i];
    return map;
}

struct Shot {
    const char* theme;
    bool night;
};

class KitBottomBarScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        SDLRenderer& r = sdltest::renderer();
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(&r);
        folder = sdltest::freshFolder(std::string("kit-") + GetParam().theme +
                                      (GetParam().night ? "-night" : "-day"));
        ::unsetenv("TAVLIN_DATA_DIR");
        auto* files = FileUtils::getInstance();
        files->setWritablePath(folder + "data");
        UserDefault::getInstance()->reload();
        savedRoot = files->getResourceRoot();
        std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
        files->setResourceRoot(resources);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"resources-2x"});
        Label::resetFontLookup();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist"))
            << "build tavlin_resources_art first";
        if (std::string(GetParam().theme) == "Honey")
            theme = std::make_unique<HoneyColorTheme>();
        else
            theme = std::make_unique<CapriColorTheme>();
        theme->switchToNightMode(GetParam().night);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::purgeCache();
        FileUtils::getInstance()->setResourceRoot(savedRoot);
        Label::resetFontLookup();
        AutoreleasePool::getInstance().drain();
    }

    // Two bottom bars as the level lays them out (0.9 and 0.22 of a 640-point level), 3 colours above,
    // 12 below, on the background the game scene shows by this light.
    Scene* buildScene() {
        Scene* scene = Scene::create();
        DynamicBackground* background = DynamicBackground::create();
        background->drifting = false;
        background->setSquareNum(0);
        background->setGradientStart(theme->getBackgroundGradientStart());
        background->setGradientEnd(theme->getBackgroundGradientEnd());
        background->setContentSize(Size(kWide, 2 * kBarHigh));
        scene->addChild(background);
        for (int i = 0; i < 2; ++i) {
            GameBottomBar* bar = GameBottomBar::createWith(theme.get());
            bar->setContentSize(Size(0.9f * kWide, 0.22f * kWide));
            bar->setPosition(0.05f * kWide, (1 - i) * kBarHigh + 5.0f);
            bar->setHintCount(i == 0 ? 10 : 3);
            bar->getColorPicker()->setColorMap(puzzleColours(i == 0 ? 3 : 12));
            bar->getColorPicker()->setSelectedColorTag(i == 0 ? 3 : 2);
            scene->addChild(bar);
            bars[i] = bar;
        }
        return scene;
    }

    // Draws the scene into a picture of its own size, writes it to the build tree and reads it back.
    sdltest::Frame shoot(Scene* scene, const std::string& name) {
        SDLRenderer& r = sdltest::renderer();
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        director->step(1.0f / 60);
        RefPtr<RenderTexture> target(RenderTexture::create(kWide, 2 * kBarHigh));
        target->beginWithClear(0, 0, 0, 1);
        target->drawNode(scene);
        target->end();
        r.flushRenderTargets();
        std::string outFolder = std::string(TAVLIN_BINARY_DIR) + "/test-output/kit/";
        std::filesystem::create_directories(outFolder);
        std::string path = outFolder + name + ".png";
        EXPECT_TRUE(r.saveTextureToFile(target->getTexture(), path));
        sdltest::Frame frame;
        EXPECT_TRUE(readImage(path, frame.wide, frame.high, frame.rgba));
        return frame;
    }

    std::unique_ptr<ColorTheme> theme;
    GameBottomBar* bars[2] = {nullptr, nullptr};
    std::string folder;
    std::string savedRoot;
};

TEST_P(KitBottomBarScreenshotTest, BarsShowTheirColoursButtonsAndSeparator) {
    Scene* scene = buildScene();
    std::string name = std::string("bottom-bar-") + GetParam().theme + (GetParam().night ? "-night" : "-day");
    sdltest::Frame frame = shoot(scene, name);
    ASSERT_EQ(frame.wide, kWide);
    ASSERT_EQ(frame.high, 2 * kBarHigh);

    // Every visible colour leaf shows its colour left of the badge (the leaf picture is white there).
    for (GameBottomBar* bar : bars) {
        for (ColorPickerButton* button : bar->getColorPicker()->getButtons()) {
            if (button->getTag() == 1)
                continue;
            Rect box = button->getWorldBoundingBox();
            if (box.getMaxX() > bar->getWorldBoundingBox().getMaxX())
                continue; // scrolled out of the window
            Color3B want = button->getColor();
            Color4B got = frame.at(box.getMinX() + box.size.width * 0.15f, box.getMidY());
            EXPECT_TRUE(sdltest::sameColor(got, Color4B(want, 255), 40))
                << "colour " << button->getTag() << " at " << box.getMidX() << ", " << box.getMidY();
        }
    }
    // The separator along the top of the upper bar has the logo-line colour.
    Rect separator = bars[0]->getWorldBoundingBox();
    Color4B line =
        frame.at(separator.getMidX(), bars[0]->getPositionY() + bars[0]->getContentSize().height - 2);
    EXPECT_TRUE(sdltest::sameColor(line, Color4B(theme->getLogoLineColor(), 255), 6));
}

INSTANTIATE_TEST_SUITE_P(Themes, KitBottomBarScreenshotTest,
                         ::testing::Values(Shot{"Capri", false}, Shot{"Capri", true}, Shot{"Honey", false},
                                           Shot{"Honey", true}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.theme) + (info.param.night ? "Night" : "Day");
                         });

} // namespace
