// Node transforms, hit boxes, z-order, colour cascading, lifecycle hooks and per-node scheduling.
#include "engine/core/EngineTestFixture.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    expectNear(actual.origin, expected.origin, what);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

Node* makeNode(const Vec2& position, const Vec2& anchor, const Size& size, float sx, float sy,
               float rotation) {
    Node* node = Node::create();
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    node->setContentSize(size);
    node->setScale(sx, sy);
    node->setRotation(rotation);
    return node;
}

} // namespace

class NodeTest : public EngineTest {};

TEST_F(NodeTest, TransformsRespectAnchorScaleAndClockwiseRotation) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float sx, sy, rotation;
        Vec2 local, world;
        Rect box;
    };
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {5, 5}, {15, 25}, {10, 20, 100, 50}},
        {"anchor middle",
         {200, 300},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {150, 275},
         {150, 275, 100, 50}},
        {"scaled about the anchor",
         {200, 300},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         {0, 0},
         {100, 225},
         {100, 225, 200, 150}},
        {"mirrored", {0, 0}, {0, 0}, {10, 10}, -1, 1, 0, {10, 0}, {-10, 0}, {-10, 0, 10, 10}},
        // Clockwise: the bottom-left corner of a 90° turned node goes to the top-left.
        {"rotated 90 clockwise",
         {200, 300},
         {0.5f, 0.5f},
         {100, 50},
         2,
         2,
         90,
         {0, 0},
         {150, 400},
         {150, 200, 100, 200}},
        {"rotated 180 from the corner",
         {0, 0},
         {0, 0},
         {10, 20},
         1,
         1,
         180,
         {10, 20},
         {-10, -20},
         {-10, -20, 10, 20}},
    };
    for (const Case& c : cases) {
        Node* node = makeNode(c.position, c.anchor, c.size, c.sx, c.sy, c.rotation);
        expectNear(node->convertToWorldSpace(c.local), c.world, c.name);
        expectNear(node->convertToNodeSpace(c.world), c.local, c.name);
        expectRectNear(node->getBoundingBox(), c.box, c.name);
    }
}

TEST_F(NodeTest, ConversionsFollowTheParentChain) {
    Node* root = makeNode({100, 100}, {0, 0}, {0, 0}, 2, 2, 0);
    Node* mid = makeNode({10, 0}, {0, 0}, {0, 0}, 1, 1, 90);
    Node* leaf = makeNode({0, 5}, {0.5f, 0.5f}, {4, 2}, 1, 1, 0);
    root->addChild(mid);
    mid->addChild(leaf);
    // leaf (2,1) is its anchor → mid (0,5) → rotated 90° clockwise (5,0) → +(10,0) = (15,0) → ×2 +100.
    expectNear(leaf->convertToWorldSpace({2, 1}), {130, 100}, "chain");
    expectNear(leaf->convertToNodeSpace({130, 100}), {2, 1}, "chain inverse");
    expectNear(leaf->convertToWorldSpaceAR({0, 0}), {130, 100}, "anchor-relative");
    Rect world = leaf->getWorldBoundingBox();
    expectRectNear(world, Rect(128, 96, 4, 8), "world box of the turned leaf");
}

TEST_F(NodeTest, HitTestIsExactUnderRotation) {
    Node* node = makeNode({100, 100}, {0.5f, 0.5f}, {100, 10}, 1, 1, 45);
    // Its axis-aligned bounding box covers (100+30, 100+30) but the thin rotated bar does not.
    EXPECT_TRUE(node->getBoundingBox().containsPoint({130, 130}));
    EXPECT_FALSE(node->hitTest({130, 130}));
    // Clockwise 45°: the bar's right end goes down-right.
    EXPECT_TRUE(node->hitTest({130, 70}));
    EXPECT_TRUE(node->hitTest({100, 100}));
    EXPECT_FALSE(node->hitTest({100, 110}));
}

TEST_F(NodeTest, ChildrenDrawByLocalZThenArrivalAndFramesByGlobalZ) {
    Scene* scene = Scene::create();
    auto add = [&](std::uint8_t id, int z) {
        LayerColor* layer = LayerColor::create(Color4B(id, 0, 0, 255), 10, 10);
        scene->addChild(layer, z);
        return layer;
    };
    add(1, 0);
    add(2, -1);
    LayerColor* third = add(3, 0);
    add(4, 2);
    LayerColor* fifth = add(5, 1);
    third->setLocalZOrder(1);
    fifth->setGlobalZOrder(-1.0f);
    director()->runWithScene(scene);
    director()->step(0.0f);
    std::vector<int> order;
    for (const RenderCommand& c : renderer()->getLastSubmission())
        order.push_back(c.color.r);
    // Global z first (5), then the tree: z -1 (2), z 0 (1), z 1 (3, moved there last), z 2 (4).
    EXPECT_EQ(order, (std::vector<int>{5, 2, 1, 3, 4}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascading by default";

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255)) << "a removed child shows its own colour";
}

namespace {
class RecordingNode : public Node {
public:
    static RecordingNode* create(std::string name, std::vector<std::string>* log) {
        auto* node = new RecordingNode();
        node->_label = std::move(name);
        node->_log = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        _log->push_back(_label + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        _log->push_back(_label + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        _log->push_back(_label + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(_label + ".exit");
        Node::onExit();
    }

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
};
} // namespace

TEST_F(NodeTest, HooksReachChildrenAddedAndRemovedWhileRunning) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Node* parent = RecordingNode::create("p", &log);
    parent->addChild(RecordingNode::create("c", &log));
    scene->addChild(parent);
    director()->runWithScene(scene);
    director()->step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.enterDone", "p.enterDone"}));
    EXPECT_TRUE(parent->isRunning());

    log.clear();
    Node* late = RecordingNode::create("late", &log);
    parent->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.enterDone"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p.exitStart", "c.exitStart", "late.exitStart", "p.exit",
                                             "c.exit", "late.exit"}));
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeRunsAndStopOnCleanup) {
    RefPtr<Scene> scene(Scene::create());
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    steps(2, 0.1f);
    EXPECT_EQ(ticks, 0) << "not running yet";
    EXPECT_EQ(node->getPositionX(), 0.0f);

    director()->runWithScene(scene.get());
    steps(2, 0.1f);
    EXPECT_EQ(ticks, 1) << "the first frame only enters the scene";
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);

    node->pause();
    steps(2, 0.1f);
    EXPECT_EQ(ticks, 1);
    node->resume();
    director()->step(0.1f);
    EXPECT_EQ(ticks, 2);

    node->retain();
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, ScheduleOnceAndUnscheduleByKey) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    director()->step(0.0f);
    int once = 0, kept = 0;
    scene->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    scene->schedule([&](float) { ++kept; }, 0.1f, "kept");
    scene->schedule([&](float) { ADD_FAILURE() << "unscheduled timer ran"; }, 0.1f, "gone");
    scene->unschedule("gone");
    steps(10, 0.05f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(kept, 5);
    EXPECT_FALSE(scene->isScheduled("once"));
}

TEST_F(NodeTest, ChildLookupAndRemovalReleaseChildren) {
    Node* parent = Node::create();
    parent->retain();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(Node::create(), 0, std::string("named"));
    director()->step(0.0f);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    ASSERT_NE(parent->getChildByName("named"), nullptr);
    EXPECT_EQ(parent->getChildByName("named")->getParent(), parent);
    std::size_t live = Ref::liveObjectCount();
    parent->removeChildByTag(7);
    EXPECT_EQ(Ref::liveObjectCount(), live - 1) << "the removed child was freed";
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

namespace {
// Removes a sibling, and then itself, while it leaves the stage.
class ChaoticNode : public Node {
public:
    static ChaoticNode* create() {
        auto* n = new ChaoticNode();
        n->autorelease();
        return n;
    }
    void onExit() override {
        Node::onExit();
        if (sibling)
            sibling->removeFromParent();
        removeFromParent();
    }
    Node* sibling = nullptr;
};
} // namespace

TEST_F(NodeTest, HooksThatRemoveNodesWhileTheyLeaveAreSafe) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    ChaoticNode* chaotic = ChaoticNode::create();
    Node* sibling = Node::create();
    chaotic->sibling = sibling;
    parent->addChild(Node::create());
    parent->addChild(sibling);
    // Removed first (from the back); it takes the sibling before it, then itself, with it.
    parent->addChild(chaotic);
    director()->runWithScene(scene);
    director()->step(0.0f);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    scene->addChild(chaotic = ChaoticNode::create());
    chaotic->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}
