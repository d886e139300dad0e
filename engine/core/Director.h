// The Director: the running scene and the scene stack, the design resolution, and the frame step.
#pragma once

#include "engine/action/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"

#include <memory>
#include <vector>

namespace engine {

class AudioEngine;
class NullAudioEngine;
class NullRenderer;
class Renderer;
class Scene;

// A process-wide singleton that owns the scheduler, the action manager and the event dispatcher. Scene
// changes (run, replace, push, pop) take effect at the next frame step, after that step's timers and
// actions have run. Until a platform sets its own, a NullRenderer and a NullAudioEngine are in place.
class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    // Not owned; nullptr puts the null renderer back.
    void setRenderer(Renderer* renderer);
    AudioEngine* getAudioEngine() const { return _audioEngine; }
    // Not owned; nullptr puts the null audio engine back.
    void setAudioEngine(AudioEngine* audioEngine);
    NullRenderer* getNullRenderer() const { return _nullRenderer.get(); }
    NullAudioEngine* getNullAudioEngine() const { return _nullAudioEngine.get(); }

    // Scenes: one is shown at a time, kept alive (retained) until another replaces it. Going back to an
    // earlier screen is the scene navigator's business, which keeps the scenes it may return to.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Fades the running scene out to `color` and the new one in, over `duration` seconds in total.
    void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color = Color3B::BLACK);
    // The scene drawn now: during a fade, the transition scene.
    Scene* getRunningScene() const { return _runningScene; }
    // True from a fade's start until the scene that fades in is running.
    bool isInTransition() const;

    // The frame loop. The platform calls `step` every animation interval while animating.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Asks the platform to quit after the current frame.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    // Resolution: the frame is the window in pixels; design y grows upwards. A frame at least as tall as
    // the design resolution's aspect keeps the design width and is as high as its aspect gives (rounded
    // up to whole points). A wider frame shows the whole design resolution at the frame's full height,
    // centred, and the visible area reaches past the design's left and right edges by the same amount.
    // Whenever the window size or the visible area changes, the running scene is told (see
    // Node::onVisibleAreaChanged) and lays itself out again; a scene on the stack catches up when it
    // enters the stage again.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    // The design resolution: its width is kept for tall frames, its height is the least window height.
    void setDesignResolutionSize(const Size& design);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getWinSize() const { return _winSize; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return _visibleOrigin; }
    Rect getVisibleRect() const {
        return Rect(_visibleOrigin.x, _visibleOrigin.y, _visibleSize.width, _visibleSize.height);
    }
    // Design points per frame pixel.
    float getDesignScale() const { return _pointsPerPixel; }
    // View pixels (y down) to design points (y up), and back.
    Vec2 convertToDesign(const Vec2& view) const;
    Vec2 convertToView(const Vec2& design) const;
    // Pixels per point of the chosen resource folder (1 for resources-2x).
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // One frame: timers and per-frame updates, actions, the scene change if one is pending, drawing,
    // then the autorelease pool is drained.
    void step(float dt);
    // Draws the running scene: its commands, ordered, go to the renderer in one submit.
    void drawScene();
    unsigned long getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // Ends every scene, drops every timer, action and listener, drains the pool and restores the
    // defaults (640 × 960 frame and design resolution, 1/60 s, null back ends). For tests.
    void reset();

private:
    Director();
    void setNextScene();
    // True when the window size or the visible area changed.
    bool recomputeWinSize();
    void notifyVisibleAreaChanged();

    Scheduler _scheduler;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
    std::unique_ptr<NullRenderer> _nullRenderer;
    std::unique_ptr<NullAudioEngine> _nullAudioEngine;
    Renderer* _renderer = nullptr;
    AudioEngine* _audioEngine = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    // The scene shown, or being brought in (retained); the running scene differs from it during a fade.
    Scene* _scene = nullptr;
    bool _sendCleanupToScene = false;

    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _ending = false;
    Size _frameSize{640.0f, 960.0f};
    Size _designSize{640.0f, 960.0f};
    Size _winSize{640.0f, 960.0f};
    Size _visibleSize{640.0f, 960.0f};
    Vec2 _visibleOrigin;
    float _pointsPerPixel = 1.0f;
    float _contentScaleFactor = 1.0f;
    unsigned long _totalFrames = 0;
    float _deltaTime = 0.0f;
};

} // namespace engine
