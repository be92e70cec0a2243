// A block's range found many points at a time must be the one that tracking its values one by one,
// in order and with strict comparisons, finds: the same numbers, the same sign of a zero.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "plot/line_sampler_range.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

ValueRange OneByOne(const std::vector<double>& values) {
    ValueRange r{kInf, -kInf};
    for (const double e : values) {
        if (e < r.lo) r.lo = e;
        if (e > r.hi) r.hi = e;
    }
    return r;
}

void ExpectSameBits(const std::vector<double>& values) {
    const ValueRange expected = OneByOne(values);
    const ValueRange found = RangeOfValues(values.data(), static_cast<int>(values.size()));
    EXPECT_EQ(std::bit_cast<uint64_t>(found.lo), std::bit_cast<uint64_t>(expected.lo))
        << found.lo << " " << expected.lo << " of " << values.size();
    EXPECT_EQ(std::bit_cast<uint64_t>(found.hi), std::bit_cast<uint64_t>(expected.hi))
        << found.hi << " " << expected.hi << " of " << values.size();
}

TEST(RangeOfValues, ZerosKeepTheSignOfTheFirstAndNaNsArePassedOver) {
    const std::vector<std::vector<double>> cases = {
        {},
        {kNaN},
        {2.5},
        {0.0, -0.0},
        {-0.0, 0.0},
        {1, 2, 3, 4, 5, 6, 7, 8, 0.0, 9, -0.0},                 // zero beyond the first eight
        {1, 2, 3, 4, 5, 6, 7, -0.0, 1, 2, 3, 4, 5, 6, 7, 0.0},  // zeros in different lanes
        {-0.0, -1, -2, -3, -4, -5, -6, -7, 0.0},                // zero the largest
        {kNaN, 3, kNaN, -4, kNaN, kNaN, kNaN, kNaN, 1, kNaN},
        {kInf, -kInf, 1, 2},
        {1e300, -1e300, 5e20, -5e20, 1, 1, 1, 1, 1},
    };
    for (const auto& values : cases) ExpectSameBits(values);
}

// Every count up to a block and beyond, with few distinct values so that ties abound, and pools
// where a zero is the smallest or the largest value, so that its sign is at stake.
TEST(RangeOfValues, RandomBlocksOfEveryCount) {
    std::mt19937_64 random(3);
    const std::vector<std::vector<double>> pools = {
        {0.0, -0.0, kNaN, 1.0}, {0.0, -0.0, kNaN, -1.0}, {0.0, -0.0}, {0.0, -0.0, 1.0, -1.0, 2.5}};
    for (int count = 0; count <= 300; ++count) {
        for (const auto& pool : pools) {
            for (int round = 0; round < 4; ++round) {
                std::vector<double> values(static_cast<size_t>(count));
                for (double& e : values) e = pool[random() % pool.size()];
                ExpectSameBits(values);
            }
        }
    }
}

}  // namespace
