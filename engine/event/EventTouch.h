// A touch event: one phase for one or more touches.
#pragma once

#include "engine/event/Event.h"
#include "engine/event/Touch.h"

#include <vector>

namespace engine {

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    ~EventTouch() override { setTouches({}); }
    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    // The touches are retained while the event holds them.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) {
        for (Touch* t : touches)
            t->retain();
        for (Touch* t : _touches)
            t->release();
        _touches = touches;
    }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace engine
