/*
 * Checks the text NumString gives for a number, a spacing value and a third argument. One table
 * test compares each row's number with its expected text, and three groups of rows feed it small,
 * medium and large numbers with the third argument at 0. The separate tests then take the edges
 * between brackets, the arguments that give no digits, and numbers that are not finite.
 */
#include "rules/num_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct NumCase {
    double num;
    // The rows use 0, 1 or 2. A higher value leaves room for more digits: 0.5 is 0.5000 at 0 and
    // 0.50000 at 1.
    uint8_t nspace;
    const char* expected;
};

class NumStringTable : public testing::TestWithParam<NumCase> {};

TEST_P(NumStringTable, FormatsAsThePictureOfItsBracket) {
    const NumCase& c = GetParam();
    EXPECT_EQ(NumString(c.num, c.nspace, 0), c.expected) << "Num = " << c.num;
}

// The bracket follows the number before rounding: 9.99996 keeps four decimals and becomes 10.0000.
// Minus zero loses its sign, while -0.00001 keeps it although its digits round to zero. 0.03125 is
// exact in binary, so it is a true tie at four decimals and goes to the even digit, 0.0312.
INSTANTIATE_TEST_SUITE_P(
    SmallAndZero, NumStringTable,
    testing::Values(NumCase{0, 0, "0.000"}, NumCase{-0.0, 0, "0.000"}, NumCase{0, 2, "0.000"},
                    NumCase{0.5, 0, "0.5000"}, NumCase{3.14159, 0, "3.1416"},
                    NumCase{0.00001, 0, "0.0000"}, NumCase{-0.00001, 0, "-0.0000"},
                    NumCase{9.99996, 0, "10.0000"}, NumCase{10, 0, "10.0000"},
                    NumCase{1e-300, 0, "0.0000"}, NumCase{0.03125, 0, "0.0312"},
                    NumCase{0.5, 1, "0.50000"}, NumCase{1.5, 2, "1.500000"}));

// Above 100 a decimal part that rounds away is dropped with its point: at spacing 0, 250.01 gives
// 250 but 250.37 gives 250.4. Spacing 1 has room for one more digit and gives 250.01.
INSTANTIATE_TEST_SUITE_P(Medium, NumStringTable,
                         testing::Values(NumCase{10.5, 0, "10.5"}, NumCase{12.25, 0, "12.25"},
                                         NumCase{12.0, 0, "12.0"}, NumCase{100, 0, "100.0"},
                                         NumCase{250.37, 0, "250.4"}, NumCase{250.01, 0, "250"},
                                         NumCase{-250.01, 0, "-250"}, NumCase{1000, 0, "1000"},
                                         NumCase{1234.4, 0, "1234"}, NumCase{100000, 0, "100000"},
                                         NumCase{-99999.6, 0, "-100000"}, NumCase{10.5, 1, "10.50"},
                                         NumCase{10.125, 1, "10.125"}, NumCase{250.01, 1, "250.01"},
                                         NumCase{250.3, 1, "250.3"}, NumCase{1234.4, 1, "1234.4"},
                                         NumCase{1234.04, 1, "1234"}, NumCase{12.25, 2, "12.250"},
                                         NumCase{250.01, 2, "250.01"},
                                         NumCase{1234.45, 2, "1234.45"},
                                         NumCase{1234.4, 2, "1234.4"}));

// The spacing moves the start of the exponent form: 123456 takes it at 0 and 1, while at 2 even
// 1000000 is still written plainly and 1234567 takes it with three decimals.
INSTANTIATE_TEST_SUITE_P(
    Large, NumStringTable,
    testing::Values(NumCase{123456, 0, "1.23E+05"}, NumCase{-123456, 0, "-1.23E+05"},
                    NumCase{1e20, 0, "1.00E+20"}, NumCase{-1e20, 0, "-1.00E+20"},
                    NumCase{999999, 0, "1.00E+06"}, NumCase{1e100, 0, "1.00E+100"},
                    NumCase{123456, 1, "1.23E+05"}, NumCase{123456.7, 2, "123456.7"},
                    NumCase{1000000, 2, "1000000.0"}, NumCase{1234567, 2, "1.235E+06"}));

// The brackets start just above the powers of ten: ln 10 is taken in single precision.
TEST(NumString, BracketsStartJustAboveThePowersOfTen) {
    // Single-precision ln 10 is about 3.2e-8 too large, which moves this edge to about
    // 10.00000032, between the two numbers tried.
    EXPECT_EQ(NumString(10.0000003, 0, 0), "10.0000");
    EXPECT_EQ(NumString(10.0000004, 0, 0), "10.0");
    // The shift grows with the power: five times 3.2e-8 of 100000 is about 0.016, so the edge lies
    // near 100000.016.
    EXPECT_EQ(NumString(100000.01, 0, 0), "100000");
    EXPECT_EQ(NumString(100000.02, 0, 0), "1.00E+05");
}

TEST(NumString, OtherFormatOrSpaceGivesEmptyText) {
    EXPECT_EQ(NumString(5, 0, 1), "");
    // Zero keeps its text where 5 gets none, so it must be handled before the third argument
    // counts.
    EXPECT_EQ(NumString(0, 0, 1), "0.000");
    EXPECT_EQ(NumString(5, 3, 0), "");
    // The sign is written apart from the digits, so it stays when a spacing of 3 yields none.
    EXPECT_EQ(NumString(-5, 3, 0), "-");
}

TEST(NumString, NonFiniteNumbersDoNotFail) {
    EXPECT_EQ(NumString(std::nan(""), 0, 0), "");
    // For infinity the wording is left open; the test asks only that some text comes back.
    EXPECT_FALSE(NumString(HUGE_VAL, 0, 0).empty());
}

}  // namespace
