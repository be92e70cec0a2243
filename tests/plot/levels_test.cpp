/*
 * Checks two functions: NearestEven, compared with std::nearbyint on picked and random values, and
 * LevelOf, which maps a value within a range to a level number. The last argument of LevelOf is
 * the previous level, the answer it falls back on when the value has no usable position in the
 * range.
 */
#include "plot/levels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The painters' rounding is the C library's, bit for bit: halves, signs and zeros, the edge of
// 2^52, whole numbers beyond it, infinities and NaN, and a sweep of ordinary values.
TEST(NearestEven, IsNearbyIntBitForBit) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and rounding down would give
    // 1 instead of 0.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  2.5,
                                  -2.5,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  4503599627370496.0,
                                  4503599627370497.0,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  4.9e-324,
                                  -4.9e-324,
                                  kInf,
                                  -kInf,
                                  32767.5,
                                  -32768.5,
                                  20.000000000000004};
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> spread(-40000, 40000);
    for (int k = 0; k < 20000; ++k) values.push_back(spread(random));
    // Quarters are exact in binary, so this sweep from -50 to 50 hits real ties.
    for (int k = -200; k <= 200; ++k) values.push_back(k * 0.25);
    for (double x : values) {
        // Comparing bits tells -0.0 from 0.0, which == does not; -0.5 must round to -0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(NearestEven(x)),
                  std::bit_cast<uint64_t>(std::nearbyint(x)))
            << x;
    }
    EXPECT_TRUE(std::isnan(NearestEven(std::nan(""))));
}

TEST(LevelOf, ScaledPositionRoundedHalfToEven) {
    const struct {
        double t;
        int level;
    } cases[] = {{0, 1},     {0.025, 1}, {0.074, 1},  {0.075, 2}, {0.125, 2},
                 {0.175, 4}, {0.5, 10},  {0.975, 20}, {1, 20}};
    // The position is t * 20: 0.125 gives 2.5 and goes to 2, 0.175 gives 3.5 and goes to 4, and
    // 0.025 gives 0.5, which rounds to 0 and is raised to 1.
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOf(c.t, 0, 1, 20, 7), c.level) << "t = " << c.t;
    }
}

TEST(LevelOf, OnARangeThatDoesNotStartAtZero) {
    EXPECT_EQ(LevelOf(-3, -3, 5, 100, 0), 1);
    EXPECT_EQ(LevelOf(5, -3, 5, 100, 0), 100);
    EXPECT_EQ(LevelOf(1, -3, 5, 100, 0), 50);
}

TEST(LevelOf, EqualRangeKeepsThePreviousLevel) {
    // The position would be 0 / 0 here, so the previous level is used, but still limited: 0
    // becomes 1 and 50 becomes 20.
    EXPECT_EQ(LevelOf(2, 2, 2, 20, 0), 1);
    EXPECT_EQ(LevelOf(2, 2, 2, 20, 13), 13);
    EXPECT_EQ(LevelOf(2, 2, 2, 20, 50), 20);
}

TEST(LevelOf, LimitsToOneAndTheLevelCount) {
    EXPECT_EQ(LevelOf(2, 0, 1, 20, 0), 20);    // above the range
    EXPECT_EQ(LevelOf(-1, 0, 1, 20, 0), -20);  // only 0 becomes 1
    EXPECT_EQ(LevelOf(0.5, 0, 1, 0, 0), 0);    // no levels: nothing to draw
}

TEST(LevelOf, NoNumberKeepsThePreviousLevel) {
    EXPECT_EQ(LevelOf(std::nan(""), 0, 1, 20, 9), 9);
    // 1e300 / 1e-300 overflows to infinity, which counts as no number just as NaN does.
    EXPECT_EQ(LevelOf(1e300, 0, 1e-300, 20, 9), 9);
    // The untouched range of a run whose every point failed.
    EXPECT_EQ(LevelOf(std::nan(""), 1e20, -1e20, 100, 0), 1);
}

}  // namespace
