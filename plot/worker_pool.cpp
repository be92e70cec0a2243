#include "plot/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

// A nudged run's last blocks, waited for awake; beyond that, asleep again.
constexpr auto kAwakeAtMost = std::chrono::microseconds(200);
// How long a kept thread waits awake for its next task: waking a sleeping thread costs its waker
// about 10 us and the thread tens more, while runs in a row (the sampling, then the map's colours
// and contour lines) follow one another closer than this. Longer measured slower on a busy
// machine: a thread kept busy waiting loses its turn to other work more often when a task comes.
constexpr auto kAwakeAfterTask = std::chrono::microseconds(50);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

enum Phase : uint32_t { kFree, kClaimed, kHanded, kRunning };
constexpr uint32_t kPhaseBits = 3;

uint32_t PhaseOf(uint32_t word) {
    return word & kPhaseBits;
}
uint32_t InPhase(uint32_t word, Phase phase) {
    return (word & ~kPhaseBits) | phase;
}

}  // namespace

void TaskBatch::Add(TaskWord& word, uint32_t handed) {
    pending_.fetch_add(1, std::memory_order_relaxed);
    handed_.push_back({&word, handed});
}

// Beyond the room for them, a sleeper is woken at once.
void TaskBatch::AddSleeper(TaskWord& word) {
    const int count = sleeperCount_.load(std::memory_order_relaxed);
    if (count == kMostSleepers) {
        word.notify_one();
        return;
    }
    sleepers_[count] = &word;
    sleeperCount_.store(count + 1, std::memory_order_release);
}

void TaskBatch::WakeSleepers() {
    int next = wakeNext_.load(std::memory_order_relaxed);
    while (next < sleeperCount_.load(std::memory_order_acquire)) {
        if (wakeNext_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) {
            sleepers_[next]->notify_one();
            next = wakeNext_.load(std::memory_order_relaxed);
        }
    }
}

// A task taken back is counted as returned here, for the thread that never starts it.
int TaskBatch::TakeBackUnstarted() {
    int takenBack = 0;
    for (const Handed& task : handed_) {
        uint32_t handed = task.handed;
        if (task.word->compare_exchange_strong(handed, InPhase(handed, kFree),
                                               std::memory_order_acq_rel)) {
            ++takenBack;
            Done();
        }
    }
    handed_.clear();
    return takenBack;
}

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

void TaskBatch::AllTaken() {
    std::lock_guard lock(mutex_);
    allTaken_.store(true, std::memory_order_relaxed);
    returned_.notify_one();
}

// Once, on the waiting thread, as soon as it learns that every share is taken.
void TaskBatch::TakeBackOnceAllTaken() {
    if (tookBack_ || !allTaken_.load(std::memory_order_relaxed)) return;
    tookBack_ = true;
    TakeBackUnstarted();
}

void TaskBatch::Nudge() {
    std::lock_guard lock(mutex_);
    nudged_ = true;
    returned_.notify_one();
}

void TaskBatch::ReleaseOwnCount() {
    if (released_) return;
    released_ = true;
    WakeSleepers();
    Done();
}

bool TaskBatch::AwakeUntil(Clock::time_point deadline) {
    while (!letGo_.load(std::memory_order_acquire)) {
        TakeBackOnceAllTaken();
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
        const bool woken = returned_.wait_until(lock, deadline, [this] {
            return allReturned_ || (nudged_ && !awakeSpent_) ||
                   (allTaken_.load(std::memory_order_relaxed) && !tookBack_);
        });
        if (!woken) return false;
        if (allReturned_) {
            lock.unlock();
            AwaitLetGo();
            return true;
        }
    }
    TakeBackOnceAllTaken();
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

// The task's fields are written by the run that claimed the thread, before it hands the task
// over, and read by the thread after it has started it.
struct WorkerPool::Worker {
    TaskWord word{kClaimed};          // a new thread is its first run's
    std::atomic<bool> asleep{false};  // waits on word to be woken, not looking at it awake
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

// Only the runs, under the lock, claim a thread; the thread frees itself, or a run that takes its
// task back frees it.
WorkerPool::Worker* WorkerPool::FreeWorker() {
    for (const auto& worker : workers_) {
        uint32_t word = worker->word.load(std::memory_order_relaxed);
        if (PhaseOf(word) == kFree &&
            worker->word.compare_exchange_strong(word, InPhase(word + kPhaseBits + 1, kClaimed),
                                                 std::memory_order_acquire)) {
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
    // Claimed, so only this run changes the word until the task is handed over.
    const uint32_t handed = InPhase(worker.word.load(std::memory_order_relaxed), kHanded);
    batch.Add(worker.word, handed);
    // Both sides write their own word before they read the other's (sequentially consistent):
    // either the thread sees its task before it sleeps, or this sees it asleep and wakes it.
    worker.word.store(handed, std::memory_order_seq_cst);
    if (worker.asleep.load(std::memory_order_seq_cst)) batch.AddSleeper(worker.word);
}

// Returns the word once a task is handed over: awake until awakeUntil, then asleep.
uint32_t WorkerPool::AwaitHanded(Worker& worker, TaskBatch::Clock::time_point awakeUntil) {
    uint32_t word;
    while (PhaseOf(word = worker.word.load(std::memory_order_acquire)) != kHanded) {
        for (int k = 0; k < 16; ++k) Pause();
        if (TaskBatch::Clock::now() < awakeUntil) continue;
        worker.asleep.store(true, std::memory_order_seq_cst);
        word = worker.word.load(std::memory_order_seq_cst);
        if (PhaseOf(word) != kHanded) worker.word.wait(word, std::memory_order_acquire);
        worker.asleep.store(false, std::memory_order_relaxed);
    }
    return word;
}

// A thread counts as free again before its run learns that its task is done, so that the next run
// finds it free; what it needs of the task it has read before. A task taken back before the
// thread started it is not run.
// Only a task run keeps the thread awake after it: one taken back does not.
void WorkerPool::Loop(Worker& worker) {
    auto awakeUntil = TaskBatch::Clock::now();
    for (;;) {
        uint32_t handed = AwaitHanded(worker, awakeUntil);
        const uint32_t running = InPhase(handed, kRunning);
        if (!worker.word.compare_exchange_strong(handed, running, std::memory_order_acquire)) {
            continue;
        }
        const std::function<void(int)>* task = worker.task;
        TaskBatch* batch = worker.batch;
        batch->WakeSleepers();
        (*task)(worker.slot);
        worker.word.store(InPhase(running, kFree), std::memory_order_release);
        batch->Done();
        awakeUntil = TaskBatch::Clock::now() + kAwakeAfterTask;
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
    batch.WakeSleepers();
    calls.Run();
    batch.TakeBackUnstarted();
    batch.Wait();
}
