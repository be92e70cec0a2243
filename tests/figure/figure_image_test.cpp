// The figure painted into an image, read back pixel by pixel where its parts must be.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "figure/figure_painter.h"
#include "plot/raster.h"
#include "tests/figure/figure_grids.h"

namespace {

// The origin is 0, 0 because FigureImage takes a size alone: a position laid out in this area is
// then also a pixel position in the image.
const QRectF kArea(0, 0, 800, 600);

QRgb LevelPixel(const FigureColors& colors, int16_t level) {
    return ToPixel(LevelColor(colors.levels, level));
}

// Flooring picks the pixel that covers the place: 12.9, 7.2 reads column 12, row 7. The alpha bits
// are set to match opaque colours.
QRgb At(const QImage& image, double x, double y) {
    return image.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) |
           0xFF000000u;
}

// Frame, ticks and text count as ink; the test map does not while its levels stay low. qGray
// weighs red 11, green 16 and blue 5 over 32, so level 100 of DistinctColors gives 112 and a hole
// 127, but level 184 gives 99 and would pass for ink.
bool IsInk(QRgb pixel) {
    return qGray(pixel) < 100;
}

// Edges are cut down to whole pixels and the right and bottom ones left out: 10.7 to 20.2 counts
// columns 10 to 19. The rect must lie within the image, as QImage::pixel has no colour to give
// outside it.
int InkPixels(const QImage& image, const QRectF& rect) {
    int count = 0;
    for (int y = static_cast<int>(rect.top()); y < static_cast<int>(rect.bottom()); ++y) {
        for (int x = static_cast<int>(rect.left()); x < static_cast<int>(rect.right()); ++x) {
            if (IsInk(image.pixel(x, y))) ++count;
        }
    }
    return count;
}

// The layout tells where to look in the image; it is worked out apart from the painting, so the
// two agree only for the same content, area and options.
struct Painted {
    FigureContent content;
    FigureLayout layout;
    QImage image;
};

Painted Paint(const GridResult& grid, const FigureColors& colors, const QString& title) {
    Painted p;
    p.content = MakeFigureContent(grid, colors, title);
    p.layout = LayOutFigure(kArea, p.content, {});
    p.image = FigureImage(p.content, kArea.size().toSize());
    return p;
}

// Each point fills the cell around it: wherever a place on the map is drawn, it shows the grid's
// value at the point nearest to that x and y.
TEST(FigureImage, MapShowsEachPointsValueAroundItsOwnXAndY) {
    struct Case {
        const char* name;
        GridSettings settings;
    };
    // With a negative spacing the lines are sampled from the high end down, 5, 3, 1 and so on for
    // x, while the axes still rise, so the picture has to be mirrored.
    const Case cases[] = {
        {"positive_spacings", Grid(6, 4, -5, 2, 0.5, 0.25)},
        {"negative_x_spacing", Grid(6, 4, 5, -2, 0.5, 0.25)},
        {"negative_y_spacing", Grid(6, 4, -5, 2, 1.25, -0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridSettings& s = c.settings;
        const GridResult grid = IndexGrid(s, {7});
        // One level fewer than points makes each level one index: of 24 points value k lies at k /
        // 23 of the range, times 23 levels gives k. Only index 0 is lifted to level 1, so it
        // shares its colour with index 1.
        const FigureColors colors = DistinctColors(static_cast<int16_t>(s.xLines * s.yLines - 1));
        const Painted p = Paint(grid, colors, QStringLiteral("index"));
        size_t index = 0;
        for (int i = 0; i < s.xLines; ++i) {
            for (int j = 0; j < s.yLines; ++j, ++index) {
                const QRgb expected =
                    index == 7
                        ? ToPixel(kTestHoleColor)
                        : LevelPixel(colors, std::max<int16_t>(1, static_cast<int16_t>(index)));
                // Places within 0.4 of a spacing stay inside the point's cell, which ends at 0.5.
                // y is moved against x: for the first point of the first case the places are -5.8,
                // 0.6, then -5, 0.5, then -4.2, 0.4.
                for (double offset : {-0.4, 0.0, 0.4}) {
                    const double x = s.xMin + i * s.xSpacing + offset * s.xSpacing;
                    const double y = s.yMin + j * s.ySpacing - offset * s.ySpacing;
                    EXPECT_EQ(At(p.image, DeviceX(p.layout, x), DeviceY(p.layout, y)), expected)
                        << "point " << index << " offset " << offset;
                }
            }
        }
    }
}

TEST(FigureImage, AxesFrameTheMapWithTicksAtTheirValues) {
    // The lines run from -5 to 5 and their cells to 5.25 on either side, which leaves the end
    // ticks a little inside the frame. 100 levels keep the map light enough not to count as ink.
    const GridSettings s = Grid(21, 21, -5, 0.5, -5, 0.5);
    const Painted p = Paint(IndexGrid(s), DistinctColors(100), QStringLiteral("axes"));
    const FigureLayout& l = p.layout;
    // The frame lies just outside the map: the right and bottom edges already name the first pixel
    // past it, the left and top ones need a step of 1 outwards.
    EXPECT_TRUE(IsInk(At(p.image, l.map.left() - 1, l.map.center().y())));
    EXPECT_TRUE(IsInk(At(p.image, l.map.right(), l.map.center().y())));
    EXPECT_TRUE(IsInk(At(p.image, l.map.center().x(), l.map.top() - 1)));
    EXPECT_TRUE(IsInk(At(p.image, l.map.center().x(), l.map.bottom())));

    EXPECT_EQ(l.xTicks.labels.front(), "-5");
    EXPECT_EQ(l.xTicks.labels.back(), "5");
    const double tickY = l.map.bottom() + l.lineWidth + l.tickLength / 2;
    for (double v : l.xTicks.values) {
        const double x = DeviceX(l, v);
        EXPECT_TRUE(IsInk(At(p.image, x, tickY))) << "x tick " << v;
        EXPECT_FALSE(IsInk(At(p.image, x + l.map.width() / 40, tickY))) << "beside x tick " << v;
    }
    const double tickX = l.map.left() - l.lineWidth - l.tickLength / 2;
    for (double v : l.yTicks.values) {
        EXPECT_TRUE(IsInk(At(p.image, tickX, DeviceY(l, v)))) << "y tick " << v;
    }
    // Labels under the x ticks and left of the y ticks.
    const double em = QFontMetricsF(l.font).height();
    EXPECT_GT(InkPixels(p.image, QRectF(l.map.left() - em, tickY + l.tickLength, 2 * em, em)), 0);
    // This strip at y = 0 starts where the caption ends and stops short of the tick mark, so that
    // neither can pass for the label.
    EXPECT_GT(InkPixels(p.image, QRectF(l.yCaption.right(), DeviceY(l, 0) - em / 2,
                                        tickX - l.yCaption.right() - l.tickLength, em)),
              0);
}

TEST(FigureImage, TitleIsWrittenAboveTheMap) {
    const GridSettings s = Grid(10, 10, 0, 1, 0, 1);
    const Painted titled = Paint(IndexGrid(s), DistinctColors(99), QStringLiteral("SIN(X*Y)"));
    const Painted untitled = Paint(IndexGrid(s), DistinctColors(99), QString());
    EXPECT_GT(InkPixels(titled.image, titled.layout.title), 20);
    EXPECT_EQ(InkPixels(untitled.image, untitled.layout.title), 0);
    EXPECT_LT(titled.layout.title.bottom(), titled.layout.map.top());
}

TEST(FigureImage, ColorBarBandsAreTheColoursOfTheirValues) {
    const GridSettings s = Grid(10, 10, 0, 1, 0, 1);
    const FigureColors colors = DistinctColors(20);
    GridResult grid = IndexGrid(s);
    const Painted p = Paint(grid, colors, QStringLiteral("bar"));
    const FigureLayout& l = p.layout;
    ASSERT_TRUE(l.showBar);
    EXPECT_LT(l.map.right(), l.colorBar.left());
    const double middle = l.colorBar.center().x();
    // Level k holds the values whose place t * 20 rounds to k, level 1 also those rounding to 0.
    const double range = grid.zMax - grid.zMin;
    for (int k = 1; k <= 20; ++k) {
        // Each place is taken well inside its band. Level 10 is read at 10 / 20 * 99 = 49.5, the
        // middle of its band; level 20 spans only 19.5 to 20, so 19.8 keeps clear of the bar's
        // end, and level 1 spans 0 to 1.5.
        const double z = grid.zMin + (k == 1 ? 0.5 : k == 20 ? 19.8 : k) / 20.0 * range;
        EXPECT_EQ(At(p.image, middle, DeviceZ(l, z)), LevelPixel(colors, static_cast<int16_t>(k)))
            << "level " << k;
    }
    EXPECT_EQ(l.zTicks.labels.front(), "0");
    EXPECT_EQ(l.zTicks.labels.back(), "90");
    const double tickX = l.colorBar.right() + l.lineWidth + l.tickLength / 2;
    for (double v : l.zTicks.values) {
        EXPECT_TRUE(IsInk(At(p.image, tickX, DeviceZ(l, v)))) << "z tick " << v;
    }
}

TEST(FigureImage, NoValueSwatchOnlyWhenTheGridHasHoles) {
    const GridSettings s = Grid(10, 10, 0, 1, 0, 1);
    const Painted holes = Paint(IndexGrid(s, {3, 50}), DistinctColors(99), QStringLiteral("h"));
    const Painted whole = Paint(IndexGrid(s), DistinctColors(99), QStringLiteral("h"));
    EXPECT_EQ(At(holes.image, holes.layout.swatch.center().x(), holes.layout.swatch.center().y()),
              ToPixel(kTestHoleColor));
    EXPECT_GT(InkPixels(holes.image, holes.layout.swatchLabel), 0);
    EXPECT_LT(holes.layout.colorBar.bottom(), holes.layout.swatch.top());
    // No level of DistinctColors can be magenta, as blue is 7 in all of them, so a single such
    // pixel would mean a swatch or a hole was drawn.
    int holePixels = 0;
    for (int y = 0; y < whole.image.height(); ++y) {
        for (int x = 0; x < whole.image.width(); ++x) {
            if ((whole.image.pixel(x, y) | 0xFF000000u) == ToPixel(kTestHoleColor)) ++holePixels;
        }
    }
    EXPECT_EQ(holePixels, 0);
}

TEST(FigureImage, GridOfOnlyHolesHasNoColorBar) {
    const GridSettings s = Grid(4, 4, 0, 1, 0, 1);
    GridResult grid = IndexGrid(s);
    // The values stay in place under the hole flags, and the range has its ends crossed, as a
    // search for the least and greatest value leaves it when it finds none.
    grid.isHole.assign(grid.isHole.size(), 1);
    grid.zMin = 1e20;
    grid.zMax = -1e20;
    const Painted p = Paint(grid, DistinctColors(20), QStringLiteral("holes"));
    EXPECT_FALSE(p.layout.showBar);
    EXPECT_EQ(At(p.image, p.layout.map.center().x(), p.layout.map.center().y()),
              ToPixel(kTestHoleColor));
    EXPECT_EQ(InkPixels(p.image, p.layout.colorBar), 0);
}

TEST(FigureImage, ConstantFunctionGetsOneBandAndOneTick) {
    const GridSettings s = Grid(5, 5, 0, 1, 0, 1);
    GridResult grid = IndexGrid(s);
    grid.gridValues.assign(grid.gridValues.size(), 2.5);
    // With equal ends the range is 0 and gives no value a share of it; all are then expected at
    // level 1, though 20 levels are set.
    grid.zMin = grid.zMax = 2.5;
    const FigureColors colors = DistinctColors(20);
    const Painted p = Paint(grid, colors, QStringLiteral("constant"));
    ASSERT_EQ(p.layout.zTicks.labels, std::vector<std::string>{"2.5"});
    // Near the top a bar of 20 bands would show level 20, so level 1 here means a single band.
    EXPECT_EQ(At(p.image, p.layout.colorBar.center().x(), p.layout.colorBar.top() + 2),
              LevelPixel(colors, 1));
    EXPECT_EQ(At(p.image, p.layout.map.center().x(), p.layout.map.center().y()),
              LevelPixel(colors, 1));
}

TEST(FigureImage, AnySizeFromTinyToLargeIsPainted) {
    const GridSettings s = Grid(30, 20, -1, 0.1, -1, 0.1);
    const FigureContent content =
        MakeFigureContent(IndexGrid(s), DistinctColors(100), QStringLiteral("sizes"));
    for (QSize size : {QSize(1, 1), QSize(40, 30), QSize(300, 2000), QSize(3000, 2000)}) {
        const QImage image = FigureImage(content, size);
        EXPECT_EQ(image.size(), size);
    }
    const QRectF big(0, 0, 3000, 2000);
    const FigureLayout l = LayOutFigure(big, content, {});
    EXPECT_GT(l.font.pixelSize(), LayOutFigure(kArea, content, {}).font.pixelSize());
    EXPECT_GT(l.map.width(), 2000);
}

// The tick labels' widths are kept between layouts: each area's layout must still be what a
// thread that has measured nothing before works out, however many other sizes and spans were
// laid out in between.
TEST(FigureImage, ALayoutIsTheSameWhateverWasLaidOutBefore) {
    const GridSettings s = Grid(30, 20, -1, 0.1, -1, 0.1);
    const FigureContent content =
        MakeFigureContent(IndexGrid(s), DistinctColors(20), QStringLiteral("layouts"));
    // Sizes and spans return in other pairings: 300 by 200 comes with -1 to 2 and again with -1000
    // to 2000, whose numbers are longer, so widths kept for the wrong span would show.
    const std::vector<std::pair<QRectF, AxisSpan>> cases{
        {QRectF(0, 0, 300, 200), {-1, 2}},         {QRectF(0, 0, 1600, 1200), {-1, 2}},
        {QRectF(0, 0, 300, 200), {-1000, 2000}},   {QRectF(0, 0, 900, 700), {0.001, 0.002}},
        {QRectF(0, 0, 1600, 1200), {-1000, 2000}},
    };
    const auto layOut = [&](const std::pair<QRectF, AxisSpan>& c) {
        FigureOptions options;
        options.xView = options.yView = c.second;
        return LayOutFigure(c.first, content, options);
    };
    const auto rects = [](const FigureLayout& l) {
        return std::vector<QRectF>{l.map,      l.colorBar, l.barCaption, l.xCaption,
                                   l.yCaption, l.xNote,    l.yNote,      l.zNote};
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            FigureLayout fresh;
            // The new thread starts with nothing kept. Joining before going on makes fresh
            // complete, and keeps what the lambda refers to alive while it runs.
            std::thread([&] { fresh = layOut(c); }).join();
            const FigureLayout l = layOut(c);
            EXPECT_EQ(rects(l), rects(fresh))
                << c.first.width() << " wide, x from " << c.second.low;
            EXPECT_EQ(l.xTicks.labels, fresh.xTicks.labels);
        }
    }
}

// The title as elided is kept for the next figure: a change of title or size shows anew.
TEST(FigureImage, TheTitleShownIsTheFiguresWhateverWasShownBefore) {
    const GridSettings s = Grid(30, 20, -1, 0.1, -1, 0.1);
    const GridResult grid = IndexGrid(s);
    // From one case to the next the title changes alone, then the width alone, then both, back to
    // the first figure.
    const std::vector<std::pair<QString, QSize>> cases{
        {QStringLiteral("first"), QSize(400, 300)},
        {QStringLiteral("a second title, long enough to be cut short in a narrow figure"),
         QSize(400, 300)},
        {QStringLiteral("a second title, long enough to be cut short in a narrow figure"),
         QSize(800, 300)},
        {QStringLiteral("first"), QSize(400, 300)},
    };
    for (const auto& [title, size] : cases) {
        const FigureContent content = MakeFigureContent(grid, DistinctColors(20), title);
        QImage fresh;
        std::thread([&, &size = size] { fresh = FigureImage(content, size); }).join();
        EXPECT_EQ(FigureImage(content, size), fresh) << title.toStdString() << size.width();
    }
}

TEST(FigureImage, AxesOfAnotherViewMoveTheMapWithThem) {
    const GridSettings s = Grid(10, 10, 0.5, 1, 0.5, 1);  // cells from 0 to 10
    const FigureColors colors = DistinctColors(99);
    const FigureContent content = MakeFigureContent(IndexGrid(s), colors, QStringLiteral("v"));
    FigureOptions options;
    // x starts halfway through the cells, so the grid fills the left half of the axes and nothing
    // the right half; y matches the cells exactly.
    options.xView = AxisSpan{5, 15};
    options.yView = AxisSpan{0, 10};
    const FigureLayout l = LayOutFigure(kArea, content, options);
    QImage image(kArea.size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintFigure(painter, kArea, content, options);
    // The painter must let go of the image before its pixels are read.
    painter.end();
    // x line 8 (x = 8.5), y line 1 (y = 0.5): index 8 * 10 + 0.
    EXPECT_EQ(At(image, DeviceX(l, 8.5), DeviceY(l, 0.5)), LevelPixel(colors, 80));
    // Past x = 10 the view has no picture yet.
    EXPECT_EQ(At(image, DeviceX(l, 12), DeviceY(l, 5)), QColor(0xE0, 0xE0, 0xE0).rgb());
    EXPECT_EQ(l.xTicks.labels.front(), "5");
}

}  // namespace
