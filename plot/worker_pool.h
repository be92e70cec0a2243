#pragma once
// Threads kept between runs, since the exploring view runs many in a row: the sampling, the map's
// colours and the contour lines of a grid share them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A kept thread's word, which it waits on: where its task stands (free, claimed by a run, handed
// over, running) in the low two bits, above them a count of the claims, so that a run takes back
// only the task it handed over. Only a run claims a free thread, only the thread starts a task
// handed to it, and a task not yet started may be taken back.
using TaskWord = std::atomic<uint32_t>;

// Counts the tasks of one run until each has returned, so that what they share outlives them.
// The run's own thread holds a count of its own until it first waits: the count reaches zero
// once, and only then is the waiting thread woken, unless a task nudged it before: then it waits
// awake for a while, since waking a sleeping thread takes longer than a quick run's last blocks.
// A task handed to a thread that has not started it by the time every share of the run is taken
// is taken back: a thread that the system runs late does not hold the run's end. Waking a sleeping
// thread costs its waker about as long as the thread takes to wake, so the sleeping threads of a
// run are woken by every thread of it that is awake: the run's own and each one woken.
class TaskBatch {
  public:
    using Clock = std::chrono::steady_clock;

    TaskBatch() = default;
    TaskBatch(const TaskBatch&) = delete;
    TaskBatch& operator=(const TaskBatch&) = delete;

    // A task handed to the thread that waits on word. Only the run's own thread hands them out.
    void Add(TaskWord& word, uint32_t handed);
    // The thread that waits on word is asleep: it is woken by WakeSleepers.
    void AddSleeper(TaskWord& word);
    // Wakes sleepers added and not yet woken, alongside every other thread that does; from the
    // run's own thread once it has handed its tasks out (or at its first wait), and from each task
    // as it starts.
    void WakeSleepers();
    // Once Wait has returned, Done touches the batch no more.
    void Done();
    // From a task: few shares of the run are left, so the end is near; the waiting thread wakes
    // and waits awake for a while.
    void Nudge();
    // From a task: every share of the run is taken; the waiting thread takes back the tasks not
    // yet started.
    void AllTaken();
    // From the run's own thread, once every share is taken: the tasks not yet started are not run.
    // Returns how many were taken back.
    int TakeBackUnstarted();
    // True once every task has returned, waiting for that at most until deadline.
    bool WaitUntil(Clock::time_point deadline);
    void Wait();

  private:
    // The last count gone: tells the waiting thread, under the lock, then lets go of the batch.
    void Returned();
    void ReleaseOwnCount();
    bool AwakeUntil(Clock::time_point deadline);
    void TakeBackOnceAllTaken();
    void AwaitLetGo() const;

    std::atomic<int> pending_{1};
    struct Handed {
        TaskWord* word;
        uint32_t handed;  // the word as the task was handed over
    };
    std::vector<Handed> handed_;  // the run's own thread's only
    // Written by the run's own thread only, below sleeperCount_; woken in turn from wakeNext_.
    static constexpr int kMostSleepers = 64;
    TaskWord* sleepers_[kMostSleepers] = {};
    std::atomic<int> sleeperCount_{0}, wakeNext_{0};
    std::atomic<bool> letGo_{false};  // the last task's thread touches the batch no more
    bool released_ = false;  // the run's own thread's count is gone; only that thread reads it
    std::mutex mutex_;
    std::condition_variable returned_;
    bool allReturned_ = false;
    bool nudged_ = false;
    std::atomic<bool> allTaken_{false};  // written under the lock, also read awake without it
    bool tookBack_ = false;              // the waiting thread's own
    // The waiting thread's own: how long it waits awake once nudged.
    Clock::time_point awakeUntil_{};
    bool awakeSpent_ = false;
};

// A run takes as many threads as it asks for that are free, and the pool grows when none is. A
// thread waits for its next task on a word of its own (its TaskWord), so handing tasks out takes
// no lock that the threads contend for, and a run wakes each of its threads once; after a task a
// thread waits awake for a moment, so that a run soon after finds it awake.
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
    static uint32_t AwaitHanded(Worker& worker, TaskBatch::Clock::time_point awakeUntil);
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
