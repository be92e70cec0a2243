/*
 * Checks what a user is told about an expression that does not compile. The detail comes from the
 * engine, read either from its state after SetExpression returns or from the EngineError it
 * throws. The hints are worked out from the text alone, so they can exist for a text that
 * compiles. CompileText joins both into one fault, and gives none when the compile succeeds.
 */
#include "rules/expression_refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct DetailCase {
    std::string text;
    const char* detail;
};

// The detail of a text the engine reports as wrong, or of one whose compile it gives up.
std::string DetailOf(const std::string& text) {
    // A fresh engine for each text, so no fault of an earlier case can show up in this one.
    CExpression engine;
    try {
        engine.SetExpression(text);
    } catch (const EngineError& e) {
        return RaisedCompileErrorDetail(e);
    }
    // Reached when nothing was thrown: the text either compiled, which gives an empty detail, or
    // left its fault in the engine.
    return CompileErrorDetail(engine);
}

TEST(ExpressionRefusal, SaysWhatTheEngineFoundAndWhere) {
    // Positions count from 1. "sin(" has 4 characters, so its fault at 5 lies just past the end,
    // while in "POW(2)" position 6 is the closing parenthesis, where the missing argument shows.
    const DetailCase cases[] = {
        {"sin(", "position 5: Syntax Error: unexpected end of expression"},
        {"1 + )", "position 5: Syntax Error: unknown symbol"},
        {"x y", "position 3: Unknown operator"},
        {"POW(2)", "position 6: Wrong number of arguments for POW"},
        {"99999999999 * x", "a number in it is out of range"},
        {"2E + x", "a number in it cannot be read"},
        {std::string(30, '(') + "x" + std::string(30, ')'), "it is too long or nested too deeply"},
        {"x", ""},
    };
    for (const DetailCase& c : cases) EXPECT_EQ(DetailOf(c.text), c.detail) << c.text;
}

struct HintCase {
    std::string text;
    std::vector<std::string> hints;
};

TEST(ExpressionHints, NameWhatAnUnknownFunctionMayHaveMeant) {
    // Names are matched without regard to case and reported in capitals, and a space before the
    // parenthesis still makes a call. A near miss such as two swapped letters (SNI) or one too
    // many (EXPP) gets a suggestion; a name close to nothing in the table is just reported as
    // unknown.
    const HintCase cases[] = {
        {"sqrt(x)", {"there is no function SQRT; SQR is the square root"}},
        {"log10(x) + 1", {"there is no function LOG10; LOG is the base-10 logarithm"}},
        {"arctan(x / y)", {"there is no function ARCTAN; ATN is the arctangent"}},
        {"arcsin (x)", {"there is no function ARCSIN; ASIN is the arcsine"}},
        {"floor(x)",
         {"there is no function FLOOR; INT is the greatest whole number not above its argument"}},
        {"Sign(x)", {"there is no function SIGN; SGN is the sign"}},
        {"atan2(y, x)",
         {"there is no function ATAN2; ATN(y / x) is the angle where x > 0 (add PI where x < 0)"}},
        {"ceil(x)", {"there is no function CEIL; -INT(-x) rounds x up"}},
        // Misspelt names of the table.
        {"sni(x)", {"there is no function SNI; did you mean SIN?"}},
        {"cos(x) * expp(y)", {"there is no function EXPP; did you mean EXP?"}},
        {"insrt(1, 'a', 'b')", {"there is no function INSRT; did you mean INSTR?"}},
        {"frobnicate(x)", {"there is no function FROBNICATE"}},
        {"x2(1)", {"there is no function X2"}},
        // Each name once, in the order of the text.
        {"sqrt(x) + floor(sqrt(y))",
         {"there is no function SQRT; SQR is the square root",
          "there is no function FLOOR; INT is the greatest whole number not above its argument"}},
        // Not a call of a function: what else was meant.
        {"x(y + 1)", {"there is no implied multiplication: write x * (...)"}},
        {"2x", {"there is no implied multiplication: write 2 * x"}},
        {"3 (x + 1)", {"there is no implied multiplication: write 3 * (...)"}},
        {"mod(7, 2)", {"MOD is an operator: write a MOD b"}},
        {"PI(2)",
         {"PI is a constant (the number 3.14159265358979 (pi to 15 digits)) and takes no "
          "arguments"}},
        // Nothing to say: functions of the table, names inside texts, a word operator after a
        // number.
        {"SQR(x) + sin (y) + NOT(x)", {}},
        {"LEN('sqrt(x)') + 2 mod 3", {}},
    };
    for (const HintCase& c : cases) EXPECT_EQ(ExpressionHints(c.text), c.hints) << c.text;
}

TEST(ExpressionHints, NoteAWholeNumberLiteralThatDoesNotReadAsItLooks) {
    // A literal without a decimal point is a whole number even with an exponent, so 25E-1 loses
    // its half and reads as 2. 10e-1 is exactly 1 and 1E3 exactly 1000, so neither needs a note.
    const HintCase cases[] = {
        {"x * 1e-3",
         {"1e-3 is a whole number (no decimal point), so it reads as 0; write 1.0e-3 for 0.001"}},
        {"25E-1 + y",
         {"25E-1 is a whole number (no decimal point), so it reads as 2; write 25.0E-1 for 2.5"}},
        {"3e9 * x",
         {"3e9 is a whole number (no decimal point), and whole numbers end at 2147483647; write "
          "3.0e9 for a double"}},
        {"99999999999 * x",
         {"99999999999 is a whole number (no decimal point), and whole numbers end at "
          "2147483647; write 99999999999.0 for a double"}},
        {"2E + x", {"2E has no digits after its exponent letter"}},
        // Literals that read as they look.
        {"1E3 + 1.0e-3 + .5e-2 + 10e-1 + 1D3 + 1.5E", {}},
    };
    for (const HintCase& c : cases) EXPECT_EQ(ExpressionHints(c.text), c.hints) << c.text;
}

TEST(ExpressionHints, AreFewEvenForALongTextOfOddNames) {
    std::string text;
    // Each round adds a new unknown name and a literal with an exponent from -1 to -9. The names
    // all differ, so dropping repeats cannot keep the list short; only a limit can.
    for (int k = 0; k < 2000; ++k)
        text += "f" + std::to_string(k) + "(x) + 1e-" + std::to_string(k % 9 + 1) + " + ";
    EXPECT_EQ(ExpressionHints(text).size(), 4u);
}

// The compile's own fault comes with the hints, whether the compiler reported it or gave up.
TEST(ExpressionHints, ComeWithTheFaultOfACompile) {
    // One engine serves all three compiles, so a fault, even a raised one, must not carry over
    // into the next text.
    CExpression engine;
    const std::optional<CompileFault> fault = CompileText(engine, "sqrt(x) * 1e-3");
    ASSERT_TRUE(fault.has_value());
    // Position 5 is the parenthesis after "sqrt". The two hints expected below are for the unknown
    // function and for 1e-3, which reads as 0.
    EXPECT_EQ(fault->detail, "position 5: Unknown operator");
    EXPECT_EQ(fault->position, 5);
    EXPECT_EQ(fault->hints.size(), 2u);
    const std::optional<CompileFault> raised = CompileText(engine, "3e9 * x");
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->detail, "a number in it is out of range");
    EXPECT_EQ(raised->hints.size(), 1u);
    EXPECT_FALSE(CompileText(engine, "x * 1e-3").has_value());  // compiles, yet has a note
}

}  // namespace
