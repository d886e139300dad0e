// Touch positions.
#include "engine/event/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& view, const Vec2& design)
    : _id(id), _location(design), _previousLocation(design), _startLocation(design), _locationInView(view),
      _previousLocationInView(view), _startLocationInView(view) {}

Touch* Touch::create(int id, const Vec2& view, const Vec2& design) {
    auto* touch = new Touch(id, view, design);
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(const Vec2& view, const Vec2& design) {
    _previousLocation = _location;
    _previousLocationInView = _locationInView;
    _location = design;
    _locationInView = view;
}

} // namespace engine
