// The frame scheduler: per-frame updates ordered by priority and keyed timers per target.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// Everything runs on the main thread inside `update`, except `performFunctionInMainThread`, which any
// thread may call. Callbacks may schedule and unschedule anything, themselves included: a callback that
// is unscheduled is not called again, one that is scheduled starts with the next update.
class Scheduler {
public:
    // A `repeat` count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;
    // Time slack for deciding whether an interval has passed, so float sums of frame times that should
    // reach it exactly (12 frames of 1/60 s for 0.2 s) do not miss it by a rounding error.
    static constexpr double TIME_EPSILON = 1e-4;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `func` every `interval` seconds (every frame when 0) for `target` under `key`: first after
    // `delay` (or after `interval` when no delay is given), then `repeat` more times. The argument is the
    // time since the previous call (the interval, or the frame time for interval 0). Scheduling a key
    // that is already scheduled for the target replaces it. `paused` pauses the whole target.
    void schedule(SchedulerFunc func, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc func, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Calls `func` with the frame time once per update. Lower priorities run first; equal priorities in the
    // order they were scheduled. A target has at most one update; scheduling again replaces it.
    void scheduleUpdate(SchedulerFunc func, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    void unscheduleAllForTarget(void* target);
    // Removes every timer and update of every target, and forgets paused targets.
    void unscheduleAll();

    // A paused target's timers and update are skipped (and their time does not run) until resumed.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: queues `func` to run on the main thread at the start of the next update (one queued
    // during an update, from any thread, waits for the following one, after that frame was drawn).
    void performFunctionInMainThread(std::function<void()> func);
    // Drops the queued main-thread functions without running them (Director::reset).
    void discardMainThreadFunctions();

    // Runs one frame of `dt` seconds: the queued main-thread functions, the updates, then the timers.
    void update(float dt);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Timer {
        SchedulerFunc func;
        void* target;
        std::string key;
        double interval;
        double delay;
        unsigned int repeat;
        double elapsed = 0.0;
        unsigned int timesExecuted = 0;
        bool useDelay;
        bool cancelled = false;
    };
    struct UpdateEntry {
        SchedulerFunc func;
        void* target;
        int priority;
        bool cancelled = false;
    };

    std::vector<std::shared_ptr<Timer>>::iterator findTimer(const std::string& key, void* target);
    std::vector<std::shared_ptr<Timer>>::const_iterator findTimer(const std::string& key, void* target) const;
    void runTimer(Timer& timer, double dt);

    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::unordered_set<void*> _pausedTargets;
    float _timeScale = 1.0f;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
};

} // namespace engine
