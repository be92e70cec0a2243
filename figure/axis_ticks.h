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
};

// Finite, with low below high.
bool IsUsable(const AxisSpan& span);

// A span too narrow to tell its ends apart in a double, or of one value, widened around its middle
// so that it can be drawn; a usable span is kept as it is.
AxisSpan Drawable(const AxisSpan& span);

// At most maxTicks ticks at whole multiples of the smallest 1-2-5 step that keeps within that
// number, every one inside the span (its ends included). A span of one value, or one too narrow for
// a double to tell two ticks apart, gets a single tick at its middle. An unusable span gets none.
AxisTicks NiceTicks(const AxisSpan& span, int maxTicks);

// The labels of the ticks: fixed decimals as many as the step needs, or, for very large or very
// small steps, exponent form with as many digits as tell the ticks apart ("1.5e-10").
std::vector<std::string> TickLabels(const std::vector<double>& values, double step);

// A short text of value that reads back within tolerance of it, "E" for an exponent: the form a
// grid field is given.
std::string ShortNumberText(double value, double tolerance);
