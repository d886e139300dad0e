// The victory bar: back, restart and next in thirds of its width, each passing its events to the
// delegate, the times and the mistakes line above them.
#include "game/VictoryButtonBar.h"

#include "kit/KitTestFixture.h"
#include "kit/SharpText.h"
#include "themes/ColorTheme.h"

#include "engine/scene/TextureCache.h"

#include <string>

namespace {

using Type = engine::Widget::TouchEventType;

struct RecordingDelegate : VictoryButtonBarDelegate {
    void onNextButton(engine::Ref* s, Type t) override { record('N', s, t); }
    void onRestart(engine::Ref* s, Type t) override { record('R', s, t); }
    void onBack(engine::Ref* s, Type t) override { record('B', s, t); }
    void record(char what, engine::Ref* sender, Type type) {
        static const char kinds[] = {'b', 'm', 'e', 'c'};
        calls += what;
        calls += kinds[static_cast<int>(type)];
        senders.push_back(sender);
    }
    std::string calls;
    std::vector<engine::Ref*> senders;
};

} // namespace

class VictoryButtonBarTest : public KitTest {
protected:
    VictoryButtonBar* showBar() {
        VictoryButtonBar* bar = VictoryButtonBar::create();
        EXPECT_NE(bar, nullptr);
        bar->delegate = &_delegate;
        bar->setContentSize(engine::Size(640, 200));
        bar->setPosition(0, 100);
        stage()->addChild(bar);
        return bar;
    }
    RecordingDelegate _delegate;
};

TEST_F(VictoryButtonBarTest, BackRestartNextFromLeftToRight) {
    VictoryButtonBar* bar = showBar();
    struct Expected {
        OptionButton* button;
        float x;
        const char* icon;
    };
    const Expected row[] = {{bar->getBackButton(), 106.667f, "menu.png"},
                            {bar->getRestartButton(), 320.0f, "restart.png"},
                            {bar->getNextButton(), 533.333f, "next.png"}};
    for (const Expected& e : row) {
        SCOPED_TRACE(e.icon);
        EXPECT_EQ(e.button->getParent(), bar);
        EXPECT_NEAR(e.button->getPositionX(), e.x, 0.01);
        EXPECT_FLOAT_EQ(e.button->getPositionY(), 100.0f);
        EXPECT_EQ(e.button->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        engine::Vec2 centre = worldCentre(e.button);
        EXPECT_NEAR(centre.x, e.x, 0.01);
        EXPECT_NEAR(centre.y, 200.0f, 0.01);
        EXPECT_NEAR(e.button->getContentSize().width, 85.8f, 0.001);
        EXPECT_TRUE(e.button->isPressedTextureLoaded());
        ASSERT_NE(e.button->getIcon()->getTexture(), nullptr);
        EXPECT_EQ(e.button->getIcon()->getTexture(), engine::TextureCache::getInstance()->addImage(e.icon));
    }
    bar->setContentSize(engine::Size(300, 90));
    EXPECT_NEAR(bar->getNextButton()->getPositionX(), 250.0f, 0.01);
    EXPECT_NEAR(bar->getBackButton()->getPositionY(), 45.0f, 0.01);
}

TEST_F(VictoryButtonBarTest, EachButtonTellsItsOwnOperation) {
    VictoryButtonBar* bar = showBar();
    auto tapOn = [&](engine::Node* button) {
        engine::Vec2 at = worldCentre(button);
        tap(at.x, at.y);
    };
    tapOn(bar->getNextButton());
    tapOn(bar->getRestartButton());
    tapOn(bar->getBackButton());
    EXPECT_EQ(_delegate.calls, "NbNeRbReBbBe");
    ASSERT_EQ(_delegate.senders.size(), 6u);
    EXPECT_EQ(_delegate.senders[1], bar->getNextButton());
    EXPECT_EQ(_delegate.senders[3], bar->getRestartButton());
    EXPECT_EQ(_delegate.senders[5], bar->getBackButton());

    // A touch slid off a button is cancelled, and the bar without a delegate stays quiet.
    engine::Vec2 next = worldCentre(bar->getNextButton());
    touchDown(next.x, next.y);
    touchMove(next.x, next.y + 200);
    touchUp(next.x, next.y + 200);
    EXPECT_EQ(_delegate.calls.substr(12), "NbNmNc");
    bar->delegate = nullptr;
    tapOn(bar->getBackButton());
    EXPECT_EQ(_delegate.calls.size(), 18u);
}

TEST_F(VictoryButtonBarTest, TheMistakesLineStandsAboveTheButtonsOnlyWhenACountIsGiven) {
    VictoryButtonBar* bar = showBar();
    bar->showMistakes(-1, theme());
    EXPECT_EQ(bar->getMistakesText(), nullptr) << "nothing is made while mistakes are not checked";
    bar->showMistakes(3, theme());
    SharpText* text = bar->getMistakesText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getString(), "Mistakes: 3");
    EXPECT_EQ(text->getPosition(), engine::Vec2(320, 200));
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    const engine::Color4B colour = theme()->getListTitleColor();
    EXPECT_EQ(text->getColor(), engine::Color3B(colour.r, colour.g, colour.b));
    bar->showMistakes(0, theme());
    EXPECT_EQ(text->getString(), "Mistakes: 0");
    bar->showMistakes(-1, theme());
    EXPECT_FALSE(text->isVisible());
}

TEST_F(VictoryButtonBarTest, TheTimesShowTheSolveAndTheBestOrANewBestAboveTheButtonsUnderTheMistakes) {
    struct Case {
        long seconds, best;
        bool newBest;
        const char* text;
    };
    for (const Case& c : {Case{65, 58, false, "Time 01:05 \u00b7 Best 00:58"},
                          Case{58, 58, true, "Time 00:58 \u00b7 New best!"},
                          Case{3725, -1, false, "Time 62:05 \u00b7 New best!"}})
        EXPECT_EQ(VictoryButtonBar::timesText(c.seconds, c.best, c.newBest), c.text);

    VictoryButtonBar* bar = showBar();
    EXPECT_FALSE(bar->getTimesLabel()->getParent()->isVisible()) << "no times before a victory";
    bar->setTimes(65, 58, false);
    engine::Node* pill = bar->getTimesLabel()->getParent();
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(bar->getTimesLabel()->getString(), "Time 01:05 \u00b7 Best 00:58");
    // Centred over the bar, just above it, and the text inside the pill.
    EXPECT_FLOAT_EQ(pill->getPositionX() + pill->getContentSize().width * 0.5f, 320.0f);
    EXPECT_GT(pill->getPositionY(), 200.0f);
    EXPECT_GT(pill->getContentSize().width, bar->getTimesLabel()->getContentSize().width);
    bar->showMistakes(2, theme());
    EXPECT_GE(bar->getMistakesText()->getPositionY(), pill->getPositionY() + pill->getContentSize().height);
}

// After a victory the keyboard reaches the three buttons: the first key shows the focus on back, the
// arrows move along the row, Enter presses with a whole tap; a hidden bar takes no key.
TEST_F(VictoryButtonBarTest, KeysMoveAlongTheRowAndPressAsATapWould) {
    VictoryButtonBar* bar = showBar();
    bar->setTheme(theme());
    steps(1);
    KeyboardFocus::setKeyboardActive(false);
    const auto press = [this](engine::KeyCode key) {
        director()->getEventDispatcher()->handleKeyPressed(key, engine::KeyModifier::NONE);
        steps(1);
    };
    press(engine::KeyCode::RIGHT_ARROW);
    ASSERT_TRUE(bar->getKeyboardFocus().isShown());
    EXPECT_EQ(bar->getKeyboardFocus().getFocusedNode(), bar->getBackButton());
    EXPECT_EQ(_delegate.calls, "") << "the first key only shows where the focus is";
    press(engine::KeyCode::RIGHT_ARROW);
    press(engine::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(bar->getKeyboardFocus().getFocusedNode(), bar->getNextButton());
    press(engine::KeyCode::ENTER);
    EXPECT_EQ(_delegate.calls, "NbNe");
    bar->setVisible(false);
    EXPECT_FALSE(bar->onFocusKey(engine::KeyCode::ENTER, false));
    EXPECT_EQ(_delegate.calls, "NbNe");
    KeyboardFocus::setKeyboardActive(false);
}
