// SwitchToggle: the knob's side and the title per state, the delegate on changes only, and taps.
#include "kit/SwitchToggle.h"

#include "KitTestFixture.h"
#include "kit/SharpText.h"

#include "engine/scene/Scale9Sprite.h"

namespace {

struct RecordingDelegate : SwitchToggleDelegate {
    void switchChangedValue(SwitchToggle* toggle) override { changes.push_back(toggle->isSwitchOn()); }
    std::vector<bool> changes;
};

} // namespace

class SwitchToggleTest : public KitTest {
protected:
    // A 160 × 60 switch with its lower-left corner at (100, 200).
    SwitchToggle* makeSwitch() {
        SwitchToggle* toggle = SwitchToggle::createWith(theme());
        toggle->setContentSize(engine::Size(160, 60));
        toggle->setPosition(100, 200);
        toggle->delegate = &_delegate;
        stage()->addChild(toggle);
        return toggle;
    }
    RecordingDelegate _delegate;
};

TEST_F(SwitchToggleTest, StartsOnWithThemePicturesAndLayout) {
    SwitchToggle* toggle = makeSwitch();
    EXPECT_TRUE(toggle->isSwitchOn());
    EXPECT_EQ(toggle->getTitle()->getString(), "On");
    EXPECT_EQ(toggle->getTitle()->getColor(), engine::Color3B(theme()->getSwitchTitleColor()));
    EXPECT_EQ(toggle->getBackground()->getContentSize(), engine::Size(160, 60));
    EXPECT_EQ(toggle->getBackground()->getPosition(), engine::Vec2(80, 30));
    EXPECT_EQ(toggle->getOnKnob()->getContentSize(), engine::Size(80, 50));
    EXPECT_EQ(toggle->getOnKnob()->getAnchorPoint(), engine::Vec2(1, 0.5f));
    EXPECT_EQ(toggle->getOnKnob()->getPosition(), engine::Vec2(155, 30));
    EXPECT_EQ(toggle->getTitle()->getPosition(), engine::Vec2(40, 30));
    EXPECT_FALSE(toggle->getOffKnob()->isVisible());
    // The knobs stretch from their centre lines.
    engine::Size own = toggle->getOnKnob()->getOriginalSize();
    ASSERT_GT(own.width, 0.0f);
    EXPECT_FLOAT_EQ(toggle->getOnKnob()->getInsetLeft(), own.width * 0.5f);
    EXPECT_FLOAT_EQ(toggle->getOnKnob()->getInsetTop(), own.height * 0.5f);
}

TEST_F(SwitchToggleTest, SettingTheSameStateTellsNobody) {
    SwitchToggle* toggle = makeSwitch();
    toggle->setSwitchOn(true);
    EXPECT_TRUE(_delegate.changes.empty());
    toggle->setSwitchOn(false);
    EXPECT_EQ(_delegate.changes, std::vector<bool>{false});
    EXPECT_EQ(toggle->getTitle()->getString(), "Off");
    EXPECT_EQ(toggle->getOnKnob()->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(toggle->getOnKnob()->getPosition(), engine::Vec2(5, 30));
    EXPECT_EQ(toggle->getOffKnob()->getPosition(), engine::Vec2(5, 30));
    EXPECT_TRUE(toggle->getOffKnob()->isVisible());
    EXPECT_EQ(toggle->getTitle()->getPosition(), engine::Vec2(120, 30));
}

TEST_F(SwitchToggleTest, TapsToggleFromInsideWhereverTheyEnd) {
    SwitchToggle* toggle = makeSwitch();
    tap(150, 230);
    EXPECT_FALSE(toggle->isSwitchOn());
    EXPECT_EQ(_delegate.changes, std::vector<bool>{false});
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);

    tap(50, 230); // begins outside: not taken
    EXPECT_FALSE(toggle->isSwitchOn());
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);

    touchDown(150, 230);
    touchUp(500, 800); // ends outside: still toggles
    EXPECT_TRUE(toggle->isSwitchOn());
    EXPECT_EQ(_delegate.changes, (std::vector<bool>{false, true}));
}

TEST_F(SwitchToggleTest, DestroyedSwitchLeavesTheDispatcher) {
    SwitchToggle* toggle = makeSwitch();
    toggle->removeFromParent();
    steps(1);
    tap(150, 230);
    EXPECT_TRUE(_delegate.changes.empty());
}

TEST_F(SwitchToggleTest, TheKnobShowsTheStateByColourAsWellAsBySide) {
    SwitchToggle* toggle = makeSwitch();
    EXPECT_EQ(toggle->getOnKnob()->getColor(), theme()->getLeafColor1());
    toggle->setSwitchOn(false);
    EXPECT_EQ(toggle->getOnKnob()->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(toggle->getOffKnob()->isVisible());
    toggle->setSwitchOn(true);
    EXPECT_EQ(toggle->getOnKnob()->getColor(), theme()->getLeafColor1());
}
