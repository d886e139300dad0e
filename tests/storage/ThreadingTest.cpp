// The task dispatcher driven by hand-stepped frames: order of work and completions, the per-frame
// callbacks' scheduling, and the delayed calls with their countdown.
#include "StorageTestSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "storage/Threading.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using storagetest::drainDispatcher;
using storagetest::pumpFramesUntil;

namespace {

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

bool mainWorkerScheduled() {
    return scheduler()->isScheduled(Threading::MainWorkerKey, Threading::getInstance());
}

bool delayedWorkerScheduled() {
    return scheduler()->isScheduled(Threading::DelayedWorkerKey, Threading::getInstance());
}

// Events written by both threads.
class EventLog {
public:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(_mutex);
        _events.push_back(event);
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _events;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _events;
};

class ThreadingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(drainDispatcher()); }
    void TearDown() override {
        EXPECT_TRUE(drainDispatcher());
        for (int frame = 0; frame < 100 && Threading::getInstance()->getDelayedCount() > 0; ++frame)
            scheduler()->update(1.0f);
        EXPECT_EQ(Threading::getInstance()->getDelayedCount(), 0u);
        Threading::getInstance()->setWallClock(nullptr);
    }
};

TEST_F(ThreadingTest, TasksRunOneAtATimeAndCompleteInDispatchOrderOnTheMainThread) {
    Threading* threading = Threading::getInstance();
    EventLog log;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> workOnMain{false};
    std::vector<std::string> completions;
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::to_string(i);
        threading->dispatch(
            [&log, &workOnMain, mainThread, name, i] {
                workOnMain = workOnMain || std::this_thread::get_id() == mainThread;
                log.add("start " + name);
                std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 30 : 1));
                log.add("end " + name);
            },
            [&completions, mainThread, name] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                completions.push_back(name);
            });
    }
    EXPECT_TRUE(completions.empty()) << "completions come in a later frame";
    EXPECT_EQ(threading->getOutstandingCount(), 3);
    ASSERT_TRUE(pumpFramesUntil([&] { return completions.size() == 3; }));
    EXPECT_FALSE(workOnMain);
    EXPECT_EQ(log.events(),
              (std::vector<std::string>{"start 0", "end 0", "start 1", "end 1", "start 2", "end 2"}));
    EXPECT_EQ(completions, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(ThreadingTest, TaskWithoutCompletionStaysOutstandingUntilTheNextFrame) {
    Threading* threading = Threading::getInstance();
    std::atomic<bool> worked{false};
    EXPECT_FALSE(mainWorkerScheduled());
    threading->dispatch([&worked] { worked = true; }, nullptr);
    EXPECT_TRUE(mainWorkerScheduled());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!worked && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(worked);
    EXPECT_EQ(threading->getOutstandingCount(), 1);
    EXPECT_TRUE(mainWorkerScheduled());
    ASSERT_TRUE(pumpFramesUntil([&] { return threading->getOutstandingCount() == 0; }));
    EXPECT_FALSE(mainWorkerScheduled());
}

TEST_F(ThreadingTest, EveryFinishedTaskCompletesInTheSameFrame) {
    Threading* threading = Threading::getInstance();
    std::atomic<int> worked{0};
    int completed = 0;
    for (int i = 0; i < 5; ++i)
        threading->dispatch([&worked] { ++worked; }, [&completed] { ++completed; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (worked < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Every work has returned; the last one may still be on its way into the finished queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    scheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(completed, 5);
    EXPECT_FALSE(mainWorkerScheduled());
}

TEST_F(ThreadingTest, DispatchesNeverMissASleepingWorker) {
    Threading* threading = Threading::getInstance();
    for (int i = 0; i < 300; ++i) {
        bool done = false;
        threading->dispatch([] {}, [&done] { done = true; });
        if (i % 3 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 7)));
        ASSERT_TRUE(pumpFramesUntil([&] { return done; })) << "dispatch " << i << " never ran";
    }
}

TEST_F(ThreadingTest, CompletionThatDispatchesKeepsTheMainWorkerScheduled) {
    Threading* threading = Threading::getInstance();
    bool firstDone = false;
    bool secondDone = false;
    bool scheduledAfterFirst = false;
    threading->dispatch([] {},
                        [&] {
                            firstDone = true;
                            threading->dispatch([] {}, [&] { secondDone = true; });
                        });
    ASSERT_TRUE(pumpFramesUntil([&] {
        if (firstDone && !secondDone)
            scheduledAfterFirst = mainWorkerScheduled() && threading->getOutstandingCount() == 1;
        return firstDone;
    }));
    EXPECT_TRUE(scheduledAfterFirst || secondDone);
    ASSERT_TRUE(pumpFramesUntil([&] { return secondDone; }));
    EXPECT_FALSE(mainWorkerScheduled());
    EXPECT_EQ(threading->getOutstandingCount(), 0);
}

TEST_F(ThreadingTest, DispatchAfterTheSchedulerWasClearedRevivesTheMainWorker) {
    Threading* threading = Threading::getInstance();
    std::vector<int> completions;
    threading->dispatch([] {}, [&completions] { completions.push_back(1); });
    scheduler()->unscheduleAll(); // as a test's Director reset does between frames
    threading->dispatch([] {}, [&completions] { completions.push_back(2); });
    ASSERT_TRUE(pumpFramesUntil([&] { return completions.size() == 2; }));
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
}

TEST_F(ThreadingTest, WaitForPendingWorkReturnsOnceEveryWorkHasRun) {
    Threading* threading = Threading::getInstance();
    std::atomic<int> worked{0};
    bool completed = false;
    threading->dispatch(
        [&worked] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++worked;
        },
        nullptr);
    threading->dispatch([&worked] { ++worked; }, [&completed] { completed = true; });
    threading->waitForPendingWork();
    EXPECT_EQ(worked, 2);
    EXPECT_FALSE(completed) << "completions still run in a frame";
    ASSERT_TRUE(pumpFramesUntil([&] { return completed; }));
    threading->waitForPendingWork(); // idle: returns at once
}

TEST_F(ThreadingTest, TaskThatThrowsStillCompletes) {
    bool completed = false;
    testlog::LogCapture log;
    Threading::getInstance()->dispatch([] { throw std::runtime_error("disk on fire"); },
                                       [&completed] { completed = true; });
    const bool ran = pumpFramesUntil([&] { return completed; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(log.countAny({"disk on fire"}), 1u) << "the failure is told once, with its reason\n"
                                                  << log.dump();
}

// A wall clock the test moves by hand.
struct FakeClock {
    int seconds = 1000000;
};

TEST_F(ThreadingTest, DelayedCallOnAnEmptyQueueWaitsForTheSummedFrameTimes) {
    Threading* threading = Threading::getInstance();
    FakeClock clock;
    threading->setWallClock([&clock] { return clock.seconds; });
    int calls = 0;
    EXPECT_FALSE(delayedWorkerScheduled());
    EXPECT_EQ(threading->dispatchAfter(1, [&calls] { ++calls; }), 1.0f);
    EXPECT_TRUE(delayedWorkerScheduled());
    int frames = 0;
    while (calls == 0 && frames < 200) {
        scheduler()->update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 60) << "runs on the frame at which 1/60 s frames reach one second";
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(delayedWorkerScheduled());

    threading->dispatchAfter(2, [&calls] { ++calls; });
    for (float dt : {0.5f, 0.9f, 0.6f}) {
        EXPECT_EQ(calls, 1);
        scheduler()->update(dt);
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(ThreadingTest, CallsDueTogetherRunInCallOrderOnDifferentFrames) {
    Threading* threading = Threading::getInstance();
    FakeClock clock;
    threading->setWallClock([&clock] { return clock.seconds; });
    std::vector<std::pair<std::string, int>> runs;
    int frame = 0;
    threading->dispatchAfter(1, [&] { runs.emplace_back("first", frame); });
    threading->dispatchAfter(1, [&] { runs.emplace_back("second", frame); });
    EXPECT_EQ(threading->getDelayedCount(), 2u);

    frame = 1;
    scheduler()->update(1.0f);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, "first");
    // The second call is re-armed from the wall clock, which has not moved: one more whole second.
    frame = 2;
    scheduler()->update(0.5f);
    EXPECT_EQ(runs.size(), 1u);
    frame = 3;
    scheduler()->update(0.5f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], (std::pair<std::string, int>{"second", 3}));
    EXPECT_FALSE(delayedWorkerScheduled());
}

TEST_F(ThreadingTest, CallAlreadyDueWhenItReachesTheFrontRunsOnTheNextFrame) {
    Threading* threading = Threading::getInstance();
    FakeClock clock;
    threading->setWallClock([&clock] { return clock.seconds; });
    std::vector<std::string> runs;
    threading->dispatchAfter(1, [&] { runs.push_back("a"); });
    threading->dispatchAfter(1, [&] { runs.push_back("b"); });
    clock.seconds += 1;
    scheduler()->update(1.0f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a"})) << "one delayed call per frame";
    scheduler()->update(0.001f);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ThreadingTest, QueueStaysOrderedByDueTime) {
    Threading* threading = Threading::getInstance();
    FakeClock clock;
    threading->setWallClock([&clock] { return clock.seconds; });
    std::vector<std::string> runs;
    EXPECT_EQ(threading->dispatchAfter(3, [&] { runs.push_back("late"); }), 3.0f);
    EXPECT_EQ(threading->dispatchAfter(1, [&] { runs.push_back("early"); }), 1.0f);
    EXPECT_EQ(threading->dispatchAfter(3, [&] { runs.push_back("late too"); }), 1.0f);
    scheduler()->update(1.0f);
    EXPECT_EQ(runs, (std::vector<std::string>{"early"}));
    // "late" is armed from the unmoved clock: three more seconds of frames.
    scheduler()->update(1.0f);
    scheduler()->update(1.0f);
    EXPECT_EQ(runs.size(), 1u);
    clock.seconds += 3;
    scheduler()->update(1.0f);
    EXPECT_EQ(runs, (std::vector<std::string>{"early", "late"}));
    scheduler()->update(0.01f);
    EXPECT_EQ(runs, (std::vector<std::string>{"early", "late", "late too"}));
    EXPECT_FALSE(delayedWorkerScheduled());
}

TEST_F(ThreadingTest, DelayedCallMayQueueAnother) {
    Threading* threading = Threading::getInstance();
    FakeClock clock;
    threading->setWallClock([&clock] { return clock.seconds; });
    int calls = 0;
    threading->dispatchAfter(1, [&] {
        ++calls;
        threading->dispatchAfter(1, [&] { ++calls; });
    });
    scheduler()->update(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(delayedWorkerScheduled());
    scheduler()->update(1.0f);
    scheduler()->update(0.01f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(delayedWorkerScheduled());
}

} // namespace
