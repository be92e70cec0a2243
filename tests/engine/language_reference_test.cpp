// The language reference is what the operator rows give, and what its fixed text claims is what
// the engine does.
#include "engine/language_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/expression.h"
#include "engine/operators.h"

namespace {

// Binary mode keeps line ends as they are stored, so the comparison is byte for byte. A file that
// cannot be opened gives an empty text rather than an error, and the caller then reports a
// difference.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LanguageReference, TheCheckedInFileIsWhatTheRowsGive) {
    const std::string path = std::string(ZEPHYL_SOURCE_DIR) + "/docs/LANGUAGE.md";
    // Comparing inside EXPECT_TRUE keeps gtest from printing both whole documents when they
    // differ.
    EXPECT_TRUE(FileText(path) == LanguageReferenceMarkdown())
        << path << " differs from what the operator rows give; write it afresh with\n"
        << "    cmake --build build --target language-doc";
}

// A new operator or function without a summary would be missing from the reference.
TEST(LanguageReference, EveryOperatorAndFunctionIsDescribedAndListed) {
    const std::string markdown = LanguageReferenceMarkdown();
    const std::string list = FunctionListText();
    for (const OperatorRow& row : kOperators) {
        const bool named = row.code >= op::kFirstName;
        const bool operation = row.code == op::Negate || row.code == op::Not ||
                               (row.code >= op::kFirstBinary && row.code <= op::kLastOperator);
        if (!named && !operation) continue;
        const std::string symbol(row.symbol);
        EXPECT_FALSE(row.summary.empty()) << symbol;
        // The parenthesis stays open so that any argument list may follow: a row ABS with one
        // argument is sought as "ABS(a", a name without arguments as the bare symbol, and a binary
        // + as "a + b".
        std::string usage = named && row.argCount > 0 ? symbol + "(a" : symbol;
        if (row.code == op::Negate) usage = "-a";
        if (row.code == op::Not) usage = "NOT a";
        if (!named && row.code >= op::kFirstBinary) usage = "a " + symbol + " b";
        // The backtick ties the match to the start of a code span; without it "SIN(a" would also
        // be found inside "ASIN(a".
        EXPECT_NE(markdown.find("`" + usage), std::string::npos) << symbol;
        EXPECT_NE(list.find(usage), std::string::npos) << symbol;
        if (!row.example.empty()) {
            EXPECT_NE(markdown.find("`" + std::string(row.example) + "`"), std::string::npos);
        }
    }
}

struct Claim {
    const char* expression;
    const char* inWords;
};

TEST(LanguageReference, ValuesAreNamedWithTheirKinds) {
    // A numeral without a decimal point is a whole number even with an exponent: 1e-3 becomes 0
    // and 25E-1 becomes 2, while 1.0e-3 stays a double. In the same way 3e9 is beyond the 32-bit
    // range but 3.0e9 is not.
    const Claim claims[] = {
        {"1E3", "the whole number 1000"},
        {"1e-3", "the whole number 0"},
        {"1.0e-3", "the double 0.001"},
        {"25E-1", "the whole number 2"},
        {"3e9", "refused: out of range"},
        {"2147483647", "the whole number 2147483647"},
        {"-2147483648", "refused: out of range"},  // the digits overflow before the sign
        {"3.0e9", "the double 3000000000"},
        {"2E", "refused: cannot be read"},
        {"LOG(100)", "the double 2"},
        {"SIN_D(90)", "the double 1"},
        {"SQR(9)", "the double 3"},
        {"-2^2", "the double 4"},
        {"1 < 2", "True (-1)"},
        {"MID('banana', 2, 3)", "the text \"ana\""},
        {"1 / 0", "fails: \"Division by zero\""},
        {"2x", "refused: Unknown operator"},
        {"PI()", "the double 3.14159265358979"},
        {"q + 1", "the whole number 1"},          // a name nobody sets counts as 0
        {"1\t+ 2", "refused: Unknown operator"},  // a tab is not a blank
        {"2 mod 3", "the whole number 2"},
        {"2mod 3", "refused: Syntax Error"},
    };
    for (const Claim& c : claims) EXPECT_EQ(ValueInWords(c.expression), c.inWords) << c.expression;
}

// Claims of the fixed text about expressions in x.
TEST(LanguageReference, WhatItSaysOfXHolds) {
    CExpression engine;
    engine.SetExpression("-x^2");
    // The power binds before the minus here, giving -(3^2) = -9. With a literal the sign goes with
    // the number instead, which is why -2^2 is 4 in the claims above.
    EXPECT_EQ(engine.Value({DynValue(3.0)}).ToDouble(), -9.0);
    engine.SetExpression("IIF(x = 0, 0, 1 / x)");
    // At x = 0 the condition picks the plain 0, yet 1 / x is evaluated too and its failure counts:
    // IIF does not shield the branch it leaves out. The failure is read from the engine
    // afterwards, so the returned value is ignored.
    engine.Value({DynValue(0.0)});
    EXPECT_EQ(engine.ErrorDescription(), "Division by zero");
}

}  // namespace
