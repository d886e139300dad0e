// Mouse, touch-screen, wheel, keyboard and window events mapped to engine input.
#include "engine/platform/sdl/SDLInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

using Phase = InputSink::Phase;

void SDLInput::setViewMetrics(float pixelsPerWindowUnit, int surfaceWide, int surfaceHigh,
                              float pixelsPerPoint) {
    _pixelsPerWindowUnit = pixelsPerWindowUnit > 0 ? pixelsPerWindowUnit : 1.0f;
    _surfaceWide = surfaceWide;
    _surfaceHigh = surfaceHigh;
    _pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

std::size_t SDLInput::touchesDown() const {
    return (_mouseDown ? 1u : 0u) + (_panning ? 2u : 0u) + (_pinching ? 2u : 0u) + _fingers.size();
}

std::vector<InputSink::TouchPoint> SDLInput::pinchPoints() const {
    Vec2 half(_pinchHalfSpan, 0);
    return {{kPinchFingers[0], _pinchCentre - half}, {kPinchFingers[1], _pinchCentre + half}};
}

void SDLInput::endPinch(Phase phase) {
    if (!_pinching)
        return;
    _pinching = false;
    _sink.touches(phase, pinchPoints());
}

void SDLInput::update(std::uint32_t nowMs) {
    _nowMs = nowMs;
    if (_pinching && nowMs - _lastWheelMs >= kPinchIdleMs)
        endPinch(Phase::ENDED);
}

void SDLInput::cancelAll() {
    if (_mouseDown) {
        _mouseDown = false;
        _sink.touches(Phase::CANCELLED, {{kMouseFinger, _mouseAt}});
    }
    if (_panning) {
        _panning = false;
        Vec2 half(virtualHalfSpanPixels(), 0);
        _sink.touches(Phase::CANCELLED, {{kPanFingers[0], _panAt - half}, {kPanFingers[1], _panAt + half}});
    }
    endPinch(Phase::CANCELLED);
    if (!_fingers.empty()) {
        std::vector<InputSink::TouchPoint> points;
        for (const auto& f : _fingers)
            points.push_back(f.second);
        _fingers.clear();
        _sink.touches(Phase::CANCELLED, points);
    }
}

void SDLInput::goBackground() {
    if (_background)
        return;
    cancelAll();
    _background = true;
    _sink.enterBackground();
}

void SDLInput::goForeground() {
    if (!_background)
        return;
    _background = false;
    _sink.enterForeground();
}

void SDLInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _sink.quitRequested();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break;
        Vec2 at = mouseToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        endPinch(Phase::ENDED);
        if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
            _mouseDown = true;
            _mouseAt = at;
            _sink.touches(Phase::BEGAN, {{kMouseFinger, at}});
        } else if (event.button.button == SDL_BUTTON_RIGHT && !_panning) {
            _panning = true;
            _panAt = at;
            Vec2 half(virtualHalfSpanPixels(), 0);
            _sink.touches(Phase::BEGAN, {{kPanFingers[0], at - half}, {kPanFingers[1], at + half}});
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        Vec2 at = mouseToView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (_mouseDown && at != _mouseAt) {
            _mouseAt = at;
            _sink.touches(Phase::MOVED, {{kMouseFinger, at}});
        }
        if (_panning && at != _panAt) {
            _panAt = at;
            Vec2 half(virtualHalfSpanPixels(), 0);
            _sink.touches(Phase::MOVED, {{kPanFingers[0], at - half}, {kPanFingers[1], at + half}});
        }
        if (!_mouseDown && !_panning)
            _sink.mouseMoved(at);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break;
        Vec2 at = mouseToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            _mouseAt = at;
            _sink.touches(Phase::ENDED, {{kMouseFinger, at}});
        } else if (event.button.button == SDL_BUTTON_RIGHT && _panning) {
            _panning = false;
            _panAt = at;
            Vec2 half(virtualHalfSpanPixels(), 0);
            _sink.touches(Phase::ENDED, {{kPanFingers[0], at - half}, {kPanFingers[1], at + half}});
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        Vec2 at = mouseToView(static_cast<float>(mx), static_cast<float>(my));
        // A list under the cursor scrolls; a pinch under way goes on.
        if (!_pinching && _sink.scroll(at, notches))
            break;
        // A pinch follows the cursor only while it stays put; moving away starts a new one there.
        if (_pinching && at.distance(_pinchCentre) > virtualHalfSpanPixels() * 0.5f)
            endPinch(Phase::ENDED);
        if (!_pinching) {
            _pinching = true;
            _pinchCentre = at;
            _pinchHalfSpan = virtualHalfSpanPixels();
            _sink.touches(Phase::BEGAN, pinchPoints());
        }
        float minSpan = virtualHalfSpanPixels() * 0.1f;
        float maxSpan = static_cast<float>(std::max(_surfaceWide, _surfaceHigh)) * 4.0f;
        _pinchHalfSpan = std::clamp(_pinchHalfSpan * std::pow(kPinchStepFactor, notches), minSpan, maxSpan);
        _lastWheelMs = event.wheel.timestamp ? event.wheel.timestamp : _nowMs;
        _sink.touches(Phase::MOVED, pinchPoints());
        break;
    }
    case SDL_FINGERDOWN: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        auto key = std::make_pair(static_cast<std::int64_t>(event.tfinger.touchId),
                                  static_cast<std::int64_t>(event.tfinger.fingerId));
        if (_fingers.count(key))
            break;
        std::set<int> used;
        for (const auto& f : _fingers)
            used.insert(f.second.first);
        int id = kFirstScreenFinger;
        while (used.count(id))
            ++id;
        Vec2 at(event.tfinger.x * static_cast<float>(_surfaceWide),
                event.tfinger.y * static_cast<float>(_surfaceHigh));
        _fingers[key] = {id, at};
        _sink.touches(Phase::BEGAN, {{id, at}});
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto key = std::make_pair(static_cast<std::int64_t>(event.tfinger.touchId),
                                  static_cast<std::int64_t>(event.tfinger.fingerId));
        auto found = _fingers.find(key);
        if (found == _fingers.end())
            break;
        Vec2 at(event.tfinger.x * static_cast<float>(_surfaceWide),
                event.tfinger.y * static_cast<float>(_surfaceHigh));
        found->second.second = at;
        int id = found->second.first;
        if (event.type == SDL_FINGERUP) {
            _fingers.erase(found);
            _sink.touches(Phase::ENDED, {{id, at}});
        } else {
            _sink.touches(Phase::MOVED, {{id, at}});
        }
        break;
    }
    case SDL_KEYDOWN:
        handleKey(event, true);
        break;
    case SDL_KEYUP:
        handleKey(event, false);
        break;
    default:
        break;
    }
}

void SDLInput::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelAll();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        goBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        goForeground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        _sink.surfaceResized();
        break;
    default:
        break;
    }
}

void SDLInput::handleKey(const SDL_Event& event, bool pressed) {
    SDL_Keycode sym = event.key.keysym.sym;
    KeyCode code = keyCodeFor(sym);
    if (code == KeyCode::NONE)
        return;
    // Held down, the editing keys and the arrows repeat; other keys press once.
    bool repeats = code == KeyCode::BACKSPACE || code == KeyCode::DELETE_KEY || code == KeyCode::LEFT_ARROW ||
                   code == KeyCode::RIGHT_ARROW || code == KeyCode::UP_ARROW || code == KeyCode::DOWN_ARROW;
    if (event.key.repeat && !repeats)
        return;
    unsigned int modifiers = KeyModifier::NONE;
    Uint16 mod = event.key.keysym.mod;
    if (mod & KMOD_SHIFT)
        modifiers |= KeyModifier::SHIFT;
    if (mod & KMOD_CTRL)
        modifiers |= KeyModifier::CTRL;
    if (mod & KMOD_ALT)
        modifiers |= KeyModifier::ALT;
    if (mod & KMOD_GUI)
        modifiers |= KeyModifier::META;
    if (code == KeyCode::F11 && pressed)
        _sink.toggleFullscreen();
    _sink.key(code, pressed, modifiers);
}

bool SDLInput::keyForName(const std::string& name, KeyCode& code, unsigned int& modifiers) {
    modifiers = KeyModifier::NONE;
    if (name == "escape")
        code = KeyCode::ESCAPE;
    else if (name == "back")
        code = KeyCode::BACK;
    else if (name == "ctrl+z") {
        code = KeyCode::Z;
        modifiers = KeyModifier::CTRL;
    } else if (name == "ctrl+y") {
        code = KeyCode::Y;
        modifiers = KeyModifier::CTRL;
    } else if (name == "ctrl+shift+z") {
        code = KeyCode::Z;
        modifiers = KeyModifier::CTRL | KeyModifier::SHIFT;
    } else if (name == "tab")
        code = KeyCode::TAB;
    else if (name == "shift+tab") {
        code = KeyCode::TAB;
        modifiers = KeyModifier::SHIFT;
    } else if (name == "f11")
        code = KeyCode::F11;
    else if (name == "space")
        code = KeyCode::SPACE;
    else if (name == "enter")
        code = KeyCode::ENTER;
    else if (name == "up")
        code = KeyCode::UP_ARROW;
    else if (name == "down")
        code = KeyCode::DOWN_ARROW;
    else if (name == "left")
        code = KeyCode::LEFT_ARROW;
    else if (name == "right")
        code = KeyCode::RIGHT_ARROW;
    else if (name == "x")
        code = KeyCode::X;
    else if (name == "h")
        code = KeyCode::H;
    else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        code = static_cast<KeyCode>(static_cast<int>(KeyCode::NUM_0) + (name[0] - '0'));
    else
        return false;
    return true;
}

KeyCode SDLInput::keyCodeFor(std::int32_t sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::NUM_0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
    case SDLK_ESCAPE:
        return KeyCode::ESCAPE;
    case SDLK_AC_BACK:
        return KeyCode::BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::ENTER;
    case SDLK_SPACE:
        return KeyCode::SPACE;
    case SDLK_BACKSPACE:
        return KeyCode::BACKSPACE;
    case SDLK_TAB:
        return KeyCode::TAB;
    case SDLK_DELETE:
        return KeyCode::DELETE_KEY;
    case SDLK_LEFT:
        return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::DOWN_ARROW;
    case SDLK_HOME:
        return KeyCode::HOME;
    case SDLK_END:
        return KeyCode::END;
    case SDLK_PAGEUP:
        return KeyCode::PAGE_UP;
    case SDLK_PAGEDOWN:
        return KeyCode::PAGE_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyCode::ALT;
    case SDLK_LGUI:
    case SDLK_RGUI:
        return KeyCode::META;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS:
        return KeyCode::PLUS;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCode::MINUS;
    default:
        return KeyCode::NONE;
    }
}

} // namespace engine
