// The blocker layer: white and window-sized, it takes every touch so nothing beneath it reacts, while
// what is drawn on it still gets its touches.
#include "kit/BlockerLayer.h"
#include "kit/Buttons.h"

#include "KitTestFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"

namespace {

// What lies beneath a modal layer: a full-screen button and a board-like all-at-once listener at fixed
// priority 3.
struct Beneath {
    explicit Beneath(engine::Scene* stage) {
        button = StateButton::create("");
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setContentSize(engine::Size(640, 960));
        button->setSwallowTouches(false); // the board listens too
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        stage->addChild(button);
        board = engine::EventListenerTouchAllAtOnce::create();
        board->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
            ++boardTouches;
        };
        stage->getEventDispatcher()->addEventListenerWithFixedPriority(board, 3);
    }
    int reached() const { return clicks + boardTouches; }

    StateButton* button = nullptr;
    engine::EventListenerTouchAllAtOnce* board = nullptr;
    int clicks = 0;
    int boardTouches = 0;
};

} // namespace

class BlockerLayerTest : public KitTest {};

TEST_F(BlockerLayerTest, IsAnOpaqueWhiteWindowSizedLayer) {
    BlockerLayer* blocker = BlockerLayer::create();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(blocker->getOpacity(), 255);
    EXPECT_EQ(blocker->getContentSize(), director()->getWinSize());
    ASSERT_NE(blocker->getTouchListener(), nullptr);
    EXPECT_TRUE(blocker->getTouchListener()->isSwallowTouches());
}

TEST_F(BlockerLayerTest, TouchesReachNothingBeneathUntilItLeaves) {
    Beneath beneath(stage());
    tap(100, 100);
    EXPECT_EQ(beneath.clicks, 1);
    EXPECT_EQ(beneath.boardTouches, 1);

    BlockerLayer* blocker = BlockerLayer::create();
    stage()->addChild(blocker);
    tap(100, 100);
    tap(600, 900);
    touchDown(320, 480);
    touchMove(10, 10);
    touchUp(10, 10);
    EXPECT_EQ(beneath.clicks, 1);
    EXPECT_EQ(beneath.boardTouches, 1);

    blocker->removeFromParent();
    tap(100, 100);
    EXPECT_EQ(beneath.clicks, 2);
    EXPECT_EQ(beneath.boardTouches, 2);
}

TEST_F(BlockerLayerTest, ButtonsOnTheLayerStillTakeTheirTouches) {
    Beneath beneath(stage());
    BlockerLayer* blocker = BlockerLayer::create();
    ClickButton* onTop = ClickButton::create("");
    onTop->setAnchorPoint(engine::Vec2(0, 0));
    onTop->setContentSize(engine::Size(100, 100));
    onTop->setPosition(200, 200);
    int clicks = 0;
    onTop->addClickEventListener([&](engine::Ref*) { ++clicks; });
    blocker->addChild(onTop);
    stage()->addChild(blocker);

    tap(250, 250);
    tap(50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beneath.reached(), 0);
}
