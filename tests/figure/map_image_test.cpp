// The map image is painted in tiles on many threads; every pixel must still be what painting the
// points one after another, each level from the one before as the plot does, gives.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/expression.h"
#include "figure/figure_content.h"
#include "plot/color_range.h"
#include "plot/levels.h"
#include "plot/raster.h"
#include "plot/sampling.h"
#include "tests/figure/figure_grids.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The pixel of each point in sampling order, by the plot's rule, at its image column and row.
QImage SequentialMap(const GridResult& g, const FigureColors& colors) {
    const GridSettings& s = g.settings;
    QImage image(s.xLines, s.yLines, QImage::Format_RGB32);
    int16_t level = 0;
    size_t index = 0;
    for (int i = 0; i < s.xLines; ++i) {
        for (int j = 0; j < s.yLines; ++j, ++index) {
            level = LevelOf(g.gridValues[index], g.zMin, g.zMax, colors.levelCount, level);
            uint32_t pixel = kWhite;
            if (g.isHole[index]) {
                pixel = ToPixel(colors.holeColor);
            } else if (level >= 1 && level <= kMaxLevels) {
                pixel = ToPixel(LevelColor(colors.levels, level));
            }
            const int column = s.xSpacing < 0 ? s.xLines - 1 - i : i;
            const int row = s.ySpacing < 0 ? j : s.yLines - 1 - j;
            image.setPixel(column, row, pixel);
        }
    }
    return image;
}

GridResult Filled(const GridSettings& s, double zMin, double zMax,
                  const std::vector<double>& pattern, size_t holeEvery) {
    GridResult g = IndexGrid(s);
    g.zMin = zMin;
    g.zMax = zMax;
    for (size_t k = 0; k < g.gridValues.size(); ++k) {
        g.gridValues[k] = pattern[k % pattern.size()];
        g.isHole[k] = holeEvery != 0 && k % holeEvery == 3 ? 1 : 0;
    }
    return g;
}

TEST(MapImage, EveryPixelIsTheSequentialPaintings) {
    constexpr double kBig = std::numeric_limits<double>::max();
    struct Case {
        std::string name;
        GridResult grid;
        int16_t levels;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"index grid, odd sizes, holes", IndexGrid(Grid(37, 41, 0, 1), {0, 5, 700}), 20});
    cases.push_back({"mirrored", IndexGrid(Grid(45, 33, 5, -0.5, 3, -0.25), {2, 40}), 100});
    // Lines longer than the rows a thread takes at a time, split where no share ends evenly.
    cases.push_back(
        {"mirrored, tall", IndexGrid(Grid(70, 601, 5, -0.5, 3, -0.25), {0, 256, 600, 42000}), 150});
    cases.push_back({"a million points", IndexGrid(Grid(1000, 1000, 0, 1), {17, 99999}), 200});
    cases.push_back({"one level", IndexGrid(Grid(50, 20, 0, 1)), 1});
    // The level of a value comes from the one before it: equal ends, a span that overflows.
    cases.push_back({"constant", Filled(Grid(300, 300, 0, 1), 2, 2, {2}, 7), 20});
    cases.push_back({"overflowing span",
                     Filled(Grid(400, 300, 0, 1), -kBig, kBig, {0.0, kBig, kBig, -kBig, 1e300}, 11),
                     30});
    cases.push_back(
        {"far beyond the range", Filled(Grid(90, 70, 0, 1), 0, 1, {0.5, 1e10, 0.3, -1e10}, 9), 20});
    cases.push_back({"below the range", Filled(Grid(64, 64, 0, 1), 0, 1, {-0.2, 0.5, 1.4}, 5), 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FigureColors colors = DistinctColors(c.levels);
        const QImage expected = SequentialMap(c.grid, colors);
        const QImage painted = MapImage(c.grid, colors);
        ASSERT_EQ(painted.size(), expected.size());
        int differing = 0;
        for (int row = 0; row < expected.height(); ++row) {
            for (int column = 0; column < expected.width(); ++column) {
                differing += painted.pixel(column, row) != expected.pixel(column, row) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// A colour range other than the grid's own holds each value within its span as the map is painted,
// without a copy of the grid: every pixel must be the sequential painting of the grid so held, for
// every mode and every level count, and a spare image painted over must show nothing of before.
TEST(MapImage, EveryColourRangeIsTheSequentialPaintingOfTheHeldGrid) {
    GridResult wavy = IndexGrid(Grid(203, 157, -3, 0.03, -2, 0.025), {4, 500, 9000});
    for (size_t k = 0; k < wavy.gridValues.size(); ++k) {
        if (wavy.isHole[k]) {
            wavy.gridValues[k] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        wavy.gridValues[k] = std::sin(0.01 * static_cast<double>(k)) * 40 + 1e-3 * (k % 97);
    }
    wavy.zMin = 1e20;
    wavy.zMax = -1e20;
    for (size_t k = 0; k < wavy.gridValues.size(); ++k) {
        if (wavy.isHole[k]) continue;
        wavy.zMin = std::min(wavy.zMin, wavy.gridValues[k]);
        wavy.zMax = std::max(wavy.zMax, wavy.gridValues[k]);
    }
    struct Case {
        std::string name;
        ColorRange range;
    };
    const std::vector<Case> cases{
        {"auto", {ColorRangeMode::Auto, 0, 1}},
        {"fixed inside the values", {ColorRangeMode::Fixed, -10, 25}},
        {"fixed beyond the values", {ColorRangeMode::Fixed, -100, 300}},
        {"fixed low above high", {ColorRangeMode::Fixed, 5, -5}},
        {"robust", {ColorRangeMode::Robust, 0, 1}},
        {"symmetric", {ColorRangeMode::Symmetric, 0, 1}},
    };
    for (const int16_t levels : {int16_t{1}, int16_t{7}, int16_t{21}, int16_t{200}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ", " + std::to_string(levels) + " levels");
            FigureColors colors = DistinctColors(levels);
            colors.range = c.range;
            const ColorSpan span = ColorSpanOf(wavy, c.range);
            const QImage expected = SequentialMap(
                c.range.mode == ColorRangeMode::Auto ? wavy : InColorSpan(wavy, span), colors);
            QImage spare(expected.size(), QImage::Format_RGB32);
            spare.fill(0xFF123456u);
            FigureContent content;
            Recolor(content, wavy, colors, std::move(spare));
            EXPECT_EQ(content.map, expected);
        }
    }
}

}  // namespace

// Whether the figure shows the bar and the hole swatch comes from looking at every point's flag,
// which the painting in shares does on the way: a single hole or value in any share, at either
// end of a line, must be found, whichever way the map is painted.
TEST(MapImage, TheFigureFindsEveryHoleAndEveryValue) {
    struct Case {
        std::string name;
        GridSettings settings;
        bool inOrder;  // the range's ends equal: every level comes from the one before
        std::vector<size_t> holes, values;  // values: the only points that are no holes
        bool hasValues, hasHoles;
    };
    const GridSettings tall = Grid(40, 700, 0, 1), small = Grid(9, 5, 0, 1);
    const size_t tallPoints = 40 * 700;
    const std::vector<Case> cases{
        {"no hole", tall, false, {}, {}, true, false},
        {"one hole at a line's end", tall, false, {tallPoints - 1}, {}, true, true},
        {"one hole within a later share", tall, false, {700 * 37 + 300}, {}, true, true},
        {"only holes", tall, false, {}, {tallPoints}, false, true},
        {"one value at the first share's edge", tall, false, {}, {255}, true, true},
        {"one value in the last share", tall, false, {}, {tallPoints - 2}, true, true},
        {"painted in order, one hole", small, true, {44}, {}, true, true},
        {"painted in order, no hole", small, true, {}, {}, true, false},
        {"painted in order, only holes", small, true, {}, {45}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridResult g = IndexGrid(c.settings, c.holes);
        if (c.inOrder) g.zMax = g.zMin;
        if (!c.values.empty()) {
            std::fill(g.isHole.begin(), g.isHole.end(), uint8_t{1});
            for (size_t k : c.values) {
                if (k < g.isHole.size()) g.isHole[k] = 0;
            }
        }
        const FigureContent content = MakeFigureContent(g, DistinctColors(20), "f");
        EXPECT_EQ(content.hasValues, c.hasValues);
        EXPECT_EQ(content.hasHoles, c.hasHoles);
        EXPECT_EQ(content.map, SequentialMap(g, DistinctColors(20)));
    }
}

// The map painted by the sampling threads, block by block, as soon as the range is known: the same
// figure as painting it after the run, on one thread or many, with holes, under a log scale, and
// where every level comes from the one before (painted again in order).
TEST(MapImage, PaintedAsTheLinesAreSampledIsTheFigurePaintedAfterwards) {
    struct Case {
        const char* text;
        GridSettings settings;
    };
    const std::vector<Case> cases{
        {"SIN(x * x + y * y) / (x * x + y * y)", Grid(203, 301, -5, 0.05, -5, 0.033)},
        {"SQR(x * y)", Grid(150, 90, -1, 0.02, -1, 0.03)},  // holes where x*y < 0
        {"x - y", Grid(64, 40, -1, 0.05, -1, 0.05, true)},  // log scale: holes
        {"3", Grid(40, 30, 0, 1)},                          // equal ends
        {"x", Grid(70, 20, 3, -0.5, 2, -0.25)},             // mirrored
        {"1 / 0", Grid(20, 20, 0, 1)},                      // every point a hole
    };
    const FigureColors colors = DistinctColors(21);
    ASSERT_TRUE(MapOfSampledLines::Suits(colors));
    for (const Case& c : cases) {
        for (const int threads : {1, 7}) {
            SCOPED_TRACE(std::string(c.text) + " threads " + std::to_string(threads));
            CExpression engine;
            engine.SetExpression(c.text);
            MapOfSampledLines map(c.settings, colors, QImage());
            SamplingControl control;
            control.threads = threads;
            control.linesTogether = MapOfSampledLines::kLinesTogether;
            std::atomic<int> handed{0};
            control.onSampledLines = [&](const GridResult& g, int first, int last) {
                map.Paint(g, first, last);
                handed += last - first + 1;
            };
            const GridResult grid = SampleGrid(engine, c.settings, control);
            EXPECT_EQ(handed.load(), c.settings.xLines);
            const FigureContent painted = map.Content(grid, "f");
            const FigureContent expected = MakeFigureContent(grid, colors, "f");
            EXPECT_EQ(painted.map, expected.map);
            EXPECT_EQ(painted.map, SequentialMap(grid, colors));
            EXPECT_EQ(painted.hasValues, expected.hasValues);
            EXPECT_EQ(painted.hasHoles, expected.hasHoles);
            EXPECT_EQ(painted.zMin, expected.zMin);
            EXPECT_EQ(painted.zMax, expected.zMax);
            EXPECT_EQ(painted.title, expected.title);
        }
    }
}

// A sampler that hands no lines on, or only some, still gets the whole map; another colour range
// is not painted this way.
TEST(MapImage, LinesNotHandedOnArePaintedAfterTheRun) {
    const GridResult grid = IndexGrid(Grid(40, 300, 0, 1), {5, 299, 8000});
    const FigureColors colors = DistinctColors(30);
    for (const int handed : {0, 16, 39}) {
        SCOPED_TRACE(handed);
        MapOfSampledLines map(grid.settings, colors, QImage());
        if (handed > 0) map.Paint(grid, 1, handed);
        EXPECT_EQ(map.Content(grid, "f").map, SequentialMap(grid, colors));
    }
    FigureColors fixed = colors;
    fixed.range = {ColorRangeMode::Fixed, 0, 10};
    EXPECT_FALSE(MapOfSampledLines::Suits(fixed));
}
