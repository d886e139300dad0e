// The Director: scene changes, resolution, and the frame step.
#include "engine/core/Director.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadHooks.h"
#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

#include <cmath>

namespace engine {

namespace {

// The frame loop as the layers below the engine see it: the Director's scheduler and custom events.
class DirectorHooks final : public MainThreadHooks {
public:
    void scheduleEveryFrame(FrameCallback callback, void* target, const std::string& key) override {
        Director::getInstance()->getScheduler()->schedule(std::move(callback), target, 0.0f, false, key);
    }
    bool isScheduled(const std::string& key, void* target) const override {
        return Director::getInstance()->getScheduler()->isScheduled(key, target);
    }
    void unschedule(const std::string& key, void* target) override {
        Director::getInstance()->getScheduler()->unschedule(key, target);
    }
    void postNotification(const std::string& name) override {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    }
};

DirectorHooks g_directorHooks;

// Every program that links the Director runs a frame loop, so the hooks are there from the start.
const bool g_hooksInstalled = [] {
    MainThreadHooks::install(&g_directorHooks);
    return true;
}();

} // namespace

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _nullRenderer(std::make_unique<NullRenderer>()), _nullAudioEngine(std::make_unique<NullAudioEngine>()) {
    _renderer = _nullRenderer.get();
    _audioEngine = _nullAudioEngine.get();
}

void Director::setRenderer(Renderer* renderer) {
    _renderer = renderer ? renderer : _nullRenderer.get();
}

void Director::setAudioEngine(AudioEngine* audioEngine) {
    _audioEngine = audioEngine ? audioEngine : _nullAudioEngine.get();
}

// Scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning("Director: runWithScene without a scene");
        return;
    }
    if (_scene) {
        logWarning("Director: runWithScene while a scene runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    scene->retain();
    _scene = scene;
    _sendCleanupToScene = false;
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director: replaceScene without a scene");
        return;
    }
    if (!_scene) {
        runWithScene(scene);
        return;
    }
    if (scene == _scene)
        return;
    scene->retain();
    _scene->release();
    _scene = scene;
    _sendCleanupToScene = true;
    _nextScene = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
    if (!scene) {
        logWarning("Director: replaceSceneWithFade without a scene");
        return;
    }
    replaceScene(TransitionFade::create(duration, scene, color));
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(_runningScene) || dynamic_cast<TransitionScene*>(_nextScene);
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    if (!next || next == _runningScene)
        return;
    auto* runningTransition = dynamic_cast<TransitionScene*>(_runningScene);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    // The incoming scene of a finished transition has entered already.
    bool alreadyEntered = runningTransition && runningTransition->getInScene() == next;
    if (runningTransition && !alreadyEntered) {
        // Cut short by another change: the scene it was bringing in takes its place.
        runningTransition->abort();
        if (_scene == runningTransition) {
            runningTransition->getInScene()->retain();
            _scene->release();
            _scene = runningTransition->getInScene();
        }
    }
    if (nextTransition)
        nextTransition->setCleanupOutScene(_sendCleanupToScene);
    if (_runningScene && (!nextTransition || runningTransition)) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
    }
    if (_runningScene && _sendCleanupToScene && (!nextTransition || runningTransition))
        _runningScene->cleanup();
    Scene* previous = _runningScene;
    _runningScene = next;
    _runningScene->retain();
    if (previous)
        previous->release();
    if (!alreadyEntered) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// Frame loop and resolution

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        logWarning("Director: animation interval %g is not positive; keeping %g", seconds,
                   _animationInterval);
        return;
    }
    _animationInterval = seconds;
}

void Director::setFrameSize(const Size& pixels) {
    if (!(pixels.width > 0.0f) || !(pixels.height > 0.0f)) {
        logWarning("Director: frame size %g x %g is empty; ignored", pixels.width, pixels.height);
        return;
    }
    _frameSize = pixels;
    if (recomputeWinSize())
        notifyVisibleAreaChanged();
}

void Director::setDesignResolutionSize(const Size& design) {
    if (!(design.width > 0.0f) || !(design.height > 0.0f)) {
        logWarning("Director: design resolution %g x %g is empty; ignored", design.width, design.height);
        return;
    }
    _designSize = design;
    if (recomputeWinSize())
        notifyVisibleAreaChanged();
}

bool Director::recomputeWinSize() {
    const Size oldWin = _winSize;
    const Rect oldVisible = getVisibleRect();
    const double frameW = _frameSize.width;
    const double frameH = _frameSize.height;
    const double tallHeight = static_cast<double>(_designSize.width) * frameH / frameW;
    if (tallHeight >= static_cast<double>(_designSize.height) - 1e-6) {
        _winSize = Size(_designSize.width, static_cast<float>(std::ceil(tallHeight - 1e-6)));
        _pointsPerPixel = static_cast<float>(static_cast<double>(_designSize.width) / frameW);
        _visibleSize = _winSize;
        _visibleOrigin = Vec2::ZERO;
    } else {
        _winSize = _designSize;
        const double pointsPerPixel = static_cast<double>(_designSize.height) / frameH;
        const double visibleWidth = frameW * pointsPerPixel;
        _pointsPerPixel = static_cast<float>(pointsPerPixel);
        _visibleSize = Size(static_cast<float>(visibleWidth), _designSize.height);
        _visibleOrigin =
            Vec2(static_cast<float>((static_cast<double>(_designSize.width) - visibleWidth) / 2.0), 0.0f);
    }
    return _winSize != oldWin || !(getVisibleRect().equals(oldVisible));
}

void Director::notifyVisibleAreaChanged() {
    if (_runningScene)
        _runningScene->onVisibleAreaChanged();
}

Vec2 Director::convertToDesign(const Vec2& view) const {
    return Vec2(_visibleOrigin.x + view.x * _pointsPerPixel,
                _visibleOrigin.y + (_frameSize.height - view.y) * _pointsPerPixel);
}

Vec2 Director::convertToView(const Vec2& design) const {
    return Vec2((design.x - _visibleOrigin.x) / _pointsPerPixel,
                _frameSize.height - (design.y - _visibleOrigin.y) / _pointsPerPixel);
}

void Director::step(float dt) {
    _deltaTime = dt;
    _actionManager.beginFrame();
    _scheduler.update(dt);
    _actionManager.update(dt * _scheduler.getTimeScale());
    drawScene();
    AutoreleasePool::getInstance().drain();
    ++_totalFrames;
}

void Director::drawScene() {
    if (_nextScene)
        setNextScene();
    _renderer->beginFrame();
    if (_runningScene)
        _runningScene->visit(*_renderer, AffineTransform::IDENTITY, 0);
    _renderer->submit(_renderer->takeCommands());
    _renderer->endFrame();
}

void Director::reset() {
    _nextScene = nullptr;
    if (Scene* running = _runningScene) {
        if (auto* transition = dynamic_cast<TransitionScene*>(running))
            transition->abort();
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    if (_scene) {
        if (_scene != _runningScene)
            _scene->cleanup();
        _scene->release();
        _scene = nullptr;
    }
    if (_runningScene) {
        _runningScene->release();
        _runningScene = nullptr;
    }
    _actionManager.removeAllActions();
    _scheduler.unscheduleAll();
    _scheduler.discardMainThreadFunctions();
    _scheduler.setTimeScale(1.0f);
    _eventDispatcher.removeAllEventListeners();
    _eventDispatcher.setEnabled(true);
    _eventDispatcher.setTouchDispatchEnabled(true);
    for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i)
        AutoreleasePool::getInstance().drain();

    _nullRenderer->clearRecords();
    _nullAudioEngine->clear();
    _renderer = _nullRenderer.get();
    _audioEngine = _nullAudioEngine.get();
    _sendCleanupToScene = false;
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _ending = false;
    _frameSize = Size(640.0f, 960.0f);
    _designSize = Size(640.0f, 960.0f);
    _contentScaleFactor = 1.0f;
    recomputeWinSize();
    _totalFrames = 0;
    _deltaTime = 0.0f;
}

} // namespace engine
