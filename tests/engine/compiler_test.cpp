/*
 * Pins down what the compiler produces for a text: the postfix listing, the literal types, or an
 * error code with description and position. Most tests go through CExpression, where SetExpression
 * compiles at once and the accessors then show the outcome; one calls Compile directly to inspect
 * the program arrays. Syntax failures are stored as state, not thrown, and that state lasts until
 * ClearError or the next assignment. Entries and variables made before a failure survive it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/compiler.h"
#include "engine/expression.h"
#include "tests/engine/dyn_describe.h"

namespace {

// The listing puts one space before each entry, so an expected text starts with a space.
struct ListingCase {
    const char* text;
    const char* listing;
};

// Operators of equal rank group to the left, even powers: 2^3^2 lists as 2 3 ^ 2 ^. A minus before
// a number joins the literal and so binds tighter than ^, giving -2 2 ^, whereas -x^2 negates the
// finished power. A unary plus leaves no entry. Whole-number literals with a negative exponent
// round halves to even, so 25E-1 becomes 2 and 35E-1 becomes 4. Strings are listed in double
// quotes, or in single quotes if they contain double quotes but no single ones; with both kinds,
// the inner double quotes are doubled.
TEST(Compiler, ListsThePostfixProgram) {
    const ListingCase cases[] = {
        {"2 * (x + 1)", " 2 x 1 + *"},
        {"Sin(x^2 + Y^2) / (x^2 + Y^2)", " x 2 ^ Y 2 ^ + SIN x 2 ^ Y 2 ^ + /"},
        {"POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", " X Y LOG - POW Y X LOG - POW POW"},
        {"2^3^2", " 2 3 ^ 2 ^"},
        {"8/4/2", " 8 4 / 2 /"},
        {"2+3*4", " 2 3 4 * +"},
        {"-2^2", " -2 2 ^"},
        {"-x^2", " x 2 ^ -"},
        {"--2", " -2 -"},
        {"- +2", " -2"},
        {"2*-3", " 2 -3 *"},
        {"-(2)", " 2 -"},
        {"+x", " x"},
        {"NOT 1 = 2", " 1 2 = NOT"},
        {"NOT a AND b", " a NOT b AND"},
        {"not a or b xor c", " a NOT b OR c XOR"},
        {"1 & 2 = 2", " 1 2 2 = &"},
        {"a<=b", " a b <="},
        {"a<>b", " a b <>"},
        {"a>=b", " a b >="},
        {"7 \\ 2 MOD 3", " 7 2 \\ 3 MOD"},
        {"2 mod 3", " 2 3 MOD"},
        {"2 Mod(3)", " 2 3 MOD"},
        {"(7)MOD(4)", " 7 4 MOD"},
        {"1.5E+3", " 1500"},
        {"1E3", " 1000"},
        {"5.", " 5"},
        {".5", " 0.5"},
        {".", " 0"},
        {"1.5E", " 1.5"},
        {"2.5d2", " 250"},
        {"1.0E20", " 1E+20"},
        {"1.0e-400", " 0"},
        {"25E-1", " 2"},
        {"35E-1", " 4"},
        {"'it''s'", " \"it's\""},
        {"\"\"\"a\"\"\"", " '\"a\"'"},
        {"'say \"hi\" it''s'", " \"say \"\"hi\"\" it's\""},
        {"\"a'b\"", " \"a'b\""},
        {"''", " \"\""},
        {"pi()", " PI"},
        {"PI ()", " PI"},
        {"DEG * RAD", " DEG RAD *"},
        {"SIN (X)", " X SIN"},
        {"IIF(1,2,3)", " 1 2 3 IIF"},
        {"MID('abc', 1 + 1, 1) & 'x'", " \"abc\" 1 1 + 1 MID \"x\" &"},
        {"SIN_D(x)*COS(y)", " x SIN_D y COS *"},
        {"  x  ", " x"},
    };
    for (const auto& c : cases) {
        CExpression engine;
        engine.SetExpression(c.text);
        EXPECT_EQ(engine.ErrorCode(), 0) << c.text << ": " << engine.ErrorDescription();
        EXPECT_EQ(engine.ErrorPos(), 0) << c.text;
        EXPECT_EQ(engine.RPNExpression(), c.listing) << c.text;
    }
}

// The decimal point decides the type, not the value: 1E3 is an Int32, while 5. is a Double. The
// sign of -0.0 survives because the literal is a Double.
TEST(Compiler, WholeNumberLiteralsAreIntegersAndOthersDoubles) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"1E3", "Int32 1000"}, {"1D3", "Int32 1000"}, {"2147483647", "Int32 2147483647"},
        {"-5", "Int32 -5"},    {"5.", "Double 5"},    {"1.5E+3", "Double 1500"},
        {".5", "Double 0.5"},  {"-0.0", "Double -0"},
    };
    for (const auto& c : cases) {
        CExpression engine;
        EXPECT_EQ(Describe(engine.Evaluate(c.text)), c.value) << c.text;
    }
}

// Positions count from 1, and an error at the end of the text points one past the last character,
// so "1+" gives 3.
struct ErrorCase {
    const char* text;
    int code;
    const char* description;
    int pos;
};

// The position marks different things by error. A missing delimiter points at the opening quote,
// and missing brackets point at the function name. A surplus argument points at the comma that
// introduces it, as in POW(1,2,3) at 8, and a missing one at the closing bracket, as in POW(2) at
// 6. A comma outside a call is charged to the pending operator, or to an empty name, which leaves
// the description with a trailing space.
TEST(Compiler, ReportsErrorsWithCodeTextAndPosition) {
    const ErrorCase cases[] = {
        {"", 1, "Syntax Error: unexpected end of expression", 1},
        {"   ", 1, "Syntax Error: unexpected end of expression", 4},
        {"1+", 1, "Syntax Error: unexpected end of expression", 3},
        {"SIN(", 1, "Syntax Error: unexpected end of expression", 5},
        {"*2", 1, "Syntax Error: unknown symbol", 1},
        {"1 + )", 1, "Syntax Error: unknown symbol", 5},
        {"1 + \t2", 1, "Syntax Error: unknown symbol", 5},
        {"'abc", 1, "Syntax Error: missing string delimiter", 1},
        {"1 + \"abc", 1, "Syntax Error: missing string delimiter", 5},
        {"'it''", 1, "Syntax Error: missing string delimiter", 1},
        {"SIN X", 1, "Syntax Error: missing brackets", 1},
        {"1 + cos", 1, "Syntax Error: missing brackets", 5},
        {"2mod 3", 1, "Syntax Error", 2},
        {"2 MOD3", 1, "Syntax Error", 3},
        {"'a'AND 1", 1, "Syntax Error", 4},
        {"1+2)", 1, "Syntax Error", 4},
        {"(1+2", 1, "Syntax Error", 5},
        {"SIN(1", 1, "Syntax Error", 6},
        {"x y", 3, "Unknown operator", 3},
        {"2(3)", 3, "Unknown operator", 2},
        {"2x", 3, "Unknown operator", 2},
        {"PI(2)", 3, "Unknown operator", 3},
        {"PI ( )", 3, "Unknown operator", 4},
        {"1 ! 2", 3, "Unknown operator", 3},
        {"POW(1,2,3)", 4, "Wrong number of arguments for POW", 8},
        {"POW(2)", 4, "Wrong number of arguments for POW", 6},
        {"sin(1,2)", 4, "Wrong number of arguments for SIN", 6},
        {"IIF(1,2)", 4, "Wrong number of arguments for IIF", 8},
        {"2+(1,2)", 4, "Wrong number of arguments for +", 5},
        {"1,2", 4, "Wrong number of arguments for ", 2},
        {"(1,2)", 4, "Wrong number of arguments for ", 3},
    };
    for (const auto& c : cases) {
        CExpression engine;
        engine.SetExpression(c.text);
        EXPECT_EQ(engine.ErrorCode(), c.code) << '"' << c.text << '"';
        EXPECT_EQ(engine.ErrorDescription(), c.description) << '"' << c.text << '"';
        EXPECT_EQ(engine.ErrorPos(), c.pos) << '"' << c.text << '"';
        EXPECT_EQ(engine.Expression(), c.text);
        // The listing is blank while an error is set, even if entries were already stored.
        EXPECT_EQ(engine.RPNExpression(), "") << '"' << c.text << '"';
    }
}

TEST(Compiler, UnknownNameWithoutAutoCreateIsAnUnknownFunction) {
    CExpression engine;
    engine.AutoCreateVariables = false;
    engine.SetExpression("q+1");
    EXPECT_EQ(engine.ErrorCode(), 2);
    EXPECT_EQ(engine.ErrorDescription(), "Unknown functionq");
    EXPECT_EQ(engine.ErrorPos(), 1);
    EXPECT_EQ(engine.VariablesCount(), 0);

    engine.AutoCreateVariables = true;
    // The same text is assigned again on purpose: the flag takes effect during compilation, and an
    // unchanged text is still recompiled.
    engine.SetExpression("q+1");
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.VariablesCount(), 1);
}

TEST(Compiler, ClearErrorAfterAFailedCompileKeepsThePartialProgram) {
    CExpression engine;
    // The closing bracket first moves the pending "+" to the program and only then proves
    // unmatched, so 1 2 + is complete when the error is set.
    engine.SetExpression("1+2)");
    ASSERT_EQ(engine.ErrorCode(), 1);
    engine.ClearError();
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.ErrorDescription(), "");
    EXPECT_EQ(engine.ErrorPos(), 0);
    EXPECT_EQ(engine.RPNExpression(), " 1 2 +");
    EXPECT_EQ(Describe(engine.Value({})), "Int32 3");
}

TEST(Compiler, VariablesCreatedBeforeAFailureStay) {
    CExpression engine;
    // Compilation stops at the "*", so "a" already exists as a variable and "b" is never reached.
    engine.SetExpression("a + * b");
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(engine.VariablesCount(), 1);
    EXPECT_NE(engine.Variable(DynValue("a"), false), nullptr);
}

TEST(Compiler, EveryAssignmentRecompilesAndResetsTheError) {
    CExpression engine;
    EXPECT_EQ(engine.Expression(), "");
    EXPECT_EQ(engine.RPNExpression(), "");
    engine.SetExpression("x y");
    ASSERT_EQ(engine.ErrorCode(), 3);
    // The leading space shows that the text is stored as given, without trimming.
    engine.SetExpression(" x + y");
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.ErrorDescription(), "");
    EXPECT_EQ(engine.ErrorPos(), 0);
    EXPECT_EQ(engine.Expression(), " x + y");
    EXPECT_EQ(engine.RPNExpression(), " x y +");
}

// Entries are numbered from 1, so the arrays are one longer than rpnCount: five entries need six
// slots, and index 4 is the "+" in 2 x 1 + *.
TEST(Compiler, ASuccessfulCompileKeepsExactlyItsEntries) {
    CVariableList variables;
    CompiledProgram program;
    ErrorState error;
    Compile("2 * (x + 1)", true, variables, program, error);
    ASSERT_EQ(error.code, 0);
    EXPECT_EQ(program.rpnCount, 5);
    EXPECT_EQ(program.rpnOp.size(), 6u);
    EXPECT_EQ(program.rpnArg.size(), 6u);
    EXPECT_TRUE(program.rpnArg[4].IsEmpty());  // the "+" entry has no operand

    // The same objects are reused, so a new compile must reset the earlier results. Only the
    // operand 1 is stored, as the "+" was still pending. After a failure the arrays keep their
    // full working size of 200 entries plus slot 0; trimming happens only on success.
    Compile("1 +", true, variables, program, error);
    ASSERT_EQ(error.code, 1);
    EXPECT_EQ(program.rpnCount, 1);
    EXPECT_EQ(program.rpnOp.size(), 201u);
}

TEST(Compiler, ANulCharacterEndsTheTextLikeTheEndMarker) {
    CExpression engine;
    // The explicit length is needed because a string built from the bare literal would stop at the
    // NUL, and the compiler would never see it.
    engine.SetExpression(std::string("1+2\0junk", 8));
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.RPNExpression(), " 1 2 +");
    engine.SetExpression(std::string("1+\0", 3));
    EXPECT_EQ(engine.ErrorDescription(), "Syntax Error: unexpected end of expression");
    EXPECT_EQ(engine.ErrorPos(), 3);
    engine.SetExpression(std::string("'a\0b'", 5));  // inside a literal it is a character
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(engine.Value({}).AsString(), std::string("a\0b", 3));
}

}  // namespace
