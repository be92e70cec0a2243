/*
 * Checks the helpers behind number fields: reading the number a text begins with, writing an
 * exponent form as plain decimals, filtering typed keys and counting a character. LeadingNumber
 * yields 0 both for no number and for one too large, while TryLeadingNumber keeps the two apart.
 */
#include "rules/grid_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

struct LeadingCase {
    const char* text;
    double expected;
};

TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith) {
    // Reading stops at the first character that cannot continue the number, so "1,5" gives 1. An
    // exponent letter without digits is left out, so "7E-" gives 7.
    const LeadingCase cases[] = {
        {"5-", 5},          {"1,5", 1},    {"2.", 2},
        {"-", 0},           {"", 0},       {"  -2.5", -2.5},
        {"+3", 3},          {".5", 0.5},   {"-.25x", -0.25},
        {".", 0},           {"-.", 0},     {"1.2.3", 1.2},
        {"1.5E2", 150},     {"1e2", 100},  {"2E-3", 0.002},
        {"2E+3", 2000},     {"7E", 7},     {"7E-", 7},
        {"7E+x", 7},        {"E5", 0},     {"x5", 0},
        {"0.0404", 0.0404}, {"1E-400", 0}, {"1 2", 1},
        {"1E400", 0},       {"-1E400", 0}, {"0E99999999999999999999", 0},
    };
    for (const LeadingCase& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(LeadingNumber, TellsANumberTooLargeForADouble) {
    EXPECT_FALSE(TryLeadingNumber("1E309").has_value());
    EXPECT_FALSE(TryLeadingNumber(std::string(400, '9')).has_value());
    EXPECT_EQ(TryLeadingNumber("1E308"), 1e308);
    // The value is 1e-326, below the smallest double above 0, and becomes 0. Too small still
    // counts as a number; too large does not.
    EXPECT_EQ(TryLeadingNumber("0.000001E-320"), 0.0);
    EXPECT_EQ(TryLeadingNumber("abc"), 0.0);
}

TEST(ExpandExponent, WritesMTimesTenToTheEAsPlainDecimals) {
    EXPECT_EQ(ExpandExponent("1.5E2"), "150");
    EXPECT_EQ(ExpandExponent("1E2"), "100");
    EXPECT_EQ(ExpandExponent("-2E-3"), "-0.002");
    EXPECT_EQ(ExpandExponent("E5"), "0");
    EXPECT_EQ(ExpandExponent("-0E5"), "0");
    EXPECT_EQ(ExpandExponent("5E"), "5");  // an exponent of no number is 0
}

TEST(ExpandExponent, TextReadsBackAsTheValueAndHasNoExponent) {
    for (const char* text : {"1E30", "1.1E-5", "3E300", "-7.25E-200", "1E-320"}) {
        std::optional<std::string> expanded = ExpandExponent(text);
        ASSERT_TRUE(expanded.has_value()) << text;
        EXPECT_EQ(expanded->find_first_of("Ee"), std::string::npos) << *expanded;
        std::string_view whole = text;
        size_t e = whole.find('E');
        double mantissa = LeadingNumber(whole.substr(0, e));
        double exponent = LeadingNumber(whole.substr(e + 1));
        // Exact equality, so the decimals must carry enough digits to give back the very same
        // double, even for 1E-320.
        EXPECT_EQ(LeadingNumber(*expanded), mantissa * std::pow(10.0, exponent)) << text;
    }
    // A 1 and 30 more digits, with no decimal point after them.
    EXPECT_EQ(ExpandExponent("1E30")->size(), 31u);
}

TEST(ExpandExponent, FailsWithoutAnEOrWhenTooLarge) {
    // "0E400" fails although its product would be 0, because 10 to the 400th is itself beyond a
    // double.
    for (const char* text : {"150", "", "1E309", "0E400", "1E5E2", "9E308"}) {
        EXPECT_FALSE(ExpandExponent(text).has_value()) << text;
    }
}

struct KeyCase {
    char key;
    const char* text;
    bool letThrough;
};

TEST(CheckNum, FiltersKeysByTheWholeText) {
    // A "-" passes if the text has none yet, or if its first one follows an exponent letter, as in
    // "1e-5". An "E" needs a text that is not blank and has no "E" or "e" so far.
    const KeyCase cases[] = {
        {'.', "1.5", false},  {'.', "15", true},    {'.', "", true},     {'-', "", true},
        {'-', "5", true},     {'-', "-5", false},   {'-', "1E", true},   {'-', "1E-", true},
        {'-', "5-", false},   {'-', " -5 ", false}, {'-', "1e-5", true}, {'E', "", false},
        {'e', "   ", false},  {'e', "1E5", false},  {'E', "1e5", false}, {'e', "15", true},
        {'E', "15", true},    {'x', "1", false},    {' ', "1", false},   {',', "1", true},
        {'0', "", true},      {'9', "1E5", true},   {'+', "", false},    {'a', "", false},
        {'-', "1E-5-", true},  // the first "-" decides, not the last
        {'-', "-1E", false},   // nor the last character
    };
    for (const KeyCase& c : cases) {
        // The filter returns the key itself to let it through and 0 to discard it.
        int16_t expected = c.letThrough ? c.key : 0;
        EXPECT_EQ(CheckNum(c.key, c.text), expected)
            << "'" << c.key << "' into \"" << c.text << '"';
    }
}

TEST(CheckNum, LetsEditingKeysThroughAndDiscardsOtherControlCodes) {
    // Backspace, tab and enter, which edit or leave a field rather than add to its text.
    for (int16_t key : {8, 9, 13}) EXPECT_EQ(CheckNum(key, "12"), key);
    for (int16_t key : {1, 3, 22, 24, 26, 27, 127, 200, -1}) EXPECT_EQ(CheckNum(key, "12"), 0);
}

TEST(NumInStr, CountsTheCharacter) {
    EXPECT_EQ(NumInStr("E", "1E5E"), 2);
    EXPECT_EQ(NumInStr("E", ""), 0);
    EXPECT_EQ(NumInStr("E", "1e5"), 0);
    EXPECT_EQ(NumInStr("", "abc"), 0);
    EXPECT_EQ(NumInStr("EE", "EEEE"), 0);
    // The count stops at 32767, the largest signed 16-bit number, instead of reaching 40000.
    EXPECT_EQ(NumInStr("x", std::string(40000, 'x')), 32767);
}

}  // namespace
