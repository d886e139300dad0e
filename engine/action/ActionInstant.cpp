// Instant actions.
#include "engine/action/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <typename T> T* make(T* action) {
    action->autorelease();
    return action;
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = make(new CallFunc());
    a->_func = std::move(func);
    return a;
}

CallFunc* CallFunc::clone() const {
    return create(_func);
}

void CallFunc::update(float) {
    if (_func) {
        // The function may stop this action; keep it alive while it runs.
        std::function<void()> func = _func;
        func();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    auto* a = make(new CallFuncN());
    a->_func = std::move(func);
    return a;
}

CallFuncN* CallFuncN::clone() const {
    return create(_func);
}

void CallFuncN::update(float) {
    if (_func) {
        std::function<void(Node*)> func = _func;
        func(_target);
    }
}

Show* Show::create() {
    return make(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create() {
    return make(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (_target)
        _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return make(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::update(float) {
    if (_target)
        _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = make(new Place());
    a->_position = position;
    return a;
}
Place* Place::clone() const {
    return create(_position);
}
void Place::update(float) {
    if (_target)
        _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make(new RemoveSelf());
    a->_cleanup = cleanup;
    return a;
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::update(float) {
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace engine
