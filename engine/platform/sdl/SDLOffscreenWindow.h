// A window kept in memory with a software renderer, for tests, benchmarks and tools that draw off screen.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SDLRenderer;

class SDLOffscreenWindow {
public:
    // Starts SDL's offscreen video (if not started yet) and opens a `pixelsWide` x `pixelsHigh` window;
    // `isOpen` tells whether that worked and `error` why not.
    SDLOffscreenWindow(int pixelsWide, int pixelsHigh);
    ~SDLOffscreenWindow();
    SDLOffscreenWindow(const SDLOffscreenWindow&) = delete;
    SDLOffscreenWindow& operator=(const SDLOffscreenWindow&) = delete;

    bool isOpen() const { return _renderer != nullptr; }
    const std::string& error() const { return _error; }
    SDLRenderer& renderer() { return *_renderer; }

private:
    SDL_Window* _window = nullptr;
    std::unique_ptr<SDLRenderer> _renderer;
    std::string _error;
};

} // namespace engine
