// Timing and composition of actions, run through the Director's frame step.
#include "engine/core/EngineTestFixture.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <functional>

using namespace engine;

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = Scene::create();
        _node = Node::create();
        _scene->addChild(_node);
        director()->runWithScene(_scene);
        director()->step(0.0f);
    }
    Scene* _scene = nullptr;
    Node* _node = nullptr;
};

TEST_F(ActionTest, AMoveEndsOnTheFrameItsDurationIsReached) {
    _node->runAction(MoveTo::create(0.2f, Vec2(120, 0)));
    steps(11, 1.0f / 60.0f);
    EXPECT_LT(_node->getPositionX(), 120.0f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 1u);
    director()->step(1.0f / 60.0f);
    EXPECT_EQ(_node->getPosition(), Vec2(120, 0)) << "lands exactly on the target";
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u) << "done on the twelfth frame, not a frame late";
}

TEST_F(ActionTest, AnActionStartedByATimerCountsFromTheTimersFrame) {
    _node->scheduleOnce([&](float) { _node->runAction(MoveBy::create(0.2f, Vec2(100, 0))); }, 0.1f, "start");
    director()->step(0.1f);
    EXPECT_EQ(_node->getPositionX(), 0.0f) << "no time of its starting frame is counted";
    director()->step(0.1f);
    EXPECT_NEAR(_node->getPositionX(), 50.0f, 1e-3f);
    director()->step(0.1f);
    EXPECT_EQ(_node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, SequencesCarryLeftoverTimeIntoTheNextAction) {
    _node->runAction(
        Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)), MoveBy::create(0.25f, Vec2(0, 100)), nullptr));
    steps(3, 0.1f);
    EXPECT_NEAR(_node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(_node->getPositionY(), 20.0f, 1e-3f);
    steps(2, 0.1f);
    EXPECT_EQ(_node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantActionsAtABoundaryRunTheFrameItIsReached) {
    int called = 0;
    _node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++called; }),
                                      Hide::create(), nullptr));
    steps(11, 1.0f / 60.0f);
    EXPECT_EQ(called, 0);
    director()->step(1.0f / 60.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(_node->isVisible());
    steps(5, 0.1f);
    EXPECT_EQ(called, 1) << "called once";
}

TEST_F(ActionTest, TimedActionsInterpolateTheirProperty) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<float()> read;
        float half, end;
    };
    const Case cases[] = {
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [&] { return _node->getScaleX(); }, 2, 3},
        {"ScaleBy", [] { return ScaleBy::create(1, 1, 5); }, [&] { return _node->getScaleY(); }, 3, 5},
        {"RotateBy", [] { return RotateBy::create(1, 90); }, [&] { return _node->getRotation(); }, 45, 90},
        {"RotateTo the short way", [] { return RotateTo::create(1, -90); },
         [&] { return _node->getRotation(); }, -45, -90},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, [&] { return float(_node->getOpacity()); }, 155, 55},
        {"FadeOut", [] { return FadeOut::create(1); }, [&] { return float(_node->getOpacity()); }, 128, 0},
        {"TintTo", [] { return TintTo::create(1, 55, 0, 0); }, [&] { return float(_node->getColor().r); },
         155, 55},
        {"EaseIn", [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         [&] { return _node->getPositionX(); }, 25, 100},
        {"EaseOut", [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         [&] { return _node->getPositionX(); }, 70.7107f, 100},
        {"EaseInOut", [] { return EaseInOut::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         [&] { return _node->getPositionX(); }, 50, 100},
        {"Spawn", [] { return Spawn::create(MoveBy::create(2, Vec2(40, 0)), FadeTo::create(1, 0), nullptr); },
         [&] { return _node->getPositionX(); }, 20, 40},
    };
    for (const Case& c : cases) {
        _node->setPosition(0, 0);
        _node->setScale(1);
        _node->setRotation(0);
        _node->setOpacity(255);
        _node->setColor(Color3B::WHITE);
        auto* action = static_cast<FiniteTimeAction*>(c.make());
        float half = action->getDuration() / 2;
        _node->runAction(action);
        director()->step(half);
        EXPECT_NEAR(c.read(), c.half, 0.6f) << c.name;
        director()->step(half);
        EXPECT_NEAR(c.read(), c.end, 1e-3f) << c.name;
        EXPECT_EQ(_node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTest, RepeatAndRepeatForeverCountRoundsInSummedTime) {
    _node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    director()->step(0.25f);
    EXPECT_NEAR(_node->getPositionX(), 25.0f, 1e-3f);
    director()->step(0.25f);
    EXPECT_NEAR(_node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);

    int rounds = 0;
    _node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; }), nullptr)));
    director()->step(0.25f);
    EXPECT_EQ(rounds, 2);
    director()->step(0.25f);
    EXPECT_EQ(rounds, 5);
    steps(10, 1.0f / 60.0f);
    EXPECT_EQ(rounds, 6);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    int after = 0;
    std::size_t live = Ref::liveObjectCount();
    _node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([&] { ++after; }), nullptr));
    _node = nullptr;
    director()->step(0.1f);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "a removed node's sequence stops";
    EXPECT_LT(Ref::liveObjectCount(), live);
}

TEST_F(ActionTest, ActionsMayStopActionsWhileRunning) {
    Node* other = Node::create();
    _scene->addChild(other);
    _node->runAction(Sequence::create(CallFunc::create([&] {
                                          _node->stopAllActions();
                                          other->stopAllActions();
                                      }),
                                      MoveBy::create(1.0f, Vec2(100, 0)), nullptr));
    _node->runAction(MoveBy::create(1.0f, Vec2(0, 100)));
    // Runs after the node's actions in the frame, so it is stopped before its first step.
    other->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    director()->step(0.5f);
    EXPECT_EQ(_node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(other->getPositionX(), 0.0f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TagsAndClonesOfOneTemplate) {
    Node* other = Node::create();
    _scene->addChild(other);
    auto* move = MoveBy::create(1.0f, Vec2(10, 0));
    move->setTag(3);
    _node->runAction(move);
    other->runAction(move->clone());
    EXPECT_EQ(_node->getActionByTag(3), move);
    _node->stopActionByTag(3);
    director()->step(1.0f);
    EXPECT_EQ(_node->getPositionX(), 0.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
}
