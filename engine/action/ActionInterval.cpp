// Timed actions on position, scale, rotation, opacity and colour.
#include "engine/action/ActionInterval.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {
template <typename T> T* make(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
}
} // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = make(new MoveBy(), duration);
    a->_delta = delta;
    return a;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    if (_target)
        _target->setPosition(t >= 1.0f ? _start + _delta : _start + _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = make(new MoveTo(), duration);
    a->_end = position;
    return a;
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = make(new ScaleTo(), duration);
    a->_argX = scaleX;
    a->_argY = scaleY;
    return a;
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _argX, _argY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _endX = _argX;
    _endY = _argY;
}

void ScaleTo::update(float t) {
    if (!_target)
        return;
    if (t >= 1.0f)
        _target->setScale(_endX, _endY);
    else
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = make(new ScaleBy(), duration);
    a->_argX = scaleX;
    a->_argY = scaleY;
    return a;
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _argX, _argY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _argX;
    _endY = _startY * _argY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make(new RotateTo(), duration);
    a->_end = degrees;
    return a;
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = std::fmod(_end - _start, 360.0f);
    if (_diff > 180.0f)
        _diff -= 360.0f;
    if (_diff < -180.0f)
        _diff += 360.0f;
}

void RotateTo::update(float t) {
    if (_target)
        _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make(new RotateBy(), duration);
    a->_delta = degrees;
    return a;
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target)
        _target->setRotation(_start + _delta * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = make(new FadeTo(), duration);
    a->_to = opacity;
    return a;
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target)
        _target->setOpacity(lerpByte(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = make(new FadeIn(), duration);
    a->_to = 255;
    return a;
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = make(new FadeOut(), duration);
    a->_to = 0;
    return a;
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = make(new TintTo(), duration);
    a->_to = color;
    return a;
}

TintTo* TintTo::clone() const {
    return create(_duration, _to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (_target)
        _target->setColor(
            Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

DelayTime* DelayTime::create(float duration) {
    return make(new DelayTime(), duration);
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

} // namespace engine
