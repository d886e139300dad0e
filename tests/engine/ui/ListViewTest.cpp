// List and scroll views: layout, dragging, inertia, bounce back, jumps, clipping and items taking touches.
#include "WidgetTestFixture.h"

#include "engine/render/RenderCommand.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

// A 200 × 300 vertical list at (100, 100) holding ten 100 × 50 items 10 apart: 590 points of content,
// so the container runs from y = −290 (top shown) to 0 (bottom shown).
class ListViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        _list = ListView::create();
        _list->setPosition(Vec2(100, 100));
        _list->setContentSize(Size(200, 300));
        _list->setItemsMargin(10);
        for (int i = 0; i < 10; ++i)
            _list->pushBackCustomItem(item(100, 50));
        _list->addEventListener([this](Ref*, ScrollView::EventType type) { _scrollEvents.push_back(type); });
        scene->addChild(_list);
    }
    static Widget* item(float w, float h) {
        Widget* widget = Widget::create();
        widget->setContentSize(Size(w, h));
        return widget;
    }
    float innerY() const { return _list->getInnerContainerPosition().y; }
    // A drag from (x, y0) by `dy` in `frames` equal moves, one a frame; then the finger lifts, at once or
    // after holding still for `holdSeconds`.
    void drag(float x, float y0, float dy, int frames, float holdSeconds = 0) {
        down(x, y0);
        director()->step(kFrame);
        for (int i = 1; i <= frames; ++i) {
            move(x, y0 + dy * float(i) / float(frames));
            director()->step(kFrame);
        }
        if (holdSeconds > 0)
            steps(int(holdSeconds / kFrame), kFrame);
        up(x, y0 + dy);
    }
    bool sawEvent(ScrollView::EventType type) const {
        for (ScrollView::EventType t : _scrollEvents)
            if (t == type)
                return true;
        return false;
    }

    ListView* _list = nullptr;
    std::vector<ScrollView::EventType> _scrollEvents;
};

TEST_F(ListViewTest, StacksItemsFromTheTopWithMarginsAndGravity) {
    EXPECT_EQ(_list->getInnerContainerSize(), Size(200, 590));
    EXPECT_FLOAT_EQ(innerY(), -290) << "a new list shows its first item at the top";
    const auto& items = _list->getItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->getPosition(), Vec2(50, 565)) << "left-aligned, anchor in the middle";
    EXPECT_EQ(items[1]->getPosition(), Vec2(50, 505));
    EXPECT_EQ(items[9]->getPosition(), Vec2(50, 25));

    struct Case {
        ListView::Gravity gravity;
        float x;
    };
    for (const Case& c :
         {Case{ListView::Gravity::RIGHT, 150}, Case{ListView::Gravity::CENTER_HORIZONTAL, 100},
          Case{ListView::Gravity::LEFT, 50}}) {
        _list->setGravity(c.gravity);
        EXPECT_FLOAT_EQ(items[3]->getPositionX(), c.x);
    }

    Widget* first = item(100, 80);
    first->setAnchorPoint(Vec2::ZERO);
    _list->insertCustomItem(first, 0);
    EXPECT_EQ(_list->getIndex(first), 0);
    EXPECT_EQ(_list->getInnerContainerSize(), Size(200, 680));
    EXPECT_EQ(first->getPosition(), Vec2(0, 600));
    EXPECT_FLOAT_EQ(innerY(), -380) << "the top stays in view as the content grows";

    _list->removeItem(0);
    items[0]->removeFromParent();
    EXPECT_EQ(_list->getItems().size(), 9u) << "an item leaving by itself leaves the list";
    EXPECT_EQ(_list->getInnerContainerSize(), Size(200, 530));
    _list->removeAllItems();
    EXPECT_TRUE(_list->getItems().empty());
    EXPECT_EQ(_list->getInnerContainerSize(), Size(200, 300));
}

TEST_F(ListViewTest, HorizontalListLinesItemsUpFromTheLeft) {
    _list->setDirection(ScrollView::Direction::HORIZONTAL);
    _list->setGravity(ListView::Gravity::BOTTOM);
    EXPECT_EQ(_list->getInnerContainerSize(), Size(1090, 300));
    EXPECT_EQ(_list->getItems()[0]->getPosition(), Vec2(50, 25));
    EXPECT_EQ(_list->getItems()[1]->getPosition(), Vec2(160, 25));
    _list->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(_list->getInnerContainerPosition().x, -890);
    EXPECT_FLOAT_EQ(_list->getScrolledPercentHorizontal(), 100);
}

TEST_F(ListViewTest, JumpsToPercentages) {
    struct Case {
        float percent;
        float y;
    };
    for (const Case& c : {Case{0, -290}, Case{100, 0}, Case{50, -145}, Case{-10, -290}, Case{150, 0}}) {
        SCOPED_TRACE(c.percent);
        _list->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(innerY(), c.y);
    }
    _list->jumpToPercentVertical(30);
    // The scroll position as a list screen remembers it, restored after rebuilding the items.
    float v = (_list->getInnerContainerSize().height + innerY() - 300) /
              (_list->getInnerContainerSize().height - 300) * 100;
    EXPECT_NEAR(v, 30, 1e-3);
    EXPECT_NEAR(_list->getScrolledPercentVertical(), 30, 1e-3);
    _list->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(), -290);
    _list->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
}

TEST_F(ListViewTest, FlickGlidesOnAndSlowsDown) {
    // Upwards 100 points in five frames: about 1200 points a second.
    drag(200, 150, 100, 5);
    float released = innerY();
    EXPECT_NEAR(released, -190, 1e-3);
    EXPECT_TRUE(_list->isAutoScrolling() || _list->isScrolling());
    std::vector<float> track;
    for (int i = 0; i < 12; ++i) {
        director()->step(kFrame);
        track.push_back(innerY());
    }
    EXPECT_GT(track[0], released);
    for (std::size_t i = 1; i < track.size(); ++i)
        EXPECT_GE(track[i], track[i - 1]);
    EXPECT_LT(track[11] - track[10], track[1] - track[0]) << "it slows down";
    steps(300, kFrame);
    float rest = innerY();
    director()->step(kFrame);
    EXPECT_FLOAT_EQ(innerY(), rest) << "and stops";
    EXPECT_LE(rest, 0.0f);
    EXPECT_GT(rest, released + 50);
}

TEST_F(ListViewTest, WithoutInertiaTheListStopsWhereTheFingerLifts) {
    _list->setInertiaScrollEnabled(false);
    drag(200, 150, 100, 5);
    steps(30, kFrame);
    EXPECT_NEAR(innerY(), -190, 1e-3);
}

TEST_F(ListViewTest, FingerHeldStillBeforeLiftingDoesNotGlide) {
    drag(200, 150, 100, 5, 0.3f);
    steps(30, kFrame);
    EXPECT_NEAR(innerY(), -190, 1e-3);
}

TEST_F(ListViewTest, DraggedPastTheTopItBouncesBack) {
    _list->setBounceEnabled(true);
    // Downwards from the top position: the content's top comes away from the view's top edge.
    down(200, 300);
    director()->step(kFrame);
    move(200, 200);
    director()->step(kFrame);
    EXPECT_NEAR(innerY(), -340, 1e-3) << "past the edge the content follows at half speed";
    steps(20, kFrame);
    up(200, 200);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::BOUNCE_TOP));
    steps(int(ScrollView::kBounceBackDuration / kFrame) + 2, kFrame);
    EXPECT_FLOAT_EQ(innerY(), -290);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::SCROLLING_ENDED));
}

TEST_F(ListViewTest, FlickPastTheBottomOvershootsAndSettles) {
    _list->setBounceEnabled(true);
    drag(200, 110, 250, 5);
    float highest = innerY();
    for (int i = 0; i < 200; ++i) {
        director()->step(kFrame);
        highest = std::max(highest, innerY());
    }
    EXPECT_GT(highest, 0.0f) << "it glides past the end";
    EXPECT_FLOAT_EQ(innerY(), 0.0f) << "and comes back to it";
    EXPECT_TRUE(sawEvent(ScrollView::EventType::BOUNCE_BOTTOM));
}

TEST_F(ListViewTest, WithoutBounceTheEdgesHold) {
    _list->setBounceEnabled(false);
    drag(200, 300, -100, 5);
    EXPECT_FLOAT_EQ(innerY(), -290);
    drag(200, 110, 600, 3);
    steps(120, kFrame);
    EXPECT_FLOAT_EQ(innerY(), 0);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::SCROLL_TO_BOTTOM));
}

TEST_F(ListViewTest, DragThatStartsOnAButtonScrollsAndCancelsThePress) {
    addFrame("cell.png", 100, 50);
    _list->removeAllItems();
    std::vector<std::string> events;
    for (int i = 0; i < 10; ++i) {
        Button* b = Button::create("cell.png", "", "", TextureResType::PLIST);
        b->addTouchEventListener([&events, i](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                events.push_back("ended" + std::to_string(i));
            if (type == Widget::TouchEventType::CANCELLED)
                events.push_back("cancelled" + std::to_string(i));
        });
        _list->pushBackCustomItem(b);
    }
    _list->setInertiaScrollEnabled(false);
    // Item 0 covers y 350 … 400 on screen.
    down(150, 375);
    up(150, 375);
    EXPECT_EQ(events, std::vector<std::string>{"ended0"});
    EXPECT_FLOAT_EQ(innerY(), -290);

    events.clear();
    down(150, 375);
    move(150, 380);
    EXPECT_FLOAT_EQ(innerY(), -290) << "a small slip is still a tap";
    move(150, 420);
    move(150, 435);
    up(150, 435);
    EXPECT_EQ(events, std::vector<std::string>{"cancelled0"});
    EXPECT_NEAR(innerY(), -230, 1e-3) << "the content followed the finger from where it went down";
}

TEST_F(ListViewTest, ItemsCutOffByTheClipTakeNoTouches) {
    addFrame("cell.png", 100, 50);
    _list->removeAllItems();
    int ended = 0;
    for (int i = 0; i < 10; ++i) {
        Button* b = Button::create("cell.png", "", "", TextureResType::PLIST);
        b->addTouchEventListener([&ended](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                ++ended;
        });
        _list->pushBackCustomItem(b);
    }
    // Item 5 sits at y 50 … 100 on screen, under the view's bottom edge (100).
    down(150, 70);
    up(150, 70);
    EXPECT_EQ(ended, 0);
    _list->setClippingEnabled(false);
    down(150, 70);
    up(150, 70);
    EXPECT_EQ(ended, 1);
}

TEST_F(ListViewTest, ClippingWrapsTheContentInAScissor) {
    auto scissors = [this]() {
        std::vector<Rect> rects;
        for (const RenderCommand& c : renderer()->getLastSubmission())
            if (c.type == RenderCommand::Type::SCISSOR_PUSH)
                rects.push_back(c.rect);
        return rects;
    };
    addFrame("cell.png", 100, 50);
    // At the top, in view: content outside the clip makes no commands.
    _list->insertCustomItem(Button::create("cell.png", "", "", TextureResType::PLIST), 0);
    director()->step(kFrame);
    EXPECT_EQ(scissors(), std::vector<Rect>{Rect(100, 100, 200, 300)});
    _list->setClippingEnabled(false);
    director()->step(kFrame);
    EXPECT_TRUE(scissors().empty());
}

TEST_F(ListViewTest, ScrollBarShowsWhileScrollingOnlyWhenEnabled) {
    auto barVisible = [this]() {
        for (Node* child : static_cast<Node*>(_list)->getChildren())
            if (child != _list->getInnerContainer() && child->isVisible())
                return true;
        return false;
    };
    EXPECT_FALSE(barVisible());
    down(200, 150);
    move(200, 200);
    EXPECT_TRUE(barVisible());
    up(200, 200);
    steps(120, kFrame);
    EXPECT_FALSE(barVisible()) << "it hides once the list rests";
    _list->setScrollBarEnabled(false);
    down(200, 150);
    move(200, 200);
    EXPECT_FALSE(barVisible());
    up(200, 200);
}

TEST_F(ListViewTest, ResizingTheViewKeepsTheTopInView) {
    _list->setContentSize(Size(200, 400));
    EXPECT_FLOAT_EQ(innerY(), -190);
    _list->setContentSize(Size(200, 800));
    EXPECT_EQ(_list->getInnerContainerSize(), Size(200, 800));
    EXPECT_FLOAT_EQ(innerY(), 0);
    EXPECT_EQ(_list->getItems()[0]->getPosition(), Vec2(50, 775));
}

TEST_F(ListViewTest, ZeroWidthHorizontalListDoesNotScroll) {
    _list->setDirection(ScrollView::Direction::HORIZONTAL);
    _list->setContentSize(Size(0, 300));
    _list->setClippingEnabled(false);
    addFrame("cell.png", 100, 50);
    Button* b = Button::create("cell.png", "", "", TextureResType::PLIST);
    _list->pushBackCustomItem(b);
    Vec2 before = _list->getInnerContainerPosition();
    Vec2 at = b->convertToWorldSpace(Vec2(50, 25));
    down(at.x, at.y);
    move(at.x - 80, at.y);
    up(at.x - 80, at.y);
    EXPECT_EQ(_list->getInnerContainerPosition(), before);
}

TEST_F(ListViewTest, TouchCatchesTheGlidingContent) {
    drag(200, 150, 100, 5);
    steps(3, kFrame);
    down(200, 200);
    float caught = innerY();
    EXPECT_TRUE(sawEvent(ScrollView::EventType::SCROLLING_ENDED));
    steps(10, kFrame);
    EXPECT_FLOAT_EQ(innerY(), caught);
    up(200, 200);
    steps(10, kFrame);
    EXPECT_FLOAT_EQ(innerY(), caught) << "a still finger lets go without a push";
}

TEST_F(ListViewTest, TouchWhoseEndWentUnseenDoesNotDisturbTheNextOne) {
    _list->setInertiaScrollEnabled(false);
    down(200, 150);
    move(200, 200);
    EXPECT_NEAR(innerY(), -240, 1e-3);
    _list->pause();
    up(200, 200); // a paused list hears nothing
    _list->resume();
    down(200, 300);
    move(200, 310);
    up(200, 310);
    EXPECT_NEAR(innerY(), -230, 1e-3) << "the new finger moves the content by its own 10 points";
}

TEST_F(ListViewTest, TapThatStopsTheGlideDoesNotPressTheItemUnderIt) {
    addFrame("cell.png", 100, 50);
    _list->removeAllItems();
    std::vector<std::string> events;
    for (int i = 0; i < 10; ++i) {
        Button* b = Button::create("cell.png", "", "", TextureResType::PLIST);
        b->addTouchEventListener([&events](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                events.push_back("ended");
            if (type == Widget::TouchEventType::CANCELLED)
                events.push_back("cancelled");
        });
        _list->pushBackCustomItem(b);
    }
    // Flick upwards from a point between the buttons (x 100 … 200 holds them).
    drag(250, 150, 100, 5);
    steps(2, kFrame);
    ASSERT_TRUE(_list->isScrolling());
    down(150, 250);
    up(150, 250);
    EXPECT_EQ(events, std::vector<std::string>{"cancelled"});
    down(150, 250);
    up(150, 250);
    EXPECT_EQ(events, (std::vector<std::string>{"cancelled", "ended"})) << "at rest a tap presses";
}

// The wheel: a view position (y down) of a design point.
namespace {
bool wheel(float x, float y, float notches) {
    return Director::getInstance()->getEventDispatcher()->handleMouseScroll(Vec2(x, 960 - y), notches);
}
} // namespace

TEST_F(ListViewTest, TheWheelOverAVerticalListScrollsItAndIsUsedUp) {
    const float top = innerY();
    // Turned towards the user: the content moves up, showing what lies below.
    EXPECT_TRUE(wheel(200, 250, -1));
    EXPECT_FLOAT_EQ(innerY(), top + ScrollView::kWheelStep);
    EXPECT_TRUE(wheel(200, 250, 2.5f));
    EXPECT_FLOAT_EQ(innerY(), top);
    // Past the ends it stops at the edge.
    EXPECT_TRUE(wheel(200, 250, -10));
    EXPECT_FLOAT_EQ(innerY(), 0);
    // Outside the list nothing moves and the wheel goes on to what lies beneath.
    EXPECT_FALSE(wheel(50, 250, 1));
    EXPECT_FLOAT_EQ(innerY(), 0);
    _list->setVisible(false);
    EXPECT_FALSE(wheel(200, 250, 1));
}

TEST_F(ListViewTest, AHorizontalListLeavesTheWheelToWhatLiesBeneath) {
    _list->setDirection(ScrollView::Direction::HORIZONTAL);
    const Vec2 before = _list->getInnerContainerPosition();
    EXPECT_FALSE(wheel(200, 250, 1));
    EXPECT_EQ(_list->getInnerContainerPosition(), before);
}
