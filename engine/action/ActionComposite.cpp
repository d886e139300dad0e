// Sequences, spawns and repeats.
#include "engine/action/ActionComposite.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

namespace {
constexpr double EPS = ActionInterval::TIME_EPSILON;

std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*))
        actions.push_back(a);
    return actions;
}

std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* a : actions)
        copies.push_back(a->clone());
    return copies;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        a->release();
    actions.clear();
}
} // namespace

// Sequence

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collect(first, args);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    return autoreleaseOrDelete(s, s->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWarning("Sequence: a null action in the list");
            return false;
        }
        a->retain();
        _actions.push_back(a);
        _starts.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    releaseAll(_actions);
}

Sequence* Sequence::clone() const {
    return create(cloneAll(_actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size())
        _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t >= 1.0f ? _duration : static_cast<double>(t) * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        Node* target = _target;
        if (!_currentStarted) {
            a->startWithTarget(target);
            _currentStarted = true;
        }
        double start = _starts[_current];
        double length = a->getDuration();
        if (t >= 1.0f || now + EPS >= start + length) {
            a->update(1.0f);
            if (!_target)
                return;
            a->stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        a->update(static_cast<float>(std::max(0.0, now - start) / length));
        break;
    }
}

// Spawn

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collect(first, args);
    va_end(args);
    return create(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    return autoreleaseOrDelete(s, s->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logWarning("Spawn: a null action in the list");
            return false;
        }
        a->retain();
        _actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseAll(_actions);
}

Spawn* Spawn::clone() const {
    return create(cloneAll(_actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* a : _actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (i < _finished.size() && !_finished[i])
            _actions[i]->stop();
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t >= 1.0f ? _duration : static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i])
            continue;
        FiniteTimeAction* a = _actions[i];
        double length = a->getDuration();
        if (t >= 1.0f || now + EPS >= length) {
            a->update(1.0f);
            if (!_target)
                return;
            _finished[i] = true;
            a->stop();
        } else {
            a->update(static_cast<float>(now / length));
        }
    }
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        logWarning("Repeat: no action to repeat");
        return nullptr;
    }
    auto* r = new Repeat();
    r->_inner = action;
    action->retain();
    r->_times = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (_inner)
        _inner->release();
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted)
        _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double length = _inner->getDuration();
    double now = t >= 1.0f ? _duration : static_cast<double>(t) * _duration;
    while (_target && _completed < _times) {
        Node* target = _target;
        if (!_innerStarted) {
            _inner->startWithTarget(target);
            _innerStarted = true;
        }
        double start = _completed * length;
        if (t >= 1.0f || now + EPS >= start + length) {
            _inner->update(1.0f);
            if (!_target)
                return;
            _inner->stop();
            _innerStarted = false;
            ++_completed;
            continue;
        }
        _inner->update(static_cast<float>(std::max(0.0, now - start) / length));
        break;
    }
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWarning("RepeatForever: no action to repeat");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->_inner = action;
    action->retain();
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (_inner)
        _inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _elapsed += dt;
    _inner->step(dt);
    // A round shorter than the frame may end several times; an empty round ends once per frame.
    for (int rounds = 0; _target && _inner->isDone() && rounds < 1000; ++rounds) {
        double leftover = _inner->getElapsed() - _inner->getDuration();
        Node* target = _target;
        _inner->stop();
        _inner->startWithTarget(target);
        if (_inner->getDuration() <= 0.0f || leftover <= EPS)
            break;
        _inner->step(static_cast<float>(leftover));
    }
}

} // namespace engine
