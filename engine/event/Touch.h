// One finger on the screen: its id and where it is, was and started, in view and design coordinates.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// View coordinates are window pixels with y growing downwards; design coordinates are design points with
// y growing upwards.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& view, const Vec2& design);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    Vec2 getLocationInView() const { return _locationInView; }
    Vec2 getPreviousLocationInView() const { return _previousLocationInView; }
    Vec2 getStartLocationInView() const { return _startLocationInView; }

    // Moves the touch; the current location becomes the previous one.
    void setTouchInfo(const Vec2& view, const Vec2& design);

private:
    Touch(int id, const Vec2& view, const Vec2& design);

    int _id;
    Vec2 _location, _previousLocation, _startLocation;
    Vec2 _locationInView, _previousLocationInView, _startLocationInView;
};

} // namespace engine
