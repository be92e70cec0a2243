#include "plot/sampling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "plot/line_sampler.h"
#include "plot/number_reading.h"
#include "plot/point_variables.h"
#include "plot/worker_pool.h"

namespace {

using Clock = TaskBatch::Clock;
constexpr auto kWaitInterval = std::chrono::milliseconds(50);
// How often the calling thread looks for lines done; waking it for every line would cost more
// than some lines take.
constexpr auto kReportInterval = std::chrono::milliseconds(10);
// The lines go out in blocks of a share of the lines left: 1 / (kShareDivisor * threads), at least
// one line. The first blocks are large, so that taking one costs nothing beside it, and the last
// ones single lines, so that the threads end together.
constexpr int kShareDivisor = 2;
constexpr int kBlocksWhileAThreadStarts = 2;
// Once no more lines are left than this many for each thread, the calling thread is told that the
// end is near, so that it is awake by then: waking it takes as long as a few lines of a quick run.
constexpr int kNearEndLinesPerThread = 4;

// The first line of each block, counted from 1, and lines + 1 after the last; allocated once,
// whatever the number of lines.
// A block holds a multiple of `together` lines, the last aside.
int NextBlockStart(int first, int lines, int threads, int together) {
    const int share = std::max(1, (lines - first + 1) / (kShareDivisor * threads));
    return std::min(lines + 1, first + std::max(together, share / together * together));
}

std::vector<int> BlockStarts(int lines, int threads, int together) {
    together = std::max(1, together);
    size_t blocks = 0;
    for (int first = 1; first <= lines; first = NextBlockStart(first, lines, threads, together)) {
        ++blocks;
    }
    std::vector<int> starts;
    starts.reserve(blocks + 1);
    for (int first = 1; first <= lines; first = NextBlockStart(first, lines, threads, together)) {
        starts.push_back(first);
    }
    starts.push_back(lines + 1);
    return starts;
}

// What the threads of one run share: the next block of lines to take, and what is done. Each
// line's flag and each block's range is written by the one thread that sampled it, and read
// after it.
class SharedRun {
  public:
    // What each thread copies for a sampler of its own: base, ys and whether the first point is
    // a hole unevaluated.
    struct SamplerSource {
        const CExpression& base;
        const double* ys;
        bool firstPointIsHole;
    };

    SharedRun(GridResult& grid, const SamplingControl& control, int threads, TaskBatch& batch,
              const SamplerSource& source, bool reportsAsItSamples)
        : grid_(grid),
          control_(control),
          batch_(batch),
          source_(source),
          starts_(BlockStarts(grid.settings.xLines, threads, control.linesTogether)),
          blocks_(static_cast<int>(starts_.size()) - 1),
          nearEndLines_(kNearEndLinesPerThread * threads),
          lineDone_(static_cast<size_t>(grid.settings.xLines)),
          ranges_(static_cast<size_t>(blocks_)),
          samplerOf_(control.onSampledLines ? static_cast<size_t>(blocks_) : 0),
          handedOn_(samplerOf_.size()),
          reportsAsItSamples_(reportsAsItSamples) {}

    void Work();
    void WaitAndReport();
    void Merge();
    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    // Setting up and waking a thread takes about as long as a few blocks of a quick expression: a
    // thread is worth starting while more blocks are left than the running ones take meanwhile.
    bool WorthAnotherThread(int running) const {
        const int left = blocks_ - nextBlock_.load(std::memory_order_relaxed);
        return running == 0 || left > kBlocksWhileAThreadStarts * running;
    }
    // The workers stop at their next point, as after a failure.
    void Abandon() { abandon_ = true; }
    // The highest point index any thread evaluated, or -1.
    long LastPoint() const { return lastPoint_.load(std::memory_order_relaxed); }

  private:
    int Take();
    void SampleBlocks(int block);
    bool SampleLines(LineSampler& sampler, int block);
    void NoteAllTaken();
    void BlockDone();
    bool AwaitRange() const;
    void HandOnSampledLines(const LineSampler& sampler);
    void HandOn(int block);
    int ReportDone(int reported);
    void NoteLastPoint(long point);

    GridResult& grid_;
    const SamplingControl& control_;
    TaskBatch& batch_;
    const SamplerSource source_;
    const std::vector<int> starts_;
    const int blocks_, nearEndLines_;
    std::atomic<int> nextBlock_{0};
    std::atomic<bool> nudged_{false}, allTaken_{false};
    std::atomic<bool> abandon_{false};  // a thread failed: the others stop too
    std::atomic<bool> stopped_{false};
    std::atomic<long> lastPoint_{-1};
    std::vector<std::atomic<uint8_t>> lineDone_;
    std::vector<LineRange> ranges_;
    // With onSampledLines: which thread's sampler sampled each block, and the blocks done, the
    // last of which merges the range for the threads that wait for it.
    std::vector<const LineSampler*> samplerOf_;
    std::vector<std::atomic<uint8_t>> handedOn_;  // taken by the one thread that hands it on
    std::atomic<int> blocksDone_{0};
    std::atomic<bool> rangeMerged_{false};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    // The calling thread samples alone and reports each line as it is done.
    const bool reportsAsItSamples_;
    int reported_ = 0;
};

// Each thread copies the engine for itself, so that the copies are made side by side, and only
// once it has a block to sample: a thread woken after the last block went sets nothing up.
void SharedRun::Work() {
    try {
        const int block = Take();
        if (block < blocks_) {
            SampleBlocks(block);
        } else {
            NoteAllTaken();
        }
    } catch (...) {
        abandon_ = true;
        stopped_.store(true, std::memory_order_relaxed);
        std::lock_guard lock(failureMutex_);
        if (!failure_) failure_ = std::current_exception();
    }
}

// The next block, or blocks_ when none is left. The calling thread is nudged once few lines are
// left: it wakes, and waits awake for the last blocks.
int SharedRun::Take() {
    const int block = nextBlock_.fetch_add(1, std::memory_order_relaxed);
    const int linesLeft =
        block < blocks_ ? grid_.settings.xLines + 1 - starts_[static_cast<size_t>(block) + 1] : 0;
    if (linesLeft <= nearEndLines_ && !nudged_.exchange(true, std::memory_order_relaxed)) {
        batch_.Nudge();
    }
    return block;
}

// Every block is taken, or the run stopped: a thread not started by now has nothing to do.
void SharedRun::NoteAllTaken() {
    if (!allTaken_.exchange(true, std::memory_order_relaxed)) batch_.AllTaken();
}

// From block on, block after block until none is left or the run stops; then the blocks sampled
// are handed on.
void SharedRun::SampleBlocks(int block) {
    LineSampler sampler(source_.base.Clone(), grid_.settings, source_.ys, source_.firstPointIsHole);
    bool stopped = false;
    for (; block < blocks_; block = Take()) {
        if (SampleLines(sampler, block)) {
            BlockDone();
            continue;
        }
        stopped_.store(true, std::memory_order_relaxed);
        stopped = true;
        break;
    }
    NoteLastPoint(sampler.LastPoint());
    NoteAllTaken();
    if (!stopped && control_.onSampledLines) HandOnSampledLines(sampler);
}

// The last block's thread merges the range, for the threads waiting to hand their lines on.
void SharedRun::BlockDone() {
    if (samplerOf_.empty()) return;
    if (blocksDone_.fetch_add(1, std::memory_order_acq_rel) + 1 != blocks_) return;
    Merge();
    rangeMerged_.store(true, std::memory_order_release);
}

// True once the range is merged; false once the run is stopped or has failed.
bool SharedRun::AwaitRange() const {
    for (;;) {
        if (rangeMerged_.load(std::memory_order_acquire)) return true;
        if (stopped_.load(std::memory_order_relaxed) || abandon_.load(std::memory_order_relaxed)) {
            return false;
        }
        std::this_thread::yield();
    }
}

// For a thread that sampled some block: the last blocks are under way, and the thread that ends
// them ends the wait. Which thread sampled a block is read only after that. Its own blocks first,
// then, from the end, those of the threads not back yet (one the system runs late, say), so
// that the threads end together.
void SharedRun::HandOnSampledLines(const LineSampler& sampler) {
    if (!AwaitRange()) return;
    for (int block = 0; block < blocks_; ++block) {
        if (samplerOf_[static_cast<size_t>(block)] == &sampler) HandOn(block);
    }
    for (int block = blocks_ - 1; block >= 0; --block) HandOn(block);
}

void SharedRun::HandOn(int block) {
    if (handedOn_[static_cast<size_t>(block)].exchange(1, std::memory_order_relaxed) != 0) return;
    control_.onSampledLines(grid_, starts_[static_cast<size_t>(block)],
                            starts_[static_cast<size_t>(block) + 1] - 1);
}

void SharedRun::NoteLastPoint(long point) {
    long seen = lastPoint_.load(std::memory_order_relaxed);
    while (point > seen &&
           !lastPoint_.compare_exchange_weak(seen, point, std::memory_order_relaxed)) {
    }
}

// The lines of one block, their range tracked across them in order; false when stopped.
bool SharedRun::SampleLines(LineSampler& sampler, int block) {
    const int first = starts_[static_cast<size_t>(block)];
    const int last = starts_[static_cast<size_t>(block) + 1] - 1;
    const StopFlags stop{control_.stop, &abandon_};
    LineRange& range = ranges_[static_cast<size_t>(block)];
    if (!samplerOf_.empty()) samplerOf_[static_cast<size_t>(block)] = &sampler;
    for (int line = first; line <= last; ++line) {
        if (!sampler.Sample(line, grid_.gridValues.data(), grid_.isHole.data(), range, stop))
            return false;
        lineDone_[static_cast<size_t>(line - 1)].store(1, std::memory_order_release);
        if (reportsAsItSamples_) reported_ = ReportDone(reported_);
    }
    return true;
}

// Reports the lines done after the first `reported`, in order; returns how many are reported.
int SharedRun::ReportDone(int reported) {
    const int lines = grid_.settings.xLines;
    while (reported < lines &&
           lineDone_[static_cast<size_t>(reported)].load(std::memory_order_acquire)) {
        ++reported;
        if (control_.onXLine) control_.onXLine(ProgressPercent(reported, lines));
    }
    return reported;
}

// The calling thread: reports the lines done, in order, and calls onWait while the run goes on.
// It sleeps between looks; only the run's end, or the taking of its last block, wakes it early.
void SharedRun::WaitAndReport() {
    int reported = 0;
    auto nextWait = Clock::now() + kWaitInterval;
    for (;;) {
        const bool finished = batch_.WaitUntil(std::min(nextWait, Clock::now() + kReportInterval));
        reported = ReportDone(reported);
        if (finished) return;
        if (Clock::now() >= nextWait) {
            if (control_.onWait) control_.onWait();
            nextWait = Clock::now() + kWaitInterval;
        }
    }
}

// The blocks' ranges in line order, with the comparisons of the tracking itself, give the range of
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
    // Read once: the library reads a file for it at every asking, and every run asks.
    static const int everyCore =
        static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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

    // The same for every x line, and for every thread.
    std::vector<double> ys(static_cast<size_t>(s.yLines));
    for (int j = 1; j <= s.yLines; ++j) ys[j - 1] = GridCoordinate(j, s.ySpacing, s.yMin);

    // One thread samples on this one, unless the caller must be called while it waits: then a
    // point that takes long would keep it from onWait.
    const bool here = threads == 1 && !control.onWait;
    TaskBatch batch;
    SharedRun run(g, control, threads, batch, {base, ys.data(), firstPointInError}, here);
    const std::function<void(int)> work = [&run](int) { run.Work(); };
    try {
        if (here) {
            work(0);
        } else {
            int started = 0;
            while (started < threads && run.WorthAnotherThread(started) &&
                   WorkerPool::Shared().Submit(work, started, batch)) {
                ++started;
            }
            batch.WakeSleepers();
            // The threads that did start share all the lines; without any, this thread samples.
            if (started == 0) work(0);
            run.WaitAndReport();
        }
    } catch (...) {
        // A callback failed: the workers must end before their shared state does.
        run.Abandon();
        batch.Wait();
        throw;
    }
    run.RethrowFailure();

    run.Merge();
    g.stopped = run.Stopped();
    const long lastPoint = run.LastPoint();
    LeaveEngineAsAfterTheLastPoint(engine, s, lastPoint);
    return g;
}
