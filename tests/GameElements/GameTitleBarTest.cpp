// The title bar: layout from its size, the pause button passed on to the delegate, and the time font
// and pause icon that follow night mode.
#include "GameElements/GameTitleBar.h"

#include "kit/AddPlaceholder.h"
#include "kit/KitTestFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

struct RecordingDelegate : GameTitleBarDelegate {
    void onPauseButton(engine::Ref* sender, engine::Widget::TouchEventType event) override {
        events.emplace_back(sender, event);
    }
    std::vector<std::pair<engine::Ref*, engine::Widget::TouchEventType>> events;
};

} // namespace

class GameTitleBarTest : public KitTest {
protected:
    GameTitleBar* makeBar() {
        GameTitleBar* bar = GameTitleBar::createWith(theme());
        bar->delegate = &_delegate;
        bar->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        bar->setContentSize(engine::Size(640, 120));
        bar->setPosition(320, 860);
        stage()->addChild(bar);
        return bar;
    }
    RecordingDelegate _delegate;
};

TEST_F(GameTitleBarTest, LayoutFromTheBarsSize) {
    GameTitleBar* bar = makeBar();
    EXPECT_FALSE(bar->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(bar->getBoundingBox(), engine::Rect(0, 740, 640, 120));
    auto* pause = bar->getPauseButton();
    EXPECT_EQ(pause->getContentSize(), engine::Size(120, 120));
    EXPECT_EQ(pause->getAnchorPoint(), engine::Vec2(1, 0.5f));
    EXPECT_EQ(pause->getPosition(), engine::Vec2(640, 60));
    engine::Sprite* icon = bar->getPauseIcon();
    ASSERT_GT(icon->getContentSize().height, 0.0f);
    EXPECT_FLOAT_EQ(icon->getScale(), 54.0f / icon->getContentSize().height);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(120, 60));
    EXPECT_EQ(icon->getColor(), engine::Color3B(65, 74, 85));
    EXPECT_EQ(bar->getTimeLabel()->getString(), "00:00");
    EXPECT_EQ(bar->getTimeLabel()->getPosition(), engine::Vec2(320, 60));
    EXPECT_EQ(bar->getSeparator()->getBoundingBox(), engine::Rect(0, 0, 640, 7.2f));
    AddPlaceholder* ad = bar->getAdPlaceholder();
    EXPECT_EQ(ad->getPosition(), engine::Vec2(320, 120));
    EXPECT_EQ(ad->getContentSize(), engine::Size(297.85f, 85.1f));
    EXPECT_EQ(ad->getAnchorPoint(), engine::Vec2(0.5f, 0));
}

TEST_F(GameTitleBarTest, PauseTouchesPassToTheDelegateAsTheyCame) {
    GameTitleBar* bar = makeBar();
    engine::Vec2 at = worldCentre(bar->getPauseButton());
    tap(at.x, at.y);
    ASSERT_EQ(_delegate.events.size(), 2u);
    EXPECT_EQ(_delegate.events[0].first, bar->getPauseButton());
    EXPECT_EQ(_delegate.events[0].second, engine::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(_delegate.events[1].second, engine::Widget::TouchEventType::ENDED);
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
}

TEST_F(GameTitleBarTest, TimeFontAndIconFollowNightMode) {
    GameTitleBar* bar = makeBar();
    EXPECT_EQ(bar->getTimeLabel()->getBMFontFilePath(), "BMFonts/BariolBold48Dark.fnt");
    theme()->switchToNightMode(true);
    EXPECT_EQ(bar->getTimeLabel()->getBMFontFilePath(), "BMFonts/BariolBold48Light.fnt");
    EXPECT_EQ(bar->getPauseIcon()->getColor(), engine::Color3B(229, 233, 238));
    theme()->switchToNightMode(false);
    EXPECT_EQ(bar->getTimeLabel()->getBMFontFilePath(), "BMFonts/BariolBold48Dark.fnt");

    // A bar made by night starts with the light font.
    theme()->switchToNightMode(true);
    GameTitleBar* night = GameTitleBar::createWith(theme());
    EXPECT_EQ(night->getTimeLabel()->getBMFontFilePath(), "BMFonts/BariolBold48Light.fnt");
}

TEST_F(GameTitleBarTest, DestroyedBarStaysDeafToTheTheme) {
    GameTitleBar* bar = makeBar();
    std::size_t live = engine::Ref::liveObjectCount();
    bar->removeFromParent();
    steps(1);
    EXPECT_LT(engine::Ref::liveObjectCount(), live);
    theme()->switchToNightMode(true);
    steps(1);
}
