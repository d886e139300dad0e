// Text entry through SDL: SDL_StartTextInput while an edit box is open, typed text and editing keys to it.
#pragma once

#include "engine/ui/TextInputBackend.h"

union SDL_Event;

namespace engine {

// Watches SDL's events as they arrive (an event watch, so nothing in the main loop changes): while a
// client is open, SDL_TEXTINPUT text goes to insertText, Backspace to deleteBackward and Return (or the
// keypad's Enter) to returnPressed. The keys still reach the game as key events too. SDL turns text
// input on at start on desktops; it is switched off until an edit box asks for it, so no input method
// window shows while the game is played.
class SDLTextInput : public TextInputBackend {
public:
    SDLTextInput();
    ~SDLTextInput() override;
    SDLTextInput(const SDLTextInput&) = delete;
    SDLTextInput& operator=(const SDLTextInput&) = delete;

    // Makes one SDLTextInput the process's TextInputBackend; `uninstall` takes it away again. The
    // platform calls them after SDL's video starts and before it quits.
    static void install();
    static void uninstall();

    void startTextInput(TextInputClient* client, const Rect& area) override;
    void stopTextInput(TextInputClient* client) override;
    TextInputClient* getClient() const { return _client; }

    // Hands one event to the open client; true when the event was text entry for it.
    bool handle(const SDL_Event& event);

private:
    static int watch(void* self, SDL_Event* event);

    TextInputClient* _client = nullptr;
};

} // namespace engine
