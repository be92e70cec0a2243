/*
 * Computes the values at which contour lines are drawn, given the z range. ContourLevels
 * dispatches on the kind of choice: band edges and nice values are derived from the range, while
 * given values are passed through, as logarithms under Log Scale. Band edges and nice values come
 * out ascending and are empty for an unusable range; given values keep their order and are not
 * checked against the range.
 */
#include "plot/contour_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The difference is tested as well because two finite bounds can be too far apart for a double, as
// -1e308 and 1e308 are.
bool IsUsableRange(double low, double high) {
    return std::isfinite(low) && std::isfinite(high) && low < high && std::isfinite(high - low);
}

// k * factor * 10^exponent, divided rather than multiplied by a power below 1, so that 3 * 0.1
// comes out as 0.3.
double Multiple(double k, double factor, int exponent) {
    return exponent < 0 ? k * factor / std::pow(10.0, -exponent)
                        : k * factor * std::pow(10.0, exponent);
}

}  // namespace

std::vector<double> BandEdgeLevels(double low, double high, int16_t levelCount, int most) {
    std::vector<double> edges;
    if (levelCount < 2 || most < 1 || !IsUsableRange(low, high)) return edges;
    const int count = levelCount - 1;
    // Division rounded up. For 100 levels and most = 20, count is 99 and every is 5, so k runs 5,
    // 10, ... 95 and gives 19 edges; over 0..1 the first is 0.055.
    const int every = (count + most - 1) / most;
    const double range = high - low;
    for (int k = every; k <= count; k += every)
        edges.push_back(low + (k + 0.5) / levelCount * range);
    return edges;
}

// Tries steps in rising order and takes the first that fits. For 0..10 and count 5 it starts at
// 0.1; the steps up to 1 give too many (1 gives 9), and 2 gives 2, 4, 6, 8. The result can hold
// fewer than count, even none: 5.1..9.9 with count 1 passes over 2, which gives 6 and 8, and stops
// at 5, which has no multiple inside.
std::vector<double> NiceLevels(double low, double high, int count) {
    std::vector<double> levels;
    if (count < 1 || !IsUsableRange(low, high)) return levels;
    count = std::min(count, kMostContourLevels);
    constexpr std::array<double, 3> kFactors{1, 2, 5};
    // A decade below any step that could keep within count, so that going up finds the smallest.
    int exponent = static_cast<int>(std::floor(std::log10(high - low) - std::log10(count))) - 1;
    // f is advanced first, so the exponent rises just when the factor wraps from 5 back to 1.
    for (size_t f = 0;; f = (f + 1) % kFactors.size(), exponent += f == 0 ? 1 : 0) {
        const double step = Multiple(1, kFactors[f], exponent);
        // The first and last multiples strictly inside: floor + 1 and ceil - 1 leave out a bound
        // that is itself a multiple.
        const double first = std::floor(low / step) + 1, last = std::ceil(high / step) - 1;
        // A step too small for the range can come out as 0 or make the quotients infinite; a
        // larger one is then tried.
        if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last)) continue;
        if (last - first + 1 > count) continue;
        // Counted apart from k: next to a large k a double may not tell k from k + 1.
        for (int n = 0; n <= static_cast<int>(last - first); ++n) {
            const double value = Multiple(first + n, kFactors[f], exponent);
            // Rounding in Multiple can land on a bound or repeat the previous value, so both are
            // checked again here.
            if (value > low && value < high && (levels.empty() || value > levels.back())) {
                levels.push_back(value);
            }
        }
        return levels;
    }
}

std::vector<double> ContourLevels(const ContourChoice& choice, double zMin, double zMax,
                                  int16_t levelCount, bool logScale) {
    switch (choice.kind) {
        case ContourChoice::Kind::BandEdges:
            return BandEdgeLevels(zMin, zMax, levelCount, kMostBandEdgeContours);
        case ContourChoice::Kind::Nice:
            return NiceLevels(zMin, zMax, choice.count);
        case ContourChoice::Kind::Given:
            break;
    }
    std::vector<double> levels;
    for (double value : choice.values) {
        if (!logScale) {
            levels.push_back(value);
        } else if (value > 0) {
            levels.push_back(std::log10(value));
        }
    }
    return levels;
}
