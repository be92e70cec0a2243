/*
 * Checks the ticks of an axis whose span is given in decimal logarithms. LogTicks gets the span
 * and the most ticks wanted, and returns positions that are still logarithms with labels that say
 * the z values. One test compares the labels of several spans and reads each back to check its
 * position; the other takes a span of no length.
 */
#include "figure/log_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Labels = std::vector<std::string>;

// Spans of logarithms and the z values their ticks say.
TEST(LogTicks, PowersOfTenThenTheirMultiplesThenEvenZValues) {
    // From -30 to 30 there are 61 powers of ten; every sixth gives 11, just within the most
    // allowed.
    const struct {
        double low, high;
        int most;
        Labels labels;
    } cases[] = {
        {-2.17, 2.17, 12, {"0.01", "0.1", "1", "10", "100"}},
        {-6, -1, 12, {"1e-6", "1e-5", "0.0001", "0.001", "0.01", "0.1"}},
        {4, 7, 12, {"10000", "100000", "1e6", "1e7"}},
        {-30,
         30,
         11,
         {"1e-30", "1e-24", "1e-18", "1e-12", "1e-6", "1", "1e6", "1e12", "1e18", "1e24", "1e30"}},
        {0, std::log10(16.0), 12, {"1", "2", "5", "10"}},
        {-0.5, 0.4, 12, {"0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "2"}},
        {0,
         std::log10(3.0),
         12,
         {"1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2", "2.4", "2.6", "2.8", "3.0"}},
    };
    for (const auto& c : cases) {
        const AxisTicks ticks = LogTicks({c.low, c.high}, c.most);
        EXPECT_EQ(ticks.labels, c.labels) << c.low << ".." << c.high;
        ASSERT_EQ(ticks.values.size(), ticks.labels.size());
        for (size_t k = 0; k < ticks.values.size(); ++k) {
            // Each tick sits at the logarithm of the value it says, inside the span.
            EXPECT_NEAR(ticks.values[k], std::log10(std::stod(ticks.labels[k])), 1e-12);
            EXPECT_GE(ticks.values[k], c.low - 1e-9);
            EXPECT_LE(ticks.values[k], c.high + 1e-9);
        }
    }
}

TEST(LogTicks, OneValueIsOneTickSayingIt) {
    // 10 to the power 2 is 100: the label says z, the position stays 2.
    const AxisTicks ticks = LogTicks({2, 2}, 10);
    EXPECT_EQ(ticks.labels, (Labels{"100"}));
    EXPECT_EQ(ticks.values, (std::vector<double>{2}));
}

}  // namespace
