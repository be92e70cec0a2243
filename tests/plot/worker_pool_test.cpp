// The kept threads: every call of a run made once, whatever the threads asked for, also when
// several runs share the pool at once or a run starts another from one of its threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

#include "plot/worker_pool.h"

namespace {

// How often each of count calls was made.
std::vector<int> CallsOf(int count, int threads) {
    std::vector<std::atomic<int>> made(static_cast<size_t>(count));
    RunOnKeptThreads(count, threads, [&made](int k) { ++made[static_cast<size_t>(k)]; });
    std::vector<int> calls;
    for (const auto& m : made) calls.push_back(m.load());
    return calls;
}

TEST(RunOnKeptThreads, MakesEveryCallOnce) {
    const struct {
        int count, threads;
    } cases[] = {{0, 4}, {1, 1}, {1, 8}, {5, 1}, {5, 3}, {7, 7}, {3, 12}, {200, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(CallsOf(c.count, c.threads), std::vector<int>(static_cast<size_t>(c.count), 1))
            << c.count << " calls on " << c.threads;
    }
}

TEST(RunOnKeptThreads, RunsAtOnceFromSeveralThreadsEachMakeTheirOwnCalls) {
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([&wrong, caller] {
            for (int run = 0; run < 40; ++run) {
                const int count = 1 + (run + caller) % 9;
                if (CallsOf(count, 1 + run % 5) != std::vector<int>(static_cast<size_t>(count), 1))
                    ++wrong;
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(wrong, 0);
}

// A kept thread that starts a run of its own takes other threads, or new ones, never itself.
TEST(RunOnKeptThreads, ACallMayStartARunOfItsOwn) {
    std::atomic<int> inner{0};
    RunOnKeptThreads(4, 4, [&inner](int) { RunOnKeptThreads(3, 3, [&inner](int) { ++inner; }); });
    EXPECT_EQ(inner, 12);
}

// Nudged early, the waiting thread waits awake a while, then asleep, and still learns of the end
// only once the task has returned, with what it wrote.
TEST(TaskBatch, ANudgedWaitEndsWhenTheLastTaskHasReturned) {
    TaskBatch batch;
    int written = 0;
    const std::function<void(int)> task = [&batch, &written](int) {
        batch.Nudge();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        written = 1;
    };
    ASSERT_TRUE(WorkerPool::Shared().Submit(task, 0, batch));
    int early = 0;
    while (!batch.WaitUntil(TaskBatch::Clock::now() + std::chrono::milliseconds(1))) ++early;
    EXPECT_EQ(written, 1);
    EXPECT_GE(early, 1);
}

// Threads asleep since the last run are all woken for the next, by whichever threads of it are
// awake, before its own thread starts a call: calls that wait for one another all meet.
TEST(RunOnKeptThreads, ThreadsAsleepAreAllWokenForTheRun) {
    constexpr int kThreads = 8;
    CallsOf(kThreads, kThreads);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::atomic<int> arrived{0}, met{0};
    RunOnKeptThreads(kThreads, kThreads, [&](int) {
        ++arrived;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (arrived < kThreads && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        if (arrived == kThreads) ++met;
    });
    EXPECT_EQ(met, kThreads);
}

// A task handed over is either run, and the wait outlasts it, or taken back and never run: also
// where the thread is asleep, and the take-back wins, or awake, and the thread may win.
TEST(TaskBatch, ATaskIsRunOrTakenBackNeverBoth) {
    std::atomic<int> runs{0};
    const std::function<void(int)> task = [&runs](int) { ++runs; };
    int takenBack = 0, seenRun = 0;
    for (int round = 0; round < 200; ++round) {
        if (round % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TaskBatch batch;
        const int before = runs;
        ASSERT_TRUE(WorkerPool::Shared().Submit(task, 0, batch));
        const int back = batch.TakeBackUnstarted();
        batch.Wait();
        const int ran = runs - before;
        EXPECT_EQ(ran + back, 1) << "round " << round;
        takenBack += back;
        seenRun += ran;
    }
    // A task taken back would have run by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs, seenRun);
    EXPECT_GE(takenBack, 1);
}

// A task that the run's own thread took back leaves its thread free for the next run at once.
TEST(TaskBatch, ATakenBackThreadServesTheNextRun) {
    const std::function<void(int)> nothing = [](int) {};
    for (int round = 0; round < 50; ++round) {
        TaskBatch batch;
        ASSERT_TRUE(WorkerPool::Shared().Submit(nothing, 0, batch));
        batch.TakeBackUnstarted();
        batch.Wait();
    }
    EXPECT_EQ(CallsOf(6, 3), std::vector<int>(6, 1));
}

// Between runs the kept threads wait awake only for a moment: a process at rest uses next to no
// processor time.
TEST(WorkerPool, ThreadsAtRestUseNoProcessorTime) {
    for (int run = 0; run < 5; ++run) CallsOf(64, 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::clock_t start = std::clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double busy = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(busy, 0.02);
}

}  // namespace
