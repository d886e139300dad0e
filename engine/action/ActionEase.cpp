// Easing curves.
#include "engine/action/ActionEase.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

ActionEase::~ActionEase() {
    if (_inner)
        _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (!action) {
        logWarning("Ease: no action to ease");
        return false;
    }
    _inner = action;
    _inner->retain();
    _rate = rate;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    return autoreleaseOrDelete(e, e->initWithAction(action, rate));
}
EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    return autoreleaseOrDelete(e, e->initWithAction(action, rate));
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseInOut();
    return autoreleaseOrDelete(e, e->initWithAction(action, rate));
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f)
        return 0.5f * std::pow(t, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, _rate);
}

} // namespace engine
