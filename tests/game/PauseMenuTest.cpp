// The pause menu: the 640-wide layout, the icons that follow the sound and music settings, the button
// events passed to the delegate, the touches it keeps from the board, and the night-mode recolouring.
#include "game/PauseMenu.h"

#include "kit/KitTestFixture.h"
#include "kit/SharpText.h"
#include "services/SoundManager.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/TextureCache.h"

#include <string>
#include <vector>

namespace {

using Type = engine::Widget::TouchEventType;

bool setting(const char* key) {
    return engine::UserDefault::getInstance()->getBoolForKey(key);
}
void setSetting(const char* key, bool value) {
    engine::UserDefault::getInstance()->setBoolForKey(key, value);
}

// Records each call as "<operation><event>" (B began, M moved, E ended, C cancelled) with its sender.
struct RecordingDelegate : PauseMenuDelegate {
    void onResume(engine::Ref* s, Type t) override { record("resume", s, t); }
    void onRestart(engine::Ref* s, Type t) override { record("restart", s, t); }
    void onDayNight(engine::Ref* s, Type t) override { record("daynight", s, t); }
    void onBack(engine::Ref* s, Type t) override { record("back", s, t); }
    void onSound(engine::Ref* s, Type t) override {
        // The game scene flips the setting when the touch begins.
        if (t == Type::BEGAN && flipOnBegan)
            flip(UserDefaultsSoundKey);
        record("sound", s, t);
    }
    void onMusic(engine::Ref* s, Type t) override {
        if (t == Type::BEGAN && flipOnBegan)
            flip(UserDefaultsMusicKey);
        record("music", s, t);
    }
    void record(const std::string& what, engine::Ref* sender, Type type) {
        static const char kinds[] = {'B', 'M', 'E', 'C'};
        calls.push_back(what + kinds[static_cast<int>(type)]);
        senders.push_back(sender);
    }
    static void flip(const char* key) { setSetting(key, !setting(key)); }
    bool flipOnBegan = true;
    std::vector<std::string> calls;
    std::vector<engine::Ref*> senders;
};

bool shows(OptionButton* button, const std::string& picture) {
    engine::Texture* shown = button->getIcon()->getTexture();
    return shown != nullptr && shown == engine::TextureCache::getInstance()->addImage(picture);
}

} // namespace

class PauseMenuTest : public KitTest {
protected:
    PauseMenu* showMenu() {
        PauseMenu* menu = PauseMenu::createWith(theme());
        EXPECT_NE(menu, nullptr);
        menu->delegate = &_delegate;
        stage()->addChild(menu);
        return menu;
    }
    void tapOn(engine::Node* node) {
        engine::Vec2 at = worldCentre(node);
        tap(at.x, at.y);
    }
    RecordingDelegate _delegate;
};

TEST_F(PauseMenuTest, WithoutAThemeThereIsNoMenu) {
    EXPECT_EQ(PauseMenu::createWith(nullptr), nullptr);
}

TEST_F(PauseMenuTest, LaysOutA640WideScreen) {
    PauseMenu* menu = showMenu();
    ASSERT_EQ(menu->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(menu->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(menu->getOpacity(), 215);

    struct Expected {
        const char* name;
        OptionButton* button;
        float x;
    };
    const Expected row[] = {{"back", menu->getBackButton(), 106.667f},
                            {"daynight", menu->getDayNightButton(), 213.333f},
                            {"sound", menu->getSoundButton(), 320.0f},
                            {"music", menu->getMusicButton(), 426.667f},
                            {"restart", menu->getRestartButton(), 533.333f}};
    for (const Expected& e : row) {
        SCOPED_TRACE(e.name);
        engine::Vec2 centre = worldCentre(e.button);
        EXPECT_NEAR(centre.x, e.x, 0.01);
        EXPECT_NEAR(centre.y, 192.0f, 0.01);
        EXPECT_NEAR(e.button->getContentSize().width, 85.8f, 0.001);
        EXPECT_NEAR(e.button->getContentSize().height, 85.8f, 0.001);
        EXPECT_TRUE(e.button->isScale9Enabled());
        EXPECT_TRUE(e.button->isPressedTextureLoaded());
        EXPECT_FLOAT_EQ(e.button->getOffset(), 10.0f);
    }

    engine::Rect resume = menu->getResumeButton()->getBoundingBox();
    EXPECT_NEAR(resume.getMidX(), 320, 0.01);
    EXPECT_NEAR(resume.getMidY(), 480, 0.01);
    EXPECT_NEAR(resume.size.width, 160, 0.01);

    EXPECT_EQ(menu->getTitleText()->getString(), "Pause");
    EXPECT_FLOAT_EQ(menu->getTitleText()->getFontSize(), 48.0f);
    EXPECT_EQ(menu->getTitleText()->getPosition(), engine::Vec2(320, 768));

    EXPECT_EQ(menu->getTopGradient()->getBoundingBox(), engine::Rect(0, 480, 640, 480));
    EXPECT_EQ(menu->getBottomGradient()->getBoundingBox(), engine::Rect(0, 0, 640, 480));

    // Another size moves everything with it.
    menu->setContentSize(engine::Size(480, 800));
    EXPECT_NEAR(worldCentre(menu->getBackButton()).x, 80, 0.01);
    EXPECT_NEAR(worldCentre(menu->getRestartButton()).y, 160, 0.01);
    EXPECT_NEAR(menu->getResumeButton()->getBoundingBox().size.width, 120, 0.01);
    EXPECT_EQ(menu->getTitleText()->getPosition(), engine::Vec2(240, 640));
    EXPECT_EQ(menu->getTopGradient()->getBoundingBox(), engine::Rect(0, 400, 480, 400));
}

TEST_F(PauseMenuTest, GradientsMeetInThePauseStartColourAlongTheMiddle) {
    PauseMenu* menu = showMenu();
    engine::Color4B start = theme()->getPauseStartColor();
    engine::Color4B end = theme()->getPauseEndColor();
    // Corners: bottom-left, bottom-right, top-right, top-left.
    auto top = menu->getTopGradient()->cornerColors();
    auto bottom = menu->getBottomGradient()->cornerColors();
    EXPECT_EQ(top[0], start);
    EXPECT_EQ(top[3], end);
    EXPECT_EQ(bottom[3], start);
    EXPECT_EQ(bottom[0], end);
    EXPECT_EQ(menu->getTitleText()->getColor(), engine::Color3B(theme()->getListTitleColor()));
}

struct IconCase {
    const char* name;
    bool soundOff;
    bool musicOff;
    const char* soundIcon;
    const char* musicIcon;
};

class PauseMenuIconTest : public PauseMenuTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(PauseMenuIconTest, IconsShowTheSettingsAtCreation) {
    const IconCase& c = GetParam();
    setSetting(UserDefaultsSoundKey, c.soundOff);
    setSetting(UserDefaultsMusicKey, c.musicOff);
    PauseMenu* menu = showMenu();
    EXPECT_TRUE(shows(menu->getSoundButton(), c.soundIcon));
    EXPECT_TRUE(shows(menu->getMusicButton(), c.musicIcon));
    EXPECT_TRUE(shows(menu->getRestartButton(), "restart.png"));
    EXPECT_TRUE(shows(menu->getDayNightButton(), "daynight_dark.png"));
    EXPECT_TRUE(shows(menu->getBackButton(), "menu.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PauseMenuIconTest,
    ::testing::Values(IconCase{"AllOn", false, false, "sound_dark.png", "music_dark.png"},
                      IconCase{"EffectsOff", true, false, "sound_crossed_dark.png", "music_dark.png"},
                      IconCase{"MusicOff", false, true, "sound_dark.png", "music_crossed_dark.png"}),
    [](const ::testing::TestParamInfo<IconCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PauseMenuTest, ACompletedTapShowsTheSettingTheSceneFlipped) {
    setSetting(UserDefaultsSoundKey, true); // effects off
    PauseMenu* menu = showMenu();
    OptionButton* sound = menu->getSoundButton();
    ASSERT_TRUE(shows(sound, "sound_crossed_dark.png"));

    engine::Vec2 at = worldCentre(sound);
    touchDown(at.x, at.y);
    // The setting flipped when the touch began; the icon waits for the end of the touch.
    EXPECT_FALSE(setting(UserDefaultsSoundKey));
    EXPECT_TRUE(shows(sound, "sound_crossed_dark.png"));
    touchUp(at.x, at.y);
    EXPECT_TRUE(shows(sound, "sound_dark.png"));
    EXPECT_NEAR(sound->getIcon()->getPositionX(), 42.9f, 0.001);
    EXPECT_NEAR(sound->getIcon()->getPositionY(), 52.9f, 0.001); // raised again, the new icon in place

    tapOn(sound);
    EXPECT_TRUE(shows(sound, "sound_crossed_dark.png"));

    tapOn(menu->getMusicButton());
    EXPECT_TRUE(setting(UserDefaultsMusicKey));
    EXPECT_TRUE(shows(menu->getMusicButton(), "music_crossed_dark.png"));
}

TEST_F(PauseMenuTest, ATouchSlidOffTheSoundButtonLeavesTheIcon) {
    PauseMenu* menu = showMenu();
    _delegate.flipOnBegan = false;
    OptionButton* sound = menu->getSoundButton();
    engine::Vec2 at = worldCentre(sound);
    touchDown(at.x, at.y);
    setSetting(UserDefaultsSoundKey, true); // changed elsewhere meanwhile
    touchMove(at.x, at.y + 300);
    touchUp(at.x, at.y + 300);
    EXPECT_EQ(_delegate.calls.back(), "soundC");
    EXPECT_TRUE(shows(sound, "sound_dark.png"));
}

TEST_F(PauseMenuTest, EveryButtonPassesEachEventToItsOperation) {
    PauseMenu* menu = showMenu();
    _delegate.flipOnBegan = false;
    struct Case {
        engine::Widget* button;
        const char* name;
    };
    const Case cases[] = {{menu->getResumeButton(), "resume"},     {menu->getRestartButton(), "restart"},
                          {menu->getDayNightButton(), "daynight"}, {menu->getBackButton(), "back"},
                          {menu->getSoundButton(), "sound"},       {menu->getMusicButton(), "music"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _delegate.calls.clear();
        _delegate.senders.clear();
        engine::Vec2 at = worldCentre(c.button);
        touchDown(at.x, at.y);
        touchMove(at.x + 1, at.y);
        touchUp(at.x + 1, at.y);
        std::string n = c.name;
        EXPECT_EQ(_delegate.calls, (std::vector<std::string>{n + "B", n + "M", n + "E"}));
        for (engine::Ref* sender : _delegate.senders)
            EXPECT_EQ(sender, c.button);
    }
    // Without a delegate the buttons do nothing, and the icons still follow.
    menu->delegate = nullptr;
    setSetting(UserDefaultsSoundKey, true);
    tapOn(menu->getSoundButton());
    EXPECT_TRUE(shows(menu->getSoundButton(), "sound_crossed_dark.png"));
}

TEST_F(PauseMenuTest, TouchesOutsideItsButtonsReachNothingBelow) {
    int beneath = 0;
    auto* under = StateButton::create("");
    under->setAnchorPoint(engine::Vec2(0, 0));
    under->setContentSize(engine::Size(640, 960));
    under->setSwallowTouches(false); // the board listens too
    under->addClickEventListener([&](engine::Ref*) { ++beneath; });
    stage()->addChild(under);
    auto* board = engine::EventListenerTouchAllAtOnce::create();
    board->onTouchesBegan = [&](const std::vector<engine::Touch*>&, engine::Event*) { ++beneath; };
    stage()->getEventDispatcher()->addEventListenerWithFixedPriority(board, 3);

    PauseMenu* menu = showMenu();
    tap(30, 30);
    tap(320, 650);
    touchDown(600, 900);
    touchMove(320, 100);
    touchUp(320, 100);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(_delegate.calls.empty());

    tapOn(menu->getBackButton());
    EXPECT_EQ(_delegate.calls, (std::vector<std::string>{"backB", "backE"}));
    EXPECT_EQ(beneath, 0);

    // Detached (the game resumed), the menu no longer stands in the way.
    menu->retain();
    menu->removeFromParent();
    tap(30, 30);
    EXPECT_EQ(beneath, 2);
    menu->release();
}

TEST_F(PauseMenuTest, NightModeRecoloursGradientsAndTitle) {
    PauseMenu* menu = showMenu();
    theme()->switchToNightMode(true);
    engine::Color4B start = theme()->getPauseStartColor();
    engine::Color4B end = theme()->getPauseEndColor();
    ASSERT_EQ(start, engine::Color4B(67, 74, 85, 216));
    auto top = menu->getTopGradient()->cornerColors();
    auto bottom = menu->getBottomGradient()->cornerColors();
    EXPECT_EQ(top[0], start);
    EXPECT_EQ(top[3], end);
    EXPECT_EQ(bottom[3], start);
    EXPECT_EQ(bottom[0], end);
    EXPECT_EQ(menu->getTitleText()->getColor(), engine::Color3B(229, 233, 238));

    // Once the menu is gone, the notification reaches nobody.
    menu->removeFromParent();
    steps(1);
    theme()->switchToNightMode(false);
}

// Keys drive the menu as taps do: the first key shows the focus on resume, Tab goes along the option row
// and Enter presses the focused button with a whole tap; Escape is left to the scene, and a hidden menu
// takes no key.
TEST_F(PauseMenuTest, KeysMoveOverTheButtonsAndPressThemAsATapWould) {
    PauseMenu* menu = showMenu();
    steps(1);
    KeyboardFocus::setKeyboardActive(false);
    const auto press = [this](engine::KeyCode key, unsigned modifiers = engine::KeyModifier::NONE) {
        director()->getEventDispatcher()->handleKeyPressed(key, modifiers);
        steps(1);
    };
    press(engine::KeyCode::TAB);
    ASSERT_TRUE(menu->getKeyboardFocus().isShown());
    EXPECT_EQ(menu->getKeyboardFocus().getFocusedNode(), menu->getResumeButton());
    EXPECT_TRUE(_delegate.calls.empty()) << "the first key only shows where the focus is";
    press(engine::KeyCode::TAB);
    EXPECT_EQ(menu->getKeyboardFocus().getFocusedNode(), menu->getBackButton());
    press(engine::KeyCode::TAB, engine::KeyModifier::SHIFT);
    press(engine::KeyCode::TAB, engine::KeyModifier::SHIFT);
    EXPECT_EQ(menu->getKeyboardFocus().getFocusedNode(), menu->getRestartButton()) << "Shift+Tab goes round";
    press(engine::KeyCode::ENTER);
    EXPECT_EQ(_delegate.calls, (std::vector<std::string>{"restartB", "restartE"}));
    EXPECT_EQ(_delegate.senders.back(), menu->getRestartButton());

    _delegate.calls.clear();
    EXPECT_FALSE(menu->onFocusKey(engine::KeyCode::ESCAPE, false)) << "Escape stays the scene's";
    menu->setVisible(false);
    EXPECT_FALSE(menu->onFocusKey(engine::KeyCode::ENTER, false));
    EXPECT_TRUE(_delegate.calls.empty());
    KeyboardFocus::setKeyboardActive(false);
}
