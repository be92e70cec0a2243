/*
 * Checks the conversion of numbers to text and back. NumberText has its own digit limit for
 * doubles and for singles, and writes integers in full; ParseNumber reports an outcome and hands
 * the number back through its second argument. The last test chains the two, within the precision
 * that the text keeps.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(NumberText, DoublesUseFifteenDigitsAndTheExponentForm) {
    // Plain digits reach up to 15 places, so 123456789012345 is written out but 1e15 is not; on
    // the small side 0.0001 is plain and 1e-5 is not. The sum 0.1 + 0.2 is slightly above 0.3,
    // which the fifteenth digit no longer shows. Negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2, "2"},
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1e10, "10000000000"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {1.0 / 3, "0.333333333333333"},
        {3.14159265358979, "3.14159265358979"},
        {1.5e300, "1.5E+300"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, SinglesUseSevenDigits) {
    // Widened to a double and written with fifteen digits, 0.1f would show as 0.100000001490116.
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(1.0f / 3), "0.3333333");
    EXPECT_EQ(NumberText(2.5f), "2.5");
    EXPECT_EQ(NumberText(1e20f), "1E+20");
}

TEST(NumberText, IntegersArePlainDigits) {
    EXPECT_EQ(NumberText(int32_t{0}), "0");
    // The smallest value is built by subtraction because 2147483648 does not fit an int before the
    // minus applies.
    EXPECT_EQ(NumberText(int32_t{-2147483647 - 1}), "-2147483648");
}

TEST(ParseNumber, ReadsDecimalNumeralsOnly) {
    // Too small is not an error: 1e-400 reads as 0, and a zero mantissa stays 0 under any
    // exponent, as in 0e99999. The value column counts only in the Ok rows.
    const struct {
        const char* text;
        NumberParse outcome;
        double value;
    } cases[] = {
        {"12.5", NumberParse::Ok, 12.5},       {"  -3 ", NumberParse::Ok, -3},
        {"+.5", NumberParse::Ok, 0.5},         {"5.", NumberParse::Ok, 5},
        {"1.5E+3", NumberParse::Ok, 1500},     {"1e-3", NumberParse::Ok, 0.001},
        {"1D3", NumberParse::Ok, 1000},        {"0001", NumberParse::Ok, 1},
        {"1e-400", NumberParse::Ok, 0},        {"0e99999", NumberParse::Ok, 0},
        {"1e400", NumberParse::Overflow, 0},   {"123456789e305", NumberParse::Overflow, 0},
        {"0.000001e-320", NumberParse::Ok, 0}, {"", NumberParse::NotNumber, 0},
        {" ", NumberParse::NotNumber, 0},      {".", NumberParse::NotNumber, 0},
        {"-", NumberParse::NotNumber, 0},      {"1E", NumberParse::NotNumber, 0},
        {"1e+", NumberParse::NotNumber, 0},    {"1.2.3", NumberParse::NotNumber, 0},
        {"abc", NumberParse::NotNumber, 0},    {"inf", NumberParse::NotNumber, 0},
        {"nan", NumberParse::NotNumber, 0},    {"0x10", NumberParse::NotNumber, 0},
        {"1 2", NumberParse::NotNumber, 0},
    };
    for (const auto& c : cases) {
        // No Ok row expects -1, so a parse that reports success without storing a number fails.
        double value = -1;
        EXPECT_EQ(ParseNumber(c.text, value), c.outcome) << '"' << c.text << '"';
        if (c.outcome == NumberParse::Ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ParseNumber, ReadsBackEveryListedDouble) {
    for (double v : {0.1, 1.0 / 3, 6.02214076e23, 1e-300, 123456.789}) {
        double back = 0;
        ASSERT_EQ(ParseNumber(NumberText(v), back), NumberParse::Ok);
        // Fifteen digits do not identify every double, but their rounding is off by at most 5
        // parts in 10^15, which lies within this relative tolerance.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
    }
}

}  // namespace
