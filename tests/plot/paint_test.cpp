/*
 * Checks how a sampled grid is painted into a pixel buffer: PlotScale fits the user coordinates to
 * the grid, and PaintGrid fills a box per point in its level's colour or the hole colour.
 * PaintTest holds the colour tables, the pixels and a Raster that points into them; Resize must
 * come before painting, and it clears the pixels to 0, which the tests read as unpainted. Ramp
 * supplies grids with predictable values, and BoxByBox is a plain reference painter whose output
 * PaintGrid must equal pixel for pixel.
 */
#include "plot/paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "plot/levels.h"
#include "tests/plot/test_grids.h"

namespace {

// Packs red into the lowest byte, then green, then blue, so Color(0, 255, 0) is 65280; the
// components must lie within 0 to 255 or they spill into the next.
constexpr int32_t Color(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// A grid whose value at (i, j) is i + j, with its range.
GridResult Ramp(const GridSettings& s) {
    GridResult g;
    g.settings = s;
    for (int i = 1; i <= s.xLines; ++i) {
        for (int j = 1; j <= s.yLines; ++j) {
            // Points are stored x line by x line with y running fastest, so point (i, j) sits at
            // (i - 1) * yLines + (j - 1).
            g.gridValues.push_back(i + j);
            g.isHole.push_back(0);
        }
    }
    g.zMin = 2;
    g.zMax = s.xLines + s.yLines;
    return g;
}

class PaintTest : public testing::Test {
  protected:
    void SetUp() override {
        FillLevelTables(tables, 20, 2,
                        {Color(0, 0, 255), Color(0, 255, 0), Color(255, 0, 0), 0, 0});
    }
    void Resize(int w, int h) {
        // raster keeps a bare pointer into pixels, so the two are renewed together; resizing
        // pixels alone could leave it dangling.
        pixels.assign(static_cast<size_t>(w) * h, 0);
        raster = {pixels.data(), w, h, w};
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * raster.width + x]; }
    // The expected pixel for a point that is not a hole, with i and j counted from 1. The previous
    // level is passed as 0, so a NaN value would give level 1 here.
    uint32_t LevelPixel(const GridResult& g, int i, int j, int16_t levels) const {
        double e = g.gridValues[static_cast<size_t>(i - 1) * g.settings.yLines + (j - 1)];
        return ToPixel(LevelColor(tables, LevelOf(e, g.zMin, g.zMax, levels, 0)));
    }

    LevelTables tables;
    std::vector<uint32_t> pixels;
    Raster raster{};
};

TEST(PlotScale, ShowsTheGridFromItsFirstLines) {
    UserScale s = PlotScale(Grid(21, 21, -5, 0.5, -5, 0.5), UserScale{});
    EXPECT_EQ(s.left, -5.0f);
    EXPECT_EQ(s.width, 10.0f);
    // The top is yMin + 21 * 0.5 = 5.5 and the height 20 * 0.5 = 10, negative because y grows
    // upwards. The view thus starts at -4.5, one spacing above yMin.
    EXPECT_EQ(s.top, 5.5f);
    EXPECT_EQ(s.height, -10.0f);
}

TEST(PlotScale, KeepsThePreviousValueForAZeroExtent) {
    const UserScale previous = {1, 2, 3, 4};
    // One line gives an extent of 0 * 0.5 = 0, so the old width and height stay, while left and
    // top are still taken from the grid.
    UserScale oneLine = PlotScale(Grid(1, 1, -5, 0.5, -5, 0.5), previous);
    EXPECT_EQ(oneLine.left, -5.0f);
    EXPECT_EQ(oneLine.width, 3.0f);
    EXPECT_EQ(oneLine.top, -4.5f);
    EXPECT_EQ(oneLine.height, 4.0f);
    UserScale noSpacing = PlotScale(Grid(10, 10, 0, 0, 0, 0), previous);
    EXPECT_EQ(noSpacing.width, 3.0f);
    EXPECT_EQ(noSpacing.height, 4.0f);
    // The width would be 2e300, beyond the range of a float.
    UserScale tooWide = PlotScale(Grid(3, 3, 0, 1e300, 0, 1), previous);
    EXPECT_EQ(tooWide.width, 3.0f);
}

TEST(PlotScale, NegativeSpacingsFlipTheAxes) {
    UserScale s = PlotScale(Grid(11, 11, 5, -1, 5, -1), UserScale{});
    EXPECT_EQ(s.width, -10.0f);
    EXPECT_EQ(s.height, 10.0f);
    EXPECT_EQ(s.top, -6.0f);
}

TEST_F(PaintTest, CellsInTheirLevelColourAndHolesInTheHoleColour) {
    GridSettings s = Grid(21, 21, -5, 0.5, -5, 0.5);
    GridResult g = Ramp(s);
    g.isHole[(5 - 1) * 21 + (7 - 1)] = 1;
    g.gridValues[(5 - 1) * 21 + (7 - 1)] = std::nan("");
    Resize(200, 200);
    const int32_t hole = Color(12, 34, 56);
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 20, hole);

    // 20 pixels a unit: the cell of x line i spans columns (i - 1) * 10 to (i - 1) * 10 + 10; that
    // of y line j rows 210 - j * 10 to 220 - j * 10.
    auto centre = [&](int i, int j) { return At((i - 1) * 10 + 5, 215 - j * 10); };
    for (int i : {1, 2, 10, 20}) {
        for (int j : {2, 3, 11, 21})
            EXPECT_EQ(centre(i, j), LevelPixel(g, i, j, 20)) << i << "," << j;
    }
    EXPECT_EQ(centre(5, 7), ToPixel(hole));
    EXPECT_EQ(centre(20, 21), ToPixel(LevelColor(tables, 20)));  // 41 of 2..42: 19.5 goes to 20
    EXPECT_EQ(centre(19, 21), ToPixel(LevelColor(tables, 19)));  // 40: 19
    // 1 + 2 = 3 gives (3 - 2) / 40 * 20 = 0.5, which rounds to 0 and becomes level 1.
    EXPECT_EQ(centre(1, 2), ToPixel(LevelColor(tables, 1)));
}

// Boxes include the pixels on both of their edges, so neighbours overlap by one column or row and
// the point later in sampling order wins.
TEST_F(PaintTest, ALaterCellCoversTheSharedEdge) {
    GridSettings s = Grid(21, 21, -5, 0.5, -5, 0.5);
    GridResult g = Ramp(s);
    Resize(200, 200);
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 20, 0);
    // Column 40 is shared by x lines 4 and 5; row 150 by y lines 6 and 7.
    EXPECT_EQ(At(40, 155), LevelPixel(g, 5, 6, 20));
    EXPECT_EQ(At(45, 150), LevelPixel(g, 5, 7, 20));
}

TEST_F(PaintTest, WithoutLevelsOnlyHolesAreDrawn) {
    GridSettings s = Grid(3, 3, 0, 1, 0, 1);
    GridResult g = Ramp(s);
    g.isHole[4] = 1;  // the centre point (2, 2)
    Resize(20, 20);
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 0, Color(255, 255, 255));
    int painted = 0;
    for (uint32_t p : pixels) {
        if (p != 0) {
            ++painted;
            EXPECT_EQ(p, 0xFFFFFFFFu);
        }
    }
    EXPECT_GT(painted, 0);
}

TEST_F(PaintTest, AConstantGridHasTheColourOfLevelOne) {
    GridSettings s = Grid(4, 4, 0, 1, 0, 1);
    GridResult g = Ramp(s);
    for (double& v : g.gridValues) v = 3;
    // An empty range keeps the previous level, which starts at 0 and is raised to 1.
    g.zMin = g.zMax = 3;
    Resize(30, 30);
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 20, 0);
    for (uint32_t p : pixels) EXPECT_EQ(p, ToPixel(LevelColor(tables, 1)));
}

// Cells far smaller than a pixel still paint every pixel of the surface.
TEST_F(PaintTest, SubPixelCellsLeaveNoGaps) {
    GridSettings s = Grid(1000, 1000, -2, 0.004, -2, 0.004);
    GridResult g = Ramp(s);
    Resize(313, 289);
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 20, 0);
    for (int y = 0; y < 289; ++y) {
        for (int x = 0; x < 313; ++x) ASSERT_NE(At(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(At(312, 0), LevelPixel(g, 1000, 1000, 20));
}

TEST_F(PaintTest, ProgressOncePerXLineAsEachLineIsPainted) {
    GridSettings s = Grid(21, 3, 0, 1, 0, 1);
    GridResult g = Ramp(s);
    Resize(40, 10);
    std::vector<int> percents;
    std::vector<bool> lineStartUnpainted;
    PaintGrid(raster, PlotScale(s, UserScale{}), g, tables, 20, 0, [&](int percent) {
        // x line k (from 1) starts at column 2 * (k - 1); it is painted after the call.
        int column = 2 * static_cast<int>(percents.size()) + 1;
        lineStartUnpainted.push_back(column >= 40 || At(column, 5) == 0);
        percents.push_back(percent);
    });
    ASSERT_EQ(percents.size(), 21u);
    EXPECT_EQ(percents.front(), 5);
    EXPECT_EQ(percents.back(), 100);
    for (bool unpainted : lineStartUnpainted) EXPECT_TRUE(unpainted);
}

// One filled box per point in sampling order, each over the ones before it: what painting must
// give, whichever way it gets there.
std::vector<uint32_t> BoxByBox(const GridResult& g, const UserScale& scale, const LevelTables& t,
                               int16_t levelCount, int32_t holeColor, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    Raster r{pixels.data(), w, h, w};
    const GridSettings& s = g.settings;
    // Carried from point to point, holes included, because LevelOf returns the previous level for
    // a value it cannot place.
    int16_t level = 0;
    size_t index = 0;
    for (int i = 1; i <= s.xLines; ++i) {
        const double x = (i - 1) * s.xSpacing + s.xMin;
        for (int j = 1; j <= s.yLines; ++j, ++index) {
            const double y = (j - 1) * s.ySpacing + s.yMin;
            level = LevelOf(g.gridValues[index], g.zMin, g.zMax, levelCount, level);
            // Holes are tested first, so they are drawn even when the level count is 0.
            if (g.isHole[index]) {
                FillBox(r, scale, x, y, x + s.xSpacing, y + s.ySpacing, holeColor);
            } else if (level >= 1 && level <= 200) {
                FillBox(r, scale, x, y, x + s.xSpacing, y + s.ySpacing, LevelColor(t, level));
            }
        }
    }
    return pixels;
}

TEST_F(PaintTest, EachPixelHasTheColourOfTheLastBoxOverIt) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Case {
        int16_t xLines, yLines;
        double xSpacing, ySpacing;
        int width, height;
        int16_t levels;
    };
    const Case cases[] = {
        {1000, 1000, 0.01, 0.01, 313, 289, 100},  // many cells to a pixel
        {7, 5, 1, 1, 313, 289, 20},               // many pixels to a cell
        {50, 40, -0.3, 0.2, 60, 70, 200},         // x growing to the left
        {50, 40, 0.3, -0.2, 60, 70, 7},           // y growing downwards
        {30, 30, 0.5, 0.5, 31, 17, 0},            // no level drawn: holes only
        {30, 30, 0.5, 0.5, 31, 17, 250},          // levels above 200 not drawn
        {1, 30, 0.5, 0.5, 31, 17, 20},            // one x line: the surface keeps its width
    };
    for (const Case& c : cases) {
        GridResult g = Ramp(Grid(c.xLines, c.yLines, -1, c.xSpacing, 2, c.ySpacing));
        for (size_t k = 0; k < g.isHole.size(); ++k) {
            g.gridValues[k] = unit(random) * 10 - 5;
            if (unit(random) < 0.2) {
                g.isHole[k] = 1;
                // The NaN makes the level carry over from the point before, so a painter that
                // missed the hole flag would show that level's colour.
                g.gridValues[k] = std::nan("");
            }
        }
        g.zMin = -5;
        g.zMax = 5;
        LevelTables t;
        FillLevelTables(t, 200, 2, {Color(0, 0, 255), Color(0, 255, 0), Color(255, 0, 0), 0, 0});
        // The case with one x line has no width of its own and takes 12 from this previous scale.
        const UserScale scale = PlotScale(g.settings, UserScale{0.5f, 9.0f, 12.0f, -7.0f});
        Resize(c.width, c.height);
        PaintGrid(raster, scale, g, t, c.levels, Color(9, 9, 9));
        EXPECT_EQ(pixels, BoxByBox(g, scale, t, c.levels, Color(9, 9, 9), c.width, c.height))
            << c.xLines << " x " << c.yLines << " lines, " << c.levels << " levels";
    }
}

TEST_F(PaintTest, MismatchedOrEmptyGridsDrawNothing) {
    Resize(10, 10);
    GridResult g = Ramp(Grid(3, 3, 0, 1, 0, 1));
    g.settings.xLines = 4;  // claims more points than it holds
    PaintGrid(raster, PlotScale(g.settings, UserScale{}), g, tables, 20, 0);
    GridResult none;
    PaintGrid(raster, UserScale{}, none, tables, 20, 0);
    for (uint32_t p : pixels) EXPECT_EQ(p, 0u);
}

}  // namespace
