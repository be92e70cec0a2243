#include "plot/line_sampler.h"

#include "plot/line_sampler_range.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr int kBlock = CBlockEvaluator::kMaxPoints;

}  // namespace

void TrackValue(double& entry, double& zMin, double& zMax) {
    if (entry < zMin) {
        if (entry > -kClampBound) {
            zMin = entry;
        } else {
            entry = -kClampBound;
            zMin = -kClampBound;
        }
    }
    if (entry > zMax) {
        if (entry < kClampBound) {
            zMax = entry;
        } else {
            entry = kClampBound;
            zMax = kClampBound;
        }
    }
}

LineSampler::LineSampler(CExpression engine, const GridSettings& s, const double* ys,
                         bool firstPointIsHole)
    : engine_(std::move(engine)),
      vars_(engine_),
      block_(engine_, "x", "y"),
      settings_(s),
      ys_(ys),
      firstPointIsHole_(firstPointIsHole) {}

void LineSampler::Store(size_t index, std::optional<double> z, double* values, uint8_t* isHole,
                        LineRange& range) const {
    if (z && settings_.logScale) {
        z = *z > 0 ? std::optional(std::log(*z) / std::log(10.0)) : std::nullopt;
    }
    if (!z) {
        values[index] = std::numeric_limits<double>::quiet_NaN();
        isHole[index] = 1;
        return;
    }
    double entry = *z;
    TrackValue(entry, range.zMin, range.zMax);
    values[index] = entry;
    isHole[index] = 0;
}

namespace {

// Widens range with a block's, unless a value lies beyond the bound and has to be clamped: then
// false, with the range untouched.
bool Widen(const ValueRange& block, LineRange& range) {
    if (block.lo < -kClampBound || block.hi > kClampBound) return false;
    if (block.lo < range.zMin) range.zMin = block.lo;
    if (block.hi > range.zMax) range.zMax = block.hi;
    return true;
}

void MarkHoles(const BlockOutcome* outcomes, int count, uint8_t* isHole) {
    for (int k = 0; k < count; ++k) isHole[k] = outcomes[k] != BlockOutcome::Value ? 1 : 0;
}

// A block whose points are all values or holes, off the log scale: the flags, then the range of
// the values, the holes' NaN passed over. False when a value has to be clamped; what is written
// then is written again point by point.
bool StoreDecidedBlock(const BlockOutcome* outcomes, int count, double* values, uint8_t* isHole,
                       LineRange& range) {
    MarkHoles(outcomes, count, isHole);
    for (int k = 0; k < count; ++k) {
        values[k] = isHole[k] != 0 ? std::numeric_limits<double>::quiet_NaN() : values[k];
    }
    return Widen(RangeOfValues(values, count), range);
}

bool AnyExact(const BlockOutcome* outcomes, int count) {
    return std::memchr(outcomes, static_cast<int>(BlockOutcome::Exact),
                       static_cast<size_t>(count)) != nullptr;
}

}  // namespace

bool LineSampler::SampleBlock(double x, int first, int count, size_t lineStart, double* values,
                              uint8_t* isHole, LineRange& range, const StopFlags& stop) {
    const double* ys = ys_ + (first - 1);
    const size_t blockStart = lineStart + static_cast<size_t>(first - 1);
    double* blockValues = values + blockStart;
    ValueRange blockRange{};
    const bool allValues = block_.Evaluate(x, ys, count, blockValues, outcomes_, blockRange);
    const bool firstIsHole = blockStart == 0 && firstPointIsHole_;
    // The values and the holes' NaN are in place already, and so is their range.
    if (!firstIsHole && !settings_.logScale && (allValues || !AnyExact(outcomes_, count)) &&
        Widen(blockRange, range)) {
        if (allValues) {
            std::memset(isHole + blockStart, 0, static_cast<size_t>(count));
        } else {
            MarkHoles(outcomes_, count, isHole + blockStart);
        }
        lastPoint_ = static_cast<long>(blockStart) + count - 1;
        return true;
    }
    if (firstIsHole) outcomes_[0] = BlockOutcome::Hole;
    if (!settings_.logScale && !AnyExact(outcomes_, count) &&
        StoreDecidedBlock(outcomes_, count, blockValues, isHole + blockStart, range)) {
        lastPoint_ = static_cast<long>(blockStart) + count - 1;
        return true;
    }
    LineRange tracked = range;  // in registers: the grid's storage could alias it
    for (int k = 0; k < count; ++k) {
        const size_t index = blockStart + static_cast<size_t>(k);
        std::optional<double> z;
        if (outcomes_[k] == BlockOutcome::Value) {
            z = values[index];
        } else if (outcomes_[k] == BlockOutcome::Exact) {
            if (stop.Any()) {
                range = tracked;
                lastPoint_ = static_cast<long>(index) - 1;
                return false;
            }
            z = EvaluatePoint(engine_, vars_, x, ys[k]);
        }
        Store(index, z, values, isHole, tracked);
    }
    range = tracked;
    lastPoint_ = static_cast<long>(blockStart) + count - 1;
    return true;
}

bool LineSampler::Sample(int line, double* values, uint8_t* isHole, LineRange& range,
                         const StopFlags& stop) {
    const GridSettings& s = settings_;
    const double x = GridCoordinate(line, s.xSpacing, s.xMin);
    const size_t lineStart = static_cast<size_t>(line - 1) * static_cast<size_t>(s.yLines);
    // Tracked here and written once: neighbouring blocks' ranges share a cache line.
    LineRange tracked = range;
    bool done = true;
    for (int first = 1; first <= s.yLines && done; first += kBlock) {
        done = !stop.Any() && SampleBlock(x, first, std::min(kBlock, s.yLines - first + 1),
                                          lineStart, values, isHole, tracked, stop);
    }
    range = tracked;
    return done;
}
