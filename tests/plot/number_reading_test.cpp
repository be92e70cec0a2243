/*
 * Checks the conversion of numbers to 16-bit counts and of text to numbers, where input that does
 * not fit gives an empty optional.
 */
#include "plot/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CountOf, RoundsHalfToEvenWithinSixteenBits) {
    const struct {
        double number;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4},       {-2.5, -2},       {2.4999, 2},      {-0.5, 0},
                 {21, 21}, {32767, 32767}, {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CountOf(c.number).has_value()) << c.number;
        EXPECT_EQ(*CountOf(c.number), c.expected) << c.number;
    }
    // The limit applies after rounding: 32767.5 goes to 32768 and is refused, while -32768.5 above
    // goes to the even -32768 and is accepted.
    for (double outside : {32767.5, 32768.0, -32768.6, -32769.0, 1e20,
                           std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_FALSE(CountOf(outside).has_value()) << outside;
    }
}

TEST(ParseWholeNumber, AcceptsOnlyATextThatIsEntirelyANumber) {
    EXPECT_EQ(ParseWholeNumber("0.5"), 0.5);
    EXPECT_EQ(ParseWholeNumber(" 3 "), 3.0);
    EXPECT_EQ(ParseWholeNumber("2.5E-1"), 0.25);
    EXPECT_EQ(ParseWholeNumber("-4."), -4.0);
    // Blanks around a number are allowed, blanks inside are not; 1E999 is well formed but too
    // large for a double.
    for (const char* text : {"0.5-1", "", " ", "-", ".", "1,5", "1E", "3x", "1E999", "1 2"}) {
        EXPECT_FALSE(ParseWholeNumber(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
