#pragma once
// Threads kept between runs, since the exploring view runs many in a row: the sampling, the map's
// colours and the contour lines of a grid share them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Counts the tasks of one run until each has returned, so that what they share outlives them.
// The run's own thread holds a count of its own until it first waits: the count reaches zero
// once, and only then is the waiting thread woken, unless a task nudged it before: then it waits
// awake for a while, since waking a sleeping thread takes longer than a quick run's last blocks.
class TaskBatch {
  public:
    using Clock = std::chrono::steady_clock;

    TaskBatch() = default;
    TaskBatch(const TaskBatch&) = delete;
    TaskBatch& operator=(const TaskBatch&) = delete;

    void Add() { pending_.fetch_add(1, std::memory_order_relaxed); }
    // Once Wait has returned, Done touches the batch no more.
    void Done();
    // From a task: the run's end is near; the waiting thread wakes and waits awake for a while.
    void Nudge();
    // True once every task has returned, waiting for that at most until deadline.
    bool WaitUntil(Clock::time_point deadline);
    void Wait();

  private:
    // The last count gone: tells the waiting thread, under the lock, then lets go of the batch.
    void Returned();
    bool ReleaseOwnCount();
    bool AwakeUntil(Clock::time_point deadline) const;
    void AwaitLetGo() const;

    std::atomic<int> pending_{1};
    std::atomic<bool> letGo_{false};  // the last task's thread touches the batch no more
    bool released_ = false;  // the run's own thread's count is gone; only that thread reads it
    std::mutex mutex_;
    std::condition_variable returned_;
    bool allReturned_ = false;
    bool nudged_ = false;
    // The waiting thread's own: how long it waits awake once nudged.
    Clock::time_point awakeUntil_{};
    bool awakeSpent_ = false;
};

// A run takes as many threads as it asks for that are free, and the pool grows when none is. A
// thread waits for its next task on a word of its own, so handing tasks out takes no lock that the
// threads contend for, and a run wakes each of its threads once.
class WorkerPool {
  public:
    // Never destroyed: its threads wait to the end of the process, which may also come through
    // exit in a forked child, where they do not exist to be joined.
    static WorkerPool& Shared();

    // Runs task(slot) on a thread of its own, counted in batch; false, and the task is not taken,
    // when no thread is free and no new one can start. task must outlive the batch's Wait and
    // must not throw.
    bool Submit(const std::function<void(int)>& task, int slot, TaskBatch& batch);
    int Threads();

  private:
    struct Worker;
    WorkerPool() = default;
    static void Hand(Worker& worker, const std::function<void(int)>& task, int slot,
                     TaskBatch& batch);
    Worker* FreeWorker();
    Worker* NewWorker();
    static void Loop(Worker& worker);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

// The threads kept for the runs to come: a run takes free ones before it starts any.
int KeptSamplingThreads();
// Runs work(0) .. work(count - 1), each once, on the calling thread and up to threads - 1 of the
// kept ones (the map's colours and the contour lines of a grid share them with the sampling);
// returns when every call has returned. work must not throw.
void RunOnKeptThreads(int count, int threads, const std::function<void(int)>& work);
