#pragma once
// Sampling an expression over the grid of the Calculate command: values, holes and the z range.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/expression.h"
#include "plot/worker_pool.h"

struct GridSettings {
    int16_t xLines = 0, yLines = 0;
    double xSpacing = 0, ySpacing = 0, xMin = 0, yMin = 0;
    bool logScale = false;
};

// Leaves the elements that a resize adds unwritten. The sampling writes every point of its grid, so
// filling a million points first would only cost time: on a fresh process, touching that memory
// on one thread is most of a file-only run's sampling.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using GridValues = std::vector<double, UnfilledAllocator<double>>;
using HoleFlags = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

// Points in sampling order: index (i - 1) * yLines + (j - 1) for x line i and y line j.
struct GridResult {
    GridValues gridValues;  // a hole holds NaN; isHole is what tells a hole
    HoleFlags isHole;       // 1 for a point without a value
    double zMin = 1e20, zMax = -1e20;
    GridSettings settings;
    bool stopped = false;  // the run was stopped before its last point; the values are incomplete
};

// The coordinate of grid line `line` (counted from 1), computed afresh from its number, never by
// repeated addition: the sampling, the painting and the CSV all place a line here.
inline double GridCoordinate(int line, double spacing, double minimum) {
    return (line - 1) * spacing + minimum;
}

// True when at least one point holds a value (not every point a hole, and the grid not empty).
bool HasAnyValue(const GridResult& grid);
// True when at least one point is a hole.
bool HasAnyHole(const GridResult& grid);

// How the caller follows and stops a run. Both callbacks run on the calling thread, which only
// waits while other threads sample; a run on one thread without onWait samples on the calling
// thread itself, each line reported as it is done.
struct SamplingControl {
    std::function<void(int percent)> onXLine;  // once per x line, in order, as the lines are done
    std::function<void()> onWait;              // about every 50 ms while the run goes on
    const std::atomic<bool>* stop = nullptr;   // once set, no new point starts
    int threads = 0;                           // 0: DefaultSamplingThreads()
    // Once every line is sampled and the grid's range is known, the sampling threads call this
    // once for each block of x lines (first and last counted from 1), each thread first for the
    // blocks it sampled, while their values are still in its cache, then for any not yet handed
    // on; not at all in a stopped run. The blocks then hold a multiple of linesTogether lines
    // (the last aside), so that what one block's lines write can be kept apart from the next's.
    // Calls for different blocks may run at once.
    std::function<void(const GridResult& grid, int firstLine, int lastLine)> onSampledLines;
    int linesTogether = 1;
};

inline constexpr int kMostSamplingThreads = 1024;

// The threads a run uses unless told: ZEPHYL_THREADS when it holds a whole number from 1 to
// kMostSamplingThreads (spaces around it aside), otherwise one for every core.
struct SamplingThreadsChoice {
    int threads = 1;
    // ZEPHYL_THREADS's text when it is set but holds no such number, for the caller to report.
    std::optional<std::string> refusedSetting;
};
SamplingThreadsChoice ChooseSamplingThreads();
int DefaultSamplingThreads();  // ChooseSamplingThreads().threads

// Below about this many points for each, more threads cost more to start than they save.
inline constexpr int32_t kPointsPerSamplingThread = 16384;
// The threads a run of the grid uses: control's number if it gives one, otherwise the default,
// but no more than one for each kPointsPerSamplingThread points; never more than the x lines.
int SamplingThreadsFor(const SamplingControl& control, int16_t xLines, int16_t yLines);

inline constexpr int32_t kMaxGridPoints = 1'000'000;
inline constexpr double kClampBound = 1e20;

// More points than one run may sample (the product of the two counts, as the refusal forms it).
bool ExceedsPointLimit(int16_t xLines, int16_t yLines);

// Percentage of x lines done after `line` of `lines`, rounded half to even; 0 for no lines.
int ProgressPercent(int line, int lines);

// Evaluates engine at every grid point, y line fastest, each coordinate computed from its line
// number and bound to the variable named x or y. A point the engine reports failed, whose result
// is not a number, or, with logScale, whose value is not above 0, is a hole and takes no part in
// the z range. Values beyond +-1e20 are stored as +-1e20. onXLine (may be empty) gets the
// percentage of x lines done. Zero or negative line counts, or more than kMaxGridPoints points,
// sample nothing and leave the range untouched.
// The lines are shared among threads, each with its own copy of the engine; whatever their number,
// the run leaves exactly what evaluating every point in order with engine would leave: the grid,
// the range, and in engine the last point's x and y and no error.
GridResult SampleGrid(CExpression& engine, const GridSettings& s,
                      const std::function<void(int percent)>& onXLine);
// The same, followed and perhaps stopped through control; a stopped run has `stopped` set.
GridResult SampleGrid(CExpression& engine, const GridSettings& s, const SamplingControl& control);
