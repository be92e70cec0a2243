#include "figure/axis_ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A span narrower than this share of its size is taken for a single value, and widened to be
// drawn; below a few dozen doubles across, it gets a single tick, as the doubles between its ends
// are too few to put ticks at round values (labels count from an offset, so they tell ticks apart
// long before that).
constexpr double kNarrowestRelativeSpan = 1e-12;
constexpr double kNarrowestTickedSpan = 64 * std::numeric_limits<double>::epsilon();
// Labels are fixed decimals for steps from 10^-4 and values below 10^6; past these, scaled.
constexpr int kSmallestFixedExponent = -4;
constexpr int kLargestFixedExponent = 5;
// Where the largest value has this many more digits than the step, the labels share an offset,
// and with it every label is below 10^kOffsetReach steps' powers.
constexpr int kOffsetDigits = 5;
constexpr int kOffsetReach = 2;
// A widened single value spans this share of its size on each side (or 1 around zero).
constexpr double kSingleValueMargin = 0.1;
constexpr double kSmallestMargin = 16 * std::numeric_limits<double>::denorm_min();
// Slack, in steps, for the rounding of low / step and of the ends themselves, so that a tick on an
// end of the span is kept: a little always, and a few doubles' rounding of the multiple.
constexpr double kEdgeSlack = 1e-9;
constexpr double kRoundingSlack = 4e-16;
constexpr int kLongestNumberText = 48;
constexpr int kSingleValueDigits = 6;
// The first step tried is a decade below any that could keep within the count, so that a larger
// one is always found by going up; the 1-2-5 steps between the smallest double and the largest.
constexpr double kFirstStepShare = 0.1;
constexpr int kMostSteps = 3 * 700;

// Of a finite magnitude above 0; 0 for any other.
int DecimalExponent(double magnitude) {
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
    return static_cast<int>(std::floor(std::log10(magnitude) + kEdgeSlack));
}

bool IsNarrowerThan(const AxisSpan& span, double relativeWidth) {
    const double size = std::max(std::abs(span.low), std::abs(span.high));
    return span.high - span.low <= size * relativeWidth;
}

bool IsSingleValue(const AxisSpan& span) {
    return IsNarrowerThan(span, kNarrowestRelativeSpan);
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

// "-0.00" -> "0.00": a value that rounds to zero is written without a sign.
std::string WithoutNegativeZero(std::string text) {
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// "1e+06" -> "1e6", "2.5e-07" -> "2.5e-7".
std::string ShortExponent(std::string text) {
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;
    size_t digits = e + 1;
    std::string sign;
    if (text[digits] == '+' || text[digits] == '-') {
        if (text[digits] == '-') sign = "-";
        ++digits;
    }
    while (digits + 1 < text.size() && text[digits] == '0') ++digits;
    return text.substr(0, e + 1) + sign + text.substr(digits);
}

std::string Shortest(double value) {
    std::array<char, kLongestNumberText> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// A power of ten as a long double, which holds every double's power exactly enough.
long double PowerOfTen(int exponent) {
    return std::pow(10.0L, exponent);
}

// The 1-2-5 steps in order: factor kFactors[index] times 10^exponent.
constexpr std::array<double, 3> kFactors{1, 2, 5};

struct NiceStep {
    int exponent = 0;
    int index = 0;

    double Value() const { return static_cast<double>(kFactors[index] * PowerOfTen(exponent)); }
    void Advance() {
        if (++index == static_cast<int>(kFactors.size())) index = 0, ++exponent;
    }
};

// The multiples first, first + every, ... up to last of a step: the ticks in the span.
struct Multiples {
    double step = 0, first = 0, last = 0, every = 1;
    double Count() const { return std::floor((last - first) / every) + 1; }
};

Multiples MultiplesIn(const AxisSpan& span, double step) {
    const double low = span.low / step, high = span.high / step;
    return {step, std::ceil(low - kEdgeSlack - std::abs(low) * kRoundingSlack),
            std::floor(high + kEdgeSlack + std::abs(high) * kRoundingSlack), 1};
}

// Every n-th multiple from the first, so that no more than maxTicks remain and at least two.
Multiples Thinned(const Multiples& m, int maxTicks) {
    return {m.step, m.first, m.last, std::ceil((m.Count() - 1) / (maxTicks - 1))};
}

// In halves only where the width would overflow: halving the smallest doubles loses them.
double Middle(const AxisSpan& span) {
    const double width = span.high - span.low;
    return std::isfinite(width) ? span.low + width / 2 : span.low / 2 + span.high / 2;
}

AxisTicks SingleTick(const AxisSpan& span) {
    const double middle = Middle(span) + 0.0;  // + 0.0: never -0
    AxisTicks ticks;
    ticks.values = {middle};
    ticks.labels = {ShortExponent(
        WithoutTrailingZeros(Written(middle, std::chars_format::general, kSingleValueDigits)))};
    return ticks;
}

// The multiples of the smallest step that keeps within maxTicks, or thinned from the step before
// where that one would leave fewer than two. Count 0 when no step of a double serves.
Multiples ChosenMultiples(const AxisSpan& span, int maxTicks, double halfWidth) {
    const double firstGuess = halfWidth * (2 * kFirstStepShare / (maxTicks + 1));
    if (!(firstGuess > 0) || !std::isfinite(firstGuess)) return {};
    NiceStep nice{DecimalExponent(firstGuess), 0};
    Multiples before{};
    for (int tried = 0; tried < kMostSteps; ++tried, nice.Advance()) {
        const double step = nice.Value();
        if (!std::isfinite(step)) break;
        if (!(step > 0)) continue;
        const Multiples m = MultiplesIn(span, step);
        if (m.Count() > maxTicks) {
            before = m;
            continue;
        }
        if (m.Count() >= 2) return m;
        break;
    }
    return before.step > 0 ? Thinned(before, maxTicks) : Multiples{};
}

// A round value within reach of every tick, coarsest first: at or below the ticks where that
// reaches them (so that the labels count up from it), else the nearest to their middle.
double CommonOffset(const std::vector<double>& values, int stepExponent) {
    const long double reach = PowerOfTen(stepExponent + kOffsetReach);
    const long double front = values.front(), back = values.back();
    const long double middle = front / 2 + back / 2;
    const auto reaches = [&](long double offset) {
        return std::abs(front - offset) < reach && std::abs(back - offset) < reach;
    };
    for (int power = DecimalExponent(static_cast<double>(std::abs(middle))) + 1;
         power >= stepExponent; --power) {
        const long double unit = PowerOfTen(power);
        const long double below =
            front >= 0 ? std::floor(front / unit) * unit : std::ceil(back / unit) * unit;
        for (long double offset : {below, std::round(middle / unit) * unit}) {
            if (reaches(offset)) return static_cast<double>(offset);
        }
    }
    return values[values.size() / 2];
}

long double LargestMagnitude(const std::vector<long double>& values) {
    long double largest = 0;
    for (long double v : values) largest = std::max(largest, std::abs(v));
    return largest;
}

}  // namespace

bool IsUsable(const AxisSpan& span) {
    return std::isfinite(span.low) && std::isfinite(span.high) && span.low < span.high;
}

AxisSpan Drawable(const AxisSpan& span) {
    if (!std::isfinite(span.low) || !std::isfinite(span.high)) return span;
    AxisSpan ordered{std::min(span.low, span.high), std::max(span.low, span.high)};
    if (!IsSingleValue(ordered)) return ordered;
    const double middle = Middle(ordered);
    // A share of the smallest doubles would round to nothing; a few of their steps instead.
    const double margin =
        middle == 0 ? 1 : std::max(std::abs(middle) * kSingleValueMargin, kSmallestMargin);
    // Near the largest double the value is widened as far as the doubles go, and where that
    // is not far enough, towards zero alone.
    const double room = std::min(margin, std::numeric_limits<double>::max() - std::abs(middle));
    const AxisSpan around{middle - room, middle + room};
    if (!IsSingleValue(around)) return around;
    return middle > 0 ? AxisSpan{ordered.low - margin, ordered.high}
                      : AxisSpan{ordered.low, ordered.high + margin};
}

AxisTicks NiceTicks(const AxisSpan& span, int maxTicks) {
    AxisTicks ticks;
    if (!std::isfinite(span.low) || !std::isfinite(span.high) || span.low > span.high) {
        return ticks;
    }
    if (IsNarrowerThan(span, kNarrowestTickedSpan) || maxTicks < 2) return SingleTick(span);
    // In halves where the width itself would overflow (and only there: halves of the smallest
    // doubles lose their last digit).
    const double width = span.high - span.low;
    const double halfWidth = std::isfinite(width) ? width / 2 : span.high / 2 - span.low / 2;
    const Multiples m = ChosenMultiples(span, maxTicks, halfWidth);
    if (!(m.Count() >= 2)) return SingleTick(span);
    const int count = static_cast<int>(m.Count());
    for (int j = 0; j < count; ++j) {
        // Within the slack a tick may fall a hair outside; it is drawn on the end.
        const double k = m.first + j * m.every;
        const double value = std::clamp(k * m.step, span.low, span.high) + 0.0;
        ticks.values.push_back(value);
    }
    // Two ticks thinned from the largest step may lie further apart than a double holds.
    const double spacing = std::min(m.step * m.every, std::numeric_limits<double>::max());
    // Ticks thinned from a finer step are its multiples, not always their spacing's (-0.5 and 0.5
    // are one apart): off the spacing's grid they are labelled in the finer step's decimals.
    ticks.step = std::fmod(m.first, m.every) == 0 ? spacing : m.step;
    LabelTicks(ticks);
    ticks.step = spacing;
    return ticks;
}

void LabelTicks(AxisTicks& ticks) {
    ticks.labels.clear();
    ticks.offset.clear();
    ticks.scaled = false;
    ticks.multiplier = 0;
    if (ticks.values.empty() || !(ticks.step > 0) || !std::isfinite(ticks.step)) return;
    const int stepExponent = DecimalExponent(ticks.step);
    double largest = 0;
    for (double v : ticks.values) largest = std::max(largest, std::abs(v));
    double offset = 0;
    if (largest > 0 && DecimalExponent(largest) - stepExponent >= kOffsetDigits) {
        offset = CommonOffset(ticks.values, stepExponent);
        ticks.offset = (offset > 0 ? "+" : "") + ShortExponent(Shortest(offset));
    }
    // Every tick is a whole number of the step's power of ten from the offset: counted so, the
    // labels are free of the rounding of the ticks' places.
    const long double stepPower = PowerOfTen(stepExponent);
    std::vector<long double> units;
    units.reserve(ticks.values.size());
    for (double v : ticks.values) {
        units.push_back(std::round((static_cast<long double>(v) - offset) / stepPower));
    }
    const long double largestUnits = LargestMagnitude(units);
    const int largestExponent =
        largestUnits > 0 ? DecimalExponent(static_cast<double>(largestUnits)) + stepExponent
                         : stepExponent;
    ticks.scaled = stepExponent < kSmallestFixedExponent || largestExponent > kLargestFixedExponent;
    ticks.multiplier = ticks.scaled ? largestExponent : 0;
    const int decimals = std::max(0, ticks.multiplier - stepExponent);
    // A label is units x 10^(stepExponent - multiplier).
    const long double unit = PowerOfTen(stepExponent - ticks.multiplier);
    for (long double u : units) {
        ticks.labels.push_back(WithoutNegativeZero(
            Written(static_cast<double>(u * unit), std::chars_format::fixed, decimals)));
    }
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
