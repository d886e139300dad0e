// Scene transitions and the fade.
#include "engine/scene/TransitionScene.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        logWarning("TransitionScene: no scene to show");
        return false;
    }
    if (!Scene::init())
        return false;
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    _outScene = Director::getInstance()->getRunningScene();
    if (!_outScene || _outScene.get() == scene) {
        _outScene = Scene::create();
        _outScene->onEnter();
        _outScene->onEnterTransitionDidFinish();
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setTouchDispatchEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onVisibleAreaChanged() {
    Scene::onVisibleAreaChanged();
    if (_outScene)
        _outScene->onVisibleAreaChanged();
    if (_inScene)
        _inScene->onVisibleAreaChanged();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setTouchDispatchEnabled(true);
    _outScene->setVisible(true);
    _inScene->setVisible(true);
    if (_outScene->isRunning())
        _outScene->onExit();
    if (_cleanupOutScene)
        _outScene->cleanup();
    if (_inScene->isRunning())
        _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (_inSceneOnTop) {
        _outScene->visit(renderer, AffineTransform::IDENTITY, flags);
        _inScene->visit(renderer, AffineTransform::IDENTITY, flags);
    } else {
        _inScene->visit(renderer, AffineTransform::IDENTITY, flags);
        _outScene->visit(renderer, AffineTransform::IDENTITY, flags);
    }
}

void TransitionScene::collectDrawOrder(std::vector<Node*>& order) {
    order.push_back(this);
    if (_inSceneOnTop) {
        _outScene->collectDrawOrder(order);
        _inScene->collectDrawOrder(order);
    } else {
        _inScene->collectDrawOrder(order);
        _outScene->collectDrawOrder(order);
    }
    for (Node* child : _children)
        child->collectDrawOrder(order);
}

void TransitionScene::finish() {
    if (_finished)
        return;
    _finished = true;
    Director::getInstance()->replaceScene(_inScene.get());
}

void TransitionScene::abort() {
    _finished = true;
    if (_outScene->isRunning())
        _outScene->onExit();
    if (_cleanupOutScene)
        _outScene->cleanup();
    if (_inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
    getEventDispatcher()->setTouchDispatchEnabled(true);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    return autoreleaseOrDelete(t, t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    const Rect visible = Director::getInstance()->getVisibleRect();
    _layer = LayerColor::create(Color4B(color, 0), visible.size.width, visible.size.height);
    _layer->setPosition(visible.origin);
    addChild(_layer, 1);
    return true;
}

void TransitionFade::onVisibleAreaChanged() {
    TransitionScene::onVisibleAreaChanged();
    const Rect visible = Director::getInstance()->getVisibleRect();
    _layer->setPosition(visible.origin);
    _layer->setContentSize(visible.size);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    _inScene->setVisible(false);
    float half = _duration / 2.0f;
    _layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this]() {
                                           _outScene->setVisible(false);
                                           _inScene->setVisible(true);
                                       }),
                                       FadeOut::create(half), CallFunc::create([this]() { finish(); }),
                                       nullptr));
}

} // namespace engine
