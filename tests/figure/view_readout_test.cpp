// The exploring view's readout: digits enough to tell neighbouring pixels and levels apart.
#include "figure/view_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

double ReadBack(const std::string& text, const char* name) {
    const size_t at = text.find(std::string(name) + " = ");
    return std::strtod(text.c_str() + at + 4, nullptr);
}

TEST(ViewReadout, NeighbouringPixelsReadApartAtAnyZoom) {
    for (double at : {0.5, -3.0, 1e6, 123456.789, 7e-300}) {
        for (double pixel : {1e-2, 1e-9, 1e-15 * std::abs(at) * 4}) {
            const ReadoutTolerance tolerance{pixel / 4, pixel / 4, 0};
            for (int k = 0; k < 5; ++k) {
                const double x = at + k * pixel, next = x + pixel;
                const std::string here = ViewReadoutText(x, at, 1.0, tolerance);
                const std::string there = ViewReadoutText(next, at, 1.0, tolerance);
                EXPECT_NE(here, there) << here;
                EXPECT_NEAR(ReadBack(here, "x"), x, pixel / 4) << here;
                EXPECT_NEAR(ReadBack(there, "x"), next, pixel / 4) << there;
            }
        }
    }
    EXPECT_EQ(ViewReadoutText(0.25, -1.5e-7, std::nullopt, {1e-3, 1e-9, 0}),
              "x = 0.25, y = -1.5e-07, z = undefined");
}

// A bar from 4.87171e-03 to 4.8718e-03 in 20 levels: the readout tells its levels apart.
TEST(ViewReadout, ZCarriesTheDigitsThatTellTheBarsLevelsApart) {
    const double zMin = 4.87171e-03, zMax = 4.8718e-03;
    const double level = (zMax - zMin) / 20;
    const double tolerance = LevelTolerance(zMin, zMax, 20, false, zMin);
    EXPECT_LE(tolerance, level / 4);
    const std::string low = ViewReadoutText(0, 0, zMin + level * 0.5, {1, 1, tolerance});
    const std::string high = ViewReadoutText(0, 0, zMin + level * 1.5, {1, 1, tolerance});
    EXPECT_NE(low, high);
    EXPECT_NEAR(ReadBack(low, "z"), zMin + level * 0.5, level / 4) << low;
    // Under log scale the bar spans log10(z): a level is a share of the value.
    const double logTolerance = LevelTolerance(2, 3, 10, true, 500);
    EXPECT_NEAR(logTolerance, 500 * 0.1 * 0.01 * std::log(10), 1e-9);
    // A bar of one value: a few significant digits.
    EXPECT_DOUBLE_EQ(LevelTolerance(1, 1, 10, false, 2.5), 2.5e-6);
}

}  // namespace
