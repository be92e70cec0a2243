// The double fast path must give exactly what the general evaluator gives: the same bits, the same
// error code and text, in both failure modes. IIF(1, e, 0) computes e in the general evaluator,
// because it chooses between e and an integer, of kinds that may differ, which the fast path leaves
// to it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/expression.h"
#include "engine/fast_program.h"
#include "engine/operators.h"
#include "tests/engine/dyn_describe.h"
#include "tests/engine/random_expressions.h"

namespace {

const char* const kFastExpressions[] = {
    "Sin(x^2 + Y^2) / (x^2 + Y^2)",
    "COS(SIN(X*Y)) + SIN(COS(X/Y))",
    "3*X*Y - X*X*X - Y*Y*Y",
    "COS(4*(SIN(X) + COS(Y)))",
    "Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)",
    "ACOS(X*Y)",
    "ASIN(X) + ASIN(Y)",
    "POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))",
    "ATAN(POW(X, Y))",
    "TAN(X*Y)",
    "1/X - 2/Y",
    "X/2 - 3/X + X/Y",
    "X^Y + 2^X + X^0.5 + X^-1",
    "SQR(X) + LN(Y) + EXP(X)",
    "(1+2)*X - SIN(1)/Y + PI*DEG*RAD",
    "-X + ABS(Y) - INT(X) + FIX(Y)",
    "SIN_D(X) + COS_D(Y) + TAN_D(X)",
    "SEC(X) + CSC(Y) + COT(X)",
    "1 / (X ^ 2)",
    "ATN(EXP(X))",
    "X - (X < 1) * Y",
    "((Y*Y <=1) + (X*X >1)) * SIN(X-Y)",
    "(X < Y) * (Y < X) * X",
    "-(X > 0) * (X = Y) - (X <> 1) / Y + (2 >= X) * (X <= 2)",
    "SGN(X) * SGN(Y - 1) * 1.5 + ABS(-(Y < 0)) * X",
    "(X < 1) * 2 + X",
    "(X ^ 2 > 1.0e300) * 1.0",
    "(EXP(X) < 1) - 0.5",
    "(X < 1) * (X < 1) * (X < 1) * (X < 1) * 65536 * 65536 * X",
    "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X",
    "SIN(X) / (X*Y) - 1 / (Y*Y)",
    "(X*Y) ^ (Y*X) + (X - Y*Y) * (X < X*Y)",
    "LOG(X*X) + SQR(1 - X*Y)",
};

struct Result {
    uint64_t bits = 0;
    std::string kind;
    int code = 0;
    std::string description;
    bool operator==(const Result&) const = default;
};

Result Evaluate(CExpression& engine, double x, double y) {
    const DynValue value = engine.Value({x, y});
    Result r{0, Describe(value), engine.ErrorCode(), engine.ErrorDescription()};
    if (value.Kind() == DynKind::Double) r.bits = std::bit_cast<uint64_t>(value.AsDouble());
    engine.ClearError();
    return r;
}

std::vector<double> SampleInputs() {
    std::vector<double> inputs = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  2.0,
                                  1e-300,
                                  1e200,
                                  -1e200,
                                  710.0,
                                  1e308,
                                  3.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> wide(-10.0, 10.0);
    for (int i = 0; i < 40; ++i) inputs.push_back(wide(random));
    return inputs;
}

TEST(FastPath, GivesTheGeneralEvaluatorsResultBitForBit) {
    const std::vector<double> inputs = SampleInputs();
    for (const char* text : kFastExpressions) {
        for (const bool raise : {true, false}) {
            CExpression fast, general;
            fast.RaiseErrors = general.RaiseErrors = raise;
            fast.SetExpression(text);
            general.SetExpression("IIF(1, " + std::string(text) + ", 0)");
            ASSERT_EQ(fast.ErrorCode(), 0) << text;
            ASSERT_EQ(general.ErrorCode(), 0) << text;
            for (size_t i = 0; i < inputs.size(); ++i) {
                const double x = inputs[i], y = inputs[(i * 7 + 3) % inputs.size()];
                EXPECT_EQ(Evaluate(fast, x, y), Evaluate(general, x, y))
                    << text << " at " << x << ", " << y;
            }
        }
    }
}

FastProgram FastFormOf(const char* text) {
    CVariableList variables;
    CompiledProgram program;
    ErrorState error;
    Compile(text, true, variables, program, error);
    EXPECT_EQ(error.code, 0) << text;
    FastProgram fast;
    fast.Build(program);
    return fast;
}

TEST(FastPath, CoversDoubleArithmeticOnly) {
    for (const char* text : {"Sin(x^2 + Y^2) / (x^2 + Y^2)", "COS(SIN(X*Y)) + SIN(COS(X/Y))",
                             "3*X*Y - X*X*X - Y*Y*Y", "((Y*Y <=1) + (X*X >1)) * SIN(X-Y)",
                             "X - (X < 1) * Y", "-(X < Y) / 2", "MIN(X, Y) + MAX(X, 0.5)"}) {
        EXPECT_FALSE(FastFormOf(text).Ops().empty()) << text;
    }
    for (const char* text : {"Sin(x^2 + Y^2) / (x^2 + Y^2)", "X MOD 2 + 0.5", "PI",
                             "IIF(X, X, Y) * 1", "(NOT X) - 0.5"}) {
        EXPECT_TRUE(FastFormOf(text).GivesDouble()) << text;
    }
    // Results that are references, Booleans or integers, or whose kind changes from point to
    // point (MIN, MAX and IIF between an integer and a double): the block path takes their number,
    // but Value gives the general evaluator's kind.
    for (const char* text : {"X", "MIN(X, 1)", "MAX(X < 1, Y)", "IIF(X, 1, 2)", "IIF(X > Y, X, 1)",
                             "IIF(X, X < Y, Y)", "X < Y", "SGN(X)", "X \\ 2", "X MOD 2", "X AND Y",
                             "NOT X", "1 + 2", "(X < 1) * 2", "-(X < Y)", "MIN(X, Y)",
                             "IIF(X, X, Y)", "MIN(X, 1) + (X < 2)", "IIF(X, 1, X) * (X < 1)"}) {
        const FastProgram fast = FastFormOf(text);
        EXPECT_FALSE(fast.Ops().empty()) << text;
        EXPECT_FALSE(fast.GivesDouble()) << text;
    }
    // Text, and a negation of either kind (the integer 0 negates to 0, the double to -0).
    for (const char* text : {"X & 'a'", "LEN(X)", "'a' + X", "'a'", "-MIN(X, 1)"}) {
        EXPECT_TRUE(FastFormOf(text).Ops().empty()) << text;
    }
}

// Where the result is no double, Value gives the general evaluator's: the kind, and a variable's
// reference where MIN, MAX or IIF choose a variable.
TEST(FastPath, ResultsOfOtherKindsComeFromTheGeneralEvaluator) {
    const std::vector<double> inputs = SampleInputs();
    for (const char* text : {"X", "MIN(X, Y)", "IIF(X, X, Y)", "MAX(X, 1)", "X < Y", "X MOD 3",
                             "NOT Y", "X AND 6", "IIF(X > Y, 1, 2)", "1", "-(X < Y)"}) {
        CExpression fast, general;
        fast.SetExpression(text);
        general.SetExpression("IIF(1, " + std::string(text) + ", 0)");
        for (size_t i = 0; i < inputs.size(); ++i) {
            const double x = inputs[i], y = inputs[(i * 5 + 1) % inputs.size()];
            EXPECT_EQ(Evaluate(fast, x, y), Evaluate(general, x, y))
                << text << " at " << x << ", " << y;
        }
    }
    // The block path takes the number a variable's reference stands for; Value still gives the
    // reference.
    for (const char* text : {"X", "MIN(X, Y)", "IIF(X > Y, X, Y)"}) {
        CExpression engine;
        engine.SetExpression(text);
        EXPECT_TRUE(engine.Value({1.0, 2.0}).IsReference()) << text;
    }
}

TEST(FastPath, SquaresAndVariableOperandsAreJoined) {
    // x 2 ^ Y 2 ^ + SIN x 2 ^ Y 2 ^ + / : sixteen general entries become six steps, each square
    // of a variable one, and a square added where it is taken.
    const FastProgram fast = FastFormOf("Sin(x^2 + Y^2) / (x^2 + Y^2)");
    EXPECT_EQ(fast.Ops().size(), 6u);
    // A choice between two variables takes them, and a condition on two variables, in its step.
    EXPECT_EQ(FastFormOf("IIF(X > Y, X, Y)").Ops().size(), 1u);
    EXPECT_EQ(FastFormOf("IIF(X * Y, Y, X)").Ops().size(), 1u);
    EXPECT_EQ(FastFormOf("IIF(X / Y, Y, X)").Ops().size(), 2u);  // a division's guard marks points
    // Branches that are constants are taken in the same pass.
    EXPECT_EQ(FastFormOf("IIF(X > Y, X, 0)").Ops().size(), 1u);
    EXPECT_EQ(FastFormOf("IIF(X <= Y, 1, -2.5)").Ops().size(), 1u);
    EXPECT_EQ(FastFormOf("IIF(X = Y, 0.5, Y) + 1").Ops().size(), 2u);
}

TEST(FastPath, DeclinesWhenAVariableIsNotAFiniteDouble) {
    CExpression engine;
    engine.SetExpression("X * Y");
    EXPECT_EQ(Describe(engine.Value({2.0, 3})), "Double 6");
    EXPECT_EQ(Describe(engine.Value({1.5f, 2.0f})), "Single 3");
    EXPECT_EQ(Describe(engine.Value({2.0, "3"})), "Double 6");
    EXPECT_EQ(Describe(engine.Value({2.0})), "Double 6");  // Y keeps its "3"
    auto holder = engine.Variable(DynValue("Y"), false);
    holder->Value = DynValue(holder);  // a caller may store a reference into a variable
    engine.DefaultValue = DynValue(-1);
    EXPECT_EQ(Describe(engine.Value({2.0})), "Int32 -1");
    EXPECT_EQ(engine.ErrorDescription(), "Type mismatch");
    holder->Value = DynValue();
}

}  // namespace

namespace {

// Every row that evaluates is in the random texts, so a new row is in the comparisons by itself.
TEST(FastPath, RandomExpressionsUseEveryRowOfTheTable) {
    ExpressionMaker maker(7);
    std::string texts;
    for (int n = 0; n < 3000; ++n) texts += maker.Make(4) + "\n";
    size_t rows = 0;
    for (const OperatorRow& row : kOperators) {
        if (row.shape != Shape::One && row.shape != Shape::Two && row.shape != Shape::Three) {
            continue;
        }
        ++rows;
        const std::string symbol(row.symbol);
        const std::string used = row.argCount > 0          ? symbol + "("
                                 : row.shape == Shape::Two ? " " + symbol + " "
                                                           : symbol + "(";
        EXPECT_NE(texts.find(used), std::string::npos) << symbol;
    }
    EXPECT_EQ(maker.RowCount(), rows);
}

TEST(FastPath, AgreesWithTheGeneralEvaluatorOnRandomExpressions) {
    ExpressionMaker maker(2024);
    const double points[][2] = {{0.5, -1.5},     {-0.0, 0.0},   {1.0, 1.0},  {-3.0, 2.0},
                                {1e155, -1e155}, {7.25, 0.001}, {-1.0, -0.5}};
    int fastForms = 0;
    for (int n = 0; n < 1000; ++n) {
        const std::string text = maker.Make(4);
        CExpression fast, general;
        fast.SetExpression(text);
        general.SetExpression("IIF(1, " + text + ", 0)");
        ASSERT_EQ(fast.ErrorCode(), 0) << text;
        if (!FastFormOf(text.c_str()).Ops().empty()) ++fastForms;
        for (const auto& p : points) {
            EXPECT_EQ(Evaluate(fast, p[0], p[1]), Evaluate(general, p[0], p[1]))
                << text << " at " << p[0] << ", " << p[1];
        }
    }
    EXPECT_GT(fastForms, 150);  // so that the comparison exercises the fast path
}

}  // namespace
