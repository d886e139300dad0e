// The root scene: the theme chosen once, the main menu alone on the stack over the background, night
// mode on the background, the layout following the scene's size, and the back key.
#include "shell/NavigationScene.h"
#include "shell/MainAssembly.h"

#include "../menus/MenusTestFixture.h"

#include "kit/DynamicBackground.h"
#include "menus/MainMenuViewController.h"
#include "storage/Threading.h"
#include "themes/Themes.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerGradient.h"

#include <string>
#include <typeinfo>

class NavigationSceneTest : public KitTest {
protected:
    void SetUp() override {
        // Made once for the process, before the leak count.
        Threading::getInstance();
        KitTest::SetUp();
    }

    MemoryDataSource source;
};

TEST_F(NavigationSceneTest, TheThemeIsChosenOnceAndEachPickHasItsTheme) {
    EXPECT_EQ(MainAssembly::getInstance(), MainAssembly::getInstance());
    EXPECT_EQ(MainAssembly::getInstance()->getTheme(), MainAssembly::getInstance()->getTheme());
    EXPECT_NE(MainAssembly::getInstance()->getTheme(), nullptr);
    EXPECT_EQ(&dynamic_cast<AccentColorTheme&>(*MainAssembly::createTheme(0)).getAccents(), &Themes::Viola);
    EXPECT_EQ(&dynamic_cast<AccentColorTheme&>(*MainAssembly::createTheme(1)).getAccents(), &Themes::Honey);
    EXPECT_EQ(&dynamic_cast<AccentColorTheme&>(*MainAssembly::createTheme(2)).getAccents(), &Themes::Mint);
    EXPECT_EQ(&dynamic_cast<AccentColorTheme&>(*MainAssembly::createTheme(3)).getAccents(), &Themes::Capri);
    EXPECT_EQ(&dynamic_cast<AccentColorTheme&>(*MainAssembly::createTheme(4)).getAccents(), &Themes::Bio);
}

TEST_F(NavigationSceneTest, TheMainMenuStandsAloneOnTheStackOverTheBackground) {
    NavigationScene* scene = NavigationScene::createWithTheme(&source, theme());
    ASSERT_NE(scene, nullptr);
    NavigationController* navigation = scene->getNavigationController();
    ASSERT_EQ(navigation->getViewControllers().size(), 1u);
    EXPECT_NE(dynamic_cast<MainMenuViewController*>(navigation->topViewController()), nullptr);
    EXPECT_EQ(scene->getMainMenu(), navigation->topViewController());
    DynamicBackground* background = scene->getBackground();
    EXPECT_EQ(background->getParent(), navigation->getView());
    EXPECT_LT(background->getLocalZOrder(), scene->getMainMenu()->getView()->getLocalZOrder());
    EXPECT_EQ(background->getGradient()->getStartColor(),
              engine::Color3B(theme()->getBackgroundGradientStart().r,
                              theme()->getBackgroundGradientStart().g,
                              theme()->getBackgroundGradientStart().b));
    EXPECT_EQ(NavigationScene::createWithTheme(&source, nullptr), nullptr);
}

TEST_F(NavigationSceneTest, NightModeRecoloursTheBackgroundAtOnce) {
    NavigationScene* scene = NavigationScene::createWithTheme(&source, theme());
    engine::RefPtr<NavigationScene> held(scene);
    theme()->switchToNightMode(true);
    const engine::Color4B end = theme()->getBackgroundGradientEnd();
    EXPECT_EQ(scene->getBackground()->getGradient()->getEndColor(), engine::Color3B(end.r, end.g, end.b));
}

TEST_F(NavigationSceneTest, ANewSizeLaysTheScreensAndTheBackgroundOutAgain) {
    NavigationScene* scene = NavigationScene::createWithTheme(&source, theme());
    engine::RefPtr<NavigationScene> held(scene);
    scene->setContentSize(engine::Size(640, 1386));
    EXPECT_EQ(scene->getBackground()->getContentSize(), engine::Size(640, 1386));
    MainMenuViewController* menu = scene->getMainMenu();
    EXPECT_EQ(menu->getView()->getContentSize(), engine::Size(640, 1386));
    EXPECT_FLOAT_EQ(menu->getPlayButton()->getContentSize().height, 1386 / 7.0f);
    EXPECT_FLOAT_EQ(menu->getLogo()->getPositionY(), 1386 * 0.729f);
}

TEST_F(NavigationSceneTest, ResizingTheWindowLaysTheMainMenuOutInsideTheVisibleArea) {
    NavigationScene* scene = NavigationScene::createWithTheme(&source, theme());
    director()->replaceScene(scene);
    steps(2);
    auto worldBox = [](const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Node* parent = node->getParent();
        return engine::Rect(parent->convertToWorldSpace(box.origin), box.size);
    };
    auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    };
    // 9:19.5, 3:4, 16:9 and 21:9, each after the one before, as a player resizing the window.
    for (const engine::Size frame : {engine::Size(1080, 2340), engine::Size(768, 1024),
                                     engine::Size(1920, 1080), engine::Size(2520, 1080)}) {
        director()->setFrameSize(frame);
        steps(1);
        const engine::Rect visible = director()->getVisibleRect();
        const std::string at = std::to_string(frame.width) + "x" + std::to_string(frame.height);
        EXPECT_EQ(scene->getContentSize(), director()->getWinSize()) << at;
        const engine::Rect background = worldBox(scene->getBackground());
        EXPECT_TRUE(inside(visible, background) && inside(background, visible))
            << at << ": the background covers the sides";
        MainMenuViewController* menu = scene->getMainMenu();
        for (const engine::Node* part : {static_cast<const engine::Node*>(menu->getPlayButton()),
                                         static_cast<const engine::Node*>(menu->getSettingsButton()),
                                         static_cast<const engine::Node*>(menu->getLogo())})
            EXPECT_TRUE(inside(worldBox(part), visible)) << at;
        EXPECT_NEAR(worldBox(menu->getSettingsButton()).getMinY(), 0.0f, 0.5f) << at << ": at the bottom";
    }
}

TEST_F(NavigationSceneTest, EscapeGoesBackAndOnTheMainMenuEndsTheRun) {
    NavigationScene* scene = NavigationScene::createWithTheme(&source, theme());
    director()->replaceScene(scene);
    steps(20);
    NavigationController* navigation = scene->getNavigationController();
    navigation->pushViewController(ViewController::create(), false);
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::ESCAPE);
    steps(16);
    EXPECT_EQ(navigation->getViewControllers().size(), 1u);
    EXPECT_FALSE(director()->isEnding());
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::BACK);
    EXPECT_TRUE(director()->isEnding());
}
