// Desktop input mapping: mouse finger, emulated two-finger pan and pinch, screen fingers, focus, keys,
// lifecycle.
#include "engine/platform/sdl/SDLInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

class RecordingSink : public InputSink {
public:
    std::vector<std::string> calls;

    void touches(Phase phase, const std::vector<TouchPoint>& points) override {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        std::ostringstream s;
        s << names[static_cast<int>(phase)];
        for (const auto& p : points)
            s << " " << p.first << "@" << p.second.x << "," << p.second.y;
        calls.push_back(s.str());
    }
    void key(KeyCode code, bool pressed, unsigned int modifiers) override {
        calls.push_back("key " + std::to_string(static_cast<int>(code)) + (pressed ? " down" : " up") +
                        (modifiers & KeyModifier::CTRL ? " ctrl" : ""));
    }
    void mouseMoved(const Vec2& view) override {
        std::ostringstream s;
        s << "hover " << view.x << "," << view.y;
        calls.push_back(s.str());
    }
    void toggleFullscreen() override { calls.push_back("fullscreen"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void surfaceResized() override { calls.push_back("resized"); }
    void quitRequested() override { calls.push_back("quit"); }
    bool scroll(const Vec2& at, float notches) override {
        std::ostringstream s;
        s << "scroll " << notches << "@" << at.x << "," << at.y;
        calls.push_back(s.str());
        return scrolls;
    }
    // Whether something under the cursor takes the wheel.
    bool scrolls = false;
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event wheel(float notches, Uint32 timestamp) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.timestamp = timestamp;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SDLInputTest : public ::testing::Test {
protected:
    RecordingSink _sink;
    SDLInput _input{_sink};
    void SetUp() override {
        // A high-DPI window: 320 x 480 window units over 640 x 960 pixels, one pixel per design point.
        _input.setViewMetrics(2.0f, 640, 960, 1.0f);
    }
};

TEST_F(SDLInputTest, TheLeftButtonIsFingerZeroInSurfacePixels) {
    _input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    _input.handle(mouseMotion(15, 20));
    _input.handle(mouseMotion(15, 20)); // no movement, no event
    _input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 16, 21));
    _input.handle(mouseMotion(30, 30)); // hovering moves no finger: the pointer alone
    EXPECT_EQ(_sink.take(),
              (std::vector<std::string>{"began 0@20,40", "moved 0@30,40", "ended 0@32,42", "hover 60,60"}));
    // Mouse events SDL makes up from touches are left out: the fingers come on their own.
    _input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(_sink.take().empty());
}

TEST_F(SDLInputTest, RightDragMovesTwoFingersTogether) {
    _input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
    _input.handle(mouseMotion(110, 90));
    _input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 90));
    EXPECT_EQ(_sink.take(),
              (std::vector<std::string>{"began 1@140,200 2@260,200", "moved 1@160,180 2@280,180",
                                        "ended 1@160,180 2@280,180"}));
}

TEST_F(SDLInputTest, TheWheelPinchesAboutTheCursorAndEndsWhenIdle) {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    Vec2 c(static_cast<float>(mx) * 2, static_cast<float>(my) * 2);
    _input.handle(wheel(1, 1000));
    _input.handle(wheel(1, 1050));
    _input.update(1100);
    _input.update(1300);
    std::vector<std::string> calls;
    // Nothing under the cursor took the first turn; the pinch under way takes the second.
    for (const std::string& call : _sink.take())
        if (call.rfind("scroll", 0) != 0)
            calls.push_back(call);
    ASSERT_EQ(calls.size(), 4u);
    auto pair = [&](const char* phase, float half) {
        std::ostringstream s;
        s << phase << " 3@" << c.x - half << "," << c.y << " 4@" << c.x + half << "," << c.y;
        return s.str();
    };
    EXPECT_EQ(calls[0], pair("began", 60));
    EXPECT_EQ(calls[1], pair("moved", 60 * 1.1f));
    EXPECT_EQ(calls[2], pair("moved", 60 * 1.1f * 1.1f));
    EXPECT_EQ(calls[3], pair("ended", 60 * 1.1f * 1.1f));
    // Turning the wheel back pinches in.
    _input.handle(wheel(-1, 2000));
    calls = _sink.take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], pair("moved", 60 / 1.1f));
}

TEST_F(SDLInputTest, TheWheelScrollsWhatTakesItInsteadOfPinching) {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    _sink.scrolls = true;
    _input.handle(wheel(-2, 1000));
    std::ostringstream expected;
    expected << "scroll -2@" << static_cast<float>(mx) * 2 << "," << static_cast<float>(my) * 2;
    EXPECT_EQ(_sink.take(), std::vector<std::string>{expected.str()});
    EXPECT_EQ(_input.touchesDown(), 0u);
}

TEST_F(SDLInputTest, ScreenFingersGetTheirOwnIdsAndReuseFreedOnes) {
    _input.handle(finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f));
    _input.handle(finger(SDL_FINGERDOWN, 502, 0.25f, 0.5f));
    _input.handle(finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f));
    _input.handle(finger(SDL_FINGERUP, 501, 0.5f, 0.25f));
    _input.handle(finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
    _input.handle(finger(SDL_FINGERUP, 999, 0.1f, 0.1f)); // never went down
    EXPECT_EQ(_sink.take(),
              (std::vector<std::string>{"began 10@320,240", "began 11@160,480", "moved 11@320,480",
                                        "ended 10@320,240", "began 10@64,96"}));
    EXPECT_EQ(_input.touchesDown(), 2u);
}

TEST_F(SDLInputTest, LosingTheFocusCancelsEveryTouchThatIsDown) {
    _input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    _input.handle(finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f));
    _sink.take();
    _input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(_sink.take(), (std::vector<std::string>{"cancelled 0@20,40", "cancelled 10@320,480"}));
    EXPECT_EQ(_input.touchesDown(), 0u);
    // The button coming up later belongs to no touch any more.
    _input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    _input.handle(finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
    EXPECT_TRUE(_sink.take().empty());
}

TEST_F(SDLInputTest, MinimisingAndHidingGoToTheBackgroundOnceAndRestoringComesBack) {
    _input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
    _sink.take();
    _input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    _input.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_TRUE(_input.inBackground());
    _input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    _input.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    _input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    SDL_Event q{};
    q.type = SDL_QUIT;
    _input.handle(q);
    EXPECT_EQ(_sink.take(),
              (std::vector<std::string>{"cancelled 0@2,2", "background", "foreground", "resized", "quit"}));
}

TEST_F(SDLInputTest, KeysReachTheGameWithTheirModifiers) {
    const auto code = [](KeyCode k) { return std::to_string(static_cast<int>(k)); };
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    _input.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL));
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL, 1)); // held: the repeat is not a new undo
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_F11));
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1)); // editing keys repeat
    _input.handle(keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK));                // not a key the engine names
    EXPECT_EQ(_sink.take(), (std::vector<std::string>{"key " + code(KeyCode::ESCAPE) + " down",
                                                      "key " + code(KeyCode::ESCAPE) + " up",
                                                      "key " + code(KeyCode::Z) + " down ctrl",
                                                      "key " + code(KeyCode::BACK) + " down", "fullscreen",
                                                      "key " + code(KeyCode::F11) + " down",
                                                      "key " + code(KeyCode::BACKSPACE) + " down"}));
}

TEST(SDLInputNames, ScriptKeyNamesMapToKeys) {
    struct Case {
        const char* name;
        KeyCode code;
        unsigned int modifiers;
    };
    const Case cases[] = {{"escape", KeyCode::ESCAPE, 0},
                          {"back", KeyCode::BACK, 0},
                          {"ctrl+z", KeyCode::Z, KeyModifier::CTRL},
                          {"ctrl+y", KeyCode::Y, KeyModifier::CTRL},
                          {"ctrl+shift+z", KeyCode::Z, KeyModifier::CTRL | KeyModifier::SHIFT},
                          {"tab", KeyCode::TAB, 0},
                          {"shift+tab", KeyCode::TAB, KeyModifier::SHIFT},
                          {"f11", KeyCode::F11, 0},
                          {"space", KeyCode::SPACE, 0},
                          {"enter", KeyCode::ENTER, 0},
                          {"up", KeyCode::UP_ARROW, 0},
                          {"right", KeyCode::RIGHT_ARROW, 0},
                          {"x", KeyCode::X, 0},
                          {"h", KeyCode::H, 0},
                          {"0", KeyCode::NUM_0, 0},
                          {"9", KeyCode::NUM_9, 0}};
    for (const Case& c : cases) {
        KeyCode code = KeyCode::NONE;
        unsigned int modifiers = 99;
        EXPECT_TRUE(SDLInput::keyForName(c.name, code, modifiers)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(modifiers, c.modifiers) << c.name;
    }
    KeyCode code;
    unsigned int modifiers;
    EXPECT_FALSE(SDLInput::keyForName("Escape", code, modifiers));
    EXPECT_FALSE(SDLInput::keyForName("", code, modifiers));
    EXPECT_FALSE(SDLInput::keyForName("10", code, modifiers));
}

} // namespace
