// SDL text input: typed text and editing keys reach the open edit box, and nothing reaches a closed one.
#include "engine/platform/sdl/SDLTextInput.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace engine;

namespace {

class SDLTextInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void typeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
    }
    static void pressKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

class RecordingClient : public TextInputClient {
public:
    void insertText(const std::string& utf8) override { log += "[" + utf8 + "]"; }
    void deleteBackward() override { log += "<bs>"; }
    void returnPressed() override { log += "<ret>"; }
    void textInputDismissed() override { log += "<dismissed>"; }
    std::string log;
};

} // namespace

TEST_F(SDLTextInputTest, DeliversTextAndEditingKeysOnlyWhileOpen) {
    SDLTextInput input;
    RecordingClient client, other;
    typeText("lost");
    input.startTextInput(&client, Rect(100, 100, 300, 50));
    EXPECT_TRUE(SDL_IsTextInputActive());
    typeText("h\xc3\xa9");
    pressKey(SDLK_BACKSPACE);
    pressKey(SDLK_a); // letters arrive as text, not as keys
    pressKey(SDLK_RETURN);
    pressKey(SDLK_KP_ENTER);
    input.stopTextInput(&other); // not the open client: nothing changes
    EXPECT_EQ(input.getClient(), &client);
    input.stopTextInput(&client);
    EXPECT_FALSE(SDL_IsTextInputActive());
    typeText("late");
    EXPECT_EQ(client.log, "[h\xc3\xa9]<bs><ret><ret>");
    EXPECT_EQ(other.log, "");
}

TEST_F(SDLTextInputTest, InstalledBackendTypesIntoAnEditBox) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->step(0);
    SDLTextInput::install();
    ASSERT_NE(TextInputBackend::getInstance(), nullptr);
    EditBox* box = EditBox::create(Size(300, 50), "");
    box->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_WORD);
    scene->addChild(box);
    box->openKeyboard();
    typeText("ada ");
    typeText("lovelace");
    pressKey(SDLK_BACKSPACE);
    box->closeKeyboard();
    typeText("x");
    EXPECT_EQ(box->getText(), "Ada Lovelac");
    SDLTextInput::uninstall();
    EXPECT_EQ(TextInputBackend::getInstance(), nullptr);
    director->reset();
}
