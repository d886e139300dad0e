// Listener bookkeeping, priority ordering and the touch, keyboard and custom dispatch.
#include "engine/event/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
enum TouchCode { BEGAN, MOVED, ENDED, CANCELLED };
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

bool EventDispatcher::acceptListener(EventListener* listener) const {
    if (listener->_registered) {
        logWarning("EventDispatcher: listener added twice; the second add is ignored");
        return false;
    }
    if (!listener->checkAvailable()) {
        logWarning("EventDispatcher: listener without its handlers is not added");
        return false;
    }
    return true;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_order = _nextOrder++;
    listener->_slot = _listeners.size();
    _listeners.push_back(listener);
    if (listener->_node)
        _listenersByNode[listener->_node].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWarning("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (!acceptListener(listener))
        return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_paused = node->isPaused();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logWarning("EventDispatcher: no listener to add");
        return;
    }
    if (!acceptListener(listener))
        return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!hasEventListener(listener))
        return;
    EventListener* last = _listeners.back();
    _listeners[listener->_slot] = last;
    last->_slot = listener->_slot;
    _listeners.pop_back();
    if (listener->_node) {
        auto entry = _listenersByNode.find(listener->_node);
        std::vector<EventListener*>& own = entry->second;
        own.erase(std::find(own.begin(), own.end(), listener));
        if (own.empty())
            _listenersByNode.erase(entry);
    }
    listener->_registered = false;
    listener->_node = nullptr;
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener))
        touch->_claimedTouches.clear();
    listener->release();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> matching;
    for (EventListener* l : _listeners)
        if (auto* custom = dynamic_cast<EventListenerCustom*>(l);
            custom && custom->getEventName() == eventName)
            matching.push_back(l);
    for (EventListener* l : matching)
        removeEventListener(l);
}

void EventDispatcher::collectListeners(Node* node, bool recursive, std::vector<EventListener*>& out) const {
    auto own = _listenersByNode.find(node);
    if (own != _listenersByNode.end())
        out.insert(out.end(), own->second.begin(), own->second.end());
    if (recursive)
        for (Node* child : node->getChildren())
            collectListeners(child, true, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node)
        return;
    std::vector<EventListener*> matching;
    collectListeners(node, recursive, matching);
    for (EventListener* l : matching)
        removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all)
        removeEventListener(l);
    for (auto& entry : _activeTouches)
        entry.second->release();
    _activeTouches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node)
        return;
    std::vector<EventListener*> matching;
    collectListeners(node, recursive, matching);
    for (EventListener* l : matching)
        l->_paused = paused;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->_registered || listener->_node) {
        logWarning("EventDispatcher: setPriority needs a registered fixed-priority listener");
        return;
    }
    listener->_fixedPriority = fixedPriority;
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return listener && listener->_registered && listener->_slot < _listeners.size() &&
           _listeners[listener->_slot] == listener;
}

bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (!listener->_registered || !listener->_enabled)
        return false;
    if (listener->_node)
        return !listener->_paused && listener->_node->isRunning();
    return true;
}

static bool listenerMatches(const EventListener* l, int type, const std::string* customName) {
    if (static_cast<int>(l->getType()) != type)
        return false;
    if (customName)
        return static_cast<const EventListenerCustom*>(l)->getEventName() == *customName;
    return true;
}

std::vector<EventListener*> EventDispatcher::sortedListeners(int type, const std::string* customName) const {
    std::vector<EventListener*> negative, graph, positive;
    for (EventListener* l : _listeners) {
        if (!listenerMatches(l, type, customName))
            continue;
        if (l->_node)
            graph.push_back(l);
        else if (l->_fixedPriority < 0)
            negative.push_back(l);
        else
            positive.push_back(l);
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority)
            return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(negative.begin(), negative.end(), byFixed);
    std::sort(positive.begin(), positive.end(), byFixed);

    if (!graph.empty()) {
        const std::unordered_map<const Node*, std::size_t>& index = drawIndex();
        std::vector<std::pair<EventListener*, std::size_t>> ranked;
        for (EventListener* l : graph) {
            auto it = index.find(l->_node);
            if (it != index.end())
                ranked.emplace_back(l, it->second);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            float za = a.first->_node->getGlobalZOrder(), zb = b.first->_node->getGlobalZOrder();
            if (za != zb)
                return za > zb;
            if (a.second != b.second)
                return a.second > b.second;
            return a.first->_order < b.first->_order;
        });
        graph.clear();
        for (auto& r : ranked)
            graph.push_back(r.first);
    }

    std::vector<EventListener*> all = std::move(negative);
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), positive.begin(), positive.end());
    return all;
}

const std::unordered_map<const Node*, std::size_t>& EventDispatcher::drawIndex() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene != _drawIndexScene || Node::getSceneGraphVersion() != _drawIndexVersion) {
        std::vector<Node*> drawOrder;
        if (scene)
            scene->collectDrawOrder(drawOrder);
        _drawIndex.clear();
        for (std::size_t i = 0; i < drawOrder.size(); ++i)
            _drawIndex.emplace(drawOrder[i], i);
        _drawIndexScene = scene;
        _drawIndexVersion = Node::getSceneGraphVersion();
    }
    return _drawIndex;
}

void EventDispatcher::dispatchToListeners(Event* event, int type, const std::string* customName,
                                          const std::function<void(EventListener*)>& call) {
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : sortedListeners(type, customName))
        listeners.emplace_back(l);
    for (auto& l : listeners) {
        if (!isListenerActive(l.get()))
            continue;
        event->setCurrentTarget(l->_node);
        call(l.get());
        if (event->isStopped())
            break;
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event)
        return;
    switch (event->getType()) {
    case Event::Type::TOUCH:
        if (_touchEnabled)
            dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD: {
        auto* key = static_cast<EventKeyboard*>(event);
        dispatchToListeners(event, static_cast<int>(EventListener::Type::KEYBOARD), nullptr,
                            [key](EventListener* l) {
                                auto* kl = static_cast<EventListenerKeyboard*>(l);
                                auto& handler = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
                                if (handler)
                                    handler(key->getKeyCode(), key);
                            });
        break;
    }
    case Event::Type::MOUSE: {
        auto* mouse = static_cast<EventMouse*>(event);
        dispatchToListeners(event, static_cast<int>(EventListener::Type::MOUSE), nullptr,
                            [mouse](EventListener* l) {
                                auto* ml = static_cast<EventListenerMouse*>(l);
                                auto& handler = mouse->getMouseEventType() == EventMouse::MouseEventType::MOVE
                                                    ? ml->onMouseMove
                                                    : ml->onMouseScroll;
                                if (handler)
                                    handler(mouse);
                            });
        break;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        dispatchToListeners(
            event, static_cast<int>(EventListener::Type::CUSTOM), &custom->getEventName(),
            [custom](EventListener* l) { static_cast<EventListenerCustom*>(l)->invoke(custom); });
        break;
    }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    RefPtr<EventCustom> event(new EventCustom(eventName));
    event->release();
    event->setUserData(userData);
    dispatchEvent(event.get());
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const std::vector<Touch*> touches = event->getTouches();
    if (touches.empty())
        return;
    std::vector<RefPtr<Touch>> keepTouches(touches.begin(), touches.end());
    std::vector<Touch*> remaining = touches;
    EventTouch::EventCode code = event->getEventCode();

    std::vector<RefPtr<EventListener>> oneByOne;
    for (EventListener* l : sortedListeners(static_cast<int>(EventListener::Type::TOUCH_ONE_BY_ONE), nullptr))
        oneByOne.emplace_back(l);
    for (Touch* touch : touches) {
        for (auto& ref : oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
            if (!isListenerActive(l))
                continue;
            event->setCurrentTarget(l->_node);
            bool claimed = false;
            auto claim = std::find(l->_claimedTouches.begin(), l->_claimedTouches.end(), touch);
            if (code == EventTouch::EventCode::BEGAN) {
                if (l->onTouchBegan) {
                    claimed = l->onTouchBegan(touch, event);
                    if (claimed && l->_registered)
                        l->_claimedTouches.push_back(touch);
                }
            } else if (claim != l->_claimedTouches.end()) {
                claimed = true;
                if (code != EventTouch::EventCode::MOVED)
                    l->_claimedTouches.erase(claim);
                const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                      : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                             : l->onTouchCancelled;
                if (handler)
                    handler(touch, event);
            }
            if (event->isStopped()) {
                event->setCurrentTarget(nullptr);
                return;
            }
            if (claimed && l->_swallowTouches) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                break;
            }
        }
    }

    if (remaining.empty()) {
        event->setCurrentTarget(nullptr);
        return;
    }
    std::vector<RefPtr<EventListener>> allAtOnce;
    for (EventListener* l :
         sortedListeners(static_cast<int>(EventListener::Type::TOUCH_ALL_AT_ONCE), nullptr))
        allAtOnce.emplace_back(l);
    for (auto& ref : allAtOnce) {
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
        if (!isListenerActive(l))
            continue;
        event->setCurrentTarget(l->_node);
        const auto& handler = code == EventTouch::EventCode::BEGAN   ? l->onTouchesBegan
                              : code == EventTouch::EventCode::MOVED ? l->onTouchesMoved
                              : code == EventTouch::EventCode::ENDED ? l->onTouchesEnded
                                                                     : l->onTouchesCancelled;
        if (handler)
            handler(remaining, event);
        if (event->isStopped())
            break;
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::handleTouches(int code, const std::vector<int>& ids,
                                    const std::vector<Vec2>& viewPoints) {
    if (ids.size() != viewPoints.size()) {
        logWarning("EventDispatcher: %zu touch ids but %zu positions; event ignored", ids.size(),
                   viewPoints.size());
        return;
    }
    Director* director = Director::getInstance();
    std::vector<Touch*> touches;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Vec2 design = director->convertToDesign(viewPoints[i]);
        auto it = _activeTouches.find(ids[i]);
        if (code == BEGAN) {
            if (it != _activeTouches.end())
                continue;
            Touch* touch = Touch::create(ids[i], viewPoints[i], design);
            touch->retain();
            _activeTouches.emplace(ids[i], touch);
            touches.push_back(touch);
        } else {
            if (it == _activeTouches.end())
                continue;
            it->second->setTouchInfo(viewPoints[i], design);
            touches.push_back(it->second);
        }
    }
    if (touches.empty())
        return;
    std::vector<RefPtr<Touch>> keep(touches.begin(), touches.end());
    if (code == ENDED || code == CANCELLED) {
        for (Touch* touch : touches) {
            _activeTouches.erase(touch->getId());
            touch->release();
        }
    }
    RefPtr<EventTouch> event(new EventTouch());
    event->release();
    event->setEventCode(static_cast<EventTouch::EventCode>(code));
    event->setTouches(touches);
    dispatchEvent(event.get());
    if (code == ENDED || code == CANCELLED) {
        for (EventListener* l : _listeners) {
            if (l->getType() != EventListener::Type::TOUCH_ONE_BY_ONE)
                continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouches;
            for (Touch* touch : touches)
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
        }
    }
}

void EventDispatcher::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handleTouches(BEGAN, ids, viewPoints);
}

void EventDispatcher::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handleTouches(MOVED, ids, viewPoints);
}

void EventDispatcher::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handleTouches(ENDED, ids, viewPoints);
}

void EventDispatcher::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    handleTouches(CANCELLED, ids, viewPoints);
}

void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    std::vector<Vec2> points;
    for (auto& entry : _activeTouches) {
        ids.push_back(entry.first);
        points.push_back(entry.second->getLocationInView());
    }
    if (ids.empty())
        return;
    bool wasEnabled = _touchEnabled;
    _touchEnabled = true;
    handleTouchesCancel(ids, points);
    _touchEnabled = wasEnabled;
}

void EventDispatcher::setTouchDispatchEnabled(bool enabled) {
    if (!enabled && _touchEnabled)
        cancelAllTouches();
    _touchEnabled = enabled;
}

void EventDispatcher::handleMouseMove(const Vec2& viewPoint) {
    RefPtr<EventMouse> event(new EventMouse(Director::getInstance()->convertToDesign(viewPoint)));
    event->release();
    dispatchEvent(event.get());
}

bool EventDispatcher::handleMouseScroll(const Vec2& viewPoint, float notches) {
    RefPtr<EventMouse> event(new EventMouse(Director::getInstance()->convertToDesign(viewPoint), notches));
    event->release();
    dispatchEvent(event.get());
    return event->isStopped();
}

void EventDispatcher::handleKeyPressed(KeyCode key, unsigned int modifiers) {
    RefPtr<EventKeyboard> event(new EventKeyboard(key, true, modifiers));
    event->release();
    dispatchEvent(event.get());
}

void EventDispatcher::handleKeyReleased(KeyCode key, unsigned int modifiers) {
    RefPtr<EventKeyboard> event(new EventKeyboard(key, false, modifiers));
    event->release();
    dispatchEvent(event.get());
}

} // namespace engine
