// The notice of failed saves: shown on the running scene while the saves fail, carried to the next scene,
// gone once a write works again; it takes no touches.
#include "kit/SaveFailureNotice.h"
#include "kit/Buttons.h"

#include "KitTestFixture.h"

#include "storage/SaveProblems.h"

class SaveFailureNoticeTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SaveProblems::reset();
    }
    void TearDown() override {
        // The notice is released before the check that no engine object outlives the test.
        SaveProblems::reset();
        SaveFailureNotice::update(stage());
        KitTest::TearDown();
    }
    static void failOnce(const char* reason) {
        // The once-per-kind line on standard error is SaveProblems' own test.
        testing::internal::CaptureStderr();
        SaveProblems::noteWrite("pack_2.plist", false, reason);
        testing::internal::GetCapturedStderr();
    }
};

TEST_F(SaveFailureNoticeTest, ItShowsWhileSavesFailFollowsTheRunningSceneAndGoesWhenAWriteWorks) {
    SaveFailureNotice::update(stage());
    EXPECT_EQ(SaveFailureNotice::current(), nullptr);

    failOnce("Read-only file system");
    SaveFailureNotice::update(stage());
    SaveFailureNotice* notice = SaveFailureNotice::current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), stage());
    EXPECT_EQ(notice->getText(), "Progress can't be saved: Read-only file system");
    // Along the top of the visible area, over everything else.
    const engine::Rect visible = director()->getVisibleRect();
    EXPECT_FLOAT_EQ(notice->getPosition().y + notice->getContentSize().height, visible.getMaxY());
    EXPECT_FLOAT_EQ(notice->getContentSize().width, visible.size.width);
    EXPECT_EQ(notice->getLocalZOrder(), SaveFailureNotice::kZOrder);

    failOnce("No space left on device");
    SaveFailureNotice::update(stage());
    EXPECT_EQ(SaveFailureNotice::current(), notice);
    EXPECT_EQ(notice->getText(), "Progress can't be saved: No space left on device");

    engine::Scene* next = engine::Scene::create();
    SaveFailureNotice::update(next);
    EXPECT_EQ(notice->getParent(), next);
    SaveFailureNotice::update(stage());
    EXPECT_EQ(notice->getParent(), stage());

    SaveProblems::noteWrite("pack_2.plist", true, "");
    SaveFailureNotice::update(stage());
    EXPECT_EQ(SaveFailureNotice::current(), nullptr);
}

TEST_F(SaveFailureNoticeTest, ATapOnTheNoticeReachesWhatLiesBelow) {
    int clicks = 0;
    auto* button = StateButton::create("");
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setContentSize(director()->getWinSize());
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    stage()->addChild(button);
    failOnce("Read-only file system");
    SaveFailureNotice::update(stage());
    ASSERT_NE(SaveFailureNotice::current(), nullptr);
    const engine::Vec2 at = worldCentre(SaveFailureNotice::current());
    tap(at.x, at.y);
    EXPECT_EQ(clicks, 1);
}
