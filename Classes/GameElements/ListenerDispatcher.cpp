// The finger list and the begin, move, end and cancel routing of the gesture dispatcher.
#include "GameElements/ListenerDispatcher.h"

#include "GameElements/DispatchableListener.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

#include <algorithm>

using engine::Event;
using engine::Touch;

// Feeds the engine's touch events to the registered listeners through a single engine listener,
// which the first registration creates and the last removal drops. Begin, end and cancel events
// update the list of fingers down before any handler runs, so the handlers see the new state. The
// begin step decides each listener's isActive, the move step reads it, and the end or cancel that
// leaves no finger down clears it. A registration is recorded on both sides, here and in the
// listener's own dispatcher list, and the two must change together.
ListenerDispatcher* ListenerDispatcher::create() {
    auto* dispatcher = new ListenerDispatcher();
    return engine::autoreleaseOrDelete(dispatcher, true);
}

ListenerDispatcher::~ListenerDispatcher() {
    // The engine listener's callbacks hold a bare pointer to this object, so they must be gone
    // before it is.
    stopListening();
    cancelAllTouches();
    for (DispatchableListener* listener : _listeners) {
        // The listeners outlive this dispatcher, so its pointer is taken out of their lists.
        auto& back = listener->_dispatchers;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
    }
}

void ListenerDispatcher::addListener(DispatchableListener* listener) {
    if (!listener)
        return;
    if (_listeners.empty())
        startListening();
    // A second registration is ignored, so a listener hears each event once and one removal is
    // enough.
    if (isRegistered(listener))
        return;
    _listeners.push_back(listener);
    listener->_dispatchers.push_back(this);
}

void ListenerDispatcher::removeListener(DispatchableListener* listener) {
    // The search compares addresses only, so null or an unknown listener ends here without being
    // dereferenced.
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end())
        return;
    _listeners.erase(it);
    auto& back = listener->_dispatchers;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    if (_listeners.empty())
        stopListening();
}

// Never dereferences its argument, which lets the touch steps ask about a pointer from their copy
// whose listener may already be destroyed.
bool ListenerDispatcher::isRegistered(const DispatchableListener* listener) const {
    return listener && std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
}

void ListenerDispatcher::startListening() {
    // A second engine listener would route every event twice.
    if (_touchListener)
        return;
    _touchListener = engine::EventListenerTouchAllAtOnce::create();
    _touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { touchesBegan(t, e); };
    _touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { touchesMoved(t, e); };
    _touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { touchesEnded(t, e); };
    _touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        touchesCancelled(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchListener.get(), kTouchPriority);
}

void ListenerDispatcher::stopListening() {
    if (!_touchListener)
        return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    // The null pointer is what isListening reports and what lets startListening build a new
    // listener later.
    _touchListener.reset();
}

// Fingers are told apart by the address of their Touch; the list's reference keeps that address
// from being reused while the finger is listed.
std::vector<engine::RefPtr<Touch>>::iterator ListenerDispatcher::findActive(const Touch* touch) {
    return std::find_if(_activeTouches.begin(), _activeTouches.end(),
                        [touch](const engine::RefPtr<Touch>& active) { return active.get() == touch; });
}

void ListenerDispatcher::addTouches(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches) {
        // Without duplicates or nulls, the size of the list is the number of fingers down.
        if (touch != nullptr && findActive(touch) == _activeTouches.end())
            _activeTouches.emplace_back(touch);
    }
}

void ListenerDispatcher::removeTouches(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches) {
        // Searched afresh for each touch, since an erase invalidates earlier iterators.
        const auto it = findActive(touch);
        if (it != _activeTouches.end())
            _activeTouches.erase(it);
    }
}

void ListenerDispatcher::cancelAllTouches() {
    // Released only after the list is empty, so a touch's last release finds a consistent list.
    std::vector<engine::RefPtr<Touch>> dropped;
    dropped.swap(_activeTouches);
}

// Each step walks a copy of the listener list, skipping listeners removed (or destroyed) by an earlier
// handler of the same event, and keeps the dispatcher alive in case a handler lets go of it.

void ListenerDispatcher::touchesBegan(const std::vector<Touch*>& touches, Event* event) {
    engine::RefPtr<ListenerDispatcher> keep(this);
    addTouches(touches);
    const std::vector<DispatchableListener*> snapshot = _listeners;
    for (DispatchableListener* listener : snapshot) {
        if (!isRegistered(listener))
            continue;
        // Asked again at every new finger, so a listener left out at one finger can join at two.
        listener->isActive = listener->shouldBegin(touches, event);
        if (listener->isActive && isRegistered(listener))
            listener->onTouchesBegan(touches, event);
        if (!isRegistered(listener))
            continue;
        // Checked after the begin call, so a listener hears of early fingers too: PanZoomLayer
        // needs both to pinch. With a range of 2 to 2, the first finger is announced but leaves
        // the listener inactive, the second keeps it active, and a third shuts it out until
        // another begin.
        const int fingers = static_cast<int>(_activeTouches.size());
        if (fingers < listener->minTouches || fingers > listener->maxTouches)
            listener->isActive = false;
    }
}

void ListenerDispatcher::touchesMoved(const std::vector<Touch*>& touches, Event* event) {
    engine::RefPtr<ListenerDispatcher> keep(this);
    const std::vector<DispatchableListener*> snapshot = _listeners;
    for (DispatchableListener* listener : snapshot)
        if (isRegistered(listener) && listener->isActive)
            listener->onTouchesMoved(touches, event);
}

void ListenerDispatcher::touchesEnded(const std::vector<Touch*>& touches, Event* event) {
    engine::RefPtr<ListenerDispatcher> keep(this);
    // Only the list shrinks here; a listener active with two fingers stays active when one lifts.
    removeTouches(touches);
    const std::vector<DispatchableListener*> snapshot = _listeners;
    // Inactive listeners are told as well, because they may have stored the finger at its begin
    // and must drop it.
    for (DispatchableListener* listener : snapshot)
        if (isRegistered(listener))
            listener->onTouchesEnded(touches, event);
    if (_activeTouches.empty())
        for (DispatchableListener* listener : _listeners)
            listener->isActive = false;
}

void ListenerDispatcher::touchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    engine::RefPtr<ListenerDispatcher> keep(this);
    removeTouches(touches);
    const std::vector<DispatchableListener*> snapshot = _listeners;
    for (DispatchableListener* listener : snapshot)
        if (isRegistered(listener))
            listener->onTouchesCancelled(touches, event);
    // No handler runs in this loop, so it can walk the live list instead of a copy.
    if (_activeTouches.empty())
        for (DispatchableListener* listener : _listeners)
            listener->isActive = false;
}
