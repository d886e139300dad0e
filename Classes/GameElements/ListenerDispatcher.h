// Routes the screen's touches to the registered DispatchableListeners by the number of fingers down.
#pragma once

#include "engine/base/Ref.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

#include <vector>

namespace engine {
class Event;
} // namespace engine

class DispatchableListener;

// Listens all-at-once at a fixed priority from the first registration to the last removal. At every new
// finger each listener is asked, in registration order, whether it takes part; one that agreed is told of
// the begin and then left out again when the number of fingers down is outside its range. Moves reach
// the active listeners only; ends and cancels reach every listener.
class ListenerDispatcher : public engine::Ref {
public:
    // The fixed priority of the all-at-once listener: after every scene-graph listener (buttons, modal
    // layers), so they take their touches first.
    static constexpr int kTouchPriority = 3;

    static ListenerDispatcher* create();
    ~ListenerDispatcher() override;

    void addListener(DispatchableListener* listener);
    void removeListener(DispatchableListener* listener);
    bool isRegistered(const DispatchableListener* listener) const;

    void startListening();
    void stopListening();
    bool isListening() const { return static_cast<bool>(_touchListener); }

    void addTouches(const std::vector<engine::Touch*>& touches);
    void removeTouches(const std::vector<engine::Touch*>& touches);
    // Forgets every finger that is down, so the rest of the gesture starts nothing.
    void cancelAllTouches();

    const std::vector<DispatchableListener*>& getListeners() const { return _listeners; }
    const std::vector<engine::RefPtr<engine::Touch>>& getActiveTouches() const { return _activeTouches; }

    void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

private:
    std::vector<engine::RefPtr<engine::Touch>>::iterator findActive(const engine::Touch* touch);
    ListenerDispatcher() = default;

    engine::RefPtr<engine::EventListenerTouchAllAtOnce> _touchListener;
    std::vector<DispatchableListener*> _listeners;
    std::vector<engine::RefPtr<engine::Touch>> _activeTouches;
};
