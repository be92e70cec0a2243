// Tick places and labels, and the short texts a grid field is given.
#include "figure/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// A span, the most ticks allowed on it, and the exact labels expected. An empty note means the
// labels are the tick values themselves, with neither multiplier nor offset.
struct TickCase {
    const char* name;
    AxisSpan span;
    int maxTicks;
    std::vector<std::string> labels;
    // What the axis's note says: "x10^m" for a multiplier, then the offset.
    std::string note = {};
};

// Its name, rather than its bytes, in the test's name and messages.
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the two parts as the cases write them: multiplier -4 with offset "+1000" gives "x10^-4
// +1000", and an offset alone stands without a leading space.
std::string Note(const AxisTicks& ticks) {
    std::string note = ticks.scaled ? "x10^" + std::to_string(ticks.multiplier) : "";
    if (!ticks.offset.empty()) note += (note.empty() ? "" : " ") + ticks.offset;
    return note;
}

class NiceTicksTest : public ::testing::TestWithParam<TickCase> {};

// Divides the step by its power of ten and looks for 1, 2 or 5: for 0.2 the power is 0.1 and the
// factor 2. The tolerance is needed because such quotients are seldom exact.
bool IsOneTwoFive(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = step / power;
    for (double nice : {1.0, 2.0, 5.0}) {
        if (std::abs(factor - nice) < 1e-9) return true;
    }
    return false;
}

// Beside the exact labels of each case, this checks rules that hold for the whole table: ticks lie
// inside the span, keep to the limit, are evenly spaced by a 1-2-5 step and have distinct labels.
TEST_P(NiceTicksTest, LabelsAndPlaces) {
    const TickCase& c = GetParam();
    const AxisTicks ticks = NiceTicks(c.span, c.maxTicks);
    EXPECT_EQ(ticks.labels, c.labels);
    EXPECT_EQ(Note(ticks), c.note);
    ASSERT_EQ(ticks.values.size(), ticks.labels.size());
    EXPECT_LE(static_cast<int>(ticks.values.size()), std::max(c.maxTicks, 1));
    for (double v : ticks.values) {
        EXPECT_GE(v, c.span.low) << v;
        EXPECT_LE(v, c.span.high) << v;
    }
    // A single tick has no spacing to judge, so the step is checked only from two ticks on.
    if (ticks.values.size() > 1) {
        EXPECT_TRUE(IsOneTwoFive(ticks.step)) << ticks.step;
        for (size_t k = 1; k < ticks.values.size(); ++k) {
            // Far from zero the rounding of the ticks outweighs that of the step. Near 1000 with a
            // step of 5e-5, a billionth of the step is 5e-14, while the doubles themselves allow
            // about 4e-13.
            const double rounding = std::abs(ticks.values[k]) * 4e-16;
            EXPECT_NEAR(ticks.values[k] - ticks.values[k - 1], ticks.step,
                        std::max(ticks.step * 1e-9, rounding));
        }
        // A smaller 1-2-5 step would not keep within the limit.
        const double smaller = ticks.step / (IsOneTwoFive(ticks.step / 2) ? 2 : 2.5);
        // Counts the multiples of the next smaller step inside the span; 1e-9 keeps ends that
        // rounding put slightly outside. For 0 to 1 with step 0.2 the smaller step is 0.1, which
        // gives 10 - 0 + 1 = 11, more than the 6 allowed. Steps starting with 5 are divided by
        // 2.5, the others by 2.
        const double count =
            std::floor(c.span.high / smaller + 1e-9) - std::ceil(c.span.low / smaller - 1e-9) + 1;
        EXPECT_GT(count, c.maxTicks);
    }
    // A set drops duplicates, so equal sizes mean that no two labels read the same.
    EXPECT_EQ(std::set<std::string>(ticks.labels.begin(), ticks.labels.end()).size(),
              ticks.labels.size());
}

// A tick's value is its label times the power of ten, plus the offset: "1.5" with "x10^-4 +1000"
// is 1000.00015. A span up to 2.5e6 gets a multiplier, one up to 999999 is written out. A span of
// one value gets that value as its only tick. The case names become part of the test names, for
// which GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceTicksTest,
    ::testing::Values(
        TickCase{"unit", {0, 1}, 6, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        TickCase{"crossing_zero",
                 {-0.35, 1.2},
                 8,
                 {"-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},
        TickCase{"negative", {-7.3, -2.1}, 6, {"-7", "-6", "-5", "-4", "-3"}},
        TickCase{"symmetric_ends_kept", {-2, 2}, 5, {"-2", "-1", "0", "1", "2"}},
        TickCase{"tiny", {1e-10, 3e-10}, 5, {"1.0", "1.5", "2.0", "2.5", "3.0"}, "x10^-10"},
        TickCase{"huge", {-1e20, 1e20}, 5, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}, "x10^20"},
        TickCase{"millions", {0, 2.5e6}, 6, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}, "x10^6"},
        TickCase{
            "below_a_million_fixed", {0, 999999}, 5, {"0", "200000", "400000", "600000", "800000"}},
        TickCase{"narrow_far_from_zero",
                 {1000.0001, 1000.0003},
                 5,
                 {"1.0", "1.5", "2.0", "2.5", "3.0"},
                 "x10^-4 +1000"},
        TickCase{"narrow_across_a_million",
                 {999999.99995, 1000000.00015},
                 11,
                 {"-0.4", "-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4"},
                 "x10^-4 +1e6"},
        TickCase{"narrow_below_minus_a_million",
                 {-1000010, -1000000},
                 6,
                 {"-10", "-8", "-6", "-4", "-2", "0"},
                 "-1e6"},
        TickCase{"narrow_fixed_after_offset",
                 {123456.7, 123457.1},
                 5,
                 {"6.7", "6.8", "6.9", "7.0", "7.1"},
                 "+123450"},
        // Narrower than a span the figure draws as it is, but many doubles wide.
        TickCase{"narrow_as_a_deep_zoom",
                 {1.2438733, 1.2438733 + 1e-13},
                 6,
                 {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"},
                 "x10^-13 +1.2438733"},
        TickCase{"ends_at_zero_no_minus", {-0.3, 0}, 4, {"-0.3", "-0.2", "-0.1", "0.0"}},
        TickCase{
            "thousands", {-1234, 5678}, 8, {"-1000", "0", "1000", "2000", "3000", "4000", "5000"}},
        TickCase{"grid_cells",
                 {-2.0202, 2.0202},
                 9,
                 {"-2.0", "-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0"}},
        // Two ticks thinned from a finer step, off the spacing's own grid, keep its decimals.
        TickCase{"thinned_across_zero", {-0.7, 0.7}, 2, {"-0.5", "0.5"}},
        TickCase{"thinned_off_whole_numbers", {0.3, 1.7}, 2, {"0.5", "1.5"}},
        TickCase{"thinned_on_whole_numbers", {-1.2, 1.2}, 2, {"-1", "1"}},
        TickCase{"single_value", {5, 5}, 6, {"5"}}, TickCase{"single_zero", {0, 0}, 6, {"0"}},
        TickCase{"single_negative_zero", {-0.0, -0.0}, 6, {"0"}},
        TickCase{"single_large", {-2.5e20, -2.5e20}, 6, {"-2.5e20"}},
        TickCase{"single_negative", {-0.125, -0.125}, 6, {"-0.125"}},
        TickCase{"narrower_than_doubles_tell", {1, 1 + 1e-14}, 6, {"1"}},
        TickCase{"one_tick_asked", {0, 10}, 1, {"5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NiceTicks, UnusableSpansGetNoTicks) {
    const double inf = INFINITY;
    // Infinite, NaN and reversed ends give an empty list. A reversed span is put in order by
    // Drawable, not here.
    for (AxisSpan span : {AxisSpan{0, inf}, AxisSpan{-inf, 0}, AxisSpan{NAN, 1}, AxisSpan{2, 1}}) {
        EXPECT_TRUE(NiceTicks(span, 6).values.empty()) << span.low << " " << span.high;
    }
}

TEST(NiceTicks, SpanAsWideAsDoublesGoEndsWithoutOverflow) {
    // The width, 3.4e308, is more than the largest double, so high minus low would be infinite;
    // the ticks must still come out finite.
    const AxisTicks ticks = NiceTicks({-1.7e308, 1.7e308}, 6);
    ASSERT_FALSE(ticks.values.empty());
    for (double v : ticks.values) EXPECT_TRUE(std::isfinite(v));
}

// Where the smallest step within the count would leave one tick, every n-th tick of the step
// before it: evenly spaced, at least two, at most the count.
TEST(NiceTicks, NeverFewerThanTwoTicksOnASpan) {
    struct Case {
        AxisSpan span;
        int maxTicks;
        std::vector<std::string> labels;
    };
    // On 6 to 14 with at most 4 ticks, step 2 gives five and step 5 only 10, so every second tick
    // of step 2 is taken: 6, 10, 14. On 2 to 8 with 3, step 2 gives four and step 5 only one,
    // which leaves 2 and 6.
    const Case cases[] = {
        {{6, 14}, 4, {"6", "10", "14"}},
        {{2, 8}, 3, {"2", "6"}},
        {{0.1, 0.35}, 2, {"0.1", "0.3"}},
    };
    for (const Case& c : cases) {
        const AxisTicks ticks = NiceTicks(c.span, c.maxTicks);
        EXPECT_EQ(ticks.labels, c.labels) << c.span.low << " " << c.span.high;
    }
    // Slides a span of fixed width along the axis, because the number of multiples inside it
    // depends on where it starts.
    for (double low = 0; low < 10; low += 0.37) {
        for (int maxTicks = 2; maxTicks <= 6; ++maxTicks) {
            const AxisTicks ticks = NiceTicks({low, low + 3.3}, maxTicks);
            EXPECT_GE(ticks.values.size(), 2u) << low << " " << maxTicks;
            EXPECT_LE(static_cast<int>(ticks.values.size()), maxTicks);
        }
    }
}

// Spans at the far ends of the doubles: each comes back, with ticks inside it in order, finite,
// and labels that tell them apart. Before, a subnormal span never finished, one at the largest
// double was widened to infinity, and one of a single subnormal step took the log of 0.
TEST(NiceTicks, ExtremeSpansFinishWithTicksInside) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // For a floating type min() is the smallest positive normal value, not the most negative one;
    // that is -kMax.
    constexpr double kMin = std::numeric_limits<double>::min();
    constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
    // Single values go through Drawable first to gain some width; the other spans are passed as
    // they stand. The one from 1 to the next double has no double between its ends, so there is
    // hardly any room for ticks.
    const AxisSpan spans[] = {
        Drawable({1e-320, 1e-320}),
        {9e-321, 1.1e-320},
        {0, kTiniest},
        {-kTiniest, kTiniest},
        {0, 1e-320},
        {kMin, 2 * kMin},
        Drawable({1.7e308, 1.7e308}),
        Drawable({kMax, kMax}),
        Drawable({-kMax, -kMax}),
        {-kMax, kMax},
        {kMax / 2, kMax},
        {1, std::nextafter(1.0, 2.0)},
        {1e15, 1e15 + 4},
        {-1e-300, 1e-300},
        {1e300, 1.0000001e300},
    };
    for (const AxisSpan& span : spans) {
        // NiceTicks gives no ticks on an unusable span, so a bad entry is caught here before it
        // looks like a tick failure.
        ASSERT_TRUE(IsUsable(span)) << span.low << " " << span.high;
        for (int maxTicks : {1, 2, 3, 5, 12}) {
            const AxisTicks ticks = NiceTicks(span, maxTicks);
            const std::string where = std::to_string(maxTicks) + " ticks on " +
                                      std::to_string(span.low) + " to " + std::to_string(span.high);
            ASSERT_FALSE(ticks.values.empty()) << where;
            ASSERT_EQ(ticks.labels.size(), ticks.values.size()) << where;
            EXPECT_LE(static_cast<int>(ticks.values.size()), std::max(maxTicks, 1)) << where;
            for (size_t k = 0; k < ticks.values.size(); ++k) {
                // Written as comparisons that must hold, so a NaN tick fails as well.
                EXPECT_TRUE(span.low <= ticks.values[k] && ticks.values[k] <= span.high) << where;
                if (k > 0) {
                    // Strictly rising: a step smaller than the gap between neighbouring doubles
                    // would yield the same tick twice.
                    EXPECT_LT(ticks.values[k - 1], ticks.values[k]) << where;
                }
                EXPECT_FALSE(ticks.labels[k].empty()) << where;
            }
            EXPECT_EQ(std::set<std::string>(ticks.labels.begin(), ticks.labels.end()).size(),
                      ticks.labels.size())
                << where;
        }
    }
}

// A single value near the largest double is widened as far as the doubles go.
TEST(Drawable, SingleValueAtTheEndsOfTheDoublesStaysFinite) {
    constexpr double kMax = std::numeric_limits<double>::max();
    for (double v : {1.7e308, kMax, -kMax, 1e-320, -5e-324, 5e-324}) {
        const AxisSpan span = Drawable({v, v});
        EXPECT_TRUE(IsUsable(span)) << v;
        // The value must lie strictly inside the widened span. Above 1e308 that is not asked,
        // since nothing finite lies beyond kMax. At 5e-324 a tenth of the value rounds to zero, so
        // a purely proportional widening would not pass.
        EXPECT_TRUE((span.low < v && v < span.high) || std::abs(v) > 1e308) << v;
    }
}

// A single value is widened by a tenth of its size on each side: 5 gives 4.5 to 5.5 and -3 gives
// -3.3 to -2.7. Zero has no size to take a tenth of and becomes -1 to 1. Reversed ends are
// swapped.
TEST(Drawable, SingleValueWidenedAroundItAndUsableSpanKept) {
    const AxisSpan five = Drawable({5, 5});
    EXPECT_DOUBLE_EQ(five.low, 4.5);
    EXPECT_DOUBLE_EQ(five.high, 5.5);
    const AxisSpan minusThree = Drawable({-3, -3});
    EXPECT_DOUBLE_EQ(minusThree.low, -3.3);
    EXPECT_DOUBLE_EQ(minusThree.high, -2.7);
    // Step 0.1 would put seven ticks on -3.3 to -2.7, so with four allowed the step is 0.2.
    EXPECT_EQ(NiceTicks(minusThree, 4).labels, (std::vector<std::string>{"-3.2", "-3.0", "-2.8"}));
    const AxisSpan zero = Drawable({0, 0});
    EXPECT_DOUBLE_EQ(zero.low, -1);
    EXPECT_DOUBLE_EQ(zero.high, 1);
    const AxisSpan reversed = Drawable({3, -1});
    EXPECT_DOUBLE_EQ(reversed.low, -1);
    EXPECT_DOUBLE_EQ(reversed.high, 3);
}

struct ShortTextCase {
    double value, tolerance;
    const char* text;
};

TEST(ShortNumberText, FewestDigitsWithinTolerance) {
    const ShortTextCase cases[] = {
        {-2.0000000001, 1e-6, "-2"},
        {1.23456789, 1e-4, "1.2346"},
        {0.1 + 0.2, 1e-9, "0.3"},
        {1e-5, 1e-12, "1E-05"},
        {-3.5e20, 1e14, "-3.5E+20"},
        {1234.5678, 0.01, "1234.57"},
        {0.333333333333, 0, "0.333333333333"},
    };
    for (const ShortTextCase& c : cases) {
        EXPECT_EQ(ShortNumberText(c.value, c.tolerance), c.text) << c.value;
    }
}

}  // namespace
