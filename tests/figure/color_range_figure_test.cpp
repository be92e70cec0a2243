// A figure in a colour range: the map held to it, the bar over it, a triangle at each end beyond
// which some value lies, in the image and as a path in the SVG.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "plot/raster.h"
#include "tests/figure/figure_grids.h"

namespace {

const QSize kSize(800, 600);
const QRectF kArea(QPointF(0, 0), QSizeF(kSize));

// z = y on 40 x 101 points from 0 to 100, a pole at y = 50 (a value clamped to 1e20) and a hole.
GridResult PoleGrid() {
    GridResult g;
    g.settings = Grid(40, 101, 0, 1, 0, 1);
    g.zMin = 0;
    g.zMax = 1e20;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j <= 100; ++j) {
            const bool hole = i == 3 && j == 7;
            g.gridValues.push_back(hole ? NAN : j == 50 ? 1e20 : j);
            g.isHole.push_back(hole ? 1 : 0);
        }
    }
    return g;
}

FigureContent InRange(const GridResult& grid, const ColorRange& range) {
    FigureColors colors = DistinctColors(20);
    colors.range = range;
    return MakeFigureContent(grid, colors, QStringLiteral("ranged"));
}

QByteArray Svg(const FigureContent& content) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteFigureSvg(content, kSize, &buffer));
    return buffer.data();
}

struct Point {
    double x, y;
};

// The closed three-cornered paths of the document: "M x,y L x,y L x,y L x,y".
std::vector<std::vector<Point>> Triangles(const QByteArray& svg) {
    static const QRegularExpression path(QStringLiteral("<path[^>]* d=\"([^\"]*)\""));
    static const QRegularExpression corner(QStringLiteral("[ML]\\s*([-0-9.e]+)[ ,]([-0-9.e]+)"));
    std::vector<std::vector<Point>> triangles;
    for (const auto& match : path.globalMatch(QString::fromUtf8(svg))) {
        std::vector<Point> corners;
        for (const auto& c : corner.globalMatch(match.captured(1))) {
            corners.push_back({c.captured(1).toDouble(), c.captured(2).toDouble()});
        }
        const bool closed =
            corners.size() == 4 && corners[0].x == corners[3].x && corners[0].y == corners[3].y;
        if (closed) triangles.push_back({corners[0], corners[1], corners[2]});
    }
    return triangles;
}

TEST(ColorRangeFigure, RobustBarLeavesThePoleOutAndExtendsBothWays) {
    const GridResult grid = PoleGrid();
    const FigureContent auto_ = InRange(grid, {});
    EXPECT_EQ(auto_.zMax, 1e20);
    EXPECT_FALSE(auto_.extendsBelow || auto_.extendsAbove);
    EXPECT_TRUE(Triangles(Svg(auto_)).empty());

    const FigureContent robust = InRange(grid, {ColorRangeMode::Robust});
    // 4039 values: ranks 80.76 and 3957.24 of them, sorted, are among the 2s and the 99s.
    EXPECT_EQ(robust.zMin, 2);
    EXPECT_EQ(robust.zMax, 99);
    EXPECT_TRUE(robust.extendsBelow && robust.extendsAbove);
    const FigureLayout l = LayOutFigure(kArea, robust, {});
    const auto triangles = Triangles(Svg(robust));
    ASSERT_EQ(triangles.size(), 2u);
    // One tip above the bar, one below, each on the bar's middle, bases as wide as the bar.
    std::vector<double> tips;
    for (const auto& t : triangles) {
        EXPECT_NEAR(t[2].x, l.colorBar.center().x(), 0.5);
        EXPECT_NEAR(std::abs(t[1].x - t[0].x), l.colorBar.width(), 1.5);
        tips.push_back(t[2].y);
    }
    std::sort(tips.begin(), tips.end());
    EXPECT_LT(tips[0], l.colorBar.top() - l.extension / 2);
    EXPECT_GT(tips[1], l.colorBar.bottom() + l.extension / 2);
}

// The map held to the range: values beyond take the end colours, holes keep theirs; the
// triangles are in the end colours, only at the end beyond which a value lies.
TEST(ColorRangeFigure, FixedRangeClampsTheMapAndMarksOnlyTheEndPassed) {
    const GridResult grid = PoleGrid();
    const FigureContent fixed = InRange(grid, {ColorRangeMode::Fixed, -10, 60});
    EXPECT_FALSE(fixed.extendsBelow);
    EXPECT_TRUE(fixed.extendsAbove);
    const FigureColors& colors = fixed.colors;
    const QRgb bottom = ToPixel(LevelColor(colors.levels, 1)) | 0xFF000000u;
    const QRgb top = ToPixel(LevelColor(colors.levels, 20)) | 0xFF000000u;
    const QImage& map = fixed.map;  // x to the right, y upward: row 100 - j
    EXPECT_EQ(map.pixel(0, 100 - 80), top);
    EXPECT_EQ(map.pixel(0, 100 - 50), top);  // the pole
    EXPECT_EQ(map.pixel(0, 100 - 60), top);
    EXPECT_EQ(map.pixel(3, 100 - 7), static_cast<QRgb>(ToPixel(kTestHoleColor)) | 0xFF000000u);
    EXPECT_NE(map.pixel(0, 100 - 0), bottom);  // 0 lies inside, above the bottom level's values
    EXPECT_EQ(Triangles(Svg(fixed)).size(), 1u);

    const FigureLayout l = LayOutFigure(kArea, fixed, {});
    const QImage image = FigureImage(fixed, kSize);
    const double middle = l.colorBar.center().x();
    EXPECT_EQ(
        image.pixel(static_cast<int>(middle), static_cast<int>(l.colorBar.top() - 4)) | 0xFF000000u,
        top);
    // Below the bar, where no triangle is: white.
    EXPECT_EQ(image.pixel(static_cast<int>(middle), static_cast<int>(l.colorBar.bottom() + 4)) |
                  0xFF000000u,
              qRgb(255, 255, 255));
}

TEST(ColorRangeFigure, SymmetricBarIsCentredOnZero) {
    GridResult grid = PoleGrid();
    for (double& v : grid.gridValues) v = std::isnan(v) ? v : v == 1e20 ? -30 : v - 20;
    grid.zMin = -30;
    grid.zMax = 80;
    const FigureContent symmetric = InRange(grid, {ColorRangeMode::Symmetric});
    EXPECT_EQ(symmetric.zMin, -80);
    EXPECT_EQ(symmetric.zMax, 80);
    EXPECT_FALSE(symmetric.extendsBelow || symmetric.extendsAbove);
    const FigureLayout l = LayOutFigure(kArea, symmetric, {});
    EXPECT_NEAR(DeviceZ(l, 0), l.colorBar.center().y(), 0.5);
}

}  // namespace
