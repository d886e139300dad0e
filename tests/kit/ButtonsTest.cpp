// The layered buttons: pressed and normal looks as the finger comes and goes, tints, text colours, the
// click sound, and the title and icon that move while held.
#include "kit/Buttons.h"

#include "KitTestFixture.h"

#include "engine/scene/Scene.h"

namespace {

// Counts the state hooks.
class CountingButton : public StateButton {
public:
    static CountingButton* create() {
        auto* button = new CountingButton();
        return engine::autoreleaseOrDelete(button, button->initWithImage(""));
    }
    void setStatePressed() override { states.push_back('P'); }
    void setStateNormal() override { states.push_back('N'); }
    std::string states;
};

const engine::Color3B kNormal(10, 20, 30);
const engine::Color3B kPressed(200, 100, 50);
const engine::Color3B kOther(1, 2, 3);

} // namespace

class ButtonsTest : public KitTest {
protected:
    // Puts a 100 × 60 button at (200, 300)-(300, 360) on the stage.
    template <typename T> T* place(T* button) {
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setContentSize(engine::Size(100, 60));
        button->setPosition(200, 300);
        stage()->addChild(button);
        return button;
    }
};

TEST_F(ButtonsTest, StateFollowsTheFingerInAndOutOfTheRectangle) {
    CountingButton* button = place(CountingButton::create());
    int ended = 0;
    button->addTouchEventListener([&](engine::Ref*, engine::Widget::TouchEventType type) {
        ended += type == engine::Widget::TouchEventType::ENDED;
    });
    touchDown(250, 330);
    touchMove(260, 340); // still inside
    touchMove(400, 340); // off
    touchMove(250, 330); // back on
    touchUp(250, 330);
    EXPECT_EQ(button->states, "PPNPN");
    EXPECT_EQ(ended, 1);

    button->states.clear();
    touchDown(100, 100); // misses
    touchUp(100, 100);
    EXPECT_EQ(button->states, "");

    touchDown(250, 330);
    director()->getEventDispatcher()->handleTouchesCancel({1}, {director()->convertToView({250, 330})});
    EXPECT_EQ(button->states, "PN");
}

TEST_F(ButtonsTest, ColorStateButtonTintsPerState) {
    auto* button = place(ColorStateButton<StateButton>::create());
    button->setColorNormal(kNormal);
    EXPECT_EQ(button->getColor(), kNormal);
    button->setColorPressed(kPressed);
    EXPECT_EQ(button->getColor(), kNormal);
    touchDown(250, 330);
    EXPECT_EQ(button->getColor(), kPressed);
    touchMove(400, 330);
    EXPECT_EQ(button->getColor(), kNormal);
    touchMove(250, 330);
    EXPECT_EQ(button->getColor(), kPressed);
    touchUp(250, 330);
    EXPECT_EQ(button->getColor(), kNormal);
}

TEST_F(ButtonsTest, OnlyAPressedColourKeepsTheTintAfterTheTouch) {
    auto* button = place(ColorStateButton<StateButton>::create());
    button->setColor(kOther);
    button->setColorPressed(kPressed);
    touchDown(250, 330);
    touchUp(250, 330);
    EXPECT_EQ(button->getColor(), kPressed);
}

TEST_F(ButtonsTest, SharpTextLayerColoursItsLabelPerState) {
    using TextButton = SharpTextColorStateButton<ColorStateButton<StateButton>>;
    auto* button = place(TextButton::create());
    SharpText* label = button->getLabel();
    EXPECT_EQ(label, button->getLabel());
    EXPECT_EQ(label->getParent(), button);
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0.5f));
    button->setText("Play");
    button->setFontName("Bariol_Bold.otf");
    button->setFontSize(40);
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_FLOAT_EQ(button->getFontSize(), 40.0f);

    button->setTextColorPressed(kPressed);
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    button->setTextColorNormal(kNormal);
    EXPECT_EQ(label->getColor(), kNormal);
    touchDown(250, 330);
    EXPECT_EQ(label->getColor(), kPressed);
    touchUp(250, 330);
    EXPECT_EQ(label->getColor(), kNormal);
}

TEST_F(ButtonsTest, SoundButtonClicksOnlyOnTheStage) {
    using MenuButtonType = SoundButton<SharpTextColorStateButton<ColorStateButton<StateButton>>>;
    MenuButtonType* button = MenuButtonType::create("btn_capri.png");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isNormalTextureLoaded());
    button->setHighlighted(true);
    button->setHighlighted(false);
    button->setStateNormal();
    EXPECT_EQ(effectsPlayed("drop.wav"), 0);

    place(button);
    touchDown(250, 330);
    touchUp(250, 330);
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
    touchDown(250, 330);
    touchMove(400, 330); // sliding off returns it to normal: one click, none more on lifting
    touchUp(400, 330);
    EXPECT_EQ(effectsPlayed("drop.wav"), 2);
}

TEST_F(ButtonsTest, PressedTitleMovesDownByItsOffset) {
    auto* button = place(PressedTitleButton<SoundButton<StateButton>>::create());
    SharpText* title = button->getMovableTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getFontSize(), 10.0f);
    button->setMovableText("OK");
    button->setMovableFontSize(30);
    EXPECT_EQ(title->getString(), "OK");
    EXPECT_EQ(title->getPosition(), engine::Vec2(50, 30));
    button->setTitleOffset(10);
    touchDown(250, 330);
    EXPECT_EQ(title->getPosition(), engine::Vec2(50, 20));
    touchUp(250, 330);
    EXPECT_EQ(title->getPosition(), engine::Vec2(50, 30));
}

TEST_F(ButtonsTest, PressedImageIconScalesToTheButtonAndDropsWhileHeld) {
    auto* button = PressedImageButton<SoundButton<StateButton>>::create("btn_capri.png", "restart.png");
    ASSERT_NE(button, nullptr);
    engine::Sprite* icon = button->getIcon();
    float iconWidth = icon->getContentSize().width;
    ASSERT_GT(iconWidth, 0.0f);
    button->setOffset(10);
    place(button);
    EXPECT_FLOAT_EQ(icon->getScale(), (100.0f - 30.0f) / iconWidth);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(50, 40));
    touchDown(250, 330);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(50, 20));
    touchUp(250, 330);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(50, 40));
}
