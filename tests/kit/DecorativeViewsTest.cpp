// The decorative views: the background's gradient and leaves, the logo's layout and its night-mode
// colours, the banner placeholder, and destroyed views that stay deaf to the theme.
#include "kit/AddPlaceholder.h"
#include "kit/DynamicBackground.h"
#include "kit/LogoTitle.h"
#include "kit/SharpText.h"

#include "KitTestFixture.h"

#include "engine/base/Random.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"

using DecorativeViewsTest = KitTest;

TEST_F(DecorativeViewsTest, BackgroundGradientCoversTheBottomThirdAndBlendsIntoTheEndColour) {
    DynamicBackground* background = DynamicBackground::create();
    EXPECT_TRUE(background->isClippingEnabled());
    EXPECT_EQ(background->getOpacity(), 255);
    background->setContentSize(engine::Size(640, 960));
    EXPECT_EQ(background->getGradient()->getContentSize(), engine::Size(640, 320));
    EXPECT_EQ(background->getGradient()->getVector(), engine::Vec2(0, 1));

    background->setGradientStart(engine::Color4B(72, 81, 82, 200));
    background->setGradientEnd(engine::Color4B(203, 208, 218, 255));
    EXPECT_EQ(background->getGradient()->getStartColor(), engine::Color3B(72, 81, 82));
    EXPECT_EQ(background->getGradient()->getStartOpacity(), 200);
    EXPECT_EQ(background->getGradient()->getEndColor(), engine::Color3B(203, 208, 218));
    EXPECT_EQ(background->getColor(), engine::Color3B(203, 208, 218));
}

TEST_F(DecorativeViewsTest, BackgroundFollowsItsParentsSize) {
    View* parent = View::create();
    parent->setContentSize(engine::Size(300, 600));
    DynamicBackground* background = DynamicBackground::create();
    parent->addSubview(background);
    parent->layoutSubviews();
    EXPECT_EQ(background->getContentSize(), engine::Size(300, 600));
    EXPECT_EQ(background->getGradient()->getContentSize(), engine::Size(300, 200));
    parent->setContentSize(engine::Size(200, 90));
    EXPECT_EQ(background->getContentSize(), engine::Size(200, 90));
}

TEST_F(DecorativeViewsTest, LeavesAppearOnStageFadeInWithinTenSecondsAndGoOffStage) {
    engine::Random::getInstance().seed(7);
    DynamicBackground* background = DynamicBackground::create();
    background->setContentSize(engine::Size(640, 960));
    background->setSquareNum(20);
    background->setMaxSquareSize(engine::Size(60, 60));
    background->squareColor1 = engine::Color3B(1, 2, 3);
    background->squareColor2 = engine::Color3B(4, 5, 6);
    EXPECT_TRUE(background->getSquares().empty());
    stage()->addChild(background);
    ASSERT_EQ(background->getSquares().size(), 20u);
    for (engine::Sprite* leaf : background->getSquares()) {
        EXPECT_EQ(leaf->getOpacity(), 0);
        EXPECT_EQ(leaf->getContentSize(), engine::Size(60, 60));
        EXPECT_GE(leaf->getScale(), 0.1f);
        EXPECT_LT(leaf->getScale(), 0.3f);
        EXPECT_TRUE(leaf->getColor() == background->squareColor1 ||
                    leaf->getColor() == background->squareColor2);
        EXPECT_GE(leaf->getPositionX(), -100.0f);
        EXPECT_LE(leaf->getPositionX(), 740.0f);
    }
    steps(11 * 10, 0.1f); // eleven seconds: every leaf has waited at most ten and faded in over one
    for (engine::Sprite* leaf : background->getSquares())
        EXPECT_GE(leaf->getOpacity(), 50);
    // Forty seconds on, every leaf has started over at least once and is still drifting.
    steps(40 * 10, 0.1f);
    ASSERT_EQ(background->getSquares().size(), 20u);
    for (engine::Sprite* leaf : background->getSquares())
        EXPECT_GT(leaf->getNumberOfRunningActions(), 0u);

    std::vector<engine::Sprite*> before = background->getSquares();
    background->reset();
    ASSERT_EQ(background->getSquares().size(), 20u);
    for (engine::Sprite* leaf : background->getSquares())
        EXPECT_EQ(leaf->getParent(), background);
    EXPECT_EQ(background->getChildrenCount(), 21u); // the gradient and the new leaves

    engine::RefPtr<DynamicBackground> keep(background);
    background->removeFromParent();
    EXPECT_TRUE(background->getSquares().empty());
}

TEST_F(DecorativeViewsTest, StillLeavesArePlacedOnceWithAVisibleOpacity) {
    DynamicBackground* background = DynamicBackground::create();
    background->setSquareNum(5);
    background->drifting = false;
    stage()->addChild(background);
    for (engine::Sprite* leaf : background->getSquares()) {
        EXPECT_GE(leaf->getOpacity(), 50);
        EXPECT_EQ(leaf->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(DecorativeViewsTest, LogoLaysOutFromItsHeight) {
    LogoTitle* logo = LogoTitle::createWith(theme());
    logo->setContentSize(engine::Size(400, 100));
    engine::Sprite* leaf = logo->getLeaf();
    float own = leaf->getContentSize().height;
    ASSERT_GT(own, 0.0f);
    EXPECT_FLOAT_EQ(leaf->getScale(), 80.0f / own);
    EXPECT_EQ(leaf->getPosition(), engine::Vec2(0, 100));
    EXPECT_FLOAT_EQ(logo->getTitle()->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(logo->getTitle()->getPositionY(), 20.0f);
    EXPECT_FLOAT_EQ(logo->getSubtitle()->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(logo->getSubtitle()->getPositionY(), 100.0f);
    EXPECT_EQ(logo->getUnderline()->getContentSize(), engine::Size(400, 6));
    EXPECT_EQ(logo->getTitle()->getString(), "TAVLIN");
    EXPECT_EQ(logo->getSubtitle()->getString(), "N O N O G R A M");
    EXPECT_FLOAT_EQ(logo->getTitle()->getFontSize(), 84.0f);
    EXPECT_FLOAT_EQ(logo->getSubtitle()->getFontSize(), 24.0f);
    EXPECT_EQ(leaf->getColor(), theme()->getLogoColor());
}

TEST_F(DecorativeViewsTest, LogoTitlesFollowNightModeAndTheRestKeepsItsColours) {
    LogoTitle* logo = LogoTitle::createWith(theme());
    stage()->addChild(logo);
    EXPECT_EQ(logo->getTitle()->getColor(), engine::Color3B(99, 109, 121));
    EXPECT_EQ(logo->getSubtitle()->getColor(), engine::Color3B(65, 74, 85));
    theme()->switchToNightMode(true);
    EXPECT_EQ(logo->getTitle()->getColor(), engine::Color3B(203, 208, 218));
    EXPECT_EQ(logo->getSubtitle()->getColor(), engine::Color3B(169, 177, 189));
    EXPECT_EQ(logo->getUnderline()->getColor(), engine::Color3B(169, 177, 189));
    EXPECT_EQ(logo->getLeaf()->getColor(), theme()->getLogoColor());
}

TEST_F(DecorativeViewsTest, PlaceholderIsASmallerLogoWithoutUnderline) {
    AddPlaceholder* placeholder = AddPlaceholder::createWith(theme());
    EXPECT_EQ(placeholder->getTitle()->getString(), "TAVLIN");
    EXPECT_FLOAT_EQ(placeholder->getTitle()->getFontSize(), 56.0f);
    EXPECT_FLOAT_EQ(placeholder->getSubtitle()->getFontSize(), 20.0f);
    EXPECT_FALSE(placeholder->getUnderline()->isVisible());
}

TEST_F(DecorativeViewsTest, DestroyedLogosStayDeafToTheTheme) {
    std::size_t live = engine::Ref::liveObjectCount();
    {
        LogoTitle* logo = LogoTitle::createWith(theme());
        AddPlaceholder* placeholder = AddPlaceholder::createWith(theme());
        stage()->addChild(logo);
        stage()->addChild(placeholder);
        steps(1);
        logo->removeFromParent();
        placeholder->removeFromParent();
        steps(1);
    }
    EXPECT_EQ(engine::Ref::liveObjectCount(), live);
    theme()->switchToNightMode(true);
    theme()->switchToNightMode(false);
    steps(1);
}
