/*
 * Checks what SampleGrid leaves after evaluating a compiled expression at every point of a grid:
 * values, holes, z range, progress reports and the engine's variables and error state. Points are
 * stored line by line in x, with y running fastest. A point that fails, gives no number or has no
 * logarithm is a hole and stays out of the range, which starts inverted at 1e20 and -1e20 and
 * keeps those values if no point counts. Fixture tests mostly go through Sample, which compiles
 * into the shared engine and collects the percentages; tests that choose a thread count pass a
 * SamplingControl instead.
 */
#include "plot/sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/plot/test_grids.h"

namespace {

// A compiled engine and a grid of xLines x yLines lines from (xMin, yMin) with the given spacing.
class SamplingTest : public testing::Test {
  protected:
    // Further calls in one test reuse the engine and append to percents. The check is an EXPECT
    // because googletest's ASSERT macros need a function returning void.
    GridResult Sample(const std::string& expression, GridSettings s) {
        engine.SetExpression(expression);
        EXPECT_EQ(engine.ErrorCode(), 0) << expression;
        return SampleGrid(engine, s, [this](int percent) { percents.push_back(percent); });
    }
    // Takes line numbers counted from 1: on a 3 x 4 grid, i = 2 and j = 3 give 1 * 4 + 2 = 6.
    static size_t Index(const GridResult& g, int i, int j) {
        return static_cast<size_t>(i - 1) * g.settings.yLines + (j - 1);
    }

    CExpression engine;
    std::vector<int> percents;
};

TEST_F(SamplingTest, YLineRunsFastestAndXGoesToX) {
    // x * 100 + y gives each point a value that names its lines, so swapped coordinates or a wrong
    // storage order would show: the last point is 304, not 403.
    GridResult g = Sample("x * 100 + y", Grid(3, 4, 1, 1, 1, 1));
    ASSERT_EQ(g.gridValues.size(), 12u);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(g.gridValues[Index(g, i, j)], i * 100 + j);
    }
    EXPECT_EQ(g.zMin, 101);
    EXPECT_EQ(g.zMax, 304);
}

// x goes to the variable named x and y to the one named y, whatever other variables the engine
// holds and in whatever letter case; any other variable keeps its value (Empty here).
TEST(SamplingByName, EachCoordinateGoesToTheVariableOfItsName) {
    struct Case {
        const char* expression;
        double (*expected)(double x, double y);
    };
    const Case cases[] = {
        {"y", [](double, double y) { return y; }},
        {"Y", [](double, double y) { return y; }},
        {"sin(y)", [](double, double y) { return std::sin(y); }},
        {"a*x + y", [](double, double y) { return y; }},
        {"y - x", [](double x, double y) { return y - x; }},
    };
    const GridSettings s = Grid(3, 4, -1, 0.5, 10, 2.5);
    for (const Case& c : cases) {
        CExpression fresh;
        CExpression used;  // variables A, B, X and Y exist before the expression is compiled
        for (const char* before : {"x*y", "b + x", "A - Y"}) used.SetExpression(before);
        // The two engines hold their variables in different places, so binding coordinates by
        // position instead of by name would fail on one of them.
        for (CExpression* engine : {&fresh, &used}) {
            engine->SetExpression(c.expression);
            ASSERT_EQ(engine->ErrorCode(), 0) << c.expression;
            const GridResult g = SampleGrid(*engine, s, nullptr);
            ASSERT_EQ(g.gridValues.size(), 12u);
            for (int i = 0; i < s.xLines; ++i) {
                for (int j = 0; j < s.yLines; ++j) {
                    // Lines are counted from 0 here, unlike in Index. The results are compared
                    // exactly, so the coordinate is formed by the same steps as in the sampler:
                    // line times spacing, then the start added.
                    const double x = i * s.xSpacing + s.xMin, y = j * s.ySpacing + s.yMin;
                    EXPECT_EQ(g.gridValues[i * s.yLines + j], c.expected(x, y))
                        << c.expression << " at " << x << ", " << y
                        << (engine == &used ? " after other expressions" : "");
                }
            }
        }
    }
}

TEST(SamplingByName, NoVariableIsCreatedAndOthersKeepTheirValues) {
    CExpression engine;
    engine.SetExpression("a + y");
    // Set after compiling, since the variable comes into being with the text.
    engine.Variable(DynValue("a"), false)->Value = DynValue(100.0);
    const GridResult g = SampleGrid(engine, Grid(2, 2, 1, 1, 5, 1), nullptr);
    EXPECT_EQ(g.gridValues, (GridValues{105, 106, 105, 106}));
    // The text has no x, and sampling must not add one: a and y remain the two variables.
    EXPECT_EQ(engine.VariablesCount(), 2);
    EXPECT_EQ(engine.Variable(DynValue("a"), false)->Value.AsDouble(), 100.0);
    // The engine keeps the coordinate of the last point, y = 5 + 1 = 6, and "Y" finds the variable
    // written as y.
    EXPECT_EQ(engine.Variable(DynValue("Y"), false)->Value.AsDouble(), 6.0);
}

TEST_F(SamplingTest, EachCoordinateIsComputedFromItsLineNumber) {
    GridResult g = Sample("x", Grid(1000, 1, -5, 0.1));
    for (int i = 1; i <= 1000; ++i) {
        // Adding 0.1 line after line would pile up rounding errors over 1000 lines; the exact
        // comparison demands one multiplication per coordinate.
        EXPECT_EQ(g.gridValues[Index(g, i, 1)], (i - 1) * 0.1 + -5) << i;
    }
    GridResult lines22 = Sample("x", Grid(22, 1, -5, 0.5));
    EXPECT_EQ(lines22.gridValues.back(), 5.5);
}

TEST_F(SamplingTest, FailedPointsAreHolesOutsideTheRange) {
    GridResult g = Sample("1 / x", Grid(5, 2, -2, 1));  // x = -2 .. 2
    for (int j = 1; j <= 2; ++j) {
        EXPECT_TRUE(g.isHole[Index(g, 3, j)]);
        EXPECT_FALSE(g.isHole[Index(g, 2, j)]);
        EXPECT_EQ(g.gridValues[Index(g, 4, j)], 1.0);
    }
    EXPECT_EQ(g.zMin, -1);
    EXPECT_EQ(g.zMax, 1);
    // The points after the hole succeed, so its error does not outlast the run.
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST_F(SamplingTest, AResultThatIsNoNumberIsAHole) {
    // x runs over -1, 0 and 1, giving 9, 10 and a text that cannot be read as a number.
    GridResult g = Sample("IIF(x > 0, 'abc', x + 10)", Grid(3, 1, -1, 1));
    EXPECT_FALSE(g.isHole[0]);
    EXPECT_FALSE(g.isHole[1]);
    EXPECT_TRUE(g.isHole[2]);  // not the value of the point before it
    EXPECT_EQ(g.zMin, 9);
    EXPECT_EQ(g.zMax, 10);
}

TEST_F(SamplingTest, LogScaleHolesStayOutOfTheRange) {
    GridResult g = Sample("1000 * x", Grid(11, 1, -5, 1, 0, 1, true));
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(g.isHole[Index(g, i, 1)] != 0, i <= 6) << i;
    }
    // The smallest value left is 1000 at x = 1. Its logarithm is a quotient of two rounded ones,
    // so it is compared with a tolerance.
    EXPECT_NEAR(g.zMin, 3, 1e-12);
    EXPECT_DOUBLE_EQ(g.zMax, std::log(5000.0) / std::log(10.0));
}

TEST_F(SamplingTest, LogScaleOfConstants) {
    GridResult negative = Sample("-1", Grid(4, 4, 0, 1, 0, 1, true));
    for (uint8_t hole : negative.isHole) EXPECT_TRUE(hole);
    // No point had a logarithm, so the range keeps its inverted start, with zMin above zMax.
    EXPECT_EQ(negative.zMin, 1e20);
    EXPECT_EQ(negative.zMax, -1e20);

    GridResult hundred = Sample("100", Grid(4, 4, 0, 1, 0, 1, true));
    EXPECT_EQ(hundred.zMin, hundred.zMax);
    EXPECT_NEAR(hundred.zMin, 2, 1e-15);
}

TEST_F(SamplingTest, ValuesBeyondTheBoundAreClamped) {
    GridResult g = Sample("x * 10 ^ 25", Grid(5, 1, -2, 1));
    // x = -2 gives -2e25, far below the bound of -1e20.
    EXPECT_EQ(g.gridValues[0], -1e20);
    EXPECT_EQ(g.gridValues[1], -1e20);  // clamped although not a new extreme
    EXPECT_EQ(g.gridValues[2], 0);
    EXPECT_EQ(g.gridValues[3], 1e20);
    EXPECT_EQ(g.gridValues[4], 1e20);
    EXPECT_EQ(g.zMin, -1e20);
    EXPECT_EQ(g.zMax, 1e20);
}

TEST_F(SamplingTest, ExactlyTheOldMarkerValueIsAValue) {
    GridResult g = Sample("1.0E-21", Grid(2, 2, 0, 1));
    for (uint8_t hole : g.isHole) EXPECT_FALSE(hole);
    // Holes are told by isHole and not by a reserved value, so 1e-21 counts like any other number
    // and enters the range.
    EXPECT_EQ(g.zMin, 1e-21);
    EXPECT_EQ(g.zMax, 1e-21);
}

TEST_F(SamplingTest, EveryPointFailingLeavesTheRangeUntouched) {
    GridResult g = Sample("1 / 0", Grid(3, 3, 0, 1));
    for (uint8_t hole : g.isHole) EXPECT_TRUE(hole);
    EXPECT_EQ(g.zMin, 1e20);
    EXPECT_EQ(g.zMax, -1e20);
}

// Every point, the first of the second line too, on one thread and on several (each line then on
// a thread of its own, each with a copy of the engine in error).
TEST_F(SamplingTest, AnErrorLeftBeforeTheRunMakesOnlyTheFirstPointAHole) {
    const GridSettings s = Grid(3, 4, 1, 1, 10, 1);
    for (const int threads : {1, 3}) {
        engine.SetExpression("1 / x - y");
        // Binds both variables to 0 by position, so 1 / x fails and the engine enters the run in
        // error. This is repeated for each thread count because the run before it cleared the
        // error.
        engine.Value({DynValue(0.0), DynValue(0.0)});
        ASSERT_NE(engine.ErrorCode(), 0);
        SamplingControl control;
        control.threads = threads;
        const GridResult g = SampleGrid(engine, s, control);
        ASSERT_EQ(g.isHole.size(), 12u);
        EXPECT_TRUE(g.isHole[0]) << threads << " threads";
        EXPECT_TRUE(std::isnan(g.gridValues[0])) << threads << " threads";
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 4; ++j) {
                // The first point alone is spared: it is a hole although 1 / 1 - 10 = -9 could be
                // computed.
                if (i == 1 && j == 1) continue;
                EXPECT_FALSE(g.isHole[Index(g, i, j)]) << i << ", " << j << " on " << threads;
                EXPECT_EQ(g.gridValues[Index(g, i, j)], 1.0 / i - (9 + j)) << i << ", " << j;
            }
        }
        // The largest value left is at x = 2, y = 10.
        EXPECT_EQ(g.zMax, 0.5 - 10);  // not the value the first point would have had, 1 - 10
        EXPECT_EQ(engine.ErrorCode(), 0);
    }
}

// Signed zeros compare equal, so the range keeps the first one met: +0 from x = 1 before -0 from
// x = -1, whether the lines are tracked on one thread or merged from three.
TEST_F(SamplingTest, TheZRangeKeepsTheFirstOfEqualValues) {
    engine.SetExpression("X * 0");
    for (const int threads : {1, 3}) {
        SamplingControl control;
        control.threads = threads;
        const GridResult g = SampleGrid(engine, Grid(3, 2, 1, -1), control);
        ASSERT_EQ(g.gridValues.size(), 6u);
        // Makes sure that a -0 really occurs; without one the sign checks below would prove
        // nothing.
        EXPECT_TRUE(std::signbit(g.gridValues.back())) << "x = -1 gives -0";
        EXPECT_EQ(g.zMin, 0.0);
        // The comparison above accepts -0 as well, so the sign has to be checked separately.
        EXPECT_FALSE(std::signbit(g.zMin)) << threads << " threads";
        EXPECT_FALSE(std::signbit(g.zMax)) << threads << " threads";
    }
}

// The grid's header promises NaN in a hole: a line of holes amid values, on the block path and
// point by point (text), on one thread and on several.
TEST_F(SamplingTest, HolesHoldNaN) {
    for (const char* text : {"1 / X + y", "IIF(x = 0, 'none', 1 / X + y)"}) {
        for (const int threads : {1, 3}) {
            engine.SetExpression(text);
            SamplingControl control;
            control.threads = threads;
            const GridResult g = SampleGrid(engine, Grid(3, 300, -1, 1), control);
            for (size_t k = 0; k < g.isHole.size(); ++k) {
                // Each x line holds 300 points, so k / 300 is the line counted from 0; x runs over
                // -1, 0 and 1.
                const bool hole = k / 300 == 1;  // the line x = 0
                ASSERT_EQ(g.isHole[k] != 0, hole) << text << " point " << k;
                ASSERT_EQ(std::isnan(g.gridValues[k]), hole) << text << " point " << k;
            }
        }
    }
}

TEST_F(SamplingTest, ZeroNegativeOrTooManyLinesSampleNothing) {
    // Two negative counts have a positive product, so the sign of the product alone would not
    // refuse -1001 x -1000. 1001 x 1000 is the first step past a million points.
    const GridSettings grids[] = {Grid(0, 10, 0, 1),      Grid(10, 0, 0, 1),
                                  Grid(-5, 10, 0, 1),     Grid(-1001, -1000, 0, 1),
                                  Grid(1001, 1000, 0, 1), Grid(32767, 32767, 0, 1)};
    for (const GridSettings& s : grids) {
        GridResult g = Sample("x", s);
        EXPECT_TRUE(g.gridValues.empty()) << s.xLines << " x " << s.yLines;
        EXPECT_TRUE(g.isHole.empty());
        EXPECT_EQ(g.zMin, 1e20);
        EXPECT_EQ(g.zMax, -1e20);
    }
    // percents collects over all the runs above, so none of them reported a line.
    EXPECT_TRUE(percents.empty());
}

TEST_F(SamplingTest, StorageFitsTheGrid) {
    GridResult g = Sample("x + y", Grid(7, 3, 0, 1));
    EXPECT_EQ(g.gridValues.size(), 21u);
    EXPECT_EQ(g.isHole.size(), 21u);
}

TEST_F(SamplingTest, ProgressOncePerXLine) {
    Sample("x", Grid(21, 5, 0, 1));
    ASSERT_EQ(percents.size(), 21u);
    EXPECT_EQ(percents.front(), 5);
    // After 10 of 21 lines: 47.6 rounds to 48.
    EXPECT_EQ(percents[9], 48);
    EXPECT_EQ(percents.back(), 100);
}

TEST(ExceedsPointLimit, ProductAboveOneMillion) {
    // Exactly a million points is still allowed.
    EXPECT_FALSE(ExceedsPointLimit(1000, 1000));
    EXPECT_TRUE(ExceedsPointLimit(1001, 1000));
    EXPECT_TRUE(ExceedsPointLimit(32767, 32767));
    // A negative product is not over this limit; grids without lines are refused apart from it, as
    // ZeroNegativeOrTooManyLinesSampleNothing shows.
    EXPECT_FALSE(ExceedsPointLimit(-1000, 1000));
}

TEST(ProgressPercent, RoundsHalfToEven) {
    EXPECT_EQ(ProgressPercent(1, 21), 5);
    EXPECT_EQ(ProgressPercent(21, 21), 100);
    // Halves go to the even neighbour: 12.5 down to 12, 37.5 up to 38, 62.5 down to 62.
    EXPECT_EQ(ProgressPercent(1, 8), 12);  // 12.5
    EXPECT_EQ(ProgressPercent(3, 8), 38);  // 37.5
    EXPECT_EQ(ProgressPercent(5, 8), 62);  // 62.5
    EXPECT_EQ(ProgressPercent(1, 1), 100);
    // With no lines in total the result is 0, with no division by zero.
    EXPECT_EQ(ProgressPercent(1, 0), 0);
}

}  // namespace
