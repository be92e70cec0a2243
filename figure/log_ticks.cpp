#include "figure/log_ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr double kEdgeSlack = 1e-9;
// Labels are plain decimals from 10^-4 to below 10^6, as on the other axes; past them "2e6".
constexpr int kSmallestPlainExponent = -4;
constexpr int kLargestPlainExponent = 5;
constexpr int kSingleValueDigits = 6;
// Fewer than this many powers or their multiples leave a bar too bare, where more fit.
constexpr int kEnoughTicks = 4;
constexpr std::array<int, 3> kNiceMantissas = {1, 2, 5};
constexpr std::array<int, 9> kEveryMantissa = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// m x 10^e written out from its digits, so that no rounding of 10^e shows.
std::string MantissaLabel(int mantissa, int exponent) {
    const std::string digit = std::to_string(mantissa);
    if (exponent < kSmallestPlainExponent || exponent > kLargestPlainExponent) {
        return digit + "e" + std::to_string(exponent);
    }
    if (exponent >= 0) return digit + std::string(static_cast<size_t>(exponent), '0');
    return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digit;
}

void Add(AxisTicks& ticks, double value, std::string label) {
    ticks.values.push_back(value);
    ticks.labels.push_back(std::move(label));
}

AxisTicks Decades(const AxisSpan& span, int maxTicks) {
    const double first = std::ceil(span.low - kEdgeSlack),
                 last = std::floor(span.high + kEdgeSlack);
    AxisTicks ticks;
    if (last - first < 1) return ticks;
    const double every = std::ceil((last - first) / std::max(maxTicks - 1, 1));
    for (double e = first; e <= last; e += every) {
        Add(ticks, e, MantissaLabel(1, static_cast<int>(e)));
    }
    ticks.step = every;
    return ticks;
}

// The ticks m x 10^e inside the span for the mantissas given.
AxisTicks Mantissas(const AxisSpan& span, std::span<const int> mantissas) {
    AxisTicks ticks;
    for (int e = static_cast<int>(std::floor(span.low)) - 1; e <= std::ceil(span.high); ++e) {
        for (int m : mantissas) {
            const double value = std::log10(m) + e;
            if (value >= span.low - kEdgeSlack && value <= span.high + kEdgeSlack) {
                Add(ticks, value, MantissaLabel(m, e));
            }
        }
    }
    return ticks;
}

std::string SingleValueLabel(double z) {
    std::array<char, 48> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), z,
                                      std::chars_format::general, kSingleValueDigits);
    return std::string(text.data(), result.ptr);
}

// Evenly spaced z values, at their logarithms.
AxisTicks ZValues(const AxisSpan& span, int maxTicks) {
    AxisTicks ticks = NiceTicks({std::pow(10.0, span.low), std::pow(10.0, span.high)}, maxTicks);
    for (double& value : ticks.values) value = std::log10(value);
    return ticks;
}

}  // namespace

AxisTicks LogTicks(const AxisSpan& logSpan, int maxTicks) {
    if (!IsUsable(logSpan)) {
        AxisTicks ticks = NiceTicks(logSpan, maxTicks);
        for (size_t k = 0; k < ticks.values.size(); ++k) {
            ticks.labels[k] = SingleValueLabel(std::pow(10.0, ticks.values[k]));
        }
        ticks.scaled = false;
        ticks.offset.clear();
        return ticks;
    }
    const auto fits = [&](const AxisTicks& ticks, int fewest) {
        const auto count = static_cast<int>(ticks.values.size());
        return count >= fewest && count <= maxTicks;
    };
    const int enough = std::min(kEnoughTicks, maxTicks);
    // Worked out one after the other: a span of many decades has enough at the first.
    std::vector<AxisTicks> candidates = {Decades(logSpan, maxTicks)};
    if (fits(candidates.back(), enough)) return candidates.back();
    for (std::span<const int> mantissas :
         {std::span<const int>(kNiceMantissas), std::span<const int>(kEveryMantissa)}) {
        candidates.push_back(Mantissas(logSpan, mantissas));
        if (fits(candidates.back(), enough)) return candidates.back();
    }
    // Within a decade, evenly spaced z values read best; across more, the most powers that fit.
    if (logSpan.high - logSpan.low < 1) return ZValues(logSpan, maxTicks);
    // Reverse iterators, not std::views::reverse, which clang 14 (the fuzz build) cannot compile
    // with GCC 12's library.
    for (auto ticks = std::rbegin(candidates); ticks != std::rend(candidates); ++ticks) {
        if (fits(*ticks, 2)) return *ticks;
    }
    return candidates[0];
}
