// The block path must decide a point only where it gives exactly what Value gives for it: the same
// bits for a value, a failure for a hole; the rest it leaves to Value.
#include "engine/block_evaluator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/expression.h"
#include "engine/math_kernels.h"
#include "engine/operators.h"
#include "tests/engine/dyn_describe.h"
#include "tests/engine/forced_vector_kind.h"
#include "tests/engine/random_expressions.h"

namespace {

constexpr int kBlock = CBlockEvaluator::kMaxPoints;

struct Tally {
    int values = 0, holes = 0, exact = 0;
};

// A variable other than x and y, holding the same value at every point.
struct Fixed {
    const char* name;
    DynValue value;
};

// Each decided point of one evaluated block against Value of `single`, compiled alike.
void ComparePoints(CExpression& single, const std::string& text, bool raise, double x,
                   const std::vector<double>& ys, const std::vector<double>& values,
                   const std::vector<BlockOutcome>& outcomes, Tally& tally) {
    auto vx = single.Variable(DynValue("x"), false), vy = single.Variable(DynValue("y"), false);
    for (size_t k = 0; k < ys.size(); ++k) {
        if (vx) vx->Value = DynValue(x);
        if (vy) vy->Value = DynValue(ys[k]);
        const DynValue result = single.Value({});
        const int code = single.ErrorCode();
        single.ClearError();
        const std::string where = text + (raise ? "" : " (no errors)") + " at " +
                                  std::to_string(x) + ", " + std::to_string(ys[k]);
        switch (outcomes[k]) {
            case BlockOutcome::Value:
                ++tally.values;
                ASSERT_EQ(code, 0) << where;
                // The number the result stands for: a double, an integer, a truth value or a
                // variable's reference.
                ASSERT_TRUE(result.ToDouble().has_value()) << where << ": " << Describe(result);
                EXPECT_EQ(std::bit_cast<uint64_t>(values[k]),
                          std::bit_cast<uint64_t>(*result.ToDouble()))
                    << where << ": " << Describe(result);
                break;
            case BlockOutcome::Hole:
                ++tally.holes;
                EXPECT_EQ(code, 5) << where << ": " << Describe(result);
                break;
            case BlockOutcome::Exact:
                ++tally.exact;
                break;
        }
    }
}

// The range one-by-one tracking with strict comparisons finds, to the sign of a zero.
void ExpectRangeOfTracking(const std::vector<double>& values, const ValueRange& range,
                           const std::string& text) {
    ValueRange tracked{std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()};
    for (const double e : values) {
        if (e < tracked.lo) tracked.lo = e;
        if (e > tracked.hi) tracked.hi = e;
    }
    EXPECT_EQ(std::bit_cast<uint64_t>(range.lo), std::bit_cast<uint64_t>(tracked.lo))
        << text << " of " << values.size() << ": " << range.lo << " " << tracked.lo;
    EXPECT_EQ(std::bit_cast<uint64_t>(range.hi), std::bit_cast<uint64_t>(tracked.hi))
        << text << " of " << values.size() << ": " << range.hi << " " << tracked.hi;
}

// Checks every decided point of the blocks of ys on each line x, in the order of a grid's
// sampling, all through one block evaluator.
void CheckLines(const std::string& text, bool raise, const std::vector<double>& xs,
                const std::vector<std::vector<double>>& blocks, Tally& tally,
                const std::vector<Fixed>& fixed = {}) {
    CExpression engine, single;
    for (CExpression* e : {&engine, &single}) {
        e->RaiseErrors = raise;
        e->SetExpression(text);
        ASSERT_EQ(e->ErrorCode(), 0) << text;
        for (const Fixed& f : fixed) e->Variable(DynValue(f.name), true)->Value = f.value;
    }
    CBlockEvaluator block(engine, "x", "y");
    for (const double x : xs) {
        for (const std::vector<double>& ys : blocks) {
            std::vector<double> values(ys.size());
            std::vector<BlockOutcome> outcomes(ys.size());
            const int count = static_cast<int>(ys.size());
            // Every other block evaluated also gives its range, which changes nothing else but
            // that the points that are no values hold NaN.
            static int blocksEvaluated = 0;
            if (++blocksEvaluated % 2 != 0) {
                block.Evaluate(x, ys.data(), count, values.data(), outcomes.data());
                ComparePoints(single, text, raise, x, ys, values, outcomes, tally);
                continue;
            }
            ValueRange range{};
            block.Evaluate(x, ys.data(), count, values.data(), outcomes.data(), range);
            ComparePoints(single, text, raise, x, ys, values, outcomes, tally);
            for (size_t k = 0; k < ys.size(); ++k) {
                if (outcomes[k] != BlockOutcome::Value) {
                    EXPECT_TRUE(std::isnan(values[k])) << text;
                }
            }
            ExpectRangeOfTracking(values, range, text);
        }
    }
}

// Checks every decided point of one block against Value of a second engine compiled alike.
void CheckBlock(const std::string& text, bool raise, double x, const std::vector<double>& ys,
                Tally& tally, const std::vector<Fixed>& fixed = {}) {
    CheckLines(text, raise, {x}, {ys}, tally, fixed);
}

TEST(BlockEvaluator, DecidesOnlyWhatValueGivesBitForBit) {
    ExpressionMaker maker(77);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> start(-4, 4), step(0.001, 0.3);
    Tally tally;
    for (int n = 0; n < 400; ++n) {
        const std::string text = maker.Make(4);
        const double x = n % 5 == 0 ? 0.0 : start(random);
        std::vector<double> ys(1 + n % kBlock);
        const double y0 = start(random), dy = step(random);
        for (size_t k = 0; k < ys.size(); ++k) ys[k] = static_cast<double>(k) * dy + y0;
        if (n % 7 == 0) ys[ys.size() / 2] = 0.0;
        CheckBlock(text, n % 2 == 0, x, ys, tally);
    }
    // So that each outcome is exercised.
    EXPECT_GT(tally.values, 3000) << tally.holes << " " << tally.exact;
    EXPECT_GT(tally.holes, 1000);
    EXPECT_GT(tally.exact, 1000);
}

// Line after line with the same blocks of ys, as a grid is sampled: a part that reads y and not x
// is worked out once per block of ys and kept, and every line must still give what Value gives,
// its holes too, whatever the values beside that part (x = 0 makes LN(x) fail before it).
TEST(BlockEvaluator, LinesSharingTheirYsGiveWhatValueGives) {
    const char* const texts[] = {"COS(4*(SIN(x) + COS(y)))",
                                 "POW(POW(x, -LOG(y)), POW(y, -LOG(x)))",
                                 "LN(x) + LN(y)",
                                 "x / 0 + SIN(y)",
                                 "SQR(x) * ACOS(y / 3)",
                                 "IIF(x > 0, ATN(y * y) * 2, LN(-y))",
                                 "INT(EXP(y) * 1E9) + x",
                                 "(x > 1) + LOG(ABS(y) + 1) * SIN(y) / COS(x * y)",
                                 "SIN(y) * SIN(y) + x",
                                 "EXP(x * 1000) + LN(y)",  // not raising errors
                                 "POW(y, 2.5) * x + y ^ 3 - LOG(y + 4)"};
    ExpressionMaker maker(79);
    std::vector<std::vector<double>> blocks;
    for (const int count : {kBlock, kBlock, 37}) {
        std::vector<double> ys;
        for (int k = 0; k < count; ++k) ys.push_back(-3.3 + 0.011 * (blocks.size() * kBlock + k));
        blocks.push_back(ys);
    }
    blocks[1][5] = 0.0;
    const std::vector<double> xs = {-1.5, 0.0, 2.0, -1.5, 0.75};
    for (const VectorKind kind : AvailableVectorKinds()) {
        const ForcedVectorKind forced(kind);
        Tally tally;
        for (int n = 0; n < 60; ++n) {
            const std::string text =
                n < static_cast<int>(std::size(texts)) ? texts[n] : maker.Make(4);
            CheckLines(text, n % 2 == 0, xs, blocks, tally);
        }
        EXPECT_GT(tally.values, 20000) << VectorKindName(kind);
        EXPECT_GT(tally.holes, 2000) << VectorKindName(kind);
    }
}

// A choice works out all its arguments first: a failure in the branch not taken still fails.
TEST(BlockEvaluator, ChoicesGiveWhatValueGives) {
    const char* const texts[] = {
        "IIF(x > y, x, y)",          "IIF(x, y, SQR(x))",    "IIF(x < y, LN(y), x/y)",
        "MIN(x, y) + MAX(LN(x), y)", "MAX(-0.0 * x, 0 * y)", "IIF(x > y, x > 0, y > 0) * x",
        "IIF(x <= y, y, x)",         "IIF(x * y, y, x)",     "IIF(y - x, x, y) + 1",
        "IIF(x / y, x, y)",          "IIF(x ^ y, y, x)",     "IIF(y = x, x, y)"};
    std::vector<double> ys;
    for (int k = 0; k < kBlock; ++k) ys.push_back(k * 0.05 - 6);
    ys[10] = 0.0;
    ys[11] = -0.0;
    Tally tally;
    for (const char* text : texts) {
        for (double x : {-2.5, -0.0, 0.0, 1.5}) {
            CheckBlock(text, true, x, ys, tally);
            CheckBlock(text, false, x, ys, tally);
        }
    }
    EXPECT_GT(tally.values, 5000);
    EXPECT_GT(tally.holes, 500);
}

// The library functions run in vectors of the kind chosen at run time; each kind must decide
// what Value decides, whatever the block's length.
TEST(BlockEvaluator, EveryVectorKindDecidesWhatValueGives) {
    const char* const texts[] = {"SIN(x) + COS(y)",
                                 "TAN(x*y)",
                                 "ATN(x/y) - ATAN(y)",
                                 "EXP(x) * LN(y)",
                                 "LOG(x*y)",
                                 "POW(x, y) + x^y + y^2",
                                 "ASIN(x/4) + ACOS(y/4)",
                                 "SEC(x) + CSC(y) + COT(x*y)",
                                 "SIN_D(x*30) + COS_D(y*30) + TAN_D(x*y)"};
    for (VectorKind kind : AvailableVectorKinds()) {
        ForcedVectorKind forced(kind);
        ExpressionMaker maker(78);
        std::mt19937_64 random(6);
        std::uniform_real_distribution<double> start(-4, 4), step(0.001, 0.3);
        Tally tally;
        for (int n = 0; n < 160; ++n) {
            const std::string text =
                n < static_cast<int>(std::size(texts)) * 4 ? texts[n / 4] : maker.Make(4);
            std::vector<double> ys(1 + (n * 37) % kBlock);
            const double y0 = start(random), dy = step(random);
            for (size_t k = 0; k < ys.size(); ++k) ys[k] = static_cast<double>(k) * dy + y0;
            CheckBlock(text, n % 2 == 0, start(random), ys, tally);
        }
        EXPECT_GT(tally.values, 3000) << VectorKindName(kind);
    }
}

// A block's range is found in lanes as its values are copied out: on every vector kind and every
// count, with few distinct values so that ties abound and a zero is often the smallest or the
// largest, the same numbers and the same sign of a zero as tracking them one by one.
TEST(BlockEvaluator, TheRangeOfABlockIsTheOneTrackingFindsOnEveryVectorKind) {
    const std::vector<std::vector<double>> pools = {
        {0.0, -0.0, 1.0}, {0.0, -0.0, -1.0}, {0.0, -0.0}, {0.0, -0.0, 1.0, -1.0, 2.5, -1e300}};
    for (const VectorKind kind : AvailableVectorKinds()) {
        const ForcedVectorKind forced(kind);
        CExpression engine;
        engine.SetExpression("y");
        CBlockEvaluator block(engine, "x", "y");
        std::mt19937_64 random(9);
        for (int count = 1; count <= kBlock; ++count) {
            for (const auto& pool : pools) {
                std::vector<double> ys(static_cast<size_t>(count)), values(ys.size());
                for (double& y : ys) y = pool[random() % pool.size()];
                std::vector<BlockOutcome> outcomes(ys.size());
                ValueRange range{};
                ASSERT_TRUE(
                    block.Evaluate(1.0, ys.data(), count, values.data(), outcomes.data(), range));
                ExpectRangeOfTracking(values, range, std::string(VectorKindName(kind)));
            }
        }
    }
}

// The marks of a block are cleared only after a block that marked some point, and then whole:
// a hole far into a long block must not come back through a short block without holes in the
// next long one, which has a hole of its own elsewhere.
TEST(BlockEvaluator, AHoleOfOneBlockIsNoneInTheNext) {
    std::vector<double> first(kBlock, 2.0), second(100, 3.0), third(kBlock, 4.0);
    first[200] = -1.0;
    third[10] = -1.0;
    for (const char* text : {"LN(y)", "LN(y) + x"}) {
        Tally tally;
        CheckLines(text, true, {1.0}, {first, second, third}, tally);
        EXPECT_EQ(tally.holes, 2) << text;
        EXPECT_EQ(tally.values, 2 * kBlock + 98) << text;
    }
}

// Value with each variable bound by its name.
DynValue ValueAt(CExpression& engine, const std::vector<Fixed>& variables) {
    for (const Fixed& v : variables) engine.Variable(DynValue(v.name), true)->Value = v.value;
    return engine.Value({});
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A variable that is no finite double fails nothing by itself: compared, it gives a truth value,
// and the point has a value, not a hole.
TEST(BlockEvaluator, AVariableThatIsNoFiniteNumberIsComparedNotFailed) {
    const std::vector<double> ys = {-2, 0, 0.5, 3};
    for (const double k : {kInfinity, -kInfinity}) {
        for (const char* text : {"(K > X) * 1.5 + y", "(X <= K) + y", "(K = K) * y"}) {
            for (const bool raise : {true, false}) {
                SCOPED_TRACE(std::string(text) + " with K = " + std::to_string(k));
                Tally tally;
                CheckBlock(text, raise, 1.0, ys, tally, {{"K", DynValue(k)}});
                EXPECT_EQ(tally.holes, 0);
                CExpression engine;
                engine.SetExpression(text);
                const DynValue result = ValueAt(
                    engine, {{"K", DynValue(k)}, {"X", DynValue(1.0)}, {"Y", DynValue(0.5)}});
                EXPECT_EQ(engine.ErrorCode(), 0) << Describe(result);
                EXPECT_EQ(result.Kind(), DynKind::Double) << Describe(result);
            }
        }
    }
    Tally tally;
    CheckBlock("(K > X) * 1.5 + y", true, 1.0, ys, tally, {{"K", DynValue(kInfinity)}});
    CExpression engine;
    engine.SetExpression("(K > X) * 1.5 + y");
    EXPECT_EQ(
        Describe(ValueAt(engine,
                         {{"K", DynValue(kInfinity)}, {"X", DynValue(1.0)}, {"Y", DynValue(2.0)}})),
        "Double 0.5");
}

// An integer zero has no sign, wherever its minus comes from: a product or a negated truth value
// divided gives +0 on every path, as it does with x an integer.
TEST(BlockEvaluator, AnIntegerZeroDividedIsPositiveZero) {
    struct Case {
        const char* text;
        double x;
        std::vector<double> ys;
    };
    const Case cases[] = {
        {"((X > Y) * 0) / 2", 1.0, {-3, 0, 0.5, 0.999}},
        {"-(X > 0) / 2", -1.0, {-1, 0, 2}},
        {"-(X > Y) / 2 + 0 * y", -1.0, {0, 2}},
        {"(-(X > Y) * 0) / y", 1.0, {0.5, 0.25}},
        {"((X < Y) * -0) / 2", 1.0, {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool raise : {true, false}) {
            Tally tally;
            CheckBlock(c.text, raise, c.x, c.ys, tally);
        }
        CExpression engine;
        engine.SetExpression(c.text);
        CBlockEvaluator block(engine, "X", "Y");
        std::vector<double> values(c.ys.size());
        std::vector<BlockOutcome> outcomes(c.ys.size());
        block.Evaluate(c.x, c.ys.data(), static_cast<int>(c.ys.size()), values.data(),
                       outcomes.data());
        for (size_t k = 0; k < c.ys.size(); ++k) {
            for (const DynValue& x : {DynValue(c.x), DynValue(static_cast<int32_t>(c.x))}) {
                const DynValue result = ValueAt(engine, {{"X", x}, {"Y", DynValue(c.ys[k])}});
                ASSERT_EQ(result.Kind(), DynKind::Double) << Describe(result);
                EXPECT_EQ(std::bit_cast<uint64_t>(result.AsDouble()), 0u)
                    << Describe(x) << ", " << c.ys[k];
            }
            if (outcomes[k] == BlockOutcome::Value) {
                EXPECT_EQ(std::bit_cast<uint64_t>(values[k]), 0u) << c.ys[k];
            }
        }
    }
}

TEST(BlockEvaluator, DomainErrorsAreHolesInBothModesOtherFailuresOnlyWithErrors) {
    struct Case {
        const char* text;
        double y;
        BlockOutcome raising, notRaising;
    };
    const Case cases[] = {
        {"ACOS(x * y)", 3, BlockOutcome::Hole, BlockOutcome::Hole},
        {"LN(y - 5)", 3, BlockOutcome::Hole, BlockOutcome::Hole},
        {"1 / (y - 3)", 3, BlockOutcome::Hole, BlockOutcome::Hole},
        {"SQR(-y)", 3, BlockOutcome::Hole, BlockOutcome::Exact},
        {"EXP(y * 1000)", 3, BlockOutcome::Hole, BlockOutcome::Exact},
        // The overflow comes first, so LN is never reached: no domain error.
        {"EXP(y * 1000) + LN(-y)", 3, BlockOutcome::Hole, BlockOutcome::Exact},
        {"(y < 4) * 65536 * 65536 + x", 3, BlockOutcome::Exact, BlockOutcome::Exact},
        {"SIN(x) + y", 3, BlockOutcome::Value, BlockOutcome::Value},
    };
    for (const Case& c : cases) {
        for (const bool raise : {true, false}) {
            CExpression engine;
            engine.RaiseErrors = raise;
            engine.SetExpression(c.text);
            CBlockEvaluator block(engine, "X", "Y");
            ASSERT_TRUE(block.Usable()) << c.text;
            double value = 0;
            BlockOutcome outcome{};
            block.Evaluate(1.0, &c.y, 1, &value, &outcome);
            EXPECT_EQ(outcome, raise ? c.raising : c.notRaising) << c.text << " " << raise;
        }
    }
}

// Steps that do not depend on y are worked out once for a whole block; the points must still get
// what Value gives them, also where such a step fails or is guarded.
TEST(BlockEvaluator, StepsWithoutYGiveEveryPointWhatValueGives) {
    const char* const texts[] = {
        "SIN(x) * COS(x) / y",         "SQR(-x) + y",
        "EXP(x * 1000) * y",           "LN(x - 5) + y",
        "(x < 4) * 65536 * 65536 + y", "1 / (x * x) + y * y",
        "x * x + y * x - 3 * x",       "ATN(x) ^ 2 - (x > y) * TAN(x)",
    };
    const std::vector<double> ys = {-2, -0.5, 0, 0.25, 1, 3};
    Tally tally;
    for (const char* text : texts) {
        for (double x : {0.0, 1.0, 7.0, -3.5}) {
            for (const bool raise : {true, false}) CheckBlock(text, raise, x, ys, tally);
        }
    }
    EXPECT_GT(tally.values, 0);
    EXPECT_GT(tally.holes, 0);
    EXPECT_GT(tally.exact, 0);
}

// A lone value, the comparisons, the whole-number operators and choices between an integer and a
// double all run in blocks: every point is decided, each value the number that Value's result
// (a double, an integer, a truth value or a variable's reference) stands for.
TEST(BlockEvaluator, EveryKindOfNumberIsDecidedInBlocks) {
    const char* const texts[] = {"x",
                                 "y",
                                 "1",
                                 "PI",
                                 "-(0)",
                                 "2 * 3 < 4",
                                 "x > y",
                                 "x <= y * 2",
                                 "(x > y) * 2 + (x = y)",
                                 "-(x <> y)",
                                 "x MOD 3",
                                 "y MOD 2",
                                 "-7 MOD y",
                                 "y \\ 2",
                                 "x \\ y",
                                 "100000 \\ y + 0.5",
                                 "x AND y",
                                 "NOT y",
                                 "NOT (x < y)",
                                 "(x < y) AND (y < 2)",
                                 "y OR 5",
                                 "x XOR y",
                                 "MIN(x, 1)",
                                 "MAX(y, 0)",
                                 "MIN(x, y)",
                                 "MIN(-0.0, y) * 1",
                                 "IIF(x > y, x, 0)",
                                 "IIF(y, 1, 2)",
                                 "IIF(y < 0, -0.0, 0)",
                                 "IIF(y, y MOD 2, SGN(x))",
                                 "ABS(MIN(y, 1)) - 0.5",
                                 "SIN(MAX(x, 2)) + (y MOD 3) * 0.5"};
    const std::vector<double> ys = {-3.5, -2.5, -1.5, -0.5, -0.0,         0.0,           0.25,
                                    0.5,  1,    1.5,  2.5,  2147483647.5, -2147483648.5, 3e9};
    for (const char* text : texts) {
        for (double x : {-2.5, -0.0, 0.0, 1.5, 7.0}) {
            Tally tally;
            CheckBlock(text, true, x, ys, tally);
            EXPECT_EQ(tally.exact, 0) << text << " at " << x;
            CheckBlock(text, false, x, ys, tally);
        }
    }
}

// Arithmetic on values that are integers at some points and doubles at others: the integer
// product of 0 has no sign where the double product's is negative, and integer products beyond
// 32 bits widen to doubles.
TEST(BlockEvaluator, ArithmeticOnValuesOfEitherKindGivesWhatValueGives) {
    const char* const texts[] = {"IIF(x > y, x, 0) + MIN(y, 1)",
                                 "IIF(x > y, x, 0) * 0.5 + MIN(y, 1)",
                                 "MIN(y, 0) * x",
                                 "MIN(x, 0) * y - MAX(y, 1)",
                                 "IIF(y, 0, x) * -1",
                                 "1 / (IIF(y, 0, x) * -1 + 0.5)",
                                 "MAX(y, -0.0) * MIN(x, 0)",
                                 "MIN(y, 3) - IIF(x < y, 3, x)",
                                 "MIN(y, 65536) * IIF(x, 65536, x) * 3",
                                 "(MIN(y, 2) + IIF(x, 1, y)) MOD 2"};
    const std::vector<double> ys = {-3.5, -2.5, -1, -0.5, -0.0, 0.0, 0.25, 0.5, 1, 1.5, 2.5, 3e9};
    for (const char* text : texts) {
        Tally tally;
        for (double x : {-2.5, -0.0, 0.0, 1.5, 7.0}) {
            CheckBlock(text, true, x, ys, tally);
            CheckBlock(text, false, x, ys, tally);
        }
        EXPECT_GT(tally.values, 0) << text;  // a -0 product is left to Value
    }
}

// A value worked out once for a whole line (x + 9, x * 2, a constant), a variable pushed and not
// yet copied, and a part of y alone kept from an earlier line are each read where they are by the
// step that takes them; a choice takes variables and constants as branches in its condition's
// pass. Every point must still be what Value gives, also where the value worked out once is no
// finite number, a zero divisor, a half or beyond the 32-bit range.
TEST(BlockEvaluator, OperandsReadWhereTheyAreGiveWhatValueGives) {
    const char* const texts[] = {"y MOD (x + 9)",
                                 "y \\ (x * 2)",
                                 "y / (x + 9)",
                                 "(y + 1) / (x - 1)",
                                 "LN(y) - x * 2",
                                 "y ^ (x * 0.5)",
                                 "MIN(y, x * 2) + MAX(x - 1, y)",
                                 "y < x + 1",
                                 "(y AND (x + 9)) + y",
                                 "y + EXP(x * 1000)",
                                 "y * 2 + (x + 9) MOD 4",
                                 "x * 2 + SIN(y)",
                                 "LN(x) + y MOD 3",
                                 "(NOT y) * x - y \\ 3",
                                 "LN(y) * x + x / y",
                                 "IIF(y, x, 2)",
                                 "IIF(y - 1, x * 2, -0.5)",
                                 "IIF(SIN(y), -0.0, x)",
                                 "IIF(y, EXP(x * 1000), 1)",
                                 "IIF(x > y, x, 0)",
                                 "IIF(x > y, 1, 2)",
                                 "IIF(x <= y, -0.0, y) * 1",
                                 "IIF(y = x, 0, x) + 0.5",
                                 "IIF(x < y, 65536 * 32768, y) MOD 5",
                                 "IIF(x > y, x, 0) * 0.5 + MIN(y, 1)",
                                 "x AND y",
                                 "y OR x",
                                 "x XOR y",
                                 "y \\ x",
                                 "x \\ y",
                                 "y MOD x",
                                 "y / x",
                                 "x - y",
                                 "x * y + y * x",
                                 "MIN(y, x) - MAX(x, y)",
                                 "(y < x) + (x <= y)",
                                 "IIF(x <= y, x, -1) - 2.5",
                                 "IIF(y > x, 2, x) * (65536 * 65536 * 65536)",
                                 "IIF(x = y, x, 0) * -1",
                                 "IIF(x < y, x, y) + 1",
                                 "IIF(x > y, 3, x) / 2",
                                 "IIF(x > y, 3, x) ^ 0.5",
                                 "-(x > 1) + y",
                                 "(x \\ 2) * 3 + y",
                                 "(x MOD 7) * 65536 * 65536 - y",
                                 "MIN(x, 0) * -1 + y",
                                 "(MIN(x, 1) * (x < 2)) * y",
                                 "IIF(y, (x MOD 7) * 65536 * 65536 * (x \\ 1000000), 1)"};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> blocks = {
        {-0.0, 0.0, 0.5, -0.5, 1.5, 2.5, -3.5, 1, 2, 7, -9, 9.5},
        {-2147483648.5, 2147483647.5, 2147483648.0, -2147483649.0, 3e9, 1e300, -1e300},
        {kNaN, kInfinity, -kInfinity, 4, -4}};
    const std::vector<double> xs = {-9.0, -9.5, 0.0, -0.0, 1.0, 2.5, -2147483657.0, 1e300, 2.5};
    // A step's second operand worked out in its pass: t + MIN(y, 1), t / (x - y).
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    const auto call = [](const std::string& row, const std::string& a, const std::string& b) {
        if (row == "MIN" || row == "MAX") return row + "(" + a + ", " + b + ")";
        return "(" + a + ") " + row + " (" + b + ")";
    };
    for (const char* f : {"+", "-", "*", "/", "MIN", "MAX"}) {
        for (const char* g : {"+", "-", "*", "MIN", "MAX"}) {
            all.push_back(call(f, "SIN(x) * y", call(g, "y", "1.5")));
            all.push_back(call(f, "y - x", call(g, "x", "y")));
        }
    }
    for (const VectorKind kind : AvailableVectorKinds()) {
        const ForcedVectorKind forced(kind);
        for (const std::string& text : all) {
            Tally tally;
            for (const bool raise : {true, false}) CheckLines(text, raise, xs, blocks, tally);
            EXPECT_GT(tally.values, 0) << text << " in " << VectorKindName(kind);
        }
    }
}

// MOD and \ by a divisor that changes from point to point, or by one that is the same for the
// line, in every form a step takes its operands: quotients that come out whole (where a
// reciprocal's product may fall just short), the 32-bit limits, divisors 1 and -1, zero divisors,
// halves that round to even, and operands that are no whole number within 32 bits.
TEST(BlockEvaluator, WholeDivisionGivesWhatValueGivesAtItsEdges) {
    const char* const texts[] = {"y MOD x",          "y \\ x",         "x MOD y",
                                 "x \\ y",           "(y * 1) MOD x",  "(y * 1) \\ (x * 1)",
                                 "y MOD (x * 1)",    "y \\ (x + 0)",   "-y MOD x",
                                 "(x MOD y) + y",    "(y \\ x) * 0.5", "y MOD (x * y)",
                                 "IIF(x, y, 1) \\ x"};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> divisors = {1,
                                          -1,
                                          2,
                                          -2,
                                          3,
                                          -3,
                                          7,
                                          -7,
                                          0,
                                          -0.0,
                                          0.4,
                                          -0.5,
                                          1.5,
                                          -2.5,
                                          2147483647,
                                          -2147483648.0,
                                          1073741824,
                                          -46341,
                                          2147483647.5,
                                          3e9,
                                          kNaN,
                                          kInfinity};
    std::vector<std::vector<double>> blocks = {
        {0, -0.0, 1, -1, 6, -6, 21, -21, 14, -14, 2147483646, -2147483647, 2147483647},
        {-2147483648.0, -2147483648.5, 2147483647.4, 1073741824, -1073741824, 2147441940,
         -2147441940, 1e300, -kInfinity, kNaN, 4.5, -4.5, 999999999}};
    // Dividends that are every divisor times a run of whole numbers: the quotient comes out whole.
    std::vector<double> multiples;
    for (const double d : {3.0, -7.0, 46341.0, -65536.0, 1000003.0}) {
        for (const double t : {1.0, -1.0, 2.0, 5.0, -31.0, 46340.0, -32768.0}) {
            if (std::fabs(d * t) <= 2147483647) multiples.push_back(d * t);
        }
    }
    blocks.push_back(multiples);
    for (const VectorKind kind : AvailableVectorKinds()) {
        const ForcedVectorKind forced(kind);
        for (const char* text : texts) {
            Tally tally;
            for (const bool raise : {true, false}) CheckLines(text, raise, divisors, blocks, tally);
            EXPECT_GT(tally.values, 0) << text << " in " << VectorKindName(kind);
        }
        // Through both operands' roles: x the dividend.
        Tally tally;
        CheckLines("x MOD y", true, {-2147483648.0, 2147483647, -6, 0}, {divisors}, tally);
        EXPECT_GT(tally.values, 0);
    }
    // A zero divisor fails as the language says, block path or not.
    CExpression engine;
    engine.SetExpression("y MOD x");
    engine.Variable(DynValue("x"), true)->Value = DynValue(0.4);
    engine.Variable(DynValue("y"), true)->Value = DynValue(7.0);
    engine.Value({});
    EXPECT_EQ(engine.ErrorDescription(), "Division by zero");
}

TEST(BlockEvaluator, UnusableWhereTheDoubleFormCannotRun) {
    const char* const texts[] = {"LEN(x)", "'x'", "x & y", "-MIN(x, 1)"};
    for (const char* text : texts) {
        CExpression engine;
        engine.SetExpression(text);
        EXPECT_FALSE(CBlockEvaluator(engine, "x", "y").Usable()) << text;
    }
    CExpression engine;
    engine.SetExpression("a + x");
    engine.Variable(DynValue("a"), false)->Value = DynValue(2.0);
    EXPECT_TRUE(CBlockEvaluator(engine, "x", "y").Usable());  // a is read as it stands
    engine.Variable(DynValue("a"), false)->Value = DynValue(int16_t{2});
    EXPECT_FALSE(CBlockEvaluator(engine, "x", "y").Usable());  // an integer is the evaluator's
    engine.Value({DynValue(0.0), DynValue("none")});
    engine.SetExpression("1 / 0 + x");
    engine.Value({});
    ASSERT_NE(engine.ErrorCode(), 0);
    EXPECT_FALSE(CBlockEvaluator(engine, "x", "y").Usable());  // in error, Value evaluates nothing
}

TEST(Clone, EvaluatesAsTheOriginalWithRecordsOfItsOwn) {
    CExpression original;
    original.RaiseErrors = false;
    original.DefaultValue = DynValue(-7);
    original.SetExpression("a * x + y");
    const auto set = [](CExpression& e, const char* name, DynValue value) {
        e.Variable(DynValue(name), false)->Value = std::move(value);
    };
    set(original, "a", DynValue(original.Variable(DynValue("x"), false)));  // a refers to x
    set(original, "x", DynValue(2.0));
    set(original, "y", DynValue(1.0));
    CExpression clone = original.Clone();
    EXPECT_EQ(clone.RPNExpression(), original.RPNExpression());
    EXPECT_EQ(clone.VariablesCount(), 3);
    EXPECT_FALSE(clone.RaiseErrors);
    EXPECT_EQ(Describe(clone.DefaultValue), "Int32 -7");
    EXPECT_EQ(Describe(original.Value({})), "Double 5");
    EXPECT_EQ(Describe(clone.Value({})), "Double 5");
    // a of the clone follows the clone's own x, and the two objects share no record.
    set(clone, "x", DynValue(5.0));
    EXPECT_EQ(Describe(clone.Value({})), "Double 26");
    EXPECT_EQ(Describe(original.Value({})), "Double 5");
    EXPECT_NE(clone.Variable(DynValue("a"), false), original.Variable(DynValue("a"), false));
}

TEST(Clone, KeepsTheErrorStateAndAPartialProgram) {
    CExpression original;
    original.SetExpression("2 + 3 +");
    ASSERT_EQ(original.ErrorCode(), 1);
    CExpression clone = original.Clone();
    EXPECT_EQ(clone.ErrorCode(), 1);
    EXPECT_EQ(clone.ErrorDescription(), original.ErrorDescription());
    EXPECT_EQ(clone.ErrorPos(), original.ErrorPos());
    original.ClearError();
    clone.ClearError();
    EXPECT_EQ(clone.RPNExpression(), original.RPNExpression());
    EXPECT_EQ(Describe(clone.Value({})), Describe(original.Value({})));
}

}  // namespace

namespace {

// Counts the points that reach the library's sine and logarithm.
std::atomic<int> sinePoints{0}, logPoints{0};

void CountedSin(const double* a, double* out, int n) {
    sinePoints += n;
    for (int i = 0; i < n; ++i) out[i] = kernel::LibSin(a[i]);
}
void CountedLog(const double* a, double* out, int n) {
    logPoints += n;
    for (int i = 0; i < n; ++i) out[i] = kernel::LibLog(a[i]);
}

// The counting kernels in the array functions' places while it lives (sine and logarithm only:
// the other slots count as a sine), the counts from 0.
struct CountedKernels {
    const VectorKind before = ActiveVectorKind();
    // Kept here: the array functions hold a pointer to them.
    const VectorFunctions functions = {CountedSin, CountedSin, CountedSin, CountedSin,
                                       CountedLog, CountedSin, nullptr};
    CountedKernels() {
        UseVectorFunctions(functions);
        sinePoints = logPoints = 0;
    }
    ~CountedKernels() { ForceVectorKind(before); }
};

TEST(BlockEvaluator, APointAGuardHasMadeAHoleRunsNoLaterKernel) {
    const CountedKernels counted;
    std::vector<double> ys;
    for (int k = 0; k < kBlock; ++k) ys.push_back(k - 100.5);  // 155 above 0
    Tally tally;
    CheckBlock("SIN(LN(y) * x)", true, 2.0, ys, tally);
    EXPECT_EQ(logPoints, 155);
    EXPECT_EQ(sinePoints, 155);
    EXPECT_EQ(tally.holes, 101);
}

// A block with a few holes runs its later kernels over every point and throws the holes' results
// away; one with many leaves the holes out. Either way each point is what Value gives.
TEST(BlockEvaluator, FewOrManyHolesInABlockGiveWhatValueGives) {
    const char* texts[] = {"SIN(LN(y) * x)", "POW(LOG(y), x) + y", "ATAN(ACOS(y - 1.5) * x)",
                           "LN(LN(y)) * 2"};
    for (const VectorKind kind : AvailableVectorKinds()) {
        const ForcedVectorKind forced(kind);
        // Holes at the start; there but for the first point, with one in the middle; at both
        // ends: the pending points side by side or not.
        for (const int holes : {1, 10, 63, 64, 65, 101, 255})
            for (const int layout : {0, 1, 2}) {
                std::vector<double> ys;
                const int count = kBlock - holes % 5;  // eights of points and a few more
                for (int k = 0; k < count; ++k) ys.push_back(k < holes ? -0.5 - k : 1.0 + k / 64.0);
                if (layout == 1) std::swap(ys[0], ys[count / 2]);
                if (layout == 2) std::rotate(ys.begin(), ys.begin() + holes / 2, ys.end());
                for (const char* text : texts) {
                    Tally tally;
                    CheckBlock(text, true, 1.25, ys, tally);
                    EXPECT_EQ(tally.exact, 0) << text << " with " << holes << " holes";
                    EXPECT_GE(tally.holes, holes) << text;
                }
            }
    }
}

TEST(BlockEvaluator, APartReadingYAloneRunsItsKernelOncePerBlockOfYs) {
    const CountedKernels counted;
    const std::vector<double> first(kBlock, 0.5), second(100, 1.5);
    Tally tally;
    CheckLines("SIN(y) * x + LN(y)", true, {1.0, 2.0, 3.0}, {first, second, first}, tally);
    EXPECT_EQ(sinePoints, kBlock + 100);
    EXPECT_EQ(logPoints, kBlock + 100);
    EXPECT_EQ(tally.values, 3 * (2 * kBlock + 100));
}

// A guarded function of x alone holds at every point of a line or at none: where it holds it runs
// once for the block, where it does not every point is what Value makes of it. (The counted
// kernels stand for sine and logarithm only.)
TEST(BlockEvaluator, AGuardedFunctionOfXAloneRunsOnceWhereItsGuardHolds) {
    const CountedKernels counted;
    std::vector<double> ys;
    for (int k = 0; k < kBlock; ++k) ys.push_back(k - 100.5);
    for (const bool raise : {true, false}) {
        logPoints = 0;
        Tally tally;
        CheckLines("LN(x) * y", raise, {2.0}, {ys}, tally);
        EXPECT_EQ(logPoints, 1);
        EXPECT_EQ(tally.values, kBlock);
        for (const char* text :
             {"LN(x) * y", "1 / (y + 0.5) + LN(x)", "SQR(y) + LN(x)", "SIN(LOG(x) * y)"}) {
            Tally failing;
            CheckLines(text, raise, {-2.0, 0.0, 8.0}, {ys}, failing);
            EXPECT_GT(failing.holes, kBlock) << text;
        }
    }
}

// How a row is written with the given arguments: "a ^ b", "-a", "NOT a", "MID(a, b, c)".
std::string Written(const OperatorRow& row, const std::vector<std::string>& arguments) {
    const std::string symbol(row.symbol);
    if (row.code == op::Negate) return "-(" + arguments[0] + ")";
    if (row.code == op::Not) return "NOT (" + arguments[0] + ")";
    if (row.code >= op::kFirstBinary && row.code <= op::kLastOperator) {
        return "(" + arguments[0] + ") " + symbol + " (" + arguments[1] + ")";
    }
    std::string call = symbol + "(";
    for (size_t k = 0; k < arguments.size(); ++k) call += (k > 0 ? ", " : "") + arguments[k];
    return call + ")";
}

// Every way of putting B (never set) and terms of x and y into a row's arguments: B in one place
// or in all, beside a double, an integer or a truth value.
std::vector<std::string> WithUnsetB(const OperatorRow& row) {
    const std::vector<std::string> others = {"x", "y * 0.5", "INT(x)", "(x > y)"};
    std::vector<std::string> texts;
    // A row of any number of arguments (MIN, MAX) with two.
    const size_t n = row.argCount < 0 ? 2 : static_cast<size_t>(row.argCount);
    for (size_t place = 0; place <= n; ++place) {
        for (const std::string& other : others) {
            std::vector<std::string> arguments(n, other);
            for (size_t k = 0; k < n; ++k) {
                if (place == n || k == place) arguments[k] = "B";
            }
            texts.push_back(Written(row, arguments) + " + y");
            texts.push_back(Written(row, arguments) + " * 1.5");
        }
    }
    return texts;
}

// A parameter the user has not set holds Empty, which reads as 0 (or "" beside a text): the block
// path takes it as that constant, and must then give Value's bits for every operator wherever B
// stands.
TEST(BlockEvaluator, AnUnsetVariableGivesWhatValueGivesInEveryRow) {
    std::vector<double> ys;
    for (int k = 0; k < 40; ++k) ys.push_back(k * 0.37 - 7);
    ys[19] = 0.0;
    ys[20] = -0.0;
    Tally tally;
    int decided = 0;
    for (int code = 0; code < op::kCount; ++code) {
        const OperatorRow& row = Row(code);
        if (row.symbol.empty() || row.argCount == 0 || row.shape == Shape::Push) continue;
        for (const std::string& text : WithUnsetB(row)) {
            CExpression engine;
            engine.SetExpression(text);
            if (engine.ErrorCode() != 0) continue;  // a text function's argument count, say
            decided += CBlockEvaluator(engine, "x", "y").Usable() ? 1 : 0;
            for (double x : {-2.0, -0.0, 0.0, 1.0, 2.5}) {
                for (const bool raise : {true, false}) CheckBlock(text, raise, x, ys, tally);
            }
        }
    }
    EXPECT_GT(decided, 150);
    EXPECT_GT(tally.values, 50000) << tally.values << " " << tally.holes << " " << tally.exact;
    EXPECT_GT(tally.holes, 500);
}

// Random expressions with B among their leaves, B never set.
TEST(BlockEvaluator, RandomExpressionsWithAnUnsetVariableGiveWhatValueGives) {
    ExpressionMaker maker(79, {"B", "B"}, true);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> start(-4, 4), step(0.001, 0.3);
    Tally tally;
    for (int n = 0; n < 400; ++n) {
        const std::string text = maker.Make(4);
        std::vector<double> ys(1 + (n * 53) % kBlock);
        const double y0 = start(random), dy = step(random);
        for (size_t k = 0; k < ys.size(); ++k) ys[k] = static_cast<double>(k) * dy + y0;
        CheckBlock(text, n % 2 == 0, start(random), ys, tally);
    }
    EXPECT_GT(tally.values, 3000) << tally.holes << " " << tally.exact;
}

// The exploring view's functions with their parameters left unset keep the block path.
TEST(BlockEvaluator, AnUnsetParameterKeepsTheBlockPath) {
    for (const char* text : {"b * x + y", "SIN(a * (x^2 + y^2)) / (x^2 + y^2) + b * x", "x ^ b + y",
                             "(b < x) * y", "b / (x + 1) + LN(y)"}) {
        CExpression engine;
        engine.SetExpression(text);
        EXPECT_TRUE(CBlockEvaluator(engine, "x", "y").Usable()) << text;
    }
}

}  // namespace
