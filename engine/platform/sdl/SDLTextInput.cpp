// Text entry through SDL's text input events and the editing keys.
#include "engine/platform/sdl/SDLTextInput.h"

#include "engine/core/Director.h"

#include <SDL.h>

#include <cmath>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<SDLTextInput> s_installed;
} // namespace

SDLTextInput::SDLTextInput() {
    SDL_StopTextInput();
    SDL_AddEventWatch(&SDLTextInput::watch, this);
}

SDLTextInput::~SDLTextInput() {
    SDL_DelEventWatch(&SDLTextInput::watch, this);
    if (_client)
        SDL_StopTextInput();
}

void SDLTextInput::install() {
    if (s_installed)
        return;
    s_installed = std::make_unique<SDLTextInput>();
    TextInputBackend::setInstance(s_installed.get());
}

void SDLTextInput::uninstall() {
    if (!s_installed)
        return;
    if (TextInputBackend::getInstance() == s_installed.get())
        TextInputBackend::setInstance(nullptr);
    s_installed.reset();
}

void SDLTextInput::startTextInput(TextInputClient* client, const Rect& area) {
    _client = client;
    // The input method's window goes under the edit area: its top-left corner in view pixels.
    Director* director = Director::getInstance();
    Vec2 topLeft = director->convertToView(Vec2(area.getMinX(), area.getMaxY()));
    Vec2 bottomRight = director->convertToView(Vec2(area.getMaxX(), area.getMinY()));
    SDL_Rect rect{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                  static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
                  static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SDLTextInput::stopTextInput(TextInputClient* client) {
    if (client != _client)
        return;
    _client = nullptr;
    SDL_StopTextInput();
}

bool SDLTextInput::handle(const SDL_Event& event) {
    if (!_client)
        return false;
    switch (event.type) {
    case SDL_TEXTINPUT:
        _client->insertText(event.text.text);
        return true;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            _client->deleteBackward();
            return true;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            _client->returnPressed();
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

int SDLTextInput::watch(void* self, SDL_Event* event) {
    // Text and keys come from the main thread's event pump; other threads' events are not for us.
    if (event->type == SDL_TEXTINPUT || event->type == SDL_KEYDOWN)
        static_cast<SDLTextInput*>(self)->handle(*event);
    return 0;
}

} // namespace engine
