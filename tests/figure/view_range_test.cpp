// The exploring view's arithmetic: its ranges, zooms, pans, and the grid of pixel centres.
#include "figure/view_range.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/figure/figure_grids.h"

namespace {

// Checks how a grid or a window's size becomes axis spans and back, and how zooming and panning
// change them without outrunning the precision of doubles. ExpectSpan compares ends to within four
// units in the last place, for results that can be worked out by hand. TellsPixelsApart instead
// rebuilds the pixel grid of a view and walks it, so the limit that LimitedZoomAbout and
// WithinPrecision keep is judged by the coordinates themselves.
void ExpectSpan(const AxisSpan& span, double low, double high) {
    EXPECT_DOUBLE_EQ(span.low, low);
    EXPECT_DOUBLE_EQ(span.high, high);
}

// Every pixel centre of the grid a double of its own, strictly in order, at least a few doubles
// from its neighbour, and the span drawn as it is.
bool TellsPixelsApart(const ViewRange& range, const MapGrid& grid) {
    const GridSettings s = CentredGrid(range, grid, false);
    for (int k = 1; k < grid.columns; ++k) {
        const double here = GridCoordinate(k, s.xSpacing, s.xMin);
        // The next centre must lie beyond the very next double, so at least two doubles away.
        // Written as a negated comparison, it also fails when a coordinate is NaN.
        if (!(GridCoordinate(k + 1, s.xSpacing, s.xMin) > std::nextafter(here, INFINITY))) {
            return false;
        }
    }
    for (int k = 1; k < grid.rows; ++k) {
        const double here = GridCoordinate(k, s.ySpacing, s.yMin);
        if (!(GridCoordinate(k + 1, s.ySpacing, s.yMin) > std::nextafter(here, INFINITY))) {
            return false;
        }
    }
    // Drawable may alter a span, so exact equality shows that this one is left as it is.
    const AxisSpan x = Drawable(range.x), y = Drawable(range.y);
    return x.low == range.x.low && x.high == range.x.high && y.low == range.y.low &&
           y.high == range.y.high;
}

// The y spacing is negative: 11 points run from 3 down to 3 - 10 * 0.25 = 0.5, and the span still
// comes out low end first.
TEST(ViewRange, PointRangeSpansTheGridsPointsLowToHigh) {
    const ViewRange range = PointRange(Grid(21, 11, -5, 0.5, 3, -0.25));
    ExpectSpan(range.x, -5, 5);
    ExpectSpan(range.y, 0.5, 3);
}

// With no width to go by, the span takes a tenth of the value on each side: 2 gives 1.8 to 2.2,
// and 10 gives 9 to 11.
TEST(ViewRange, PointRangeOfOneLineOrZeroSpacingIsWidenedAroundThePoint) {
    const ViewRange range = PointRange(Grid(1, 40, 2, 0.5, 10, 0));
    ExpectSpan(range.x, 1.8, 2.2);
    ExpectSpan(range.y, 9, 11);
}

// The span goes half a spacing past the outer points: 3, 2, 1, 0 gives -0.5 to 3.5. One line still
// has its spacing to use, so 7 with spacing 2 gives 6 to 8; a spacing of 0 falls back to a tenth
// of the value.
TEST(ViewRange, CellSpanPutsEveryPointAtTheCentreOfItsCell) {
    ExpectSpan(CellSpan(21, 0.5, -5), -5.25, 5.25);
    ExpectSpan(CellSpan(4, -1, 3), -0.5, 3.5);
    ExpectSpan(CellSpan(1, 2, 7), 6, 8);
    ExpectSpan(CellSpan(5, 0, 7), 6.3, 7.7);
}

TEST(ViewRange, ZoomKeepsThePointUnderThePointerInItsPlace) {
    const ViewRange range{{-4, 6}, {0, 20}};
    // Each end's distance from the point is scaled by the factor: in y, 15 lies 15 above the low
    // end and 5 below the high end, which become 7.5 and 2.5.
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
    // A thousand pixels over 1e-13 are 1e-16 apart, but doubles just above 1 are about 2.2e-16
    // apart, so neighbours collapse. Near 0 doubles are far denser, which is why the width of
    // 1e-200 above passes.
    EXPECT_FALSE(TellsPixelsApart(ViewRange{{1, 1 + 1e-13}, {0, 1}}, {1000, 1000}));
    EXPECT_FALSE(IsExplorable(ViewRange{{0, 1}, {1, 1}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{-1e301, 1e301}, {0, 1}}));
    EXPECT_FALSE(IsExplorable(ViewRange{{0, NAN}, {0, 1}}));
}

// However deep the zoom asked for, the view stops where its pixels are still told apart, and no
// sooner than a tenth short of that.
TEST(ViewRange, ZoomStopsWhereDoublesStillTellThePixelsApart) {
    const MapGrid grid{1000, 700};
    for (double at : {0.0, 0.5, -3.0, 1e6, 123456789.0, -7e-300, 1e-310, 4e299}) {
        SCOPED_TRACE(at);
        const double width = at == 0 ? 1 : std::abs(at);
        // The point is off centre in both spans, a third of the way up in x and three quarters in
        // y, so the limit is tried with uneven ends.
        const double x = at + width / 3, y = at - width / 4;
        ViewRange range = WithinPrecision({{at, at + width}, {at - width, at}}, grid);
        // Enough halvings to take a width of 1 below the smallest positive double, 2 to the power
        // -1074, if nothing stopped them.
        for (int k = 0; k < 1200; ++k) {
            range = LimitedZoomAbout(range, x, y, 0.5, grid);
            ASSERT_TRUE(IsExplorable(range));
        }
        EXPECT_TRUE(AtPrecisionLimit(range, grid));
        EXPECT_TRUE(TellsPixelsApart(range, grid));
        const ViewRange deeper = LimitedZoomAbout(range, x, y, 0.5, grid);
        // One more zoom may still shift the ends slightly, but from there the result must repeat
        // exactly, or the view would creep with each further zoom.
        EXPECT_EQ(LimitedZoomAbout(deeper, x, y, 0.5, grid), deeper) << "it stays where it stopped";
        EXPECT_TRUE(TellsPixelsApart(deeper, grid));
        const double xWidth = range.x.high - range.x.low, yWidth = range.y.high - range.y.low;
        EXPECT_NEAR(deeper.x.high - deeper.x.low, xWidth, xWidth * 0.02);
        EXPECT_NEAR(deeper.y.high - deeper.y.low, yWidth, yWidth * 0.02);
        // A tenth narrower loses the pixels or the figure's span, so it is widened again.
        const ViewRange narrower = ZoomedAbout(range, range.x.low / 2 + range.x.high / 2,
                                               range.y.low / 2 + range.y.high / 2, 0.9);
        const ViewRange widened = WithinPrecision(narrower, grid);
        EXPECT_NEAR(widened.x.high - widened.x.low, xWidth, xWidth * 0.02);
        EXPECT_NEAR(widened.y.high - widened.y.low, yWidth, yWidth * 0.02);
    }
}

TEST(ViewRange, LimitedZoomKeepsThePointZoomedAboutInItsPlace) {
    const MapGrid grid{800, 600};
    const ViewRange range{{1, 1.001}, {2, 2.001}};
    const double x = 1.00025, y = 2.00075;
    // The factor asks for far more than doubles allow, so the limit sets the width. The point must
    // keep its place, a quarter of the way up in x and three quarters in y; the tolerance allows
    // for ends rounded to doubles.
    const ViewRange zoomed = LimitedZoomAbout(range, x, y, 1e-14, grid);
    EXPECT_TRUE(AtPrecisionLimit(zoomed, grid));
    EXPECT_NEAR((x - zoomed.x.low) / (zoomed.x.high - zoomed.x.low), 0.25, 1e-3);
    EXPECT_NEAR((y - zoomed.y.low) / (zoomed.y.high - zoomed.y.low), 0.75, 1e-3);
    // Far from the limit it is the plain zoom, and zooming out is never limited.
    EXPECT_EQ(LimitedZoomAbout({{0, 1}, {0, 1}}, 0.5, 0.5, 0.5, grid),
              ZoomedAbout({{0, 1}, {0, 1}}, 0.5, 0.5, 0.5));
    EXPECT_EQ(LimitedZoomAbout(zoomed, x, y, 2, grid), ZoomedAbout(zoomed, x, y, 2));
    EXPECT_FALSE(AtPrecisionLimit({{0, 1}, {0, 1}}, grid));
}

TEST(ViewRange, MapGridKeepsWithinThePointLimitInProportion) {
    struct Case {
        int width, height, columns, rows;
    };
    // 2000 by 1000 is shrunk on both sides by the same factor, about 0.707, and rounded down: 1414
    // * 707 = 999698 points. Sizes of 0 or less become 1, and a side stops at 32767, the largest
    // 16-bit line count.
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
    // Each pixel is 8 / 8 = 1 wide, so the first centre is -3 + 0.5 = -2.5; in y they are 0.25
    // apart from 10.125.
    for (int p = 0; p < 8; ++p) EXPECT_DOUBLE_EQ(p * s.xSpacing + s.xMin, -3 + (p + 0.5));
    for (int q = 0; q < 4; ++q) EXPECT_DOUBLE_EQ(q * s.ySpacing + s.yMin, 10 + (q + 0.5) / 4);
    // CellSpan undoes CentredGrid: adding half a pixel beyond the outer centres gives the range
    // back.
    ExpectSpan(CellSpan(s.xLines, s.xSpacing, s.xMin), -3, 5);
    ExpectSpan(CellSpan(s.yLines, s.ySpacing, s.yMin), 10, 11);
}

}  // namespace
