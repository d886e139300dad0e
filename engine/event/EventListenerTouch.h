// Touch listeners: one-by-one (claim with began, optional swallowing) and all-at-once.
#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;
class Event;

// Offered each touch on its own. `onTouchBegan` returns true to claim the touch; only claimed touches
// reach onTouchMoved, onTouchEnded and onTouchCancelled. A swallowing listener that claims a touch hides
// it from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    // The touches this listener has claimed and that have not ended yet.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }
    // Needs onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

// Gets every touch of an event that no one-by-one listener swallowed, together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    // Needs at least one handler.
    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

} // namespace engine
