/*
 * Chooses the stretch of grid values that the colour scale covers and can hold a grid to it.
 * ColorSpanOf picks the span by mode, falls back to the grid's own range where the chosen bounds
 * are unusable, and then marks whether values lie outside. InColorSpan takes such a span and
 * returns a clamped copy, leaving the grid it was given as it was. Holes take no part in either
 * step.
 */
#include "plot/color_range.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kLowShare = 0.02, kHighShare = 0.98;

// A copy, because Quantile reorders what it is given. isHole must be as long as gridValues.
std::vector<double> ValuesOf(const GridResult& grid) {
    std::vector<double> values;
    values.reserve(grid.gridValues.size());
    for (size_t k = 0; k < grid.gridValues.size(); ++k) {
        if (!grid.isHole[k]) values.push_back(grid.gridValues[k]);
    }
    return values;
}

// The comparisons are strict, so a value equal to a bound counts as inside.
void MarkBeyond(ColorSpan& span, const GridResult& grid) {
    for (size_t k = 0; k < grid.gridValues.size(); ++k) {
        if (grid.isHole[k]) continue;
        span.below = span.below || grid.gridValues[k] < span.low;
        span.above = span.above || grid.gridValues[k] > span.high;
    }
}

ColorSpan FixedSpan(const GridResult& grid, const ColorRange& range) {
    // Written as a negation so that a NaN bound also falls back to the grid's range.
    if (!(range.low < range.high)) return {grid.zMin, grid.zMax};
    if (!grid.settings.logScale) return {range.low, range.high};
    if (!(range.low > 0 && range.high > 0)) return {grid.zMin, grid.zMax};
    // The grid already holds logarithms here, so bounds of 1 and 1000 become 0 and 3.
    return {std::log10(range.low), std::log10(range.high)};
}

// For the values 0 to 99 and a single 1000000, the bounds are about 2 and 98, and the outlier no
// longer stretches the scale.
ColorSpan RobustSpan(const GridResult& grid) {
    std::vector<double> values = ValuesOf(grid);
    const double low = Quantile(values, kLowShare), high = Quantile(values, kHighShare);
    if (!(low < high)) return {grid.zMin, grid.zMax};
    return {low, high};
}

// A range of -2..5 becomes -5..5, which puts 0 at the middle of the scale.
ColorSpan SymmetricSpan(const GridResult& grid) {
    const double most = std::max(std::fabs(grid.zMin), std::fabs(grid.zMax));
    return {-most, most};
}

}  // namespace

// Selects instead of sorting fully. For {40, 10, 30, 20} and a share of 0.5 the place is 1.5: rank
// 1 holds 20, the next rank 30, and the result is 25.
double Quantile(std::vector<double>& values, double share) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    const double place = std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto rank = static_cast<size_t>(place);
    const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank);
    std::nth_element(values.begin(), nth, values.end());
    const double below = *nth;
    if (rank + 1 >= values.size()) return below;
    // nth_element leaves nothing smaller after nth, so the least of the tail is the next rank.
    const double above = *std::min_element(nth + 1, values.end());
    return below + (above - below) * (place - static_cast<double>(rank));
}

ColorSpan ColorSpanOf(const GridResult& grid, const ColorRange& range) {
    const ColorSpan own{grid.zMin, grid.zMax};
    if (!HasAnyValue(grid)) return own;
    ColorSpan span;
    switch (range.mode) {
        case ColorRangeMode::Auto:
            return own;
        case ColorRangeMode::Fixed:
            span = FixedSpan(grid, range);
            break;
        case ColorRangeMode::Robust:
            span = RobustSpan(grid);
            break;
        case ColorRangeMode::Symmetric:
            span = SymmetricSpan(grid);
            break;
    }
    MarkBeyond(span, grid);
    return span;
}

GridResult InColorSpan(const GridResult& grid, const ColorSpan& span) {
    GridResult held = grid;
    held.zMin = span.low;
    held.zMax = span.high;
    // std::clamp requires low not above high. For an inverted or NaN span the values stay as they
    // are, though the z range is already replaced.
    if (!(span.low <= span.high)) return held;
    for (size_t k = 0; k < held.gridValues.size(); ++k) {
        if (!held.isHole[k])
            held.gridValues[k] = std::clamp(held.gridValues[k], span.low, span.high);
    }
    return held;
}
