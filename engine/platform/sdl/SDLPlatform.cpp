// Start-up, the frame loop (waiting for events between frames), headless runs and scripted input.
#include "engine/platform/sdl/SDLPlatform.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SDLAudioEngine.h"
#include "engine/platform/sdl/SDLFontBackend.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/platform/sdl/SDLTextInput.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include "engine/platform/sdl/SDLWebPage.h"

#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

SDLPlatform* g_platform = nullptr;

constexpr long kLeastWindowSide = 64;
constexpr long kLargestWindowSide = 8192;

// "WxH" (or "W×H" spelt with an x of either case), each a whole number within the window limits.
bool parseWindowSize(const std::string& text, LaunchOptions& out, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    auto side = [&](const std::string& part, int& into) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 5)
            return false;
        const long value = std::stol(part);
        if (value < kLeastWindowSide || value > kLargestWindowSide)
            return false;
        into = static_cast<int>(value);
        return true;
    };
    if (x == std::string::npos || !side(text.substr(0, x), out.windowWide) ||
        !side(text.substr(x + 1), out.windowHigh)) {
        error = "--window needs WIDTHxHEIGHT, each a whole number from " + std::to_string(kLeastWindowSide) +
                " to " + std::to_string(kLargestWindowSide) + ", not \"" + text + "\"";
        out.windowWide = out.windowHigh = 0;
        return false;
    }
    return true;
}

} // namespace

const std::vector<OptionSpec>& LaunchOptions::optionSpecs() {
    static const std::vector<OptionSpec> specs = {
        {"--headless", false, "", "",
         "no window: offscreen drawing in software, silent audio, a fixed frame step"},
        {"--software", false, "", "", "draw with the software renderer in a window"},
        {"--script", true, "", "FILE", "replay the input commands of FILE (see README, \"Headless runs\")"},
        {"--screenshot", true, "", "PATH",
         "after N frames (--frames, default 1) save the screen as PNG and quit"},
        {"--frames", true, "", "N", "the frame --screenshot saves"},
        {"--seed", true, "", "N", "seed the shared random generator"},
        {"--data-dir", true, "", "DIR", "the player's data folder (wins over TAVLIN_DATA_DIR)"},
        {"--resources", true, "", "DIR",
         "the resource folder (default: Resources beside the program, else ../share/tavlin from it)"},
        {"--scale", true, "", "S", "headless pixels per window unit (0.25 to 4, default 1)"},
        {"--window", true, "", "WxH",
         "the window's size (64 to 8192 each; default 640x960 fitted to the screen)"},
        {"--help", false, "-h", "", "print this help and exit"},
    };
    return specs;
}

bool LaunchOptions::fromArguments(const ArgumentParser& arguments, LaunchOptions& out, std::string& error) {
    out = LaunchOptions();
    out.headless = arguments.has("--headless");
    out.software = arguments.has("--software");
    out.help = arguments.has("--help");
    out.scriptPath = arguments.value("--script");
    out.screenshotPath = arguments.value("--screenshot");
    out.dataDir = arguments.value("--data-dir");
    out.resourcesDir = arguments.value("--resources");
    if (arguments.has("--frames") && !arguments.intValue("--frames", out.frames, error, 1, 10000000))
        return false;
    if (arguments.has("--seed")) {
        if (!arguments.unsignedValue("--seed", out.seed, error))
            return false;
        out.seedGiven = true;
    }
    if (arguments.has("--scale")) {
        double scale = 1.0;
        if (!arguments.numberValue("--scale", scale, error, 0.25, 4.0))
            return false;
        out.scale = static_cast<float>(scale);
    }
    if (arguments.has("--window") && !parseWindowSize(arguments.value("--window"), out, error))
        return false;
    if (out.frames > 0 && out.screenshotPath.empty() && out.scriptPath.empty()) {
        error = "--frames goes with --screenshot";
        return false;
    }
    return true;
}

bool LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    ArgumentParser arguments;
    if (!arguments.parse(args, optionSpecs(), error))
        return false;
    if (!arguments.operands().empty()) {
        error = "unexpected argument \"" + arguments.operands().front() + "\"";
        return false;
    }
    return fromArguments(arguments, out, error);
}

std::string LaunchOptions::usage(const std::string& program, const std::vector<OptionSpec>& extra) {
    std::vector<OptionSpec> specs = optionSpecs();
    specs.insert(specs.end(), extra.begin(), extra.end());
    return "usage: " + program + " [OPTION]...\n" + ArgumentParser::describe(specs);
}

SDLPlatform::SDLPlatform(LaunchOptions options, WindowSettings window)
    : _options(std::move(options)), _windowSettings(std::move(window)) {}

SDLPlatform::~SDLPlatform() {
    shutdown();
}

SDLPlatform* SDLPlatform::getInstance() {
    return g_platform;
}

bool SDLPlatform::openWindow() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (_options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The offscreen window keeps its pixels in memory; no OpenGL stack is started to show them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logWarning("SDL: cannot start video: %s", SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    // Without a display SDL falls back to a driver that draws nowhere: a window there would run unseen
    // for ever. Asked for by name (SDL_VIDEODRIVER), it is what the caller wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!_options.headless && drawsNowhere && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        std::fprintf(stderr,
                     "no display to open the window on (SDL found only its \"%s\" video driver); "
                     "--headless runs without one\n",
                     driver);
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, _surface.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, _surface.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, _surface.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, _surface.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, _surface.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, _surface.stencilBits);

    Size design = _windowSettings.designSize;
    int w, h;
    Uint32 flags = 0;
    const bool sized = _options.windowWide > 0 && _options.windowHigh > 0;
    if (sized)
        design = Size(static_cast<float>(_options.windowWide), static_cast<float>(_options.windowHigh));
    if (_options.headless) {
        w = static_cast<int>(std::lround(design.width * _options.scale));
        h = static_cast<int>(std::lround(design.height * _options.scale));
    } else if (sized) {
        w = _options.windowWide;
        h = _options.windowHigh;
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    } else {
#ifdef __EMSCRIPTEN__
        // The canvas fills the page: the window is its size in CSS pixels, drawn at the pixel ratio.
        SDLWebPage::canvasSize(w, h);
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
#else
        // As large as the frame zoom asks, shrunk to fit the screen's usable area.
        float zoom = _windowSettings.frameZoom;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            zoom = std::min({zoom, static_cast<float>(usable.w) * 0.95f / design.width,
                             static_cast<float>(usable.h) * 0.92f / design.height});
        zoom = std::max(zoom, 0.25f);
        w = static_cast<int>(std::lround(design.width * zoom));
        h = static_cast<int>(std::lround(design.height * zoom));
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
#endif
    _window = SDL_CreateWindow(_windowSettings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!_window) {
        logWarning("SDL: cannot open the window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 160, 240);
    _renderer = SDLRenderer::createForWindow(_window, _options.headless || _options.software);
    return _renderer != nullptr;
}

void SDLPlatform::updateViewMetrics() {
    if (!_renderer || !_window)
        return;
    Director* director = Director::getInstance();
    _renderer->setDesignSize(director->getWinSize());
    Size frame(static_cast<float>(_renderer->getOutputPixelsWide()),
               static_cast<float>(_renderer->getOutputPixelsHigh()));
    const bool changed = frame != director->getFrameSize();
    if (changed)
        director->setFrameSize(frame);
    _renderer->setDesignSize(director->getVisibleSize(), director->getVisibleOrigin());
    if (changed && _launched && _app)
        _app->applicationFrameSizeChanged();
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    float pixelsPerWindowUnit = windowW > 0 ? frame.width / static_cast<float>(windowW) : 1.0f;
    if (_input)
        _input->setViewMetrics(pixelsPerWindowUnit, _renderer->getOutputPixelsWide(),
                               _renderer->getOutputPixelsHigh(), _renderer->getPixelsPerPoint());
    Label::setRenderScale(_renderer->getPixelsPerPoint());
}

int SDLPlatform::run(Application& app) {
    if (_options.help) {
        std::printf("%s", LaunchOptions::usage("tavlin").c_str());
        return kExitOk;
    }
    g_platform = this;
    _app = &app;
    FileUtils* files = FileUtils::getInstance();
    if (!_options.resourcesDir.empty())
        files->setResourceRoot(_options.resourcesDir);
    if (!_options.dataDir.empty())
        files->setWritablePath(_options.dataDir);
    if (_options.seedGiven)
        Random::getInstance().seed(_options.seed);

    if (!_options.scriptPath.empty()) {
        // Parsed after start-up so the game's own commands are known; the file must at least exist now.
        // Like every path on the command line it is relative to the working folder, not the resources.
        if (!std::ifstream(_options.scriptPath).good()) {
            std::fprintf(stderr, "%s: cannot read the script\n", _options.scriptPath.c_str());
            return kExitUsage;
        }
    }

    app.initSurfaceAttributes();
    if (!openWindow())
        return kExitFailure;
    Director* director = Director::getInstance();
    director->setRenderer(_renderer.get());
    TextureCache::getInstance()->setRenderer(_renderer.get());
    _audio = std::make_unique<SDLAudioEngine>(_options.headless);
    director->setAudioEngine(_audio.get());
    _fonts = std::make_unique<SDLFontBackend>();
    if (_fonts->isReady()) {
        FontBackend::setInstance(_fonts.get());
        _renderer->setTextSupport(_fonts.get(),
                                  [](const std::string& name) { return Label::fullPathForFont(name); });
    }
    _input = std::make_unique<SDLInput>(*this);
    SDLTextInput::install();
    updateViewMetrics();

    if (!app.applicationDidFinishLaunching()) {
        logWarning("The application did not start");
        return kExitFailure;
    }
    _launched = true;
    updateViewMetrics();

    if (!_options.scriptPath.empty()) {
        _script = std::make_unique<ScriptRunner>();
        std::string error;
        if (!_script->loadFile(_options.scriptPath, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kExitUsage;
        }
    }
    _screenshotFrame = _options.screenshotPath.empty() ? -1 : std::max(1, _options.frames);
    _frequency = SDL_GetPerformanceFrequency();
    _lastCounter = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its own loop once this returns; the page tells when one took.
    emscripten_set_main_loop_arg([](void* self) { static_cast<SDLPlatform*>(self)->browserFrame(); }, this, 0,
                                 0);
    return kExitOk;
#else
    while (!_quit && !director->isEnding()) {
        runFrame();
        if (!_options.headless && !_quit)
            waitForNextFrame();
    }
    int code = _screenshotFailed || _scriptFailed ? kExitFailure : kExitOk;
    shutdown();
    return code;
#endif
}

void SDLPlatform::runFrame() {
    Director* director = Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        _input->handle(event);
    if (_quit)
        return;
    _input->update(SDL_GetTicks());

    if (_script && !_script->advance(*this)) {
        if (_script->failed()) {
            std::fprintf(stderr, "%s\n", _script->error().c_str());
            _scriptFailed = true;
            _quit = true;
        } else if (_options.headless) {
            _quit = true;
        }
    }
    if (_framesRun + 1 == _screenshotFrame)
        requestScreenshot(_options.screenshotPath);

    float dt;
    if (_options.headless) {
        dt = frameStep();
    } else {
        Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - _lastCounter) / static_cast<double>(_frequency));
        _lastCounter = now;
        // After a pause (a debugger, a dragged window) time does not leap forward.
        dt = std::min(dt, 0.25f);
    }
    if (director->isAnimating()) {
        updateViewMetrics();
        director->step(dt);
    } else if (_renderer->hasPendingScreenshots()) {
        director->drawScene();
    }
    ++_framesRun;
    if (_screenshotFrame > 0 && _framesRun >= _screenshotFrame && !_script)
        _quit = true;
}

#ifdef __EMSCRIPTEN__
void SDLPlatform::browserFrame() {
    if (_quit || Director::getInstance()->isEnding()) {
        emscripten_cancel_main_loop();
        shutdown();
        SDLWebPage::gameEnded();
        return;
    }
    const double started = emscripten_get_now();
    runFrame();
    SDLWebPage::frameDone(emscripten_get_now() - started);
}

void SDLPlatform::pageHidden() {
    if (_input && _launched)
        _input->goBackground();
}
#else
void SDLPlatform::waitForNextFrame() {
    // Sleep until the next frame is due, handling input as it arrives.
    Director* director = Director::getInstance();
    double interval = director->isAnimating() ? director->getAnimationInterval() : 0.1;
    Uint64 due = _lastCounter + static_cast<Uint64>(interval * static_cast<double>(_frequency));
    SDL_Event event;
    while (!_quit) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= due)
            break;
        auto ms = static_cast<int>((due - now) * 1000 / _frequency);
        if (ms <= 0)
            break;
        if (SDL_WaitEventTimeout(&event, ms))
            _input->handle(event);
    }
}
#endif

void SDLPlatform::shutdown() {
    if (g_platform == this)
        g_platform = nullptr;
    if (!_sdlStarted)
        return;
    Director* director = Director::getInstance();
    director->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->setRenderer(nullptr);
    BMFontConfiguration::purgeCache();
    if (FontBackend::getInstance() == _fonts.get())
        FontBackend::setInstance(nullptr);
    director->setRenderer(nullptr);
    director->setAudioEngine(nullptr);
    _script.reset();
    SDLTextInput::uninstall();
    _input.reset();
    _renderer.reset();
    _fonts.reset();
    _audio.reset();
    if (_window)
        SDL_DestroyWindow(_window);
    _window = nullptr;
    IMG_Quit();
    SDL_Quit();
    _sdlStarted = false;
}

void SDLPlatform::touches(Phase phase, const std::vector<TouchPoint>& points) {
    std::vector<int> ids;
    std::vector<Vec2> views;
    for (const auto& p : points) {
        ids.push_back(p.first);
        views.push_back(p.second);
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (phase) {
    case Phase::BEGAN:
        dispatcher->handleTouchesBegin(ids, views);
        break;
    case Phase::MOVED:
        dispatcher->handleTouchesMove(ids, views);
        break;
    case Phase::ENDED:
        dispatcher->handleTouchesEnd(ids, views);
        break;
    case Phase::CANCELLED:
        dispatcher->handleTouchesCancel(ids, views);
        break;
    }
}

bool SDLPlatform::scroll(const Vec2& viewPoint, float notches) {
    return Director::getInstance()->getEventDispatcher()->handleMouseScroll(viewPoint, notches);
}

void SDLPlatform::key(KeyCode code, bool pressed, unsigned int modifiers) {
    EventKeyboard event(code, pressed, modifiers);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void SDLPlatform::mouseMoved(const Vec2& view) {
    Director::getInstance()->getEventDispatcher()->handleMouseMove(view);
}

void SDLPlatform::setFullscreen(bool fullscreen) {
    if (!_window || _options.headless || fullscreen == isFullscreen())
        return;
    if (fullscreen) {
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(_window, &_windowedWide, &_windowedHigh);
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window), &display) == 0 && display.w > 0 &&
            display.h > 0) {
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
        }
        if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log("SDL: cannot go fullscreen: %s", SDL_GetError());
        return;
    }
    if (SDL_SetWindowFullscreen(_window, 0) != 0)
        log("SDL: cannot leave fullscreen: %s", SDL_GetError());
    if (_windowedWide > 0 && _windowedHigh > 0) {
        SDL_SetWindowSize(_window, _windowedWide, _windowedHigh);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
    }
}

bool SDLPlatform::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SDLPlatform::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

void SDLPlatform::enterBackground() {
    // Fingers that are down when the app leaves never come back up for it.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (_app)
        _app->enterBackground();
}

void SDLPlatform::enterForeground() {
    if (_app)
        _app->enterForeground();
}

void SDLPlatform::surfaceResized() {
    updateViewMetrics();
}

float SDLPlatform::frameStep() const {
    return static_cast<float>(Director::getInstance()->getAnimationInterval());
}

void SDLPlatform::touchDown(int id, const Vec2& location) {
    touches(Phase::BEGAN, {{id, Director::getInstance()->convertToView(location)}});
}

void SDLPlatform::touchMove(int id, const Vec2& location) {
    touches(Phase::MOVED, {{id, Director::getInstance()->convertToView(location)}});
}

void SDLPlatform::touchUp(int id, const Vec2& location) {
    touches(Phase::ENDED, {{id, Director::getInstance()->convertToView(location)}});
}

void SDLPlatform::pressKey(const std::string& name) {
    KeyCode code;
    unsigned int modifiers;
    if (!SDLInput::keyForName(name, code, modifiers))
        return;
    if (code == KeyCode::F11)
        toggleFullscreen();
    key(code, true, modifiers);
    key(code, false, modifiers);
}

void SDLPlatform::holdKey(const std::string& name, bool pressed) {
    KeyCode code;
    unsigned int modifiers;
    if (SDLInput::keyForName(name, code, modifiers))
        key(code, pressed, modifiers);
}

void SDLPlatform::requestScreenshot(const std::string& path) {
    if (!_renderer)
        return;
    _renderer->requestScreenshot(path, [this, path](bool ok) {
        if (!ok)
            _screenshotFailed = true;
        else
            log("Screenshot saved: %s", path.c_str());
    });
}

} // namespace engine
