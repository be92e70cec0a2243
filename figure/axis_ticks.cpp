#include "figure/axis_ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Below this relative width two neighbouring ticks would print alike at 15 digits.
constexpr double kNarrowestRelativeSpan = 1e-12;
// Steps at or past these bounds are written in exponent form.
constexpr double kSmallestFixedStep = 1e-4;
constexpr double kLargestFixedValue = 1e6;
// A widened single value spans this share of its size on each side (or 1 around zero).
constexpr double kSingleValueMargin = 0.1;
// Slack for the rounding of low / step, so that a tick on an end of the span is kept.
constexpr double kEdgeSlack = 1e-9;
constexpr int kLongestNumberText = 32;
constexpr int kSingleValueDigits = 6;
// Just past a step, so that the next one looked for is larger.
constexpr double kNextStepFactor = 1e-6;

int DecimalExponent(double magnitude) {
    return static_cast<int>(std::floor(std::log10(magnitude) + kEdgeSlack));
}

bool IsSingleValue(const AxisSpan& span) {
    const double size = std::max(std::abs(span.low), std::abs(span.high));
    return span.high - span.low <= size * kNarrowestRelativeSpan;
}

std::string Written(double value, std::chars_format format, int precision) {
    std::array<char, kLongestNumberText> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    return std::string(text.data(), result.ptr);
}

// "1.500e-10" -> "1.5e-10", "1.000e+03" -> "1e+03".
std::string WithoutTrailingZeros(std::string text) {
    const size_t exponent = std::min(text.find('e'), text.size());
    const size_t point = text.find('.');
    if (point == std::string::npos || point > exponent) return text;
    size_t end = exponent;
    while (end > point + 1 && text[end - 1] == '0') --end;
    if (end == point + 1) --end;
    return text.substr(0, end) + text.substr(exponent);
}

// A multiple of the step moved by the slack, relative to its size, towards `direction`.
double Slackened(double multiple, int direction) {
    return multiple + direction * kEdgeSlack * std::max(1.0, std::abs(multiple));
}

// The step 1, 2 or 5 times a power of ten at or after `step` in that order.
double NextNiceStep(double step) {
    const double power = std::pow(10.0, DecimalExponent(step));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= step * (1 - kEdgeSlack)) return factor * power;
    }
    return 10 * power;
}

AxisTicks SingleTick(const AxisSpan& span) {
    const double middle = span.low / 2 + span.high / 2;
    AxisTicks ticks;
    ticks.values = {middle};
    ticks.labels = {
        WithoutTrailingZeros(Written(middle, std::chars_format::general, kSingleValueDigits))};
    return ticks;
}

}  // namespace

bool IsUsable(const AxisSpan& span) {
    return std::isfinite(span.low) && std::isfinite(span.high) && span.low < span.high;
}

AxisSpan Drawable(const AxisSpan& span) {
    if (!std::isfinite(span.low) || !std::isfinite(span.high)) return span;
    AxisSpan ordered{std::min(span.low, span.high), std::max(span.low, span.high)};
    if (!IsSingleValue(ordered)) return ordered;
    const double middle = ordered.low / 2 + ordered.high / 2;
    const double margin = middle == 0 ? 1 : std::abs(middle) * kSingleValueMargin;
    return {middle - margin, middle + margin};
}

AxisTicks NiceTicks(const AxisSpan& span, int maxTicks) {
    AxisTicks ticks;
    if (!std::isfinite(span.low) || !std::isfinite(span.high) || span.low > span.high) {
        return ticks;
    }
    if (IsSingleValue(span) || maxTicks < 2) return SingleTick(span);
    // Below width / (maxTicks + 1) no step keeps within maxTicks; halves first, so that a span as
    // wide as the doubles reach does not overflow.
    double step = NextNiceStep((span.high / 2 - span.low / 2) / (maxTicks + 1) * 2);
    if (!std::isfinite(step) || step <= 0) return SingleTick(span);
    for (;;) {
        const double first = std::ceil(Slackened(span.low / step, -1));
        const double last = std::floor(Slackened(span.high / step, 1));
        if (last - first + 1 <= maxTicks) {
            for (double k = first; k <= last; ++k) ticks.values.push_back(k * step);
            break;
        }
        step = NextNiceStep(step * (1 + kNextStepFactor));
        if (!std::isfinite(step)) return SingleTick(span);
    }
    ticks.step = step;
    ticks.labels = TickLabels(ticks.values, step);
    return ticks;
}

std::vector<std::string> TickLabels(const std::vector<double>& values, double step) {
    double largest = 0;
    for (double v : values) largest = std::max(largest, std::abs(v));
    const bool exponentForm = step < kSmallestFixedStep || largest >= kLargestFixedValue;
    const int stepExponent = step > 0 ? DecimalExponent(step) : 0;
    std::vector<std::string> labels;
    labels.reserve(values.size());
    for (double v : values) {
        if (v == 0) {
            labels.push_back(
                exponentForm ? "0"
                             : Written(0.0, std::chars_format::fixed, std::max(0, -stepExponent)));
        } else if (exponentForm) {
            const int digits = std::max(0, DecimalExponent(std::abs(v)) - stepExponent);
            labels.push_back(
                WithoutTrailingZeros(Written(v, std::chars_format::scientific, digits)));
        } else {
            labels.push_back(Written(v, std::chars_format::fixed, std::max(0, -stepExponent)));
        }
    }
    return labels;
}

std::string ShortNumberText(double value, double tolerance) {
    constexpr int kRoundTripDigits = std::numeric_limits<double>::max_digits10;
    std::string text;
    for (int digits = 1; digits <= kRoundTripDigits; ++digits) {
        text = Written(value, std::chars_format::general, digits);
        double readBack = 0;
        std::from_chars(text.data(), text.data() + text.size(), readBack);
        if (std::abs(readBack - value) <= tolerance) break;
    }
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}
