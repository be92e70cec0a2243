#pragma once
// Where an axis puts its ticks and what they say: steps of 1, 2 or 5 times a power of ten, labels
// in one form along the whole axis. Plain arithmetic, no Qt.
#include <string>
#include <vector>

// A stretch of an axis, low <= high for any usable span.
struct AxisSpan {
    double low = 0, high = 1;
};

struct AxisTicks {
    double step = 0;  // 0 for a single value
    std::vector<double> values;
    std::vector<std::string> labels;
    // A label reads as label x 10^multiplier + offset, where these are given: the axis's note
    // ("x10^-6 +1e6") says so once rather than every label repeating the digits.
    int multiplier = 0;
    bool scaled = false;  // the multiplier applies
    std::string offset;   // "+1e6", "-250"; empty for none
};

// Finite, with low below high.
bool IsUsable(const AxisSpan& span);

// A span too narrow to tell its ends apart in a double, or of one value, widened around its middle
// so that it can be drawn; a usable span is kept as it is.
AxisSpan Drawable(const AxisSpan& span);

// At most maxTicks ticks at whole multiples of the smallest 1-2-5 step that keeps within that
// number, every one inside the span (its ends included). Where that step would leave a single tick,
// every n-th tick of the next smaller step, so that an axis always has two. A span of one value,
// or one only a few dozen doubles wide, or maxTicks below 2, gets a single tick at its middle. An
// unusable span gets none.
AxisTicks NiceTicks(const AxisSpan& span, int maxTicks);

// The labels of ticks step apart, all in one form: fixed decimals as many as the step needs; for
// very large or very small values a common multiplier (labels "1.5" under "x10^-10"); where the
// span is small against the values, a common offset too ("+1e6"). Never "-0".
void LabelTicks(AxisTicks& ticks);

// A short text of value that reads back within tolerance of it, "E" for an exponent: the form a
// grid field is given.
std::string ShortNumberText(double value, double tolerance);
