// The kept threads: every call of a run made once, whatever the threads asked for, also when
// several runs share the pool at once or a run starts another from one of its threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
