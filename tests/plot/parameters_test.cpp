// Parameters: the names that are neither x nor y, set by name, reaching every sampling thread, and
// unset ones giving what the text gives without any.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "plot/parameters.h"
#include "plot/sampling.h"
#include "tests/plot/test_grids.h"

namespace {

using Names = std::vector<std::string>;

// Each call gives an engine of its own, so variables set in one run cannot carry over into
// another.
CExpression Compiled(const std::string& text) {
    CExpression engine;
    engine.SetExpression(text);
    return engine;
}

// Every value's bits, holes as a mark of their own.
std::vector<uint64_t> Bits(const GridResult& g) {
    std::vector<uint64_t> bits;
    for (size_t k = 0; k < g.gridValues.size(); ++k) {
        // Comparing bits tells -0 from +0, which == on doubles would not. A hole's bits are
        // replaced by 1, so the NaN stored there plays no part in the comparison.
        bits.push_back(g.isHole[k] ? 1 : std::bit_cast<uint64_t>(g.gridValues[k]));
    }
    return bits;
}

GridResult Sampled(CExpression& engine, const GridSettings& s, int threads) {
    SamplingControl control;
    control.threads = threads;
    return SampleGrid(engine, s, control);
}

TEST(ParameterSet, NamesMatchWithoutLetterCaseAndKeepTheirFirstPlace) {
    ParameterSet set;
    set.Set("a", 2);
    set.Set("B", 0.5);
    // Replaces the 2 stored under "a" instead of adding an entry, so the set still holds two
    // values and the first keeps its spelling "a".
    set.Set("A", 3);
    EXPECT_EQ(set.Find("a"), 3);
    EXPECT_EQ(set.Find("b"), 0.5);
    EXPECT_FALSE(set.Find("c"));
    ASSERT_EQ(set.Values().size(), 2u);
    EXPECT_EQ(set.Values()[0].name, "a");
    set.Unset("b");
    EXPECT_FALSE(set.Find("B"));
    EXPECT_FALSE(set.Empty());
}

TEST(Parameters, AreTheNamesNotXOrYInTheEnginesOrder) {
    CExpression engine = Compiled("b*x + zeta + a + Y + ex");
    // The names come back sorted although the text starts with b. x and Y drop out, while ex stays
    // because whole names are compared.
    EXPECT_EQ(ParametersOf(engine), (Names{"a", "b", "ex", "zeta"}));
}

TEST(Parameters, ReachEveryThreadAndLeaveWhatOneThreadLeaves) {
    const GridSettings s = Grid(40, 30, -2, 0.1, -1, 0.07);
    ParameterSet set;
    set.Set("A", 2.5);
    set.Set("b", -0.25);
    for (const char* text : {"a*x + b*y", "SIN(a*x) / (b - y)", "a + x*y*b"}) {
        CExpression one = Compiled(text);
        ApplyParameters(one, set);
        // The run on one thread is the reference that the runs on 2 and 7 threads must match bit
        // for bit.
        const GridResult expected = Sampled(one, s, 1);
        for (const int threads : {2, 7}) {
            CExpression many = Compiled(text);
            ApplyParameters(many, set);
            const GridResult g = Sampled(many, s, threads);
            EXPECT_EQ(Bits(g), Bits(expected)) << text << " threads " << threads;
            EXPECT_EQ(g.zMin, expected.zMin) << text;
            EXPECT_EQ(g.zMax, expected.zMax) << text;
        }
    }
    // And the values are the ones given, on the first line and on the last.
    CExpression engine = Compiled("a*x + b*y");
    ApplyParameters(engine, set);
    const GridResult g = Sampled(engine, s, 7);
    // The first point is x = -2, y = -1: 2.5 * -2 + -0.25 * -1 = -5 + 0.25 = -4.75.
    EXPECT_EQ(g.gridValues.front(), -4.75);
    const double x = GridCoordinate(40, 0.1, -2), y = GridCoordinate(30, 0.07, -1);
    EXPECT_EQ(g.gridValues.back(), 2.5 * x + -0.25 * y);
}

TEST(Parameters, UnsetOnesGiveWhatTheTextGivesWithoutAny) {
    const GridSettings s = Grid(20, 20, -1, 0.1, -1, 0.1);
    ParameterSet set;
    set.Set("a", 4);
    CExpression plain = Compiled("x*a + c + y");
    const GridResult untouched = Sampled(plain, s, 3);
    CExpression withEmpty = Compiled("x*a + c + y");
    ApplyParameters(withEmpty, ParameterSet{});
    EXPECT_EQ(Bits(Sampled(withEmpty, s, 3)), Bits(untouched));
    // A value set before and then unset goes back to Empty.
    CExpression reused = Compiled("x*a + c + y");
    // The same engine is sampled twice, so the second ApplyParameters has to clear the 4 it finds
    // in a, not merely skip names missing from the set. At the first point, x = y = -1, the 4
    // gives -5 where an Empty a gives -1.
    ApplyParameters(reused, set);
    EXPECT_NE(Bits(Sampled(reused, s, 3)), Bits(untouched));
    ApplyParameters(reused, ParameterSet{});
    EXPECT_EQ(Bits(Sampled(reused, s, 3)), Bits(untouched));
}

TEST(Parameters, UnsetAndUnknownNames) {
    ParameterSet set;
    set.Set("A", 1);
    set.Set("zz", 2);
    // "a" counts as set through "A", because the lookup ignores case; the names left over keep the
    // order of the list.
    EXPECT_EQ(UnsetNames({"a", "b", "ex"}, set), (Names{"b", "ex"}));
    EXPECT_EQ(NamesNotAmong(set, {"a", "b"}), (Names{"zz"}));
}

TEST(Parameters, ValuesTextFollowsTheNamesOrderInShortDigits) {
    ParameterSet set;
    set.Set("b", 0.5);
    set.Set("a", 2);
    set.Set("c", 0.1 + 0.2);
    // The set holds b first, but the text follows the list passed in.
    EXPECT_EQ(ParameterValuesText({"a", "b"}, set), "a = 2, b = 0.5");
    // 0.1 + 0.2 is not the double nearest 0.3, so it takes 17 digits to read back as the same
    // value.
    EXPECT_EQ(ParameterValuesText({"c"}, set), "c = 0.30000000000000004");
    EXPECT_EQ(ParameterValuesText({"d"}, set), "");
    EXPECT_EQ(ShortestNumberText(-1e-7), "-1e-07");
}

TEST(ParameterSweep, RunsFromFirstToLastExactly) {
    const ParameterSweep sweep{"a", 0.1, 0.3, 3};
    EXPECT_EQ(SweepValue(sweep, 1), 0.1);
    EXPECT_EQ(SweepValue(sweep, 2), 0.1 + (0.3 - 0.1) * 0.5);
    EXPECT_EQ(SweepValue(sweep, 3), 0.3);  // 0.1 + 0.2 would be 0.30000000000000004
    EXPECT_EQ(SweepValue({"a", 0, 1, 30}, 30), 1);
    // Value k of n lies (k - 1) / (n - 1) of the way along: the second of 30 is 1/29.
    EXPECT_EQ(SweepValue({"a", 0, 1, 30}, 2), 1.0 / 29);
    // With a single value n - 1 is 0, and the sweep gives its first value.
    EXPECT_EQ(SweepValue({"a", 5, 9, 1}, 1), 5);
}

}  // namespace
