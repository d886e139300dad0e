// Touch routing by finger count: who is asked, who is active, who hears moves, ends and cancels.
#include "GameElements/ListenerDispatcher.h"

#include "GameElements/DispatchableListener.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/GestureTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::Touch;
using engine::Vec2;
using namespace gestures;

namespace {

// Records every call as "began:N" (N = touches in the event), "moved", "ended", "cancelled", "asked".
class RecordingListener : public DispatchableListener {
public:
    // The range of finger counts at which this listener may become active, both ends included.
    RecordingListener(int minimum, int maximum) {
        minTouches = minimum;
        maxTouches = maximum;
    }
    // The answer comes from agree, so a test can make a listener refuse without changing its
    // finger range.
    bool shouldBegin(const std::vector<Touch*>&, engine::Event*) override {
        calls.push_back("asked");
        return agree;
    }
    void onTouchesBegan(const std::vector<Touch*>& t, engine::Event*) override {
        calls.push_back("began:" + std::to_string(t.size()));
    }
    void onTouchesMoved(const std::vector<Touch*>&, engine::Event*) override { calls.push_back("moved"); }
    void onTouchesEnded(const std::vector<Touch*>&, engine::Event*) override {
        calls.push_back("ended");
        // The hook runs after the call is recorded and while the dispatcher is still delivering
        // the end, which lets a test change the registrations in the middle of a delivery.
        if (onEnded)
            onEnded();
    }
    void onTouchesCancelled(const std::vector<Touch*>&, engine::Event*) override {
        calls.push_back("cancelled");
    }

    bool agree = true;
    std::function<void()> onEnded;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class ListenerDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _dispatcher = engine::RefPtr<ListenerDispatcher>(ListenerDispatcher::create());
        // The order of registration is the order of delivery. The test of listeners leaving during
        // the end relies on _level being told before _pan.
        _dispatcher->addListener(&_level);
        _dispatcher->addListener(&_pan);
    }
    void TearDown() override {
        // Released before the engine is torn down, so that this reference does not outlast the
        // engine the dispatcher listens to.
        _dispatcher.reset();
        EngineTest::TearDown();
    }

    // Like the level (one finger) and the pan-and-zoom layer (two fingers), registered in that order.
    RecordingListener _level{1, 1};
    RecordingListener _pan{2, 2};
    engine::RefPtr<ListenerDispatcher> _dispatcher;
};

} // namespace

TEST_F(ListenerDispatcherTest, OneFingerActivatesTheOneFingerListenerOnly) {
    down(1, {100, 100});
    // One finger fits the range 1 to 1 but not 2 to 2. The finger count decides who becomes
    // active, not who is asked or told of the begin, so a listener cannot take a begin as a sign
    // that the gesture is its own.
    EXPECT_TRUE(_level.isActive);
    EXPECT_FALSE(_pan.isActive);
    EXPECT_EQ(_pan.calls, (Calls{"asked", "began:1"})) << "the pan listener is asked and told of the begin";
    move(1, {120, 100});
    EXPECT_EQ(_level.calls, (Calls{"asked", "began:1", "moved"}));
    EXPECT_EQ(_pan.calls.back(), "began:1") << "an inactive listener hears no moves";
    // The end goes to both listeners, including the one that was never active.
    up(1, {120, 100});
    EXPECT_EQ(_level.calls.back(), "ended");
    EXPECT_EQ(_pan.calls.back(), "ended");
    EXPECT_FALSE(_level.isActive);
}

TEST_F(ListenerDispatcherTest, SecondFingerHandsTheGestureToTheTwoFingerListenerUntilTheLastFingerLifts) {
    down(1, {100, 100});
    down(2, {300, 100});
    // The second finger raises the count to 2, above the level's maximum of 1, so the level loses
    // the gesture it already had in the same step in which the pan listener gains it.
    EXPECT_FALSE(_level.isActive);
    EXPECT_TRUE(_pan.isActive);
    EXPECT_EQ(_dispatcher->getActiveTouches().size(), 2u);

    moveBoth(1, {90, 100}, 2, {310, 100});
    EXPECT_EQ(_pan.calls.back(), "moved");
    EXPECT_NE(_level.calls.back(), "moved");

    // Lifting a finger does not choose again. One finger is left, which would suit the level, yet
    // the pan listener keeps the gesture although its minimum is 2. Otherwise the end of a zoom
    // would turn into a stroke on the board.
    up(1, {90, 100});
    EXPECT_EQ(_level.calls.back(), "ended");
    EXPECT_EQ(_pan.calls.back(), "ended");
    EXPECT_TRUE(_pan.isActive) << "one finger is still down";
    move(2, {330, 100});
    EXPECT_EQ(_pan.calls.back(), "moved");
    EXPECT_EQ(_level.calls.back(), "ended");

    up(2, {330, 100});
    EXPECT_FALSE(_pan.isActive);
    EXPECT_FALSE(_level.isActive);
    EXPECT_TRUE(_dispatcher->getActiveTouches().empty());
}

TEST_F(ListenerDispatcherTest, TwoFingersLandingTogetherActivateOnlyTheTwoFingerListener) {
    // Both fingers are sent in a single event. Two calls of down would arrive one after the other
    // and pass through the one-finger state first, which is the case tested above.
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesBegin(
        {1, 2}, {toView({100, 100}), toView({300, 100})});
    EXPECT_FALSE(_level.isActive);
    EXPECT_TRUE(_pan.isActive);
    EXPECT_EQ(_pan.calls, (Calls{"asked", "began:2"}));
}

TEST_F(ListenerDispatcherTest, ARefusingListenerStillHearsTheEndOfTheGesture) {
    _level.agree = false;
    down(1, {100, 100});
    move(1, {110, 100});
    up(1, {110, 100});
    // After a refusal neither the begin nor the moves arrive, but the end still does. A listener's
    // end handler must therefore cope with a gesture it never began.
    EXPECT_EQ(_level.calls, (Calls{"asked", "ended"}));
}

TEST_F(ListenerDispatcherTest, SystemCancelReachesEveryListenerAndForgetsTheFingers) {
    down(1, {100, 100});
    down(2, {300, 100});
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(_level.calls.back(), "cancelled");
    EXPECT_EQ(_pan.calls.back(), "cancelled");
    EXPECT_TRUE(_dispatcher->getActiveTouches().empty());
    // If the two cancelled fingers were still remembered, this would be the third and fit neither
    // range.
    down(3, {100, 100});
    EXPECT_TRUE(_level.isActive) << "a new finger counts as the first";
}

TEST_F(ListenerDispatcherTest, CancelAllTouchesForgetsTheRestOfTheGesture) {
    down(1, {100, 100});
    // This cancels in the dispatcher only, while the engine still holds finger 1 down. Were that
    // finger still counted, the next one would make two and activate the pan listener.
    _dispatcher->cancelAllTouches();
    EXPECT_TRUE(_dispatcher->getActiveTouches().empty());
    down(2, {300, 100});
    EXPECT_TRUE(_level.isActive) << "the forgotten finger no longer counts";
    EXPECT_FALSE(_pan.isActive);
    // Lifting a finger the dispatcher has forgotten must do no harm, and it leaves the engine with
    // no touches held.
    up(1, {100, 100});
    up(2, {300, 100});
}

TEST_F(ListenerDispatcherTest, RegistrationIsKeptOnceAndTheEngineListenerLivesWhileAnyoneListens) {
    // The second registration is dropped; a listener kept twice would hear each event twice.
    _dispatcher->addListener(&_level);
    EXPECT_EQ(_dispatcher->getListeners().size(), 2u);
    EXPECT_FALSE(_dispatcher->isRegistered(nullptr));
    EXPECT_TRUE(_dispatcher->isListening());

    RecordingListener stranger{1, 1};
    // Removing a listener that was never added changes nothing, and taking out only one of the two
    // keeps the engine listener in place.
    _dispatcher->removeListener(&stranger);
    _dispatcher->removeListener(&_level);
    EXPECT_TRUE(_dispatcher->isListening());
    _dispatcher->removeListener(&_pan);
    EXPECT_FALSE(_dispatcher->isListening());
    down(1, {100, 100});
    EXPECT_TRUE(_level.calls.empty()) << "nothing is routed once the last listener left";
    up(1, {100, 100});

    // Listening must be able to start again after it has stopped, not only when the dispatcher is
    // new.
    _dispatcher->addListener(&_pan);
    EXPECT_TRUE(_dispatcher->isListening());
    down(2, {100, 100});
    EXPECT_EQ(_pan.calls, (Calls{"asked", "began:1"}));
    up(2, {100, 100});
}

TEST_F(ListenerDispatcherTest, AListenerLeavingDuringTheEndIsNotCalledAgain) {
    // The level removes both listeners when the puzzle is solved, from inside its end handler.
    _level.onEnded = [this] {
        // By the time this runs, the list being delivered to has lost both entries. _level is told
        // first, so _pan is removed before its turn and must be passed over.
        _dispatcher->removeListener(&_level);
        _dispatcher->removeListener(&_pan);
    };
    down(1, {100, 100});
    up(1, {100, 100});
    EXPECT_EQ(_pan.calls, (Calls{"asked", "began:1"}));
    EXPECT_FALSE(_dispatcher->isListening());
}

TEST_F(ListenerDispatcherTest, ADestroyedListenerUnregistersItself) {
    {
        // Declared in a block of its own so that it is destroyed while the dispatcher still lives.
        // Without unregistering itself it would leave a pointer to a dead object, which the next
        // touch would follow.
        RecordingListener shortLived{1, 2};
        _dispatcher->addListener(&shortLived);
        EXPECT_TRUE(_dispatcher->isRegistered(&shortLived));
    }
    EXPECT_EQ(_dispatcher->getListeners().size(), 2u);
    down(1, {100, 100});
    up(1, {100, 100});
    EXPECT_EQ(_level.calls.back(), "ended");
}

TEST_F(ListenerDispatcherTest, ASwallowingButtonAboveTheBoardKeepsItsTouch) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* button = engine::Node::create();
    scene->addChild(button);
    director()->runWithScene(scene);
    // The step lets the scene start running, so that the button's listener, tied to a node of that
    // scene, can take part in the touches.
    director()->step(1.0f / 60.0f);
    auto* buttonListener = engine::EventListenerTouchOneByOne::create();
    buttonListener->setSwallowTouches(true);
    // Only touches above y = 500 are claimed: the first finger, at 800, belongs to the button, and
    // the second, at 100, passes through to the dispatcher.
    buttonListener->onTouchBegan = [](Touch* t, engine::Event*) { return t->getLocation().y > 500.0f; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(buttonListener, button);

    down(1, {100, 800});
    EXPECT_TRUE(_level.calls.empty()) << "the button claimed and swallowed the finger";
    up(1, {100, 800});
    down(2, {100, 100});
    // The count of 1 also shows that the swallowed finger left no trace in the dispatcher.
    EXPECT_EQ(_level.calls, (Calls{"asked", "began:1"}));
    up(2, {100, 100});
}
