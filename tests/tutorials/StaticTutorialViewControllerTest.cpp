// The tutorial gallery on a navigation stack: the six pages and their layout under the title bar, drags,
// flicks (fast, slow, released at once), the snap, the first and last pages, back, and a new size.
#include "tutorials/StaticTutorialViewController.h"

#include "../kit/KitTestFixture.h"

#include "kit/InterstitialTutorialLayer.h"
#include "kit/NavigationController.h"

#include "engine/action/ActionManager.h"

#include <cmath>

class StaticTutorialTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        root = ViewController::create();
        navigation = NavigationController::createWithRootController(root);
        stage()->addChild(navigation);
        navigation->setContentSize(engine::Size(640, 960));
        gallery = StaticTutorialViewController::createWith(theme());
        ASSERT_NE(gallery, nullptr);
        navigation->pushViewController(gallery, false);
        steps(2);
    }

    float width() const { return gallery->getView()->getContentSize().width; }
    float step() const {
        return gallery->getPages().front()->getContentSize().width * gallery->getPageScale() + 20.0f;
    }
    int primaryIndex() const {
        const auto& pages = gallery->getPages();
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == gallery->getPrimary())
                return static_cast<int>(i);
        return -1;
    }
    // The page whose centre is nearest the screen's centre.
    int centredIndex() const {
        const auto& pages = gallery->getPages();
        int best = -1;
        float distance = 1e9f;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const float d = std::fabs(pages[i]->getPositionX() - width() * 0.5f);
            if (d < distance) {
                distance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
    float centreOffset(int page) const {
        return gallery->getPages()[static_cast<std::size_t>(page)]->getPositionX() - width() * 0.5f;
    }
    // A drag at y 400 from x through `moves` moves of `dx` each, one every `framesPerMove` frames; the
    // release comes `framesBeforeUp` frames after the last move, at the last place.
    void drag(float x, float dx, int moves, int framesPerMove, int framesBeforeUp) {
        touchDown(x, 400.0f);
        for (int i = 1; i <= moves; ++i) {
            steps(framesPerMove);
            touchMove(x + dx * static_cast<float>(i), 400.0f);
        }
        steps(framesBeforeUp);
        touchUp(x + dx * static_cast<float>(moves), 400.0f);
    }
    void settle() { steps(20); }

    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    StaticTutorialViewController* gallery = nullptr;
};

TEST_F(StaticTutorialTest, SixPagesThatTakeNoTouchesStandInARowUnderTheTitleBarFromTheFirstCentred) {
    const auto& pages = gallery->getPages();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(StaticTutorialViewController::pagePictures(),
              (std::vector<std::string>{"startTut.png", "setTut.png", "xTut.png", "hintTut.png",
                                        "zoomTut.png", "colorTut.png"}));
    EXPECT_EQ(primaryIndex(), 2);
    const float h = gallery->getView()->getContentSize().height;
    ListTitleBar* bar = gallery->getTitleBar();
    const float room = bar->getBoundingBox().getMinY();
    EXPECT_FLOAT_EQ(gallery->getPageScale(), (room - 80.0f) / h);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        InterstitialTutorialLayer* page = pages[i].get();
        EXPECT_FALSE(page->isDismissable());
        EXPECT_EQ(page->getParent(), gallery->getView());
        EXPECT_FLOAT_EQ(page->getScale(), gallery->getPageScale());
        EXPECT_FLOAT_EQ(page->getPositionX(), 320.0f + static_cast<float>(i) * step());
        EXPECT_FLOAT_EQ(page->getPositionY(), room * 0.5f);
        // 40 points free above and below each page.
        EXPECT_NEAR(page->getBoundingBox().getMaxY(), room - 40.0f, 0.01f);
        EXPECT_NEAR(page->getBoundingBox().getMinY(), 40.0f, 0.01f);
    }
    EXPECT_TRUE(gallery->getView()->isClippingEnabled());
}

TEST_F(StaticTutorialTest, ATapWithoutADragSlidesTheStripToTheThirdPage) {
    tap(320.0f, 400.0f);
    EXPECT_EQ(primaryIndex(), 2);
    steps(6);
    EXPECT_GT(centreOffset(2), 1.0f) << "the strip slides over 0.2 s";
    settle();
    EXPECT_NEAR(centreOffset(2), 0.0f, 0.01f);
}

// Drags that start on the first page, centred, and end somewhere.
struct SwipeCase {
    const char* name;
    float dx;
    int moves;
    int framesPerMove;
    int framesBeforeUp;
    int centredAfter;
};

class StaticTutorialSwipeTest : public StaticTutorialTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(StaticTutorialSwipeTest, TheStripSnapsToTheRightPage) {
    const SwipeCase& c = GetParam();
    drag(400.0f, c.dx, c.moves, c.framesPerMove, c.framesBeforeUp);
    settle();
    EXPECT_EQ(primaryIndex(), c.centredAfter);
    EXPECT_EQ(centredIndex(), c.centredAfter);
    EXPECT_NEAR(centreOffset(c.centredAfter), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaticTutorialSwipeTest,
    ::testing::Values(
        // 15 points in a frame is 900 points a second: the next page.
        SwipeCase{"QuickFlickLeftAdvancesOnePage", -15.0f, 4, 1, 1, 1},
        SwipeCase{"QuickFlickRightOnTheFirstPageStaysThere", 15.0f, 4, 1, 1, 0},
        // 240 points a second, far enough to bring the third page under the centre, then a rest.
        SwipeCase{"SlowDragEndingOnTheThirdPageSnapsToIt", -4.0f, 242, 1, 10, 2},
        // A drag that stops before it is released is no flick: back to the page under the centre.
        SwipeCase{"DragThatRestsBeforeTheReleaseSnapsBack", -20.0f, 5, 1, 30, 0},
        // Released in the frame of its last move: more than 30 points in that move changes the page.
        SwipeCase{"ReleasedAtOnceAfterALongMoveChangesThePage", -40.0f, 1, 1, 0, 1},
        SwipeCase{"ReleasedAtOnceAfterAShortMoveSnapsBack", -20.0f, 1, 1, 0, 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StaticTutorialTest, TheLastPageIsTheLastEvenAfterAnotherFlickLeft) {
    gallery->setPrimary(gallery->getPages().back().get());
    gallery->scrollToPrimary();
    settle();
    ASSERT_EQ(centredIndex(), 5);
    drag(400.0f, -15.0f, 4, 1, 1);
    settle();
    EXPECT_EQ(primaryIndex(), 5);
    EXPECT_NEAR(centreOffset(5), 0.0f, 0.01f);
    EXPECT_EQ(gallery->getNextPrimary(), nullptr);
    gallery->setPrimary(nullptr);
    EXPECT_EQ(primaryIndex(), 5);
}

TEST_F(StaticTutorialTest, LeavingHidesEveryPageButThePrimaryOne) {
    tap(320.0f, 400.0f);
    settle();
    gallery->onBackButton(nullptr, engine::Widget::TouchEventType::ENDED);
    const auto& pages = gallery->getPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i]->isVisible(), i == 2) << "page " << i;
}

TEST_F(StaticTutorialTest, ANewSizeKeepsThePrimaryPageCentredAndFitsThePagesUnderTheBar) {
    tap(320.0f, 400.0f);
    settle();
    // The window turned to landscape: the screen is given its new size.
    gallery->setContentSize(engine::Size(960, 640));
    steps(1);
    const float h = gallery->getView()->getContentSize().height;
    ASSERT_FLOAT_EQ(width(), 960.0f);
    const float room = gallery->getTitleBar()->getBoundingBox().getMinY();
    EXPECT_FLOAT_EQ(gallery->getPageScale(), (room - 80.0f) / h);
    EXPECT_NEAR(centreOffset(2), 0.0f, 0.01f);
    EXPECT_NEAR(centreOffset(3), step(), 0.01f);
    // Dragging still measures from the new centre.
    drag(400.0f, -15.0f, 4, 1, 1);
    settle();
    EXPECT_EQ(primaryIndex(), 3);
    EXPECT_NEAR(centreOffset(3), 0.0f, 0.01f);
}
