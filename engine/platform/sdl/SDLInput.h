// Turns SDL events into the engine's touches, keys and lifecycle calls, emulating a second finger on a
// desktop: right-button drag pans with two fingers, the wheel scrolls what lies under the cursor or,
// where nothing scrolls, pinches two fingers about it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/event/EventKeyboard.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

// Where the mapped input goes. Touch positions are view pixels (the drawing surface's pixels, y down).
class InputSink {
public:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchPoint = std::pair<int, Vec2>;

    virtual ~InputSink() = default;
    virtual void touches(Phase phase, const std::vector<TouchPoint>& points) = 0;
    virtual void key(KeyCode code, bool pressed, unsigned int modifiers) = 0;
    // The mouse moved with no button held (view pixels).
    virtual void mouseMoved(const Vec2& view) = 0;
    virtual void toggleFullscreen() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void surfaceResized() = 0;
    virtual void quitRequested() = 0;
    // The wheel turned `notches` with the cursor at a view position; true when something used it, so
    // the wheel does not pinch.
    virtual bool scroll(const Vec2&, float) { return false; }
};

class SDLInput {
public:
    // Touch ids: the mouse is finger 0; the pan pair and the pinch pair are fixed ids; touch-screen
    // fingers get ids from kFirstScreenFinger on, the smallest free one first.
    static constexpr int kMouseFinger = 0;
    static constexpr int kPanFingers[2] = {1, 2};
    static constexpr int kPinchFingers[2] = {3, 4};
    static constexpr int kFirstScreenFinger = 10;
    // Half the distance between the two emulated fingers, in design points.
    static constexpr float kVirtualHalfSpan = 60.0f;
    // The wheel pinch ends this long after the last wheel event.
    static constexpr std::uint32_t kPinchIdleMs = 250;
    // One wheel notch scales the distance between the pinch fingers by this factor.
    static constexpr float kPinchStepFactor = 1.1f;

    explicit SDLInput(InputSink& sink) : _sink(sink) {}

    // `pixelsPerWindowUnit` maps mouse coordinates (window units) to surface pixels (high-DPI screens
    // have more than one); `surfacePixels` is the drawing surface; `pixelsPerPoint` its design scale.
    void setViewMetrics(float pixelsPerWindowUnit, int surfaceWide, int surfaceHigh, float pixelsPerPoint);

    void handle(const SDL_Event& event);
    // Ends a wheel pinch that has been idle long enough; called once a frame with SDL_GetTicks().
    void update(std::uint32_t nowMs);
    // Cancels every touch that is down (focus lost, app sent to the background).
    void cancelAll();
    // The app leaves the foreground (touches cancelled) or comes back; once each way, whoever tells first.
    void goBackground();
    void goForeground();
    bool inBackground() const { return _background; }
    std::size_t touchesDown() const;

    // The key a script name stands for (see ScriptCommands::isKeyName).
    static bool keyForName(const std::string& name, KeyCode& code, unsigned int& modifiers);
    // The engine's key for an SDL key code; KeyCode::NONE for keys the engine does not name.
    static KeyCode keyCodeFor(std::int32_t sdlKey);

private:
    Vec2 mouseToView(float x, float y) const {
        return Vec2(x * _pixelsPerWindowUnit, y * _pixelsPerWindowUnit);
    }
    float virtualHalfSpanPixels() const { return kVirtualHalfSpan * _pixelsPerPoint; }
    std::vector<InputSink::TouchPoint> pinchPoints() const;
    void endPinch(InputSink::Phase phase);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool pressed);

    InputSink& _sink;
    float _pixelsPerWindowUnit = 1.0f;
    int _surfaceWide = 640;
    int _surfaceHigh = 960;
    float _pixelsPerPoint = 1.0f;

    bool _mouseDown = false;
    Vec2 _mouseAt;
    bool _panning = false;
    Vec2 _panAt;
    bool _pinching = false;
    Vec2 _pinchCentre;
    float _pinchHalfSpan = 0;
    std::uint32_t _lastWheelMs = 0;
    std::uint32_t _nowMs = 0;
    // (SDL touch device, SDL finger) → engine id and last position.
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<int, Vec2>> _fingers;
    bool _background = false;
};

} // namespace engine
