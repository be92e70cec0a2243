/*
 * Pins the operator table row by row and checks the two ways in which text is turned into an
 * opcode. Scanner::MatchOperator looks for a symbol at a position in an expression and moves that
 * position past it, while FindFunction takes a whole name. Both answer 0 when nothing matches. A
 * separate table, filled by the test itself, shows which opcodes and priorities DefineSymbol
 * refuses.
 */
#include "engine/op_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_error.h"
#include "engine/scanner.h"

namespace {

// The symbol is a std::string because the one in row 6 is a single NUL character, which a C string
// would show as empty.
struct Row {
    int opcode;
    std::string symbol;
    int priority;
    int argCount;
};

TEST(OpTable, HoldsEveryRowOfTheLanguage) {
    // A larger priority binds tighter: ^ with 20 comes before the unary minus with 18, and that
    // before * with 17. The minus sign stands in two rows, 4 and 14, so a symbol alone does not
    // identify its row.
    const Row rows[] = {
        {0, "", 0, 0},
        {1, "", 0, 0},
        {2, "", 255, 1},
        {3, "(", 255, 1},
        {4, "-", 18, 0},
        {5, "NOT", 8, 0},
        {6, std::string(1, '\0'), 0, -1},
        {7, ",", 0, -1},
        {8, ")", 0, -1},
        {9, "^", 20, 0},
        {10, "*", 17, 0},
        {11, "/", 17, 0},
        {12, "\\", 16, 0},
        {13, "+", 14, 0},
        {14, "-", 14, 0},
        {15, "=", 10, 0},
        {16, "<>", 10, 0},
        {17, "<=", 10, 0},
        {18, "<", 10, 0},
        {19, ">=", 10, 0},
        {20, ">", 10, 0},
        {21, "MOD", 15, 0},
        {22, "AND", 7, 0},
        {23, "OR", 6, 0},
        {24, "XOR", 6, 0},
        {25, "&", 4, 0},
        {26, "PI", 0, 0},
        {27, "DEG", 0, 0},
        {28, "RAD", 0, 0},
        {29, "ABS", 30, 1},
        {30, "INT", 30, 1},
        {31, "FIX", 30, 1},
        {32, "SGN", 30, 1},
        {33, "SQR", 30, 1},
        {34, "LOG", 30, 1},
        {35, "LN", 30, 1},
        {36, "EXP", 30, 1},
        {37, "SIN", 30, 1},
        {38, "ASIN", 30, 1},
        {39, "COS", 30, 1},
        {40, "ACOS", 30, 1},
        {41, "TAN", 30, 1},
        {42, "ATN", 30, 1},
        {43, "ATAN", 30, 1},
        {44, "SEC", 30, 1},
        {45, "CSC", 30, 1},
        {46, "COT", 30, 1},
        {47, "SIN_D", 30, 1},
        {48, "COS_D", 30, 1},
        {49, "TAN_D", 30, 1},
        {50, "POW", 30, 2},
        {51, "MIN", 30, 2},
        {52, "MAX", 30, 2},
        {53, "IIF", 30, 3},
        {54, "LEN", 30, 1},
        {55, "ASC", 30, 1},
        {56, "SPACE", 30, 1},
        {57, "STRING", 30, 2},
        {58, "LEFT", 30, 2},
        {59, "RIGHT", 30, 2},
        {60, "MID", 30, 3},
        {61, "INSTR", 30, 3},
    };
    const COpTable& table = StandardOpTable();
    // Raising op::kCount without adding a row here stops the test, so a new operator cannot go
    // unpinned.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(op::kCount));
    for (const Row& row : rows) {
        EXPECT_EQ(table.Symbol(row.opcode), row.symbol) << row.opcode;
        EXPECT_EQ(table.Priority(row.opcode), row.priority) << row.opcode;
        EXPECT_EQ(table.ArgCount(row.opcode), row.argCount) << row.opcode;
    }
    // The NUL must count as one character of the symbol; an empty symbol would fail here.
    EXPECT_EQ(table.Symbol(op::End).size(), 1u);
}

TEST(OpTable, DefineSymbolRejectsRowsAndPrioritiesOutOfRange) {
    COpTable table;
    // Turns the outcome into a number so that one EXPECT_EQ covers both cases: the error's kind,
    // or -1 when nothing is thrown. An exception of another type escapes and fails the test.
    const auto kindOf = [&](int16_t opcode, int16_t priority) {
        try {
            table.DefineSymbol(opcode, "?", priority, 0);
        } catch (const EngineError& e) {
            return static_cast<int>(e.Kind());
        }
        return -1;
    };
    constexpr auto kPastLast = static_cast<int16_t>(op::kCount);
    constexpr auto kLast = static_cast<int16_t>(op::kCount - 1);
    EXPECT_EQ(kindOf(kPastLast, 0), static_cast<int>(EngineErrorKind::IndexOutOfRange));
    EXPECT_EQ(kindOf(-1, 0), static_cast<int>(EngineErrorKind::IndexOutOfRange));
    // Opcode 10 is a valid row, so the refusal comes from the priority alone.
    EXPECT_EQ(kindOf(10, 256), static_cast<int>(EngineErrorKind::Overflow));
    EXPECT_EQ(kindOf(10, -1), static_cast<int>(EngineErrorKind::Overflow));
    // The last row and the highest priority are both accepted, and the next line shows that the
    // symbol was stored.
    EXPECT_EQ(kindOf(kLast, 255), -1);
    EXPECT_EQ(table.Symbol(kLast), "?");
}

TEST(MatchOperator, TakesTheFirstRowWhoseSymbolStandsAtThePosition) {
    // Positions count from 1: in "a<=b" the operator starts at 2 and the scan goes on at 4. The
    // rows for <> and <= come before the one for <, so the longer symbol wins. A minus gives
    // Subtract although the unary row with the same symbol has a lower opcode. Word operators
    // match in any case, and without a match the position stays put.
    const struct {
        const char* text;
        int position;
        int opcode;
        int after;
    } cases[] = {
        {"a<=b", 2, op::LessEqual, 4},
        {"a<>b", 2, op::NotEqual, 4},
        {"a>=b", 2, op::GreaterEqual, 4},
        {"a<b", 2, op::Less, 3},
        {"a>b", 2, op::Greater, 3},
        {"a-b", 2, op::Subtract, 3},
        {"a mod b", 3, op::Mod, 6},
        {"a Xor b", 3, op::Xor, 6},
        {"a\\b", 2, op::IntDivide, 3},
        {"a b", 3, 0, 3},
        {"a(", 2, 0, 2},
    };
    for (const auto& c : cases) {
        const std::string work = std::string(c.text) + '\0';
        int64_t pos = c.position;
        EXPECT_EQ(Scanner(work).MatchOperator(pos), c.opcode) << c.text;
        EXPECT_EQ(pos, c.after) << c.text;
    }
    // The explicit length keeps the NUL in the string; position 2 stands on it, and it matches as
    // the End symbol.
    const std::string end("1\0", 2);
    int64_t pos = 2;
    EXPECT_EQ(Scanner(end).MatchOperator(pos), op::End);
}

TEST(FindFunction, MatchesUpperCaseNamesOfConstantsAndFunctions) {
    // The whole name must agree: NOT is found, but NOTE is not taken as NOT with a letter left
    // over.
    EXPECT_EQ(FindFunction("NOT"), op::Not);
    EXPECT_EQ(FindFunction("NOTE"), 0);
    EXPECT_EQ(FindFunction("SIN"), op::Sin);
    EXPECT_EQ(FindFunction("PI"), op::Pi);
    EXPECT_EQ(FindFunction("SIN_D"), op::SinD);
    EXPECT_EQ(FindFunction("MOD"), 0);  // word operators are not names
    EXPECT_EQ(FindFunction("sin"), 0);  // callers upper-case first
}

}  // namespace
