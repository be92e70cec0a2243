#include "plot/color_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/expression.h"
#include "plot/levels.h"
#include "plot/line_sampler.h"
#include "tests/plot/test_grids.h"

namespace {

// One x line of the values in order; NaN for a hole. The z range as the sampling tracks it.
GridResult LineOf(const std::vector<double>& values, bool logScale = false) {
    GridResult g;
    g.settings = Grid(1, static_cast<int16_t>(values.size()), 0, 1, 0, 1, logScale);
    for (double v : values) {
        g.isHole.push_back(std::isnan(v) ? 1 : 0);
        g.gridValues.push_back(v);
        if (!std::isnan(v)) TrackValue(g.gridValues.back(), g.zMin, g.zMax);
    }
    return g;
}

// The quantile from the whole sorted list, as the definition reads.
double SortedQuantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const double place = share * static_cast<double>(values.size() - 1);
    const auto rank = static_cast<size_t>(place);
    if (rank + 1 >= values.size()) return values[rank];
    return values[rank] + (values[rank + 1] - values[rank]) * (place - static_cast<double>(rank));
}

std::vector<double> OneTo(int n) {
    std::vector<double> values;
    for (int k = 1; k <= n; ++k) values.push_back(k);
    return values;
}

TEST(Quantile, RanksAndTheStretchBetweenThem) {
    std::vector<double> values = OneTo(101);
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    EXPECT_EQ(Quantile(values, 0.02), 3);
    EXPECT_EQ(Quantile(values, 0.98), 99);
    EXPECT_EQ(Quantile(values, 0), 1);
    EXPECT_EQ(Quantile(values, 1), 101);
    std::vector<double> two = {10, 0};
    EXPECT_EQ(Quantile(two, 0.25), 2.5);
    std::vector<double> one = {4};
    EXPECT_EQ(Quantile(one, 0.98), 4);
    std::vector<double> none;
    EXPECT_TRUE(std::isnan(Quantile(none, 0.5)));
    // Against a full sort, on many values with repeats.
    std::mt19937 random(11);
    std::vector<double> many;
    for (int k = 0; k < 5001; ++k) many.push_back(static_cast<int>(random() % 300) * 0.25);
    for (double share : {0.02, 0.5, 0.98, 0.999}) {
        std::vector<double> copy = many;
        EXPECT_EQ(Quantile(copy, share), SortedQuantile(many, share)) << share;
    }
}

// Values 1..1000 and a pole whose sides are clamped to +-1e20 by the sampling: the robust range
// leaves both sides out and is the 2nd to 98th percentile of every value.
TEST(ColorSpanOf, RobustLeavesAPoleOut) {
    std::vector<double> values = OneTo(1000);
    values.insert(values.begin() + 500, {1e300, -1e300});
    values.push_back(NAN);  // a hole counts for nothing
    const GridResult grid = LineOf(values);
    ASSERT_EQ(grid.zMax, 1e20);
    const ColorSpan span = ColorSpanOf(grid, {ColorRangeMode::Robust});
    std::vector<double> held(grid.gridValues.begin(), grid.gridValues.end() - 1);
    EXPECT_EQ(span.low, SortedQuantile(held, 0.02));
    EXPECT_EQ(span.high, SortedQuantile(held, 0.98));
    EXPECT_GT(span.low, 15);
    EXPECT_LT(span.high, 985);
    EXPECT_TRUE(span.below && span.above);
}

// TAN over a grid through its poles, sampled on one thread and on several: the same span.
TEST(ColorSpanOf, RobustIsTheSameOnAnyNumberOfThreads) {
    CExpression engine;
    engine.SetExpression("TAN(X)*Y");
    const GridSettings s = Grid(301, 301, -6, 0.04, -1, 1.0 / 150);
    ColorSpan spans[2];
    for (int threads : {1, 7}) {
        SamplingControl control;
        control.threads = threads;
        const GridResult grid = SampleGrid(engine, s, control);
        spans[threads == 1 ? 0 : 1] = ColorSpanOf(grid, {ColorRangeMode::Robust});
        std::vector<double> values;
        for (size_t k = 0; k < grid.gridValues.size(); ++k) {
            if (!grid.isHole[k]) values.push_back(grid.gridValues[k]);
        }
        EXPECT_EQ(spans[threads == 1 ? 0 : 1].high, SortedQuantile(values, 0.98)) << threads;
        EXPECT_LT(spans[threads == 1 ? 0 : 1].high, grid.zMax / 10);
    }
    EXPECT_EQ(spans[0].low, spans[1].low);
    EXPECT_EQ(spans[0].high, spans[1].high);
}

TEST(ColorSpanOf, EachModeAndWhetherValuesLieBeyond) {
    const GridResult grid = LineOf({-2, 0.5, 3, 5, NAN});
    const ColorSpan own = ColorSpanOf(grid, {});
    EXPECT_EQ(own.low, -2);
    EXPECT_EQ(own.high, 5);
    EXPECT_FALSE(own.below || own.above);

    const ColorSpan symmetric = ColorSpanOf(grid, {ColorRangeMode::Symmetric});
    EXPECT_EQ(symmetric.low, -5);
    EXPECT_EQ(symmetric.high, 5);
    EXPECT_FALSE(symmetric.below || symmetric.above);

    const struct {
        double low, high;
        bool below, above;
    } fixed[] = {{0, 4, true, true},
                 {-2, 4, false, true},
                 {-10, 10, false, false},
                 {1, 1, false, false}};  // low not below high: the grid's own range
    for (const auto& f : fixed) {
        const ColorSpan span = ColorSpanOf(grid, {ColorRangeMode::Fixed, f.low, f.high});
        EXPECT_EQ(span.below, f.below) << f.low << ":" << f.high;
        EXPECT_EQ(span.above, f.above) << f.low << ":" << f.high;
    }
    EXPECT_EQ(ColorSpanOf(grid, {ColorRangeMode::Fixed, 1, 1}).high, 5);
}

// Under Log Scale the values are logarithms: a fixed range is given in z and taken to them.
TEST(ColorSpanOf, FixedUnderLogScale) {
    const GridResult grid = LineOf({-2, 0, 1, 3}, true);  // z from 0.01 to 1000
    const ColorSpan span = ColorSpanOf(grid, {ColorRangeMode::Fixed, 0.1, 100});
    EXPECT_DOUBLE_EQ(span.low, -1);
    EXPECT_DOUBLE_EQ(span.high, 2);
    EXPECT_TRUE(span.below && span.above);
    const ColorSpan refused = ColorSpanOf(grid, {ColorRangeMode::Fixed, 0, 100});
    EXPECT_EQ(refused.low, -2);
    EXPECT_EQ(refused.high, 3);
}

TEST(ColorSpanOf, OwnRangeWhereNoneCanBeWorkedOut) {
    // Percentiles that fall together leave no stretch to colour.
    std::vector<double> flat(200, 0.0);
    flat.push_back(1e6);
    const ColorSpan robust = ColorSpanOf(LineOf(flat), {ColorRangeMode::Robust});
    EXPECT_EQ(robust.low, 0);
    EXPECT_EQ(robust.high, 1e6);
    EXPECT_FALSE(robust.below || robust.above);
    // No value at all.
    const ColorSpan holes = ColorSpanOf(LineOf({NAN, NAN}), {ColorRangeMode::Fixed, 0, 1});
    EXPECT_EQ(holes.low, 1e20);
    EXPECT_EQ(holes.high, -1e20);
}

// Held to the span, a value below takes level 1 and one above the top level; holes stay holes.
TEST(InColorSpan, EndColoursBeyondAndHolesKept) {
    const GridResult grid = LineOf({0, 2, 5, 8, 10, NAN});
    const ColorSpan span = ColorSpanOf(grid, {ColorRangeMode::Fixed, 2, 8});
    const GridResult held = InColorSpan(grid, span);
    EXPECT_EQ(held.zMin, 2);
    EXPECT_EQ(held.zMax, 8);
    const int16_t n = 6;
    const int16_t expected[] = {1, 1, 3, 6, 6};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(LevelOf(held.gridValues[k], held.zMin, held.zMax, n, 0), expected[k]) << k;
    }
    EXPECT_EQ(held.isHole[5], 1);
    EXPECT_TRUE(std::isnan(held.gridValues[5]));
    EXPECT_EQ(held.isHole[0], 0);
}

}  // namespace
