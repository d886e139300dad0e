// Per-frame updates, keyed timers and the main-thread queue.
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

std::vector<std::shared_ptr<Scheduler::Timer>>::iterator Scheduler::findTimer(const std::string& key,
                                                                              void* target) {
    return std::find_if(_timers.begin(), _timers.end(), [&](const std::shared_ptr<Timer>& t) {
        return t->target == target && t->key == key;
    });
}

std::vector<std::shared_ptr<Scheduler::Timer>>::const_iterator Scheduler::findTimer(const std::string& key,
                                                                                    void* target) const {
    return std::find_if(_timers.begin(), _timers.end(), [&](const std::shared_ptr<Timer>& t) {
        return t->target == target && t->key == key;
    });
}

void Scheduler::schedule(SchedulerFunc func, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!func)
        return;
    auto existing = findTimer(key, target);
    if (existing != _timers.end()) {
        (*existing)->cancelled = true;
        _timers.erase(existing);
    }
    auto timer = std::make_shared<Timer>();
    timer->func = std::move(func);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    _timers.push_back(std::move(timer));
    if (paused)
        _pausedTargets.insert(target);
}

void Scheduler::schedule(SchedulerFunc func, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(func), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = findTimer(key, target);
    if (it == _timers.end())
        return;
    (*it)->cancelled = true;
    _timers.erase(it);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != _timers.end();
}

void Scheduler::scheduleUpdate(SchedulerFunc func, void* target, int priority, bool paused) {
    if (!func)
        return;
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->func = std::move(func);
    entry->target = target;
    entry->priority = priority;
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
    if (paused)
        _pausedTargets.insert(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = std::find_if(_updates.begin(), _updates.end(),
                           [&](const std::shared_ptr<UpdateEntry>& e) { return e->target == target; });
    if (it == _updates.end())
        return;
    (*it)->cancelled = true;
    _updates.erase(it);
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [&](const std::shared_ptr<UpdateEntry>& e) { return e->target == target; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    for (auto& timer : _timers)
        if (timer->target == target)
            timer->cancelled = true;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::shared_ptr<Timer>& t) { return t->cancelled; }),
                  _timers.end());
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : _timers)
        timer->cancelled = true;
    for (auto& entry : _updates)
        entry->cancelled = true;
    _timers.clear();
    _updates.clear();
    _pausedTargets.clear();
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> func) {
    if (!func)
        return;
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(func));
}

void Scheduler::discardMainThreadFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        functions.swap(_mainThreadFunctions);
    }
}

void Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // Fire as often as the elapsed time allows; a frame longer than the interval catches up.
    while (!timer.cancelled) {
        double due = timer.useDelay ? timer.delay : timer.interval;
        double passed;
        if (timer.interval <= 0.0 && !timer.useDelay) {
            passed = timer.elapsed;
            timer.elapsed = 0.0;
        } else {
            if (timer.elapsed + TIME_EPSILON < due)
                return;
            passed = due;
            timer.elapsed = std::max(0.0, timer.elapsed - due);
        }
        timer.useDelay = false;
        ++timer.timesExecuted;
        bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
        if (last) {
            timer.cancelled = true;
            auto it = findTimer(timer.key, timer.target);
            if (it != _timers.end() && it->get() == &timer)
                _timers.erase(it);
        }
        timer.func(static_cast<float>(passed));
        if (last || timer.interval <= 0.0)
            return;
    }
}

void Scheduler::update(float dt) {
    double scaled = static_cast<double>(dt) * _timeScale;

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        functions.swap(_mainThreadFunctions);
    }
    for (auto& func : functions)
        func();

    std::vector<std::shared_ptr<UpdateEntry>> updates = _updates;
    for (auto& entry : updates) {
        if (entry->cancelled || isTargetPaused(entry->target))
            continue;
        entry->func(static_cast<float>(scaled));
    }

    std::vector<std::shared_ptr<Timer>> timers = _timers;
    for (auto& timer : timers) {
        if (timer->cancelled || isTargetPaused(timer->target))
            continue;
        runTimer(*timer, scaled);
    }
}

} // namespace engine
