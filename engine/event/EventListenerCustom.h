// A listener for custom events of one name.
#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }
    void invoke(EventCustom* event) const {
        if (_callback)
            _callback(event);
    }
    bool checkAvailable() const override { return !_eventName.empty() && static_cast<bool>(_callback); }

protected:
    EventListenerCustom(std::string name, std::function<void(EventCustom*)> callback)
        : EventListener(Type::CUSTOM), _eventName(std::move(name)), _callback(std::move(callback)) {}

private:
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

} // namespace engine
