// The interface of a touch consumer that takes part in gestures routed by a ListenerDispatcher.
#pragma once

#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

class ListenerDispatcher;

// A listener takes part in a gesture while the number of fingers down lies in [minTouches, maxTouches]
// and it agreed to begin. The dispatcher writes `isActive`; the listener may read it and clear it.
class DispatchableListener {
public:
    DispatchableListener() = default;
    DispatchableListener(const DispatchableListener&) = delete;
    DispatchableListener& operator=(const DispatchableListener&) = delete;
    // Leaves every dispatcher it is still registered with.
    virtual ~DispatchableListener();

    virtual bool shouldBegin(const std::vector<engine::Touch*>& touches, engine::Event* event) = 0;
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) = 0;
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) = 0;
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) = 0;
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) = 0;

    int minTouches = 1;
    int maxTouches = 1;
    bool isActive = false;

private:
    friend class ListenerDispatcher;

    std::vector<ListenerDispatcher*> _dispatchers;
};
