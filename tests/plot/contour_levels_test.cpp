/*
 * Checks the three ways of choosing contour levels: at the edges of the colour bands, at round
 * numbers, or as given by the caller. BandEdgeLevels must agree with LevelOf, which assigns the
 * colours, and ContourLevels picks one of the three and converts given levels under Log Scale.
 */
#include "plot/contour_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/levels.h"

namespace {

TEST(BandEdgeLevels, WhereTheColourLevelsChange) {
    const std::vector<double> edges = BandEdgeLevels(-1, 3, 4, 100);
    ASSERT_EQ(edges.size(), 3u);
    for (size_t k = 0; k < edges.size(); ++k) {
        const double edge = edges[k];
        // Index k counts from 0, so edge k parts levels k + 1 and k + 2. The probes keep 1e-12
        // away from the edge, where rounding would decide.
        EXPECT_EQ(LevelOf(edge - 1e-12, -1, 3, 4, 0), static_cast<int>(k) + 1) << edge;
        EXPECT_EQ(LevelOf(edge + 1e-12, -1, 3, 4, 0), static_cast<int>(k) + 2) << edge;
    }
    // 99 edges of 100 bands kept to 20: every fifth.
    const std::vector<double> fewer = BandEdgeLevels(0, 1, 100, 20);
    // 99 / 20 is rounded up to a step of 5. The first edge kept is the fifth, at 5.5 / 100. ASSERT
    // stops the test here because front() and back() need a filled vector.
    ASSERT_EQ(fewer.size(), 19u);
    EXPECT_DOUBLE_EQ(fewer.front(), 0.055);
    EXPECT_DOUBLE_EQ(fewer.back(), 0.955);
    EXPECT_TRUE(BandEdgeLevels(2, 2, 10, 20).empty());
    EXPECT_TRUE(BandEdgeLevels(0, 1, 1, 20).empty());
    EXPECT_TRUE(BandEdgeLevels(0, NAN, 10, 20).empty());
    EXPECT_TRUE(BandEdgeLevels(0, 1, 10, 0).empty());
}

TEST(NiceLevels, MultiplesOfOneTwoOrFiveInsideTheRange) {
    const struct {
        double low, high;
        int count;
        std::vector<double> levels;
    } cases[] = {
        {0, 1, 10, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}},
        {0, 1, 5, {0.2, 0.4, 0.6, 0.8}},
        {-3.7, 12.2, 4, {0, 5, 10}},
        {-3.7, 12.2, 1, {0}},
        {1e6, 1e6 + 3, 3, {1e6 + 1, 1e6 + 2}},
        {-2e-7, 3e-7, 2, {0, 2e-7}},
        {0, 1, 0, {}},
        {1, 1, 5, {}},
        {2, 1, 5, {}},
        {0, INFINITY, 5, {}},
    };
    for (const auto& c : cases) {
        // The count is only a target for the step: 15.9 / 4 = 3.975 becomes 5 and gives three
        // levels. Levels on the ends are left out. The comparison is exact, so 3 * 0.1, which is
        // not the double 0.3, would fail.
        EXPECT_EQ(NiceLevels(c.low, c.high, c.count), c.levels)
            << c.low << " .. " << c.high << " in " << c.count;
    }
    // A range only a few doubles wide: whatever it gives lies inside, ascending.
    const double low = 1e20, high = std::nextafter(std::nextafter(low, INFINITY), INFINITY);
    // Just one double lies between low and high, so ten distinct levels cannot fit.
    const std::vector<double> tight = NiceLevels(low, high, 10);
    for (size_t k = 0; k < tight.size(); ++k) {
        EXPECT_TRUE(tight[k] > low && tight[k] < high);
        if (k > 0) {
            EXPECT_LT(tight[k - 1], tight[k]);
        }
    }
    EXPECT_LE(NiceLevels(0, 1, 100000).size(), static_cast<size_t>(kMostContourLevels));
}

TEST(ContourLevels, EachChoiceInTheGridsValues) {
    using Kind = ContourChoice::Kind;
    EXPECT_EQ(ContourLevels({Kind::BandEdges, 0, {}}, 0, 1, 4, false),
              BandEdgeLevels(0, 1, 4, kMostBandEdgeContours));
    EXPECT_EQ(ContourLevels({Kind::BandEdges, 0, {}}, 0, 1, 100, false).size(), 19u);
    EXPECT_EQ(ContourLevels({Kind::Nice, 5, {}}, 0, 1, 100, false),
              (std::vector<double>{0.2, 0.4, 0.6, 0.8}));
    // Given levels keep their order, even outside the range 0 to 1.
    EXPECT_EQ(ContourLevels({Kind::Given, 0, {0.5, -1, 3}}, 0, 1, 100, false),
              (std::vector<double>{0.5, -1, 3}));
    // Under Log Scale the grid holds logarithms: so do the given levels, and one not above 0 has
    // none.
    EXPECT_EQ(ContourLevels({Kind::Given, 0, {0.1, 100, 0, -5}}, -2, 3, 100, true),
              (std::vector<double>{-1, 2}));
}

}  // namespace
