/*
 * Probes where compiling stops: the number of stored entries, nested pending entries, numeric
 * literals and very long texts. Such failures leave SetExpression as a thrown EngineError while
 * ErrorCode() stays 0, so the tests check both channels. RaisedKind turns the exception into an
 * int, and Repeat builds texts that sit exactly on a limit or one step past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/expression.h"
#include "tests/engine/dyn_describe.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The kind of the raised error, or -1 when nothing was raised.
int RaisedKind(CExpression& engine, const std::string& text) {
    try {
        engine.SetExpression(text);
    } catch (const EngineError& e) {
        return static_cast<int>(e.Kind());
    }
    return -1;
}

constexpr int kIndex = static_cast<int>(EngineErrorKind::IndexOutOfRange);
constexpr int kOverflow = static_cast<int>(EngineErrorKind::Overflow);
constexpr int kConversion = static_cast<int>(EngineErrorKind::ConversionFailure);

TEST(CompilerLimits, TwoHundredEntriesCompileAndTheNextIsRaised) {
    CExpression engine;
    EXPECT_EQ(RaisedKind(engine, "-X" + Repeat("+1", 99)), -1);  // 2 + 99 * 2 entries
    EXPECT_EQ(engine.ErrorCode(), 0);

    // One operand plus 100 pairs makes 201 entries, so the final "+" is the one that no longer
    // fits.
    EXPECT_EQ(RaisedKind(engine, "1" + Repeat("+1", 100)), kIndex);
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.ErrorDescription(), "");
    // The 200 stored entries stay and may be evaluated; the last of them pushed a 1.
    const std::string listing = engine.RPNExpression();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), ' '), 200);
    EXPECT_EQ(Describe(engine.Value({})), "Int32 1");
}

TEST(CompilerLimits, TwentyNineEntriesMayBePending) {
    CExpression engine;
    EXPECT_EQ(RaisedKind(engine, Repeat("(", 29) + "1" + Repeat(")", 29)), -1);
    EXPECT_EQ(Describe(engine.Value({})), "Int32 1");
    EXPECT_EQ(RaisedKind(engine, Repeat("(", 30) + "1" + Repeat(")", 30)), kIndex);
    // A function call takes two pending entries, itself and its bracket: 14 calls use 28, while 15
    // would need 30.
    EXPECT_EQ(RaisedKind(engine, Repeat("SIN(", 14) + "0" + Repeat(")", 14)), -1);
    EXPECT_EQ(RaisedKind(engine, Repeat("SIN(", 15) + "0" + Repeat(")", 15)), kIndex);
    // The operand is a name because a minus directly before a number is folded into the literal
    // and would leave one entry fewer pending.
    EXPECT_EQ(RaisedKind(engine, Repeat("-", 29) + "x"), -1);
    EXPECT_EQ(RaisedKind(engine, Repeat("-", 30) + "x"), kIndex);
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST(CompilerLimits, TheDeepestProgramFitsTheEvaluationStack) {
    // 14 calls hold 28 values while the innermost sum pushes its two: 30 pending at once.
    CExpression engine;
    engine.SetExpression(Repeat("MID(1,1,", 14) + "1+1" + Repeat(")", 14));
    ASSERT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(Describe(engine.Value({})), "String \"1\"");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

// A literal without a decimal point must fit Int32 even with an exponent, so 1E20 overflows. The
// minus does not help 2147483648, although the negative value would fit. 21474836475E-1 is
// 2147483647.5, which rounds to one above the maximum.
TEST(CompilerLimits, LiteralsThatDoNotConvertAreRaised) {
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"3000000000", kOverflow}, {"-2147483648", kOverflow}, {"1E20", kOverflow},
        {"1e400", kOverflow},      {"1.0e400", kOverflow},     {"21474836475E-1", kOverflow},
        {"2E", kConversion},       {"2E+", kConversion},       {"1 + 2d", kConversion},
    };
    for (const auto& c : cases) {
        CExpression engine;
        EXPECT_EQ(RaisedKind(engine, c.text), c.kind) << c.text;
        EXPECT_EQ(engine.ErrorCode(), 0) << c.text;
    }
}

TEST(CompilerLimits, RaisedErrorsDeriveFromRuntimeError) {
    CExpression engine;
    EXPECT_THROW(engine.SetExpression("9999999999"), std::runtime_error);
    EXPECT_THROW(engine.Evaluate("9999999999"), EngineError);
}

TEST(CompilerLimits, LongTextsCompileInOnePass) {
    CExpression engine;
    engine.SetExpression(std::string(1'000'000, ' ') + "x" + std::string(1'000'000, ' '));
    EXPECT_EQ(engine.ErrorCode(), 0);
    engine.SetExpression(std::string(100'000, 'n'));
    EXPECT_EQ(engine.ErrorCode(), 0);
    // One leading space plus the 100,000 letters: the name is kept whole.
    EXPECT_EQ(engine.RPNExpression().size(), 100'001u);
}

}  // namespace
