// Tick places and labels, and the short texts a grid field is given.
#include "figure/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

struct TickCase {
    const char* name;
    AxisSpan span;
    int maxTicks;
    std::vector<std::string> labels;
};

class NiceTicksTest : public ::testing::TestWithParam<TickCase> {};

bool IsOneTwoFive(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = step / power;
    for (double nice : {1.0, 2.0, 5.0}) {
        if (std::abs(factor - nice) < 1e-9) return true;
    }
    return false;
}

TEST_P(NiceTicksTest, LabelsAndPlaces) {
    const TickCase& c = GetParam();
    const AxisTicks ticks = NiceTicks(c.span, c.maxTicks);
    EXPECT_EQ(ticks.labels, c.labels);
    ASSERT_EQ(ticks.values.size(), ticks.labels.size());
    EXPECT_LE(static_cast<int>(ticks.values.size()), std::max(c.maxTicks, 1));
    const double slack = (c.span.high - c.span.low) * 1e-9;
    for (double v : ticks.values) {
        EXPECT_GE(v, c.span.low - slack) << v;
        EXPECT_LE(v, c.span.high + slack) << v;
    }
    if (ticks.values.size() > 1) {
        EXPECT_TRUE(IsOneTwoFive(ticks.step)) << ticks.step;
        for (size_t k = 1; k < ticks.values.size(); ++k) {
            EXPECT_NEAR(ticks.values[k] - ticks.values[k - 1], ticks.step, ticks.step * 1e-9);
        }
        // A smaller 1-2-5 step would not keep within the limit.
        const double smaller = ticks.step / (IsOneTwoFive(ticks.step / 2) ? 2 : 2.5);
        const double count =
            std::floor(c.span.high / smaller + 1e-9) - std::ceil(c.span.low / smaller - 1e-9) + 1;
        EXPECT_GT(count, c.maxTicks);
    }
    EXPECT_EQ(std::set<std::string>(ticks.labels.begin(), ticks.labels.end()).size(),
              ticks.labels.size());
}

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
        TickCase{"tiny", {1e-10, 3e-10}, 5, {"1e-10", "1.5e-10", "2e-10", "2.5e-10", "3e-10"}},
        TickCase{"huge", {-1e20, 1e20}, 5, {"-1e+20", "-5e+19", "0", "5e+19", "1e+20"}},
        TickCase{"millions", {0, 2.5e6}, 6, {"0", "5e+05", "1e+06", "1.5e+06", "2e+06", "2.5e+06"}},
        TickCase{"narrow_far_from_zero",
                 {1000.0001, 1000.0003},
                 5,
                 {"1.0000001e+03", "1.00000015e+03", "1.0000002e+03", "1.00000025e+03",
                  "1.0000003e+03"}},
        TickCase{
            "thousands", {-1234, 5678}, 8, {"-1000", "0", "1000", "2000", "3000", "4000", "5000"}},
        TickCase{"grid_cells",
                 {-2.0202, 2.0202},
                 9,
                 {"-2.0", "-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0"}},
        TickCase{"single_value", {5, 5}, 6, {"5"}}, TickCase{"single_zero", {0, 0}, 6, {"0"}},
        TickCase{"single_negative", {-0.125, -0.125}, 6, {"-0.125"}},
        TickCase{"narrower_than_doubles_tell", {1, 1 + 1e-14}, 6, {"1"}},
        TickCase{"one_tick_asked", {0, 10}, 1, {"5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NiceTicks, UnusableSpansGetNoTicks) {
    const double inf = INFINITY;
    for (AxisSpan span : {AxisSpan{0, inf}, AxisSpan{-inf, 0}, AxisSpan{NAN, 1}, AxisSpan{2, 1}}) {
        EXPECT_TRUE(NiceTicks(span, 6).values.empty()) << span.low << " " << span.high;
    }
}

TEST(NiceTicks, SpanAsWideAsDoublesGoEndsWithoutOverflow) {
    const AxisTicks ticks = NiceTicks({-1.7e308, 1.7e308}, 6);
    ASSERT_FALSE(ticks.values.empty());
    for (double v : ticks.values) EXPECT_TRUE(std::isfinite(v));
}

TEST(Drawable, SingleValueWidenedAroundItAndUsableSpanKept) {
    const AxisSpan five = Drawable({5, 5});
    EXPECT_DOUBLE_EQ(five.low, 4.5);
    EXPECT_DOUBLE_EQ(five.high, 5.5);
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
