// Threading: the background worker, the finished-task hand-over and the delayed calls.
#include "storage/Threading.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

#include <cstdlib>
#include <ctime>
#include <exception>

namespace {
int systemSeconds() {
    return static_cast<int>(std::time(nullptr));
}
} // namespace

Threading* Threading::getInstance() {
    static Threading* instance = new Threading();
    return instance;
}

Threading::Threading() : _clock(systemSeconds) {}

engine::Scheduler* Threading::scheduler() const {
    return engine::Director::getInstance()->getScheduler();
}

int Threading::now() const {
    return _clock();
}

void Threading::setWallClock(WallClock clock) {
    _clock = clock ? std::move(clock) : WallClock(systemSeconds);
}

void Threading::dispatch(const std::function<void()>& work, const std::function<void()>& completion) {
    if (!_worker.joinable()) {
        _stop = false;
        _worker = std::thread([this] { workerLoop(); });
        std::atexit([] { Threading::getInstance()->waitForPendingWork(); });
    }
    // Scheduled while tasks are outstanding; checked on the scheduler itself so that a scheduler reset
    // between frames (tests reset the Director) cannot leave finished tasks without their completion.
    if (_outstandingCount == 0 || !scheduler()->isScheduled(MainWorkerKey, this))
        scheduler()->schedule([this](float dt) { mainWorker(dt); }, this, 0.0f, false, MainWorkerKey);
    ++_outstandingCount;
    auto task = std::make_unique<AsyncTaskStruct>(AsyncTaskStruct{work, completion});
    {
        std::lock_guard<std::mutex> lock(_pendingMutex);
        _pendingTasks.push_back(std::move(task));
    }
    _pendingCondition.notify_one();
}

void Threading::workerLoop() {
    while (!_stop) {
        std::unique_ptr<AsyncTaskStruct> task;
        {
            std::unique_lock<std::mutex> lock(_pendingMutex);
            _pendingCondition.wait(lock, [this] { return !_pendingTasks.empty() || _stop; });
            if (_pendingTasks.empty())
                continue;
            task = std::move(_pendingTasks.front());
            _pendingTasks.pop_front();
            _working = true;
        }
        try {
            if (task->work)
                task->work();
        } catch (const std::exception& error) {
            engine::log("\nThreading: a background task failed: %s", error.what());
        } catch (...) {
            engine::log("\nThreading: a background task failed");
        }
        {
            std::lock_guard<std::mutex> lock(_finishedMutex);
            _finishedTasks.push_back(std::move(task));
        }
        {
            std::lock_guard<std::mutex> lock(_pendingMutex);
            _working = false;
        }
        _idleCondition.notify_all();
    }
}

void Threading::waitForPendingWork() {
    std::unique_lock<std::mutex> lock(_pendingMutex);
    _idleCondition.wait(lock, [this] { return _pendingTasks.empty() && !_working; });
}

void Threading::mainWorker(float) {
    for (;;) {
        std::unique_ptr<AsyncTaskStruct> task;
        {
            std::lock_guard<std::mutex> lock(_finishedMutex);
            if (_finishedTasks.empty())
                return;
            task = std::move(_finishedTasks.front());
            _finishedTasks.pop_front();
        }
        if (task->completion)
            task->completion();
        task.reset();
        if (--_outstandingCount == 0)
            scheduler()->unschedule(MainWorkerKey, this);
    }
}

float Threading::dispatchAfter(int seconds, const std::function<void()>& function) {
    if (_delayedTasks.empty() || !scheduler()->isScheduled(DelayedWorkerKey, this))
        scheduler()->schedule([this](float dt) { delayedWorker(dt); }, this, 0.0f, false, DelayedWorkerKey);
    const int current = now();
    DelayedTaskStruct task{current + seconds, function};
    auto position = _delayedTasks.begin();
    while (position != _delayedTasks.end() && position->dueTime <= task.dueTime)
        ++position;
    _delayedTasks.insert(position, std::move(task));
    _delayCountdown = static_cast<float>(_delayedTasks.front().dueTime - current);
    return _delayCountdown;
}

void Threading::delayedWorker(float dt) {
    _delayCountdown -= dt;
    // A little slack so that frame times summing to the delay in float arithmetic reach it.
    if (_delayCountdown <= engine::Scheduler::TIME_EPSILON && !_delayedTasks.empty()) {
        std::function<void()> function = std::move(_delayedTasks.front().function);
        _delayedTasks.pop_front();
        if (function)
            function();
        if (!_delayedTasks.empty())
            _delayCountdown = static_cast<float>(_delayedTasks.front().dueTime - now());
    }
    if (_delayedTasks.empty())
        scheduler()->unschedule(DelayedWorkerKey, this);
}
