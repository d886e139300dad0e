// A listener for key presses and releases.
#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

#include <functional>

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    // The event carries the modifier keys held (EventKeyboard::isCtrlDown ...).
    std::function<void(KeyCode, EventKeyboard*)> onKeyPressed;
    std::function<void(KeyCode, EventKeyboard*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine
