#include "plot/sampling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "plot/line_sampler.h"
#include "plot/number_reading.h"
#include "plot/point_variables.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitInterval = std::chrono::milliseconds(50);
// How often the calling thread looks for lines done; waking it for every line would cost more
// than some lines take.
constexpr auto kReportInterval = std::chrono::milliseconds(10);

// Counts the tasks of one run until each has returned, so that what they share outlives them.
class TaskBatch {
  public:
    void Add() {
        std::lock_guard lock(mutex_);
        ++pending_;
    }
    // Notified under the lock: once Wait returns, Done touches the batch no more.
    void Done() {
        std::lock_guard lock(mutex_);
        if (--pending_ == 0) returned_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return pending_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable returned_;
    int pending_ = 0;
};

// Threads kept between runs, since the exploring view runs many in a row; a run takes as many as
// it asks for, and the pool grows when none is free.
class WorkerPool {
  public:
    // Never destroyed: its threads wait to the end of the process, which may also come through
    // exit in a forked child, where they do not exist to be joined.
    static WorkerPool& Shared() {
        static WorkerPool* const pool = new WorkerPool;
        return *pool;
    }

    // False, and the task is not taken, when no thread is free and no new one can start.
    bool Submit(std::function<void()> task, TaskBatch& batch) {
        std::unique_lock lock(mutex_);
        if (idle_ <= static_cast<int>(queue_.size())) {
            try {
                threads_.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                return false;
            }
            ++idle_;  // free from now on, though it may not have started yet
        }
        batch.Add();
        queue_.emplace_back(std::move(task), &batch);
        lock.unlock();
        wake_.notify_one();
        return true;
    }

    int Threads() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }

  private:
    // A thread counts as free again before its run learns that its task is done, so that the
    // next run finds it free; the queue keeps its room, so a run allocates nothing here.
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            --idle_;
            auto [task, batch] = std::move(queue_.front());
            queue_.erase(queue_.begin());
            lock.unlock();
            task();
            task = nullptr;  // its captures go before the batch is told
            lock.lock();
            ++idle_;
            batch->Done();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<std::function<void()>, TaskBatch*>> queue_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
};

// What the threads of one run share: the next line to take, and what is done.
class SharedRun {
  public:
    SharedRun(GridResult& grid, const SamplingControl& control)
        : grid_(grid),
          control_(control),
          lineDone_(grid.settings.xLines),
          ranges_(grid.settings.xLines) {}

    void Work(LineSampler& sampler);
    void WaitAndReport(int workers);
    void Merge();
    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }
    bool Stopped() const { return stopped_; }
    // The workers stop at their next point, as after a failure.
    void Abandon() { abandon_ = true; }
    long LastPoint() const { return lastPoint_; }

  private:
    void Finish(long lastPoint, bool stopped, std::exception_ptr failure);

    GridResult& grid_;
    const SamplingControl& control_;
    std::atomic<int> nextLine_{1};
    std::atomic<bool> abandon_{false};  // a thread failed: the others stop too
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> lineDone_;
    std::vector<LineRange> ranges_;
    int finished_ = 0;
    bool stopped_ = false;
    long lastPoint_ = -1;
    std::exception_ptr failure_;
};

void SharedRun::Work(LineSampler& sampler) {
    const int lines = grid_.settings.xLines;
    bool stopped = false;
    try {
        for (int line = nextLine_++; line <= lines; line = nextLine_++) {
            if (!sampler.Sample(line, grid_.gridValues.data(), grid_.isHole.data(),
                                ranges_[line - 1], StopFlags{control_.stop, &abandon_})) {
                stopped = true;
                break;
            }
            std::lock_guard lock(mutex_);
            lineDone_[line - 1] = 1;
        }
    } catch (...) {
        abandon_ = true;
        Finish(sampler.LastPoint(), true, std::current_exception());
        return;
    }
    Finish(sampler.LastPoint(), stopped, nullptr);
}

void SharedRun::Finish(long lastPoint, bool stopped, std::exception_ptr failure) {
    {
        std::lock_guard lock(mutex_);
        ++finished_;
        stopped_ = stopped_ || stopped;
        lastPoint_ = std::max(lastPoint_, lastPoint);
        if (failure && !failure_) failure_ = failure;
    }
    changed_.notify_one();
}

// The calling thread: reports the lines done, in order, and calls onWait while the run goes on.
void SharedRun::WaitAndReport(int workers) {
    const int lines = grid_.settings.xLines;
    std::unique_lock lock(mutex_);
    int reported = 0;
    auto nextWait = Clock::now() + kWaitInterval;
    for (;;) {
        while (reported < lines && lineDone_[reported]) {
            ++reported;
            if (!control_.onXLine) continue;
            lock.unlock();
            control_.onXLine(ProgressPercent(reported, lines));
            lock.lock();
        }
        if (finished_ == workers) return;
        if (Clock::now() >= nextWait) {
            if (control_.onWait) {
                lock.unlock();
                control_.onWait();
                lock.lock();
            }
            nextWait = Clock::now() + kWaitInterval;
            continue;
        }
        changed_.wait_until(lock, std::min(nextWait, Clock::now() + kReportInterval));
    }
}

// The lines' ranges in line order, with the comparisons of the tracking itself, give the range of
// tracking every point in order.
void SharedRun::Merge() {
    for (const LineRange& range : ranges_) {
        if (range.zMin < grid_.zMin) grid_.zMin = range.zMin;
        if (range.zMax > grid_.zMax) grid_.zMax = range.zMax;
    }
}

// Leaves in engine what evaluating the points in order would: the coordinates of the last point
// evaluated bound by name, and no error.
void LeaveEngineAsAfterTheLastPoint(CExpression& engine, const GridSettings& s, long lastPoint) {
    if (lastPoint < 0) return;
    engine.ClearError();
    const long i = lastPoint / s.yLines, j = lastPoint % s.yLines;
    const PointVariables vars(engine);
    if (vars.x)
        vars.x->Value = DynValue(GridCoordinate(static_cast<int>(i) + 1, s.xSpacing, s.xMin));
    if (vars.y)
        vars.y->Value = DynValue(GridCoordinate(static_cast<int>(j) + 1, s.ySpacing, s.yMin));
}

}  // namespace

SamplingThreadsChoice ChooseSamplingThreads() {
    const int everyCore = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const char* text = std::getenv("ZEPHYL_THREADS");
    if (text == nullptr) return {everyCore, std::nullopt};
    const std::optional<double> count = ParseWholeNumber(text);
    if (count && *count >= 1 && *count <= kMostSamplingThreads && *count == std::floor(*count)) {
        return {static_cast<int>(*count), std::nullopt};
    }
    return {everyCore, std::string(text)};
}

int DefaultSamplingThreads() {
    return ChooseSamplingThreads().threads;
}

int KeptSamplingThreads() {
    return WorkerPool::Shared().Threads();
}

void RunOnKeptThreads(int count, int threads, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    const auto share = [&next, count, &work] {
        for (int k = next++; k < count; k = next++) work(k);
    };
    TaskBatch batch;
    // Where no thread is free and none can start, the calling thread does the rest.
    for (int t = 1; t < std::min(threads, count); ++t) {
        if (!WorkerPool::Shared().Submit(share, batch)) break;
    }
    share();
    batch.Wait();
}

int SamplingThreadsFor(const SamplingControl& control, int16_t xLines, int16_t yLines) {
    const int lines = std::max<int>(1, xLines);
    if (control.threads > 0) return std::min(control.threads, lines);
    const int32_t points = std::max<int32_t>(0, static_cast<int32_t>(xLines) * yLines);
    const int bySize = std::max<int>(1, points / kPointsPerSamplingThread);
    return std::min({DefaultSamplingThreads(), bySize, lines});
}

bool ExceedsPointLimit(int16_t xLines, int16_t yLines) {
    return static_cast<int32_t>(xLines) * yLines > kMaxGridPoints;
}

int ProgressPercent(int line, int lines) {
    if (lines <= 0) return 0;
    return static_cast<int>(RoundHalfEven(static_cast<double>(line) / lines * 100));
}

namespace {

// memchr looks at many flags at once, where a loop that may stop early looks at one.
bool AnyFlagIs(const HoleFlags& flags, uint8_t flag) {
    return !flags.empty() && std::memchr(flags.data(), flag, flags.size()) != nullptr;
}

}  // namespace

bool HasAnyValue(const GridResult& grid) {
    return AnyFlagIs(grid.isHole, 0);
}

bool HasAnyHole(const GridResult& grid) {
    return AnyFlagIs(grid.isHole, 1);
}

GridResult SampleGrid(CExpression& engine, const GridSettings& s,
                      const std::function<void(int percent)>& onXLine) {
    SamplingControl control;
    control.onXLine = onXLine;
    return SampleGrid(engine, s, control);
}

GridResult SampleGrid(CExpression& engine, const GridSettings& s, const SamplingControl& control) {
    GridResult g;
    g.settings = s;
    if (s.xLines <= 0 || s.yLines <= 0 || ExceedsPointLimit(s.xLines, s.yLines)) return g;

    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    g.gridValues.resize(points);
    g.isHole.resize(points);

    // An engine left in error makes the first point a hole, as Value would.
    const bool firstPointInError = engine.ErrorCode() != 0;
    CExpression base = engine.Clone();
    base.ClearError();
    const int threads = SamplingThreadsFor(control, s.xLines, s.yLines);

    // The copies are made here: memory that a new thread allocates first costs it an arena of its
    // own, while these threads need none.
    std::vector<std::unique_ptr<LineSampler>> samplers;
    samplers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        samplers.push_back(std::make_unique<LineSampler>(base.Clone(), s, firstPointInError));
    }

    SharedRun run(g, control);
    TaskBatch batch;
    int started = 0;
    for (const auto& sampler : samplers) {
        if (!WorkerPool::Shared().Submit([&run, &sampler] { run.Work(*sampler); }, batch)) break;
        ++started;
    }
    // The threads that did start share all the lines; without any, this thread samples.
    if (started == 0) run.Work(*samplers.front());
    try {
        run.WaitAndReport(std::max(1, started));
    } catch (...) {
        // A callback failed: the workers must end before their shared state does.
        run.Abandon();
        batch.Wait();
        throw;
    }
    batch.Wait();
    run.RethrowFailure();

    run.Merge();
    g.stopped = run.Stopped();
    LeaveEngineAsAfterTheLastPoint(engine, s, run.LastPoint());
    return g;
}
