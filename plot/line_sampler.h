#pragma once
// Sampling whole x lines of the grid with one engine of its own: one worker of a sampling run.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/block_evaluator.h"
#include "engine/expression.h"
#include "plot/point_variables.h"
#include "plot/sampling.h"

// What stops a line: the caller's flag, or the run's own when another thread failed.
struct StopFlags {
    const std::atomic<bool>* caller = nullptr;
    const std::atomic<bool>* run = nullptr;
    bool Any() const {
        return (caller != nullptr && caller->load(std::memory_order_relaxed)) ||
               (run != nullptr && run->load(std::memory_order_relaxed));
    }
};

// The smallest and largest value of one x line, tracked as the whole grid is tracked.
struct LineRange {
    double zMin = kClampBound, zMax = -kClampBound;
};

// Stores the value, clamped to the bound, and widens the range with it. All comparisons are strict,
// so equal values (0 and -0) keep the first one seen.
void TrackValue(double& entry, double& zMin, double& zMax);

// Aligned to a cache line: the samplers of one run stand side by side and write their own state.
class alignas(64) LineSampler {
  public:
    // engine is this sampler's own; ys holds the coordinate of every y line (GridCoordinate), for
    // as long as the sampler samples; firstPointIsHole makes point 0 of the grid a hole
    // unevaluated, as an engine left in error does.
    LineSampler(CExpression engine, const GridSettings& s, const double* ys, bool firstPointIsHole);
    // The block evaluator and the variables refer to this sampler's own engine.
    LineSampler(const LineSampler&) = delete;
    LineSampler& operator=(const LineSampler&) = delete;

    // Samples x line `line` (counted from 1) into the grid's storage and widens range with its
    // values; false when stop was set before the line was done.
    bool Sample(int line, double* values, uint8_t* isHole, LineRange& range, const StopFlags& stop);

    // The highest point index this sampler evaluated, or -1.
    long LastPoint() const { return lastPoint_; }

  private:
    void Store(size_t index, std::optional<double> z, double* values, uint8_t* isHole,
               LineRange& range) const;
    bool SampleBlock(double x, int first, int count, size_t lineStart, double* values,
                     uint8_t* isHole, LineRange& range, const StopFlags& stop);

    CExpression engine_;
    PointVariables vars_;
    CBlockEvaluator block_;
    GridSettings settings_;
    const double* ys_;
    bool firstPointIsHole_;
    long lastPoint_ = -1;
    BlockOutcome outcomes_[CBlockEvaluator::kMaxPoints] = {};
};
