// The long-press state cycle: idle, waiting for the timer, began, or cancelled until the finger lifts.
#include "gameplay/EventListenerLongPress.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"

using engine::Event;
using engine::Touch;

EventListenerLongPress* EventListenerLongPress::create() {
    auto* listener = new EventListenerLongPress();
    listener->onTouchBegan = [listener](Touch* t, Event* e) { return listener->touchBegan(t, e); };
    listener->onTouchMoved = [listener](Touch* t, Event* e) { listener->touchMoved(t, e); };
    listener->onTouchEnded = [listener](Touch* t, Event* e) { listener->touchEnded(t, e); };
    listener->onTouchCancelled = [listener](Touch* t, Event* e) { listener->touchCancelled(t, e); };
    return engine::autoreleaseOrDelete(listener, true);
}

EventListenerLongPress::~EventListenerLongPress() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

bool EventListenerLongPress::touchBegan(Touch* touch, Event* event) {
    if (shouldBegin && !shouldBegin(touch, event))
        return false;
    // No finger claimed and still down (the listener was taken off the dispatcher and put back, which
    // drops its fingers unseen): the earlier watch is over.
    if (state != State::IDLE && getClaimedTouches().empty())
        touchCleanup();
    if (state != State::IDLE) {
        cancelTouch();
        return false;
    }
    state = State::WAITING;
    watchedTouch = touch;
    watchedEvent = event;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { timerFired(); }, this, 0.0f, 0,
                                                              delay, false, kTimerKey);
    return true;
}

void EventListenerLongPress::timerFired() {
    // A listener taken off the dispatcher meanwhile reports nothing more.
    if (!isRegistered()) {
        touchCleanup();
        return;
    }
    if (state == State::CANCELLED)
        return;
    state = State::BEGAN;
    if (onBegin)
        onBegin(watchedTouch.get(), watchedEvent.get());
}

void EventListenerLongPress::touchMoved(Touch* touch, Event* event) {
    if (state == State::BEGAN) {
        if (onMoved)
            onMoved(touch, event);
        return;
    }
    if (state == State::WAITING) {
        const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
        if (moved.x * moved.x + moved.y * moved.y > tolerance)
            cancelTouch();
    }
}

void EventListenerLongPress::touchEnded(Touch* touch, Event* event) {
    if (state == State::BEGAN && onEnded)
        onEnded(touch, event);
    touchCleanup();
}

void EventListenerLongPress::touchCancelled(Touch* touch, Event* event) {
    if (onCanceled)
        onCanceled(touch, event);
    touchCleanup();
}

void EventListenerLongPress::cancelTouch() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    const bool report = state != State::CANCELLED;
    state = State::CANCELLED;
    watchedEvent.reset();
    if (report && onCanceled)
        onCanceled(nullptr, nullptr);
}

void EventListenerLongPress::touchCleanup() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    state = State::IDLE;
    watchedTouch.reset();
    watchedEvent.reset();
}
