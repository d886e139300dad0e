// Pinch and pan with clamping, the half-speed rule, the glide back, the scale animation and the clip.
#include "GameElements/PanZoomLayer.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {
const char* const kForegroundNotification = "NotificationDidEnterForeground";

float distance(const Vec2& a, const Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

PanZoomLayer* PanZoomLayer::create() {
    auto* layer = new PanZoomLayer();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

bool PanZoomLayer::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 255, 0), 0.0f, 0.0f))
        return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

bool PanZoomLayer::shouldBegin(const std::vector<Touch*>&, engine::Event*) {
    return !_isHeld;
}

void PanZoomLayer::onTouchesBegan(const std::vector<Touch*>& began, engine::Event*) {
    if (_isHeld)
        return;
    for (Touch* touch : began)
        if (std::none_of(_touches.begin(), _touches.end(),
                         [touch](const auto& t) { return t.get() == touch; }))
            _touches.emplace_back(touch);
    if (_touches.size() >= 2 && _pinchStartDistance <= 0.0f)
        startPinch();
}

void PanZoomLayer::startPinch() {
    _pinchStartDistance = distance(_touches[0]->getLocation(), _touches[1]->getLocation());
    _pinchStartScale = getScale();
}

void PanZoomLayer::onTouchesMoved(const std::vector<Touch*>& moved, engine::Event*) {
    if (_isHeld || _touches.size() < 2)
        return;
    // A finger that is not part of this event has not moved since the previous one: its previous
    // location is where it is now (screens that report each finger on its own would otherwise mix the
    // other finger's older move into this one).
    auto previousOf = [&moved](const Touch* touch) {
        return std::find(moved.begin(), moved.end(), touch) != moved.end() ? touch->getPreviousLocation()
                                                                           : touch->getLocation();
    };
    const Touch* first = _touches[0].get();
    const Touch* second = _touches[1].get();
    const Vec2 firstBefore = previousOf(first), secondBefore = previousOf(second);
    const Vec2 current = (first->getLocation() + second->getLocation()) * 0.5f;
    const Vec2 previous = (firstBefore + secondBefore) * 0.5f;

    // The scale follows the fingers' spread against the spread when the pinch began, not the last move:
    // a pan reported one finger per event then leaves the scale as it was, even where a limit clamped one
    // of its halves.
    if (_pinchStartDistance <= 0.0f)
        startPinch();
    if (_pinchStartDistance > 0.0f) {
        const float oldScale = getScale();
        // The midpoint's place on the board before the scale changes, so it stays under the fingers.
        const Vec2 underFingers = convertToNodeSpace(current);
        setScale(_pinchStartScale * distance(first->getLocation(), second->getLocation()) /
                 _pinchStartDistance);
        const float change = getScale() - oldScale;
        if (change != 0.0f)
            setPosition(
                Vec2(getPositionX() - underFingers.x * change, getPositionY() - underFingers.y * change));
    }
    if (!(current == previous))
        setPosition(Vec2(getPositionX() + current.x - previous.x, getPositionY() + current.y - previous.y));
}

void PanZoomLayer::onTouchesEnded(const std::vector<Touch*>& ended, engine::Event*) {
    if (!_isHeld)
        correctFinalPosition(0.25f);
    removeKnownTouches(ended);
}

void PanZoomLayer::onTouchesCancelled(const std::vector<Touch*>& cancelled, engine::Event*) {
    engine::log("\n multi touch canceled");
    removeKnownTouches(cancelled);
}

void PanZoomLayer::removeKnownTouches(const std::vector<Touch*>& ended) {
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [&ended](const auto& t) {
                                      return std::find(ended.begin(), ended.end(), t.get()) != ended.end();
                                  }),
                   _touches.end());
    // The next pair of fingers starts a pinch of its own.
    _pinchStartDistance = 0.0f;
}

void PanZoomLayer::setScale(float scale) {
    LayerColor::setScale(std::clamp(scale, _minScale, std::max(_minScale, _maxScale)));
}

void PanZoomLayer::setPosition(const Vec2& position) {
    if (_isCorrecting || _panBounds.equals(Rect::ZERO)) {
        LayerColor::setPosition(position);
        return;
    }
    const Rect bounds = getTransformedBoundsRect();
    const Vec2& now = getPosition();
    const float width = getContentSize().width * getScale();
    const float height = getContentSize().height * getScale();
    Vec2 next = position;
    if (position.x > bounds.origin.x || position.x + width <= bounds.getMaxX())
        next.x = now.x + (position.x - now.x) * 0.5f;
    if (position.y > bounds.origin.y || position.y + height <= bounds.getMaxY())
        next.y = now.y + (position.y - now.y) * 0.5f;
    LayerColor::setPosition(next);
}

void PanZoomLayer::setCoveredEdges(float left, float top) {
    _coveredLeft = std::clamp(left, 0.0f, _panBounds.size.width);
    _coveredTop = std::clamp(top, 0.0f, _panBounds.size.height);
}

Rect PanZoomLayer::getShownRect() const {
    return Rect(_panBounds.origin.x + _coveredLeft, _panBounds.origin.y, _panBounds.size.width - _coveredLeft,
                _panBounds.size.height - _coveredTop);
}

bool PanZoomLayer::showsPoint(const Vec2& point) const {
    if (_panBounds.size.width <= 0.0f || _panBounds.size.height <= 0.0f)
        return true;
    return getShownRect().containsPoint(point);
}

Rect PanZoomLayer::getTransformedBoundsRect() const {
    return transformedBoundsRect(getScale());
}

Rect PanZoomLayer::transformedBoundsRect(float s) const {
    const float bx = _panBounds.origin.x, by = _panBounds.origin.y;
    const float bw = _panBounds.size.width, bh = _panBounds.size.height;
    const float cw = getContentSize().width, ch = getContentSize().height;
    Rect r;
    // Centred within the bounds wherever they stand (the bar below the board lifts them off the origin).
    const float centredX = bx + (bw - cw * s) * 0.5f;
    r.origin.x = centredX > bx ? centredX : bx;
    r.size.width = std::min(bw, cw * s);
    r.size.height = std::min(bh, ch * s);
    if (bh > ch * _minScale) {
        const float centredY = by + (bh - ch * s) * 0.5f;
        r.origin.y = centredY > by ? centredY : by;
        const float excess = r.origin.y + r.size.height - (by + bh);
        if (excess > 0.0f)
            r.origin.y -= excess;
    } else {
        r.origin.y = by;
    }
    return r;
}

void PanZoomLayer::correctFinalPosition(float k) {
    correctFinalPosition(k, getScale());
}

void PanZoomLayer::correctFinalPosition(float k, float scale) {
    // A glide asked for earlier, for other bounds or another scale, is over; without bounds there is
    // nothing to glide back into.
    _isCorrecting = false;
    if (_isHeld || _panBounds.equals(Rect::ZERO))
        return;
    // The bounds the board must cover at the scale it is going to have.
    const Rect bounds = transformedBoundsRect(scale);
    const Vec2& now = getPosition();
    const float width = getContentSize().width * scale;
    const float height = getContentSize().height * scale;
    Vec2 target = now;
    if (now.x > bounds.origin.x)
        target.x = bounds.origin.x;
    else if (now.x + width <= bounds.getMaxX())
        target.x = bounds.getMaxX() - width;
    if (now.y > bounds.origin.y)
        target.y = bounds.origin.y;
    else if (now.y + height <= bounds.getMaxY())
        target.y = bounds.getMaxY() - height;
    if (target == now)
        return;
    _isCorrecting = true;
    _targetPosition = target;
    _correctionStep = Vec2((target.x - now.x) * k, (target.y - now.y) * k);
}

void PanZoomLayer::animateToScale(float target, float duration) {
    correctFinalPosition(0.0f, _minScale);
    _targetScale = std::clamp(target, _minScale, std::max(_minScale, _maxScale));
    if (duration <= 0.0f) {
        _isAnimatingScale = false;
        setScale(_targetScale);
        return;
    }
    _scaleSpeed = (_targetScale - getScale()) / duration;
    _isAnimatingScale = true;
}

void PanZoomLayer::update(float dt) {
    if (_isAnimatingScale) {
        const float current = getScale();
        float next = current + dt * _scaleSpeed;
        if (std::fabs(_targetScale - current) <= std::fabs(_targetScale - next)) {
            _isAnimatingScale = false;
            next = _targetScale;
        }
        setScale(next);
    }
    if (_isCorrecting) {
        const Vec2 now = getPosition();
        const Vec2 next = now + _correctionStep;
        const bool xDone = std::fabs(_targetPosition.x - now.x) <= std::fabs(_targetPosition.x - next.x);
        const bool yDone = std::fabs(_targetPosition.y - now.y) <= std::fabs(_targetPosition.y - next.y);
        if (xDone && yDone) {
            _isCorrecting = false;
            if (!(now == _targetPosition))
                LayerColor::setPosition(_targetPosition);
        } else {
            LayerColor::setPosition(Vec2(xDone ? now.x : next.x, yDone ? now.y : next.y));
        }
    }
}

void PanZoomLayer::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
    correctFinalPosition(0.0f);
    _foregroundListener =
        getEventDispatcher()->addCustomEventListener(kForegroundNotification, [this](engine::EventCustom*) {
            // Fingers that lifted while the app was away never reported their end.
            _touches.clear();
            _pinchStartDistance = 0.0f;
        });
}

void PanZoomLayer::onExit() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    _touches.clear();
    _pinchStartDistance = 0.0f;
    if (_foregroundListener) {
        getEventDispatcher()->removeEventListener(_foregroundListener);
        _foregroundListener = nullptr;
    }
    LayerColor::onExit();
}

void PanZoomLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                         std::uint32_t parentFlags) {
    if (!isVisible())
        return;
    if (_panBounds.equals(Rect::ZERO)) {
        LayerColor::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Two points of slack at the top, where nothing covers it.
    const Rect shown = getShownRect();
    const Rect clip(shown.origin,
                    Size(shown.size.width, shown.size.height + (_coveredTop > 0.0f ? 0.0f : 2.0f)));
    renderer.pushScissor(parentTransform.applyToRect(clip));
    LayerColor::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}
