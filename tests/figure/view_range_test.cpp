// The exploring view's arithmetic: its ranges, zooms, pans, and the grid of pixel centres.
#include "figure/view_range.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/figure/figure_grids.h"

namespace {

void ExpectSpan(const AxisSpan& span, double low, double high) {
    EXPECT_DOUBLE_EQ(span.low, low);
    EXPECT_DOUBLE_EQ(span.high, high);
}

TEST(ViewRange, PointRangeSpansTheGridsPointsLowToHigh) {
    const ViewRange range = PointRange(Grid(21, 11, -5, 0.5, 3, -0.25));
    ExpectSpan(range.x, -5, 5);
    ExpectSpan(range.y, 0.5, 3);
}

TEST(ViewRange, PointRangeOfOneLineOrZeroSpacingIsWidenedAroundThePoint) {
    const ViewRange range = PointRange(Grid(1, 40, 2, 0.5, 10, 0));
    ExpectSpan(range.x, 1.8, 2.2);
    ExpectSpan(range.y, 9, 11);
}

TEST(ViewRange, CellSpanPutsEveryPointAtTheCentreOfItsCell) {
    ExpectSpan(CellSpan(21, 0.5, -5), -5.25, 5.25);
    ExpectSpan(CellSpan(4, -1, 3), -0.5, 3.5);
    ExpectSpan(CellSpan(1, 2, 7), 6, 8);
    ExpectSpan(CellSpan(5, 0, 7), 6.3, 7.7);
}

TEST(ViewRange, ZoomKeepsThePointUnderThePointerInItsPlace) {
    const ViewRange range{{-4, 6}, {0, 20}};
    const ViewRange zoomed = ZoomedAbout(range, 1, 15, 0.5);
    ExpectSpan(zoomed.x, -1.5, 3.5);
    ExpectSpan(zoomed.y, 7.5, 17.5);
    const double before = (1 - range.x.low) / (range.x.high - range.x.low);
    const double after = (1 - zoomed.x.low) / (zoomed.x.high - zoomed.x.low);
    EXPECT_DOUBLE_EQ(before, after);
}

TEST(ViewRange, PanMovesBothEnds) {
    const ViewRange moved = Panned({{0, 1}, {2, 4}}, 0.25, -1);
    ExpectSpan(moved.x, 0.25, 1.25);
    ExpectSpan(moved.y, 1, 3);
}

TEST(ViewRange, ExplorableOnlyWhileDoublesTellThePixelsApart) {
    EXPECT_TRUE(IsExplorable(ViewRange{{-1, 1}, {0, 1e-200}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{1, 1 + 1e-13}, {0, 1}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{0, 1}, {1, 1}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{-1e301, 1e301}, {0, 1}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{0, NAN}, {0, 1}}));
}

TEST(ViewRange, MapGridKeepsWithinThePointLimitInProportion) {
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {
        {640, 480, 640, 480}, {1000, 1000, 1000, 1000}, {2000, 1000, 1414, 707},
        {0, -3, 1, 1},        {40000, 1, 32767, 1},
    };
    for (const Case& c : cases) {
        const MapGrid grid = FitPointLimit(c.width, c.height);
        EXPECT_EQ(grid.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(grid.rows, c.rows) << c.width << "x" << c.height;
        EXPECT_LE(static_cast<long>(grid.columns) * grid.rows, kMaxGridPoints);
    }
}

TEST(ViewRange, CentredGridHasOnePointAtEachPixelCentre) {
    const ViewRange range{{-3, 5}, {10, 11}};
    const GridSettings s = CentredGrid(range, {8, 4}, true);
    EXPECT_EQ(s.xLines, 8);
    EXPECT_EQ(s.yLines, 4);
    EXPECT_TRUE(s.logScale);
    for (int p = 0; p < 8; ++p) EXPECT_DOUBLE_EQ(p * s.xSpacing + s.xMin, -3 + (p + 0.5));
    for (int q = 0; q < 4; ++q) EXPECT_DOUBLE_EQ(q * s.ySpacing + s.yMin, 10 + (q + 0.5) / 4);
    ExpectSpan(CellSpan(s.xLines, s.xSpacing, s.xMin), -3, 5);
    ExpectSpan(CellSpan(s.yLines, s.ySpacing, s.yMin), 10, 11);
}

}  // namespace
