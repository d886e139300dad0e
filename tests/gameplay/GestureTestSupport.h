// Synthetic fingers for the gesture tests: touches sent through the engine's dispatcher at design points.
#pragma once

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <vector>

namespace gestures {

inline engine::Vec2 toView(const engine::Vec2& design) {
    return engine::Director::getInstance()->convertToView(design);
}

inline void down(int id, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesBegin({id}, {toView(at)});
}

inline void move(int id, const engine::Vec2& to) {
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesMove({id}, {toView(to)});
}

// Both fingers move in one event, as a touch screen reports a pinch.
inline void moveBoth(int id1, const engine::Vec2& to1, int id2, const engine::Vec2& to2) {
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesMove({id1, id2},
                                                                             {toView(to1), toView(to2)});
}

inline void up(int id, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesEnd({id}, {toView(at)});
}

inline void cancel(int id, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->handleTouchesCancel({id}, {toView(at)});
}

} // namespace gestures
