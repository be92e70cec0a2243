#pragma once
// The stretch of z values that the colours run over: the grid's own range, a fixed one, the 2nd to
// 98th percentile of the values (so that a pole does not wash the rest out), or one symmetric
// about 0. Values beyond it take the end colours; holes stay holes.
#include <vector>

#include "plot/sampling.h"

enum class ColorRangeMode { Auto, Fixed, Robust, Symmetric };

struct ColorRange {
    ColorRangeMode mode = ColorRangeMode::Auto;
    // Of Fixed, as z values, low below high (else the grid's own range): under Log Scale they are
    // taken to their logarithms, and a bound not above 0 leaves the grid's own range. Symmetric
    // is about 0 of the values, which under Log Scale are logarithms: about z = 1.
    double low = 0, high = 1;

    bool operator==(const ColorRange&) const = default;
};

// The stretch in the grid's values (logarithms under Log Scale), and whether some value lies
// below or above it.
struct ColorSpan {
    double low = 1e20, high = -1e20;
    bool below = false, above = false;
};

// The share-th quantile (0..1) of the values, interpolated linearly between the two nearest ranks;
// reorders them. NaN for none.
double Quantile(std::vector<double>& values, double share);

// Of a finished grid: Auto and a grid without values give its zMin..zMax. Robust gives the grid's
// own range where its percentiles fall together (too few distinct values to leave any out).
ColorSpan ColorSpanOf(const GridResult& grid, const ColorRange& range);

// The grid as the colours see it: values held to the span, the span as its z range; holes as
// they were. Painted as any grid, a value below the span takes level 1 and one above the top level.
GridResult InColorSpan(const GridResult& grid, const ColorSpan& span);
