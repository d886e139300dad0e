// SDL's offscreen video driver with a software renderer and no OpenGL stack.
#include "engine/platform/sdl/SDLOffscreenWindow.h"

#include "engine/platform/sdl/SDLRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

SDLOffscreenWindow::SDLOffscreenWindow(int pixelsWide, int pixelsHigh) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    _window = SDL_CreateWindow("offscreen", 0, 0, pixelsWide, pixelsHigh, 0);
    if (!_window) {
        _error = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    _renderer = SDLRenderer::createForWindow(_window, true);
    if (!_renderer)
        _error = std::string("SDL renderer: ") + SDL_GetError();
}

SDLOffscreenWindow::~SDLOffscreenWindow() {
    _renderer.reset();
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace engine
