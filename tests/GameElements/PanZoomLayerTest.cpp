// Two-finger pan and pinch of the board: clamping, half speed at the bounds, the glide back, holding,
// the scale animation, forgotten touches and the clip.
#include "GameElements/PanZoomLayer.h"

#include "GameElements/ListenerDispatcher.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "gameplay/GestureTestSupport.h"

#include <algorithm>

using engine::Rect;
using engine::RenderCommand;
using engine::Size;
using engine::Vec2;
using namespace gestures;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The board 2000 × 2000 in a pan area of 640 × 800 at the bottom of the screen, routed like the game's:
// the layer takes part with exactly two fingers.
class PanZoomLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = engine::Scene::create();
        _layer = PanZoomLayer::create();
        _layer->setContentSize(Size(2000, 2000));
        _layer->SetMinScale(0.25f);
        _layer->SetMaxScale(1.0f);
        _layer->setScale(0.5f);
        _layer->SetPanBoundsRect(Rect(0, 0, 640, 800));
        place(Vec2(-200, -200));
        _layer->minTouches = 2;
        _layer->maxTouches = 2;
        _scene->addChild(_layer);
        director()->runWithScene(_scene);
        director()->step(kFrame);
        _dispatcher = engine::RefPtr<ListenerDispatcher>(ListenerDispatcher::create());
        _dispatcher->addListener(_layer);
    }
    void TearDown() override {
        _dispatcher.reset();
        EngineTest::TearDown();
    }

    // Puts the board at `position` directly, without the resistance at the bounds.
    void place(const Vec2& position) {
        const Rect bounds = _layer->GetPanBoundsRect();
        _layer->SetPanBoundsRect(Rect::ZERO);
        _layer->setPosition(position);
        _layer->SetPanBoundsRect(bounds);
    }

    // Two fingers `spread` apart (horizontally) about `centre`.
    void twoFingersDown(const Vec2& centre, float spread) {
        down(1, centre - Vec2(spread / 2, 0));
        down(2, centre + Vec2(spread / 2, 0));
    }
    void twoFingersTo(const Vec2& centre, float spread) {
        moveBoth(1, centre - Vec2(spread / 2, 0), 2, centre + Vec2(spread / 2, 0));
    }
    void twoFingersUp(const Vec2& centre, float spread) {
        up(1, centre - Vec2(spread / 2, 0));
        up(2, centre + Vec2(spread / 2, 0));
    }

    engine::Scene* _scene = nullptr;
    PanZoomLayer* _layer = nullptr;
    engine::RefPtr<ListenerDispatcher> _dispatcher;
};

} // namespace

TEST_F(PanZoomLayerTest, StartsInvisibleWithItsDefaults) {
    engine::RefPtr<PanZoomLayer> fresh(PanZoomLayer::create());
    EXPECT_FLOAT_EQ(fresh->GetMaxScale(), 2.5f);
    EXPECT_FLOAT_EQ(fresh->GetMinScale(), 1.0f);
    EXPECT_EQ(fresh->GetPanBoundsRect(), Rect::ZERO);
    EXPECT_FALSE(fresh->IsHeld());
    EXPECT_EQ(fresh->getOpacity(), 0);
    EXPECT_EQ(fresh->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_EQ(fresh->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(fresh->minTouches, 1);
    EXPECT_EQ(fresh->maxTouches, 1);
}

TEST_F(PanZoomLayerTest, APinchScalesByTheFingersSpreadWithinTheLimits) {
    struct Case {
        float startScale, factor, expected;
    };
    const Case cases[] = {
        {0.5f, 2.0f, 1.0f},   // doubles to exactly the largest scale
        {0.5f, 3.0f, 1.0f},   // would pass it: stops there
        {0.6f, 1.5f, 0.9f},   // within the limits
        {0.5f, 0.25f, 0.25f}, // shrinks to the smallest scale
        {0.3f, 0.5f, 0.25f},  // would pass it: stops there
    };
    int id = 10;
    for (const Case& c : cases) {
        _layer->setScale(c.startScale);
        const Vec2 centre(320, 400);
        down(id, centre - Vec2(50, 0));
        down(id + 1, centre + Vec2(50, 0));
        moveBoth(id, centre - Vec2(50 * c.factor, 0), id + 1, centre + Vec2(50 * c.factor, 0));
        EXPECT_NEAR(_layer->getScale(), c.expected, 1e-5) << "from " << c.startScale << " by " << c.factor;
        up(id, centre);
        up(id + 1, centre);
        steps(10, kFrame);
        id += 2;
    }
}

TEST_F(PanZoomLayerTest, FingersReportedOneByOneZoomAsMuchAsFingersReportedTogether) {
    // Touch screens report each finger's move in an event of its own.
    down(1, {270, 400});
    down(2, {370, 400});
    move(1, {260, 400});
    move(2, {380, 400});
    move(1, {250, 400});
    move(2, {390, 400});
    EXPECT_NEAR(_layer->getScale(), 0.5f * 140.0f / 100.0f, 1e-5);
    up(1, {250, 400});
    up(2, {390, 400});
}

TEST_F(PanZoomLayerTest, TwoFingersThatPanOneEventEachNeverChangeTheZoom) {
    // Both fingers move together, each reported in an event of its own, as touch screens do; at the
    // smallest and the largest scale one half of each step would be clamped.
    const float scales[] = {0.25f, 0.5f, 1.0f};
    const Vec2 moves[] = {{6, 0}, {0, 5}, {-4, -3}, {7, 7}};
    int id = 20;
    for (float scale : scales) {
        for (const Vec2& by : moves) {
            _layer->setScale(scale);
            Vec2 a(270, 400), b(370, 400);
            down(id, a);
            down(id + 1, b);
            for (int i = 0; i < 15; ++i) {
                a += by;
                move(id, a);
                b += by;
                move(id + 1, b);
                EXPECT_NEAR(_layer->getScale(), scale, 1e-5)
                    << "at " << scale << " after " << i + 1 << " steps";
            }
            up(id, a);
            up(id + 1, b);
            steps(10, kFrame);
            id += 2;
        }
    }
}

TEST_F(PanZoomLayerTest, ThePointUnderTheFingersStaysUnderThemWhileZooming) {
    const Vec2 centre(320, 400);
    const Vec2 boardPoint = _layer->convertToNodeSpace(centre);
    twoFingersDown(centre, 100);
    twoFingersTo(centre, 120);
    EXPECT_NEAR(_layer->getScale(), 0.6f, 1e-5);
    const Vec2 now = _layer->convertToWorldSpace(boardPoint);
    EXPECT_NEAR(now.x, centre.x, 0.01);
    EXPECT_NEAR(now.y, centre.y, 0.01);
    twoFingersUp(centre, 120);
}

TEST_F(PanZoomLayerTest, InsideTheBoundsTheBoardFollowsTheFingersMidpoint) {
    place(Vec2(-200, -100));
    twoFingersDown({320, 400}, 100);
    twoFingersTo({290, 380}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionX(), -230);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -120);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f);
    twoFingersUp({290, 380}, 100);
}

TEST_F(PanZoomLayerTest, DraggedPastTheLeftBoundItMovesAtHalfSpeedAndGlidesBackInAboutFourFrames) {
    place(Vec2(0, -200));
    twoFingersDown({320, 400}, 100);
    twoFingersTo({420, 400}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionX(), 50) << "half of the fingers' 100 points";
    twoFingersTo({520, 400}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionX(), 100);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -200) << "the vertical position was inside its bounds";
    twoFingersUp({520, 400}, 100);

    EXPECT_TRUE(_layer->isCorrectingNow());
    std::vector<float> xs;
    for (int frame = 0; frame < 6; ++frame) {
        director()->step(kFrame);
        xs.push_back(_layer->getPositionX());
    }
    EXPECT_NEAR(xs[0], 75, 1e-3);
    EXPECT_NEAR(xs[2], 25, 1e-3);
    EXPECT_NEAR(xs[3], 0, 1e-3);
    EXPECT_FLOAT_EQ(xs[5], 0);
    EXPECT_FALSE(_layer->isCorrectingNow());
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -200);
}

TEST_F(PanZoomLayerTest, DraggedDownPastTheTopItMovesAtHalfSpeedAndGlidesBackToTheTopEdge) {
    // At scale 0.5 the board is 1000 high in a bounds 800 high: its bottom may not go below -200, where
    // its top meets the top of the bounds.
    twoFingersDown({320, 400}, 100);
    twoFingersTo({320, 500}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -100) << "inside the bounds the board follows at full speed";
    twoFingersTo({320, 300}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -200);
    twoFingersTo({320, 200}, 100);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -250) << "past the top edge: half speed";
    twoFingersUp({320, 200}, 100);
    steps(6, kFrame);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), -200);
    EXPECT_FLOAT_EQ(_layer->getPositionX(), -200);
}

TEST_F(PanZoomLayerTest, ABoardNarrowerThanItsBoundsEndsCentredHorizontally) {
    _layer->setContentSize(Size(400, 2000));
    _layer->setScale(1.0f);
    place(Vec2(0, -200));
    twoFingersDown({320, 400}, 100);
    twoFingersTo({340, 400}, 100);
    twoFingersUp({340, 400}, 100);
    steps(8, kFrame);
    EXPECT_FLOAT_EQ(_layer->getPositionX(), 120);
    EXPECT_FALSE(_layer->isCorrectingNow());
}

TEST_F(PanZoomLayerTest, AHeldLayerIgnoresTwoFingerGestures) {
    _layer->Holding();
    const Vec2 before = _layer->getPosition();
    twoFingersDown({320, 400}, 100);
    EXPECT_FALSE(_layer->isActive);
    twoFingersTo({420, 300}, 300);
    twoFingersUp({420, 300}, 300);
    steps(6, kFrame);
    EXPECT_EQ(_layer->getPosition(), before);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f);
    _layer->correctFinalPosition(0.0f);
    EXPECT_FALSE(_layer->isCorrectingNow()) << "a held layer is not corrected";

    _layer->UnHolding();
    twoFingersDown({320, 400}, 100);
    twoFingersTo({320, 400}, 150);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.75f);
    twoFingersUp({320, 400}, 150);
}

TEST_F(PanZoomLayerTest, AnimateToScaleReachesTheTargetExactlyAfterAboutTheDurationAndStops) {
    _layer->setScale(1.0f);
    _layer->SetMinScale(0.5f);
    _layer->animateToScale(0.5f, 0.2f);
    EXPECT_TRUE(_layer->isAnimatingScaleNow());
    steps(10, kFrame);
    EXPECT_GT(_layer->getScale(), 0.5f);
    steps(3, kFrame);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f);
    EXPECT_FALSE(_layer->isAnimatingScaleNow());
    steps(5, kFrame);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f);
}

TEST_F(PanZoomLayerTest, AnimateToScaleAlsoPutsTheBoardInsideItsBoundsForTheSmallestScale) {
    _layer->SetMinScale(0.3f);
    _layer->setScale(1.0f);
    place(Vec2(-1200, -900));
    _layer->animateToScale(0.3f, 0.2f);
    steps(20, kFrame);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.3f);
    // 600 × 600 at scale 0.3, centred in the 640 × 800 bounds.
    EXPECT_FLOAT_EQ(_layer->getPositionX(), 20);
    EXPECT_FLOAT_EQ(_layer->getPositionY(), 100);
}

TEST_F(PanZoomLayerTest, ACancelledGestureLeavesNoStaleTouches) {
    twoFingersDown({320, 400}, 100);
    EXPECT_EQ(_layer->knownTouchCount(), 2u);
    director()->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(_layer->knownTouchCount(), 0u);

    down(7, {320, 400});
    move(7, {400, 300});
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f) << "one finger neither zooms nor pans";
    EXPECT_EQ(_layer->getPosition(), Vec2(-200, -200));
    up(7, {400, 300});
    EXPECT_EQ(_layer->knownTouchCount(), 0u);
}

TEST_F(PanZoomLayerTest, ReturningToTheForegroundForgetsTheFingersThatWereDown) {
    twoFingersDown({320, 400}, 100);
    director()->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterForeground");
    EXPECT_EQ(_layer->knownTouchCount(), 0u);
    twoFingersUp({320, 400}, 100);
}

TEST_F(PanZoomLayerTest, LeavingTheStageForgetsTouchesTimersAndTheSubscription) {
    twoFingersDown({320, 400}, 100);
    engine::RefPtr<PanZoomLayer> keep(_layer);
    _layer->animateToScale(1.0f, 0.2f);
    _layer->removeFromParent();
    EXPECT_EQ(_layer->knownTouchCount(), 0u);
    steps(5, kFrame);
    EXPECT_FLOAT_EQ(_layer->getScale(), 0.5f) << "no frame callback off the stage";
    director()->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterForeground");
    twoFingersUp({320, 400}, 100);
    _dispatcher->removeListener(_layer);
}

TEST_F(PanZoomLayerTest, ChildrenAreClippedToThePanBoundsAndTwoPointsAbove) {
    // In the shown part of the board: a child outside the clip makes no commands.
    auto* child = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 100, 100);
    child->setPosition(Vec2(800, 800));
    _layer->addChild(child);
    director()->step(kFrame);
    const auto& commands = renderer()->getLastSubmission();
    auto push = std::find_if(commands.begin(), commands.end(), [](const RenderCommand& c) {
        return c.type == RenderCommand::Type::SCISSOR_PUSH;
    });
    ASSERT_NE(push, commands.end());
    EXPECT_EQ(push->rect, Rect(0, 0, 640, 802));
    auto fill = std::find_if(push, commands.end(), [](const RenderCommand& c) {
        return c.type == RenderCommand::Type::FILLED_RECT;
    });
    auto pop = std::find_if(push, commands.end(), [](const RenderCommand& c) {
        return c.type == RenderCommand::Type::SCISSOR_POP;
    });
    ASSERT_NE(fill, commands.end());
    ASSERT_NE(pop, commands.end());
    EXPECT_LT(fill - commands.begin(), pop - commands.begin()) << "the child is drawn inside the clip";

    _layer->SetPanBoundsRect(Rect::ZERO);
    director()->step(kFrame);
    const auto& unclipped = renderer()->getLastSubmission();
    EXPECT_TRUE(std::none_of(unclipped.begin(), unclipped.end(), [](const RenderCommand& c) {
        return c.type == RenderCommand::Type::SCISSOR_PUSH;
    })) << "no bounds, no clip";
}

TEST_F(PanZoomLayerTest, WithoutBoundsTheLayerMovesFreelyAndIsNeverCorrected) {
    _layer->SetPanBoundsRect(Rect::ZERO);
    _layer->setPosition(Vec2(500, 500));
    twoFingersDown({320, 400}, 100);
    twoFingersTo({420, 400}, 100);
    twoFingersUp({420, 400}, 100);
    steps(6, kFrame);
    EXPECT_EQ(_layer->getPosition(), Vec2(600, 500));
}
