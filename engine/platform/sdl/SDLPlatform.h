// The SDL2 platform: command line, window, renderer, fonts, audio, input, the main loop and headless runs.
#pragma once

#include "engine/base/ArgumentParser.h"
#include "engine/base/Geometry.h"
#include "engine/platform/sdl/SDLInput.h"
#include "engine/platform/sdl/ScriptRunner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Application;
class SDLAudioEngine;
class SDLFontBackend;
class SDLRenderer;

// What the command line asks for.
struct LaunchOptions {
    bool headless = false;
    bool software = false;
    std::string scriptPath;
    std::string screenshotPath;
    int frames = -1;
    bool seedGiven = false;
    std::uint64_t seed = 0;
    std::string dataDir;
    std::string resourcesDir;
    // Pixels per window unit of a headless frame (the screen's pixel density; the screenshot's scale).
    float scale = 1.0f;
    // The window's size in window units (0 × 0: the game's own size, fitted to the screen).
    int windowWide = 0;
    int windowHigh = 0;
    bool help = false;

    // The options every program on this platform takes.
    static const std::vector<OptionSpec>& optionSpecs();
    // Reads these options out of a parsed command line; false with `error` set for a bad value.
    static bool fromArguments(const ArgumentParser& arguments, LaunchOptions& out, std::string& error);
    // Parses a command line of these options alone; false with `error` set for an unknown option, an
    // operand or a bad value.
    static bool parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
    // "usage: PROGRAM [OPTION]..." and one line an option, these and then `extra`.
    static std::string usage(const std::string& program, const std::vector<OptionSpec>& extra = {});
};

// The window the game asks for: its title and its size in design points (scaled to fit the screen).
struct WindowSettings {
    std::string title = "Tavlin";
    Size designSize{640, 960};
    float frameZoom = 1.0f;
};

// Bits of the drawing surface; used when the renderer draws through OpenGL.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class SDLPlatform : public InputSink, public ScriptHost {
public:
    // Exit codes of `run`.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    SDLPlatform(LaunchOptions options, WindowSettings window);
    ~SDLPlatform() override;
    // The platform running now, nullptr outside `run`.
    static SDLPlatform* getInstance();

    // Opens the window and runs `app` until it quits; the process's exit code.
    int run(Application& app);

    // For the application's initSurfaceAttributes (called before the window exists).
    void setSurfaceAttributes(const SurfaceAttributes& attributes) { _surface = attributes; }
    const LaunchOptions& getOptions() const { return _options; }
    SDLRenderer* getRenderer() const { return _renderer.get(); }
    bool isHeadless() const { return _options.headless; }
    // Desktop fullscreen on the window's display, and back to the window's own place and size. The
    // window is sized to the display itself first and given its size back afterwards, since on a display
    // without a window manager nothing else does; the size events that follow lay the game out again.
    void setFullscreen(bool fullscreen);
#ifdef __EMSCRIPTEN__
    // The page is being hidden or closed and gets no more frames: the app goes to the background now.
    void pageHidden();
#endif
    bool isFullscreen() const;

    // InputSink
    void touches(Phase phase, const std::vector<TouchPoint>& points) override;
    void key(KeyCode code, bool pressed, unsigned int modifiers) override;
    void mouseMoved(const Vec2& view) override;
    void toggleFullscreen() override;
    void enterBackground() override;
    void enterForeground() override;
    void surfaceResized() override;
    void quitRequested() override {
        _quit = true;
    }
    bool scroll(const Vec2& viewPoint, float notches) override;

    // ScriptHost
    float frameStep() const override;
    void touchDown(int id, const Vec2& location) override;
    void touchMove(int id, const Vec2& location) override;
    void touchUp(int id, const Vec2& location) override;
    void pressKey(const std::string& name) override;
    void holdKey(const std::string& name, bool pressed) override;
    void requestScreenshot(const std::string& path) override;
    void quit() override {
        _quit = true;
    }

private:
    bool openWindow();
    void updateViewMetrics();
    // One turn of the loop: input, the script, the Director's step.
    void runFrame();
#ifdef __EMSCRIPTEN__
    // The browser's frame callback: a turn of the loop, or the end of the game once it quits.
    void browserFrame();
#else
    void waitForNextFrame();
#endif
    void shutdown();

    LaunchOptions _options;
    WindowSettings _windowSettings;
    SurfaceAttributes _surface;
    Application* _app = nullptr;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SDLRenderer> _renderer;
    std::unique_ptr<SDLAudioEngine> _audio;
    std::unique_ptr<SDLFontBackend> _fonts;
    std::unique_ptr<SDLInput> _input;
    std::unique_ptr<ScriptRunner> _script;
    bool _quit = false;
    bool _screenshotFailed = false;
    bool _scriptFailed = false;
    bool _launched = false;
    bool _sdlStarted = false;
    // Where the window stood and how large it was before it went fullscreen (zero size: never).
    int _windowedX = 0, _windowedY = 0, _windowedWide = 0, _windowedHigh = 0;
    int _screenshotFrame = -1;
    int _framesRun = 0;
    std::uint64_t _frequency = 1;
    std::uint64_t _lastCounter = 0;
};

} // namespace engine
