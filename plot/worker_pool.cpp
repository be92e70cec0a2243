#include "plot/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

// A nudged run's last blocks, waited for awake; beyond that, asleep again.
constexpr auto kAwakeAtMost = std::chrono::microseconds(200);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void TaskBatch::Done() {
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) Returned();
}

// Told under the lock, for a waiting thread that sleeps; the flag let go last, for one that waits
// awake and for the end of every wait: after it, this thread touches nothing of the batch.
void TaskBatch::Returned() {
    {
        std::lock_guard lock(mutex_);
        allReturned_ = true;
        returned_.notify_one();
    }
    letGo_.store(true, std::memory_order_release);
}

void TaskBatch::Nudge() {
    std::lock_guard lock(mutex_);
    nudged_ = true;
    returned_.notify_one();
}

bool TaskBatch::ReleaseOwnCount() {
    if (released_) return false;
    released_ = true;
    Done();
    return true;
}

bool TaskBatch::AwakeUntil(Clock::time_point deadline) const {
    while (!letGo_.load(std::memory_order_acquire)) {
        for (int k = 0; k < 16; ++k) Pause();
        if (Clock::now() >= deadline) return false;
    }
    return true;
}

// Only the last thread's few steps from its lock to the flag are left.
void TaskBatch::AwaitLetGo() const {
    while (!letGo_.load(std::memory_order_acquire)) std::this_thread::yield();
}

bool TaskBatch::WaitUntil(Clock::time_point deadline) {
    ReleaseOwnCount();
    {
        std::unique_lock lock(mutex_);
        const bool woken = returned_.wait_until(
            lock, deadline, [this] { return allReturned_ || (nudged_ && !awakeSpent_); });
        if (!woken) return false;
        if (allReturned_) {
            lock.unlock();
            AwaitLetGo();
            return true;
        }
    }
    if (awakeUntil_ == Clock::time_point{}) awakeUntil_ = Clock::now() + kAwakeAtMost;
    if (AwakeUntil(std::min(deadline, awakeUntil_))) return true;
    awakeSpent_ = Clock::now() >= awakeUntil_;
    return false;
}

void TaskBatch::Wait() {
    ReleaseOwnCount();
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return allReturned_; });
    }
    AwaitLetGo();
}

// The task's fields are written by the run that claimed the thread, before it raises the signal,
// and read by the thread after it sees the signal.
struct WorkerPool::Worker {
    std::atomic<uint32_t> signal{0};  // raised once for every task handed over
    std::atomic<bool> free{false};
    const std::function<void(int)>* task = nullptr;
    int slot = 0;
    TaskBatch* batch = nullptr;
    std::thread thread;
};

WorkerPool& WorkerPool::Shared() {
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

bool WorkerPool::Submit(const std::function<void(int)>& task, int slot, TaskBatch& batch) {
    std::lock_guard lock(mutex_);
    Worker* worker = FreeWorker();
    if (worker == nullptr) worker = NewWorker();
    if (worker == nullptr) return false;
    Hand(*worker, task, slot, batch);
    return true;
}

int WorkerPool::Threads() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(workers_.size());
}

// Only the runs, under the lock, claim a thread; the thread itself only frees itself.
WorkerPool::Worker* WorkerPool::FreeWorker() {
    for (const auto& worker : workers_) {
        if (worker->free.load(std::memory_order_acquire)) {
            worker->free.store(false, std::memory_order_relaxed);
            return worker.get();
        }
    }
    return nullptr;
}

WorkerPool::Worker* WorkerPool::NewWorker() {
    auto worker = std::make_unique<Worker>();
    try {
        worker->thread = std::thread(Loop, std::ref(*worker));
    } catch (const std::system_error&) {
        return nullptr;
    }
    workers_.push_back(std::move(worker));
    return workers_.back().get();
}

void WorkerPool::Hand(Worker& worker, const std::function<void(int)>& task, int slot,
                      TaskBatch& batch) {
    worker.task = &task;
    worker.slot = slot;
    worker.batch = &batch;
    batch.Add();
    worker.signal.fetch_add(1, std::memory_order_release);
    worker.signal.notify_one();
}

// A thread counts as free again before its run learns that its task is done, so that the next run
// finds it free; what it needs of the task it has read before.
void WorkerPool::Loop(Worker& worker) {
    uint32_t seen = 0;
    for (;;) {
        worker.signal.wait(seen, std::memory_order_acquire);
        seen = worker.signal.load(std::memory_order_acquire);
        const std::function<void(int)>* task = worker.task;
        TaskBatch* batch = worker.batch;
        (*task)(worker.slot);
        worker.free.store(true, std::memory_order_release);
        batch->Done();
    }
}

int KeptSamplingThreads() {
    return WorkerPool::Shared().Threads();
}

namespace {

// The calls of one RunOnKeptThreads, taken in turn by whichever thread is free.
struct SharedCalls {
    std::atomic<int> next{0};
    int count;
    const std::function<void(int)>& work;

    void Run() {
        for (int k = next++; k < count; k = next++) work(k);
    }
};

}  // namespace

void RunOnKeptThreads(int count, int threads, const std::function<void(int)>& work) {
    SharedCalls calls{{}, count, work};
    const std::function<void(int)> task = [&calls](int) { calls.Run(); };
    TaskBatch batch;
    // Where no thread is free and none can start, the calling thread does the rest.
    for (int t = 1; t < std::min(threads, count); ++t) {
        if (!WorkerPool::Shared().Submit(task, t, batch)) break;
    }
    calls.Run();
    batch.Wait();
}
