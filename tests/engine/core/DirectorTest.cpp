// Scene changes (with and without a fade), the scene stack, resolution and the frame step.
#include "engine/core/EngineTestFixture.h"

#include "engine/core/Application.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
class LoggingScene : public Scene {
public:
    static LoggingScene* create(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr) {
        auto* scene = new LoggingScene();
        scene->_label = std::move(name);
        scene->_log = log;
        scene->_destroyed = destroyed;
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~LoggingScene() override {
        if (_destroyed)
            *_destroyed = true;
    }
    void onEnter() override {
        Scene::onEnter();
        _log->push_back(_label + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_label + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        _log->push_back(_label + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(_label + ".exit");
        Scene::onExit();
    }

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
    bool* _destroyed = nullptr;
};
} // namespace

class DirectorTest : public EngineTest {
protected:
    std::vector<std::string> _log;
};

TEST_F(DirectorTest, TallFramesKeepTheWidthAndWideFramesShowTheWholeDesignCentred) {
    struct Case {
        Size frame;
        Size win;
        Rect visible;
    };
    const Case cases[] = {
        {{640, 960}, {640, 960}, {0, 0, 640, 960}},
        {{1080, 1920}, {640, 1138}, {0, 0, 640, 1138}},
        {{1080, 2340}, {640, 1387}, {0, 0, 640, 1387}},
        {{1280, 1920}, {640, 960}, {0, 0, 640, 960}},
        // 3:4, square, 16:9 and 21:9: 960 points high, the sides reach past the design width.
        {{768, 1024}, {640, 960}, {-40, 0, 720, 960}},
        {{1000, 1000}, {640, 960}, {-160, 0, 960, 960}},
        {{1920, 1080}, {640, 960}, {-533.3333f, 0, 1706.6666f, 960}},
        {{2520, 1080}, {640, 960}, {-800, 0, 2240, 960}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame);
        const std::string at = std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height);
        EXPECT_EQ(director()->getWinSize(), c.win) << at;
        const Rect visible = director()->getVisibleRect();
        EXPECT_NEAR(visible.origin.x, c.visible.origin.x, 1e-3) << at;
        EXPECT_NEAR(visible.size.width, c.visible.size.width, 1e-3) << at;
        EXPECT_EQ(visible.size.height, c.visible.size.height) << at;
        // The frame's corners are the visible area's corners.
        const Vec2 topLeft = director()->convertToDesign(Vec2(0, 0));
        const Vec2 bottomRight = director()->convertToDesign(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, visible.getMinX(), 1e-3) << at;
        EXPECT_NEAR(topLeft.y, visible.getMaxY(), 0.5) << at;
        EXPECT_NEAR(bottomRight.x, visible.getMaxX(), 1e-3) << at;
        EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3) << at;
        const Vec2 back = director()->convertToView(Vec2(320, 480));
        EXPECT_EQ(director()->convertToDesign(back), Vec2(320, 480)) << at;
    }
    director()->setFrameSize(Size(0, 100));
    EXPECT_EQ(director()->getFrameSize(), Size(2520, 1080)) << "an empty frame is refused";
}

namespace {
// Counts the times it was told to lay itself out again, and the size it was given then.
class MeasuringNode : public Node {
public:
    static MeasuringNode* create() {
        auto* node = new MeasuringNode();
        return autoreleaseOrDelete(node, node->init());
    }
    void onVisibleAreaChanged() override {
        ++calls;
        seen = Director::getInstance()->getVisibleRect();
        Node::onVisibleAreaChanged();
    }
    int calls = 0;
    Rect seen;
};
} // namespace

TEST_F(DirectorTest, TheRunningSceneLaysOutAgainAndASceneOffStageCatchesUpOnEntering) {
    Scene* first = Scene::create();
    MeasuringNode* inFirst = MeasuringNode::create();
    first->addChild(inFirst);
    director()->runWithScene(first);
    director()->step(0.0f);

    director()->setFrameSize(Size(1920, 1080));
    EXPECT_EQ(first->getContentSize(), Size(640, 960));
    EXPECT_EQ(inFirst->calls, 1);
    EXPECT_NEAR(inFirst->seen.origin.x, -533.333f, 1e-3);
    director()->setFrameSize(Size(1920, 1080));
    EXPECT_EQ(inFirst->calls, 1) << "the same frame again changes nothing";
    // The same window size, another visible area.
    director()->setFrameSize(Size(2520, 1080));
    EXPECT_EQ(inFirst->calls, 2);

    // A scene kept off stage (as the navigator keeps the screens it may return to) is not laid out
    // meanwhile, and catches up when it is shown again.
    first->retain();
    Scene* second = Scene::create();
    director()->replaceScene(second);
    director()->step(0.0f);
    director()->setFrameSize(Size(1080, 2340));
    EXPECT_EQ(second->getContentSize(), Size(640, 1387));
    EXPECT_EQ(inFirst->calls, 2) << "a scene off stage is not laid out meanwhile";
    EXPECT_EQ(first->getContentSize(), Size(640, 960));
    director()->replaceScene(first);
    director()->step(0.0f);
    EXPECT_EQ(inFirst->calls, 3);
    EXPECT_EQ(first->getContentSize(), Size(640, 1387));
    first->release();
}

TEST_F(DirectorTest, AFadeCoversTheWholeVisibleAreaAndBothScenesFollowAResize) {
    director()->setFrameSize(Size(1920, 1080));
    Scene* first = Scene::create();
    director()->runWithScene(first);
    director()->step(0.0f);
    Scene* second = Scene::create();
    auto* fade = TransitionFade::create(1.0f, second);
    director()->replaceScene(fade);
    director()->step(0.1f);
    ASSERT_EQ(director()->getRunningScene(), fade);
    for (const Size frame : {Size(1920, 1080), Size(2520, 1080), Size(1080, 2340)}) {
        director()->setFrameSize(frame);
        const Rect visible = director()->getVisibleRect();
        const Rect covered(fade->getFadeLayer()->getPosition(), fade->getFadeLayer()->getContentSize());
        EXPECT_TRUE(covered.equals(visible)) << frame.width << "x" << frame.height;
        EXPECT_EQ(first->getContentSize(), director()->getWinSize());
        EXPECT_EQ(second->getContentSize(), director()->getWinSize());
    }
}

TEST_F(DirectorTest, AStepDrainsObjectsNobodyKept) {
    std::size_t live = Ref::liveObjectCount();
    Scene::create();
    EXPECT_EQ(Ref::liveObjectCount(), live + 1);
    director()->step(0.0f);
    EXPECT_EQ(Ref::liveObjectCount(), live);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, AFadeRunsBothScenesHooksInOrderAndEndsAfterItsDuration) {
    bool firstGone = false;
    Scene* first = LoggingScene::create("A", &_log, &firstGone);
    director()->runWithScene(first);
    director()->step(0.0f);
    EXPECT_EQ(_log, (std::vector<std::string>{"A.enter", "A.enterDone"}));

    _log.clear();
    Scene* second = LoggingScene::create("B", &_log);
    director()->replaceSceneWithFade(second, 0.5f, Color3B::WHITE);
    director()->step(0.0f);
    EXPECT_EQ(_log, (std::vector<std::string>{"A.exitStart", "B.enter"}));
    EXPECT_NE(director()->getRunningScene(), second);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_TRUE(second->isRunning());

    // Touches are held back during the fade.
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    director()->getEventDispatcher()->handleTouchesBegin({1}, {Vec2(5, 5)});
    director()->getEventDispatcher()->handleTouchesEnd({1}, {Vec2(5, 5)});
    EXPECT_EQ(began, 0);

    for (int i = 0; i < 29; ++i)
        director()->step(1.0f / 60.0f);
    EXPECT_TRUE(director()->isInTransition()) << "not over a frame early";
    director()->step(1.0f / 60.0f);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(_log, (std::vector<std::string>{"A.exitStart", "B.enter", "A.exit", "B.enterDone"}));
    EXPECT_TRUE(firstGone) << "the replaced scene is freed";
    EXPECT_TRUE(second->isVisible());
    director()->getEventDispatcher()->handleTouchesBegin({2}, {Vec2(5, 5)});
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, TheFadeDrawsTheOutgoingSceneThenTheIncomingUnderAColourLayer) {
    director()->runWithScene(Scene::create());
    director()->step(0.0f);
    director()->replaceSceneWithFade(Scene::create(), 1.0f, Color3B(9, 9, 9));
    director()->step(0.0f);
    director()->step(0.25f);
    const auto& commands = renderer()->getLastSubmission();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].color, Color4B(9, 9, 9, 128)) << "half-way into the first half";
    director()->step(0.25f);
    EXPECT_EQ(renderer()->getLastSubmission()[0].color.a, 255);
}

TEST_F(DirectorTest, ASceneChangeDuringAFadeCutsItShort) {
    director()->runWithScene(LoggingScene::create("A", &_log));
    director()->step(0.0f);
    Scene* faded = LoggingScene::create("B", &_log);
    faded->retain(); // looked at after another scene replaces it
    director()->replaceSceneWithFade(faded, 1.0f);
    director()->step(0.1f);
    _log.clear();
    director()->replaceScene(LoggingScene::create("C", &_log));
    director()->step(0.1f);
    EXPECT_EQ(_log, (std::vector<std::string>{"A.exit", "B.exitStart", "B.exit", "C.enter", "C.enterDone"}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(faded->isVisible()) << "the fade cut short leaves the scene it brought in whole";
    faded->release();
}

TEST_F(DirectorTest, TearingDownScenesInAFadeFreesEverything) {
    std::size_t live = Ref::liveObjectCount();
    {
        Scene* a = Scene::create();
        for (int i = 0; i < 10; ++i) {
            Node* n = Node::create();
            n->addChild(Node::create());
            n->schedule([](float) {}, 0.1f, "t");
            a->addChild(n);
        }
        director()->runWithScene(a);
        director()->step(0.1f);
        director()->replaceSceneWithFade(Scene::create(), 1.0f);
        director()->step(0.1f);
        director()->replaceSceneWithFade(Scene::create(), 1.0f);
        director()->step(0.1f);
    }
    director()->reset();
    EXPECT_EQ(Ref::liveObjectCount(), live);
}

namespace {
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return ++launched > 0; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int launched = 0, background = 0, foreground = 0;
};
} // namespace

TEST_F(DirectorTest, ApplicationLifecycleHooksRunOncePerChange) {
    CountingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.launch());
    app.enterForeground();
    app.enterBackground();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}
