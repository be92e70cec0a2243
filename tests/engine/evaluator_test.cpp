/*
 * Checks the values and kinds that expressions evaluate to, and how values reach their variables.
 * Table rows are compiled in a new CExpression, evaluated with a list of values and compared as
 * Describe text, so a wrong kind fails just like a wrong number. Expected doubles without a short
 * decimal form are computed here in the same order of steps as the engine's, because the
 * comparison goes down to the last bit. Other tests keep one engine over several calls, since
 * variables, their values and a pending error persist between them.
 */
#include <gtest/gtest.h>
#include <sleef.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/expression.h"
#include "tests/engine/dyn_describe.h"

namespace {

// Multiplying by 2 or 4 is exact in binary, so 2 * kQuarterPi and 4 * kQuarterPi add no rounding
// to the expected values.
const double kQuarterPi = std::atan(1.0);

struct ResultCase {
    const char* text;
    std::vector<DynValue> values;  // bound in name order
    std::string expected;          // Describe of the result
};

// Failures come back as text with a prefix that no Describe result has, so a broken row shows its
// reason in the comparison. Resolve follows a variable's reference to the value behind it, and its
// null is reported as circular.
std::string ResultOf(const char* text, const std::vector<DynValue>& values) {
    CExpression engine;
    engine.SetExpression(text);
    if (engine.ErrorCode() != 0) return "compile error: " + engine.ErrorDescription();
    const DynValue result = engine.Value(values);
    if (engine.ErrorCode() != 0) return "error: " + engine.ErrorDescription();
    const DynValue* value = result.Resolve();
    return value ? Describe(*value) : "circular";
}

// Sends an expected number through the same formatting as the result, so the two strings are equal
// only if the doubles are.
std::string D(double v) {
    return Describe(DynValue(v));
}

TEST(Evaluator, ComputesOperatorsAndFunctions) {
    // Function rows cover the edges. INSTR accepts an empty needle up to one past the text's end,
    // so 7 is found in the six letters of banana and 8 is not. MID, LEFT and RIGHT cut short when
    // too much is asked for. ASIN and ACOS divide by sqrt(1 - a*a), which is 0 at 1 and -1, so
    // those ends have rows of their own. Two Singles multiply to a Single, while "2" + 1 turns the
    // text into a Double.
    const ResultCase cases[] = {
        {"2^3^2", {}, "Double 64"},
        {"8/4/2", {}, "Double 1"},
        {"2+3*4", {}, "Int32 14"},
        {"-2^2", {}, "Double 4"},
        {"-x^2", {3}, "Double -9"},
        {"7 \\ 2", {}, "Int32 3"},
        {"-7 \\ 2", {}, "Int32 -3"},
        {"7 MOD -2", {}, "Int32 1"},
        {"-7 MOD 2", {}, "Int32 -1"},
        {"7.5 \\ 2", {}, "Int32 4"},
        {"100000 * 100000", {}, "Double 10000000000"},
        {"2147483647 + 1", {}, "Double 2147483648"},
        {"(1 < 2) * 5", {}, "Int32 -5"},
        {"NOT 1 = 2", {}, "Boolean True"},
        {"NOT 0", {}, "Int32 -1"},
        {"5 AND 3", {}, "Int32 1"},
        {"1 & 2 = 2", {}, "String \"1True\""},
        {"1/3 & ''", {}, "String \"0.333333333333333\""},
        {"'AB' & 1", {}, "String \"AB1\""},
        {"'AB' + 'CD'", {}, "String \"ABCD\""},
        {"'a' < 'b'", {}, "Boolean True"},
        {"'a' < 'B'", {}, "Boolean False"},
        {"LEN('')", {}, "Int32 0"},
        {"LEN(12.5)", {}, "Int32 4"},
        {"INSTR(1, 'banana', 'an')", {}, "Int32 2"},
        {"INSTR(2, 'banana', 'an')", {}, "Int32 2"},  // counted from the start given
        {"INSTR(3, 'banana', 'an')", {}, "Int32 4"},
        {"INSTR(1, 'banana', 'x')", {}, "Int32 0"},
        {"INSTR(9, 'banana', 'a')", {}, "Int32 0"},
        {"INSTR(1, 'banana', 'A')", {}, "Int32 0"},
        {"INSTR(7, 'banana', '')", {}, "Int32 7"},
        {"INSTR(8, 'banana', '')", {}, "Int32 0"},
        {"INSTR(1, 'aaab', 'aab')", {}, "Int32 2"},
        {"MID('banana', 2, 3)", {}, "String \"ana\""},
        {"MID('banana', 5, 9)", {}, "String \"na\""},
        {"MID('banana', 9, 1)", {}, "String \"\""},
        {"STRING(3, 'x')", {}, "String \"xxx\""},
        {"STRING(2, 65)", {}, "String \"AA\""},
        {"STRING(2, 'yz')", {}, "String \"yy\""},
        {"STRING(0, 'x')", {}, "String \"\""},
        {"LEFT('abc', 5)", {}, "String \"abc\""},
        {"LEFT('abc', 2)", {}, "String \"ab\""},
        {"RIGHT('abc', 2)", {}, "String \"bc\""},
        {"RIGHT('abc', 0)", {}, "String \"\""},
        {"SPACE(3)", {}, "String \"   \""},
        {"SPACE(0)", {}, "String \"\""},
        {"ASC('A')", {}, "Int16 65"},
        {"ASC('\xE9')", {}, "Int16 233"},
        {"MIN(3, 1)", {}, "Int32 1"},
        {"MAX(3, 1)", {}, "Int32 3"},
        {"MIN(2, 2.0)", {}, "Double 2"},  // on equality the second
        {"MAX(2.0, 2)", {}, "Int32 2"},
        {"IIF(1, 'a', 'b')", {}, "String \"a\""},
        {"IIF(0, 'a', 'b')", {}, "String \"b\""},
        {"IIF('True', 1, 2)", {}, "Int32 1"},
        {"SGN(-3.5)", {}, "Int16 -1"},
        {"SGN(0)", {}, "Int16 0"},
        {"ABS(-3)", {}, "Int32 3"},
        {"ABS(-2.5)", {}, "Double 2.5"},
        {"INT(-2.5)", {}, "Double -3"},
        {"FIX(-2.5)", {}, "Double -2"},
        {"INT(7)", {}, "Int32 7"},
        {"ABS(x)", {-2.5f}, "Single 2.5"},
        {"SQR(16)", {}, "Double 4"},
        {"LOG(100)", {}, D(std::log(100.0) / std::log(10.0))},
        {"LOG(1000)", {}, "Double 2.9999999999999996"},  // ln(a) / ln(10), not log10
        {"LN(1)", {}, "Double 0"},
        {"EXP(0)", {}, "Double 1"},
        {"ATN(1)", {}, D(kQuarterPi)},
        {"SEC(0)", {}, "Double 1"},
        {"SIN_D(90)", {}, D(std::sin((90 * kQuarterPi) / 45))},
        {"SIN_D(3)", {}, "Double 0.052335956242943828"},  // a * atn(1) first, then / 45
        {"COS_D(60)", {}, D(std::cos((60 * kQuarterPi) / 45))},
        {"TAN_D(45)", {}, D(std::tan((45 * kQuarterPi) / 45))},
        {"ASIN(0.5)", {}, D(std::atan(0.5 / std::sqrt(-0.5 * 0.5 + 1)))},
        {"ACOS(0.5)", {}, D(std::atan(-0.5 / std::sqrt(-0.5 * 0.5 + 1)) + 2 * kQuarterPi)},
        {"ASIN(1)", {}, D(2 * kQuarterPi)},
        {"ASIN(-1)", {}, D(-2 * kQuarterPi)},
        {"ACOS(1)", {}, "Double 0"},
        {"ACOS(-1)", {}, D(4 * kQuarterPi)},
        {"POW(2, 10)", {}, "Double 1024"},
        {"x * y", {1.5f, 2.0f}, "Single 3"},
        {"x / y", {1.0f, 4.0f}, "Single 0.25"},
        {"SIN(x * y)", {0.5f, 0.25f}, D(std::sin(static_cast<double>(0.5f * 0.25f)))},
        {"x + 1", {"2"}, "Double 3"},
        {"x & y", {"2", 3}, "String \"23\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResultOf(c.text, c.values), c.expected) << c.text;
}

// Searching by comparing the needle at every start takes the product of the two lengths, minutes
// for these texts; the test's time limit in CTest catches that.
TEST(Evaluator, InstrSearchesLongTextsInLinearTime) {
    // The first needle matches 1500000 spaces at each possible start before failing on x, the
    // worst case for a plain search. In the second row the needle of 1500001 characters fits only
    // at the end of 3000001, at position 3000001 - 1500001 + 1 = 1500001. Starting one later
    // leaves 1500000 characters, too few for it.
    const ResultCase cases[] = {
        {"INSTR(1, SPACE(3000000), SPACE(1500000) & 'x')", {}, "Int32 0"},
        {"INSTR(1, SPACE(3000000) & 'x', SPACE(1500000) & 'x')", {}, "Int32 1500001"},
        {"INSTR(1500002, SPACE(3000000) & 'x', SPACE(1500000) & 'x')", {}, "Int32 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResultOf(c.text, c.values), c.expected) << c.text;
}

TEST(Evaluator, ConstantsHaveTheirExactBits) {
    CExpression engine;
    // The double nearest to pi ends in 2D18, seven steps above this one. PI must keep these bits,
    // so replacing it with a library constant would change results.
    EXPECT_EQ(std::bit_cast<uint64_t>(*engine.Evaluate("PI").ToDouble()), 0x400921FB54442D11u);
    EXPECT_EQ(*engine.Evaluate("DEG").ToDouble(), 0.017453292519943295);
    EXPECT_EQ(*engine.Evaluate("RAD").ToDouble(), 57.29577951308232);
    // Names ignore case, and a constant may be written with empty parentheses.
    EXPECT_EQ(engine.Evaluate("pi()").Kind(), DynKind::Double);
}

// Name order is alphabetical, not order of appearance: y - x with {10, 4} sets x to 10 and y to 4,
// giving -6. Surplus values are ignored, as in Y + 1 with {5, 7}.
TEST(Evaluator, BindsValuesInNameOrder) {
    const struct {
        std::vector<const char*> compiles;
        std::vector<DynValue> values;
        std::string expected;
    } cases[] = {
        {{"X*Y"}, {2, 3}, "Int32 6"},
        {{"X*Y"}, {2}, "Int32 0"},  // Y keeps its Empty
        {{"Y + 1"}, {5, 7}, "Int32 6"},
        {{"X + Y", "Y * 2"}, {5, 7}, "Int32 14"},
        {{"A + X", "X * Y"}, {5, 7}, "Int32 0"},
        {{"y - x"}, {10, 4}, "Int32 -6"},
        {{"b - a"}, {1.5, 4.0}, "Double 2.5"},
    };
    for (const auto& c : cases) {
        CExpression engine;
        // Compiling again keeps the variables of earlier texts, and they still take values. After
        // A + X, the text X * Y has A, X and Y: 5 goes to A, 7 to X, and Y stays Empty, so the
        // product is 0.
        for (const char* text : c.compiles) engine.SetExpression(text);
        EXPECT_EQ(Describe(engine.Value(c.values)), c.expected) << c.compiles.back();
    }
}

TEST(Evaluator, BoundValuesStayAndReferencesAreReadAtBinding) {
    CExpression engine;
    engine.SetExpression("X - Y");
    auto other = std::make_shared<CVariable>();
    other->Value = DynValue(9);
    EXPECT_EQ(Describe(engine.Value({DynValue(other), 4})), "Int32 5");
    const auto x = engine.Variable(DynValue("X"), false);
    EXPECT_EQ(Describe(x->Value), "Int32 9");  // a copy, not the reference
    other->Value = DynValue(100);
    // An empty list binds nothing, so X keeps the 9 it copied although other has changed; 9 - 4 is
    // still 5.
    EXPECT_EQ(Describe(engine.Value({})), "Int32 5");
    // A shorter list rebinds only the first names: X becomes 1, Y stays 4.
    EXPECT_EQ(Describe(engine.Value({1})), "Int32 -3");

    auto circular = std::make_shared<CVariable>();
    circular->Value = DynValue(circular);
    EXPECT_EQ(Describe(engine.Value({DynValue(circular), 0})), "Int32 1");  // skipped, X keeps 1
    // The variable owns itself through its shared pointer; clearing the value breaks that cycle so
    // that it can be freed.
    circular->Value = DynValue();
}

TEST(Evaluator, AVariableAloneIsReturnedAsAReference) {
    CExpression engine;
    engine.SetExpression("X");
    const DynValue result = engine.Value({3});
    ASSERT_TRUE(result.IsReference());
    EXPECT_EQ(result.ToDouble(), 3.0);
    // Written into the variable without evaluating again: the result held by the caller changes
    // too. Code that needs a fixed number must read it before the variable changes.
    engine.Variable(DynValue("X"), false)->Value = DynValue(8);
    EXPECT_EQ(result.ToDouble(), 8.0);

    engine.SetExpression("MAX(X, 1)");
    // X still holds 8, so MAX picks the variable and passes on its reference instead of a number.
    EXPECT_TRUE(engine.Value({}).IsReference());
}

TEST(Evaluator, NothingIsEvaluatedBeforeAnExpressionOrWhileInError) {
    CExpression engine;
    EXPECT_TRUE(engine.Value({1, 2}).IsEmpty());

    engine.SetExpression("X / Y");
    engine.DefaultValue = DynValue(-1);
    EXPECT_EQ(Describe(engine.Value({1, 0})), "Int32 -1");
    ASSERT_EQ(engine.ErrorCode(), 5);
    // A pending error makes Value return Empty, not DefaultValue, and stops it before binding, so
    // X keeps the 1 from the failed call.
    EXPECT_TRUE(engine.Value({6, 3}).IsEmpty());
    EXPECT_EQ(Describe(engine.Variable(DynValue("X"), false)->Value), "Int32 1");  // not bound
    EXPECT_EQ(engine.RPNExpression(), "");

    engine.ClearError();
    // Clearing the error is enough to go on: the program for X / Y is still there and now gives 6
    // / 3.
    EXPECT_EQ(Describe(engine.Value({6, 3})), "Double 2");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST(Evaluator, EvaluateCompilesBindsAndEvaluates) {
    CExpression engine;
    EXPECT_EQ(Describe(engine.Evaluate("X + 1", 2)), "Int32 3");
    EXPECT_EQ(Describe(engine.Evaluate("X * Y", {2.5, 2.0})), "Double 5");
    EXPECT_EQ(engine.Expression(), "X * Y");
    const DynValue values[] = {DynValue(3), DynValue(4)};
    EXPECT_EQ(Describe(engine.Evaluate("X - Y", values)), "Int32 -1");
    // A text that doesn't compile gives Empty and code 1, unlike the 5 of an evaluation failure.
    // No ClearError follows, yet the later Evaluate calls work, so a failed compilation doesn't
    // block the next text.
    EXPECT_TRUE(engine.Evaluate("X +").IsEmpty());
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_TRUE(engine.Evaluate("").IsEmpty());

    // 32768 values are accepted even though X + Y uses just the first two. One more is refused
    // with an exception instead of an error code, so this limit concerns the call and not the
    // expression.
    const std::vector<DynValue> most(32768, DynValue(1));
    EXPECT_EQ(Describe(engine.Evaluate("X + Y", most)), "Int32 2");
    const std::vector<DynValue> tooMany(32769, DynValue(1));
    EXPECT_THROW(engine.Evaluate("X + Y", tooMany), EngineError);
}

TEST(Evaluator, TheWindowsEquationsCompileAndEvaluate) {
    const double x = 0.75, y = 1.25;
    // The language's library functions are SLEEF's, whose last bit may differ from the C library's.
    const auto sin = Sleef_cinz_sind1_u10purec;
    const auto cos = Sleef_cinz_cosd1_u10purec;
    const auto tan = Sleef_cinz_tand1_u10purec;
    const auto atan = Sleef_cinz_atand1_u10purec;
    const auto pow = Sleef_cinz_powd1_u10purec;
    const auto log = Sleef_cinz_logd1_u10purec;
    // LOG divides two natural logarithms; a direct base-10 function could round differently and
    // break the exact comparison.
    const auto log10 = [log](double v) { return log(v) / log(10.0); };
    // The C++ side repeats each text's operations in the same order, since regrouping could change
    // the last bit. At x = 0.75, y = 1.25 both comparisons are False, so the step equation is 0 *
    // sin(-0.5) = -0, and Describe also shows the sign of that zero.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"Sin(x^2 + Y^2) / (x^2 + Y^2)", sin(x * x + y * y) / (x * x + y * y)},
        {"COS(SIN(X*Y)) + SIN(COS(X/Y))", cos(sin(x * y)) + sin(cos(x / y))},
        {"3*X*Y - X*X*X - Y*Y*Y", 3 * x * y - x * x * x - y * y * y},
        {"((Y*Y <=1) + (X*X >1)) * SIN(X-Y)", 0 * sin(x - y)},
        {"COS(4*(SIN(X) + COS(Y)))", cos(4 * (sin(x) + cos(y)))},
        {"Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)",
         y * (y - 1) * (y - 1.1) - 10 * x * x * (x * x - 1)},
        {"ACOS(X*Y)", atan(-(x * y) / std::sqrt(-(x * y) * (x * y) + 1)) + 2 * kQuarterPi},
        {"POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", pow(pow(x, -log10(y)), pow(y, -log10(x)))},
        {"ATAN(POW(X, Y))", atan(pow(x, y))},
        {"SIN(X*Y)", sin(x * y)},
        {"COS(X*Y)", cos(x * y)},
        {"TAN(X*Y)", tan(x * y)},
    };
    for (const auto& c : cases) {
        CExpression engine;
        engine.SetExpression(c.text);
        ASSERT_EQ(engine.ErrorCode(), 0) << c.text;
        const DynValue result = engine.Value({x, y});
        EXPECT_EQ(engine.ErrorCode(), 0) << c.text;
        EXPECT_EQ(Describe(result), D(c.expected)) << c.text;
    }
}

// X = 2, Y = 0.5 makes both comparisons True, -1 + -1 = -2. Swapping the values makes both False,
// and X = Y = 2 leaves only X*X > 1 True, for a factor of -1. The last two results are -0, so the
// expected side has to keep its signed factors and can't be shortened to 0.
TEST(Evaluator, ComparisonsSumToMinusTwoInTheStepEquation) {
    CExpression engine;
    engine.SetExpression("((Y*Y <=1) + (X*X >1)) * SIN(X-Y)");
    EXPECT_EQ(Describe(engine.Value({2.0, 0.5})), D(-2 * std::sin(1.5)));
    EXPECT_EQ(Describe(engine.Value({0.5, 2.0})), D(0 * std::sin(-1.5)));
    EXPECT_EQ(Describe(engine.Value({2.0, 2.0})), D(-1 * std::sin(0.0)));
}

}  // namespace
