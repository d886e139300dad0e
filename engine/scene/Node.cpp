// The scene-graph node.
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
unsigned long sceneGraphVersion = 0;
}

Node::Node() {
    _orderOfArrival = nextOrderOfArrival();
}

Node::~Node() {
    ++sceneGraphVersion;
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject)
        _userObject->release();
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

unsigned long Node::getSceneGraphVersion() {
    return sceneGraphVersion;
}

unsigned long Node::nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

Node* Node::create() {
    auto* node = new Node();
    return autoreleaseOrDelete(node, node->init());
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// Children

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (child->_parent) {
        logWarning("Node: a child that already has a parent cannot be added again");
        return;
    }
    if (child == this) {
        logWarning("Node: a node cannot be its own child");
        return;
    }
    ++sceneGraphVersion;
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    _reorderChildDirty = true;
    child->updateCascadeOpacity();
    child->updateCascadeColor();
    if (_running) {
        child->onEnter();
        if (_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    ++sceneGraphVersion;
    RefPtr<Node> keep(child);
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The hooks may have changed the children; find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it == _children.end() || child->_parent != this)
            return;
        index = static_cast<std::size_t>(it - _children.begin());
    }
    child->_parent = nullptr;
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
        return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty())
        detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name)
            return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this)
        return;
    ++sceneGraphVersion;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty)
        return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder)
            return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// Geometry

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
}

// Colour and opacity

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateCascadeColor();
}

void Node::setOpacity(std::uint8_t opacity) {
    _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    std::uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacityEnabled)
        parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled)
        parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    _displayedOpacity = static_cast<std::uint8_t>((_realOpacity * parentOpacity + 127) / 255);
    updateColor();
    std::uint8_t passed = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    for (Node* child : _children)
        child->updateDisplayedOpacity(passed);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(static_cast<std::uint8_t>((_realColor.r * parentColor.r + 127) / 255),
                              static_cast<std::uint8_t>((_realColor.g * parentColor.g + 127) / 255),
                              static_cast<std::uint8_t>((_realColor.b * parentColor.b + 127) / 255));
    updateColor();
    Color3B passed = _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children)
        child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled)
        return;
    _cascadeOpacityEnabled = enabled;
    updateCascadeOpacity();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled)
        return;
    _cascadeColorEnabled = enabled;
    updateCascadeColor();
}

void Node::setUserObject(Ref* object) {
    if (object)
        object->retain();
    if (_userObject)
        _userObject->release();
    _userObject = object;
}

// Lifecycle

namespace {
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
} // namespace

void Node::onEnter() {
    _transitionFinished = false;
    for (auto& child : snapshot(_children))
        if (child->_parent == this && !child->_running)
            child->onEnter();
    resume();
    _running = true;
}

void Node::onVisibleAreaChanged() {
    for (auto& child : snapshot(_children))
        if (child->_parent == this)
            child->onVisibleAreaChanged();
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    for (auto& child : snapshot(_children))
        if (child->_parent == this && child->_running)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(_children))
        if (child->_parent == this && child->_running)
            child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    _running = false;
    for (auto& child : snapshot(_children))
        if (child->_parent == this && child->_running)
            child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(_children))
        child->cleanup();
}

// Transforms

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x, y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float radians = _rotation * static_cast<float>(M_PI) / 180.0f;
    float c = 1.0f, s = 0.0f;
    if (_rotation != 0.0f) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t;
    t.a = c * _scaleX;
    t.b = -s * _scaleX;
    t.c = s * _scaleY;
    t.d = c * _scaleY;
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local);
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    if (!_visible)
        return;
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    if (_subtreeInsideContent &&
        renderer.isCulled(transform.applyToRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height))))
        return;
    std::uint32_t flags = parentFlags;
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, transform, flags);
    renderer.setCurrentGlobalZOrder(_globalZOrder);
    Rect bounds;
    if (!getDrawBounds(bounds) || !renderer.isCulled(transform.applyToRect(bounds)))
        draw(renderer, transform, flags);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, transform, flags);
}

void Node::draw(Renderer&, const AffineTransform&, std::uint32_t) {}

bool Node::getDrawBounds(Rect&) const {
    return false;
}

void Node::collectDrawOrder(std::vector<Node*>& order) {
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->collectDrawOrder(order);
    order.push_back(this);
    for (; i < _children.size(); ++i)
        _children[i]->collectDrawOrder(order);
}

// Actions

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    getActionManager()->addAction(action, this, _paused);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Scheduling

void Node::schedule(const SchedulerFunc& func, const std::string& key) {
    schedule(func, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& func, float interval, const std::string& key) {
    schedule(func, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& func, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(func, this, interval, repeat, delay, _paused, key);
}

void Node::scheduleOnce(const SchedulerFunc& func, float delay, const std::string& key) {
    getScheduler()->schedule(func, this, 0.0f, 0, delay, _paused, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Scheduler* scheduler = getScheduler();
    scheduler->unscheduleAllForTarget(this);
    if (_paused)
        scheduler->pauseTarget(this);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, _paused);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::pause() {
    _paused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _paused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

} // namespace engine
