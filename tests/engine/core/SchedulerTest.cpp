// Keyed timers, per-frame updates and the main-thread queue of the Scheduler.
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using engine::Scheduler;

namespace {
int targetA, targetB;

struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firingFrames;
};

std::vector<int> firingFrames(const TimerCase& c) {
    Scheduler scheduler;
    std::vector<int> fired;
    int frame = 0;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &targetA, c.interval, c.repeat, c.delay, false,
                       "t");
    for (frame = 1; frame <= c.frames; ++frame)
        scheduler.update(c.dt);
    return fired;
}
} // namespace

TEST(SchedulerTest, TimersFireOnTheFrameTheirTimeIsReached) {
    const TimerCase cases[] = {
        {"once after 0.2 s at 60 fps", 0.0f, 0, 0.2f, 1.0f / 60.0f, 20, {12}},
        {"every 0.5 s, 2 repeats", 0.5f, 2, 0.0f, 0.1f, 30, {5, 10, 15}},
        {"every 0.2 s after a 1 s delay", 0.2f, Scheduler::REPEAT_FOREVER, 1.0f, 0.1f, 15, {10, 12, 14}},
        {"every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 0.1f, 3, {1, 2, 3}},
        {"a long frame catches up", 0.1f, Scheduler::REPEAT_FOREVER, 0.0f, 0.35f, 2, {1, 1, 1, 2, 2, 2, 2}},
        {"a long frame never exceeds the repeats", 0.1f, 1, 0.0f, 1.0f, 3, {1, 1}},
    };
    for (const TimerCase& c : cases)
        EXPECT_EQ(firingFrames(c), c.firingFrames) << c.name;
}

TEST(SchedulerTest, ACallbackMayUnscheduleItselfAndScheduleOthers) {
    Scheduler scheduler;
    int selfCalls = 0, laterCalls = 0;
    scheduler.schedule(
        [&](float) {
            ++selfCalls;
            scheduler.unschedule("self", &targetA);
            scheduler.schedule([&](float) { ++laterCalls; }, &targetA, 0.0f, false, "later");
        },
        &targetA, 0.0f, false, "self");
    scheduler.update(0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0) << "a timer scheduled during an update starts with the next one";
    scheduler.update(0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_FALSE(scheduler.isScheduled("self", &targetA));
    EXPECT_TRUE(scheduler.isScheduled("later", &targetA));
}

TEST(SchedulerTest, ATimerUnscheduledByAnEarlierCallbackIsNotCalled) {
    Scheduler scheduler;
    int bCalls = 0;
    scheduler.schedule([&](float) { scheduler.unscheduleAllForTarget(&targetB); }, &targetA, 0.0f, false,
                       "a");
    scheduler.schedule([&](float) { ++bCalls; }, &targetB, 0.0f, false, "b");
    scheduler.scheduleUpdate([&](float) { ++bCalls; }, &targetB, 10, false);
    scheduler.update(0.1f);
    EXPECT_EQ(bCalls, 1) << "the update ran before the timers; the timer was removed before its turn";
    scheduler.update(0.1f);
    EXPECT_EQ(bCalls, 1);
}

TEST(SchedulerTest, ReschedulingAKeyReplacesTheTimer) {
    Scheduler scheduler;
    int first = 0, second = 0;
    scheduler.schedule([&](float) { ++first; }, &targetA, 0.0f, false, "k");
    scheduler.schedule([&](float) { ++second; }, &targetA, 0.0f, false, "k");
    scheduler.schedule([&](float) {}, &targetB, 0.0f, false, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    scheduler.unschedule("k", &targetB);
    EXPECT_TRUE(scheduler.isScheduled("k", &targetA)) << "keys are per target";
}

TEST(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler scheduler;
    std::vector<int> order;
    int t1, t2, t3, t4;
    scheduler.scheduleUpdate([&](float) { order.push_back(5); }, &t1, 5, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(0); }, &t2, 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(-1); }, &t3, -1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(50); }, &t4, 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 50, 5}));
}

TEST(SchedulerTest, PausedTargetsKeepTheirTime) {
    Scheduler scheduler;
    int calls = 0, updates = 0;
    scheduler.schedule([&](float) { ++calls; }, &targetA, 0.3f, false, "t");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &targetA, 0, false);
    scheduler.update(0.2f);
    scheduler.pauseTarget(&targetA);
    EXPECT_TRUE(scheduler.isTargetPaused(&targetA));
    scheduler.update(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(&targetA);
    scheduler.update(0.05f);
    EXPECT_EQ(calls, 0);
    scheduler.update(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 3);
}

TEST(SchedulerTest, SchedulingPausedPausesTheTarget) {
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &targetA, 0.0f, true, "t");
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&targetA);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, FunctionsFromOtherThreadsRunAtTheNextUpdate) {
    Scheduler scheduler;
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                scheduler.performFunctionInMainThread([&] { ++count; });
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count, 0);
    scheduler.update(0.0f);
    EXPECT_EQ(count, 1000);

    bool queuedInFrame = false;
    scheduler.schedule([&](float) { scheduler.performFunctionInMainThread([&] { queuedInFrame = true; }); },
                       &targetA, 0.0f, 0, 0.0f, false, "queue");
    scheduler.update(0.1f);
    EXPECT_FALSE(queuedInFrame) << "queued during an update, it waits for the next";
    scheduler.update(0.1f);
    EXPECT_TRUE(queuedInFrame);
}
