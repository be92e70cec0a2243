#include "plot/levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LevelOf, ScaledPositionRoundedHalfToEven) {
    const struct {
        double t;
        int level;
    } cases[] = {{0, 1},     {0.025, 1}, {0.074, 1},  {0.075, 2}, {0.125, 2},
                 {0.175, 4}, {0.5, 10},  {0.975, 20}, {1, 20}};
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
    EXPECT_EQ(LevelOf(1e300, 0, 1e-300, 20, 9), 9);
    // The untouched range of a run whose every point failed.
    EXPECT_EQ(LevelOf(std::nan(""), 1e20, -1e20, 100, 0), 1);
}

}  // namespace
