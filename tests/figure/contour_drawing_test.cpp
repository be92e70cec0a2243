// Contour lines over a figure's map: vector paths in SVG at the lines' places, dark pixels in an
// image, labels placed where a line is long and straight and clear of the others.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <utility>

#include "figure/contour_drawing.h"
#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "tests/figure/document_rendering.h"
#include "tests/figure/figure_grids.h"

namespace {

const QSize kSize(800, 600);

// A grid of f over -2..2 on both axes, its range from its values.
GridResult FunctionGrid(const std::function<double(double, double)>& f, int16_t lines = 81) {
    GridResult g;
    g.settings = Grid(lines, lines, -2, 4.0 / (lines - 1), -2, 4.0 / (lines - 1));
    for (int i = 1; i <= lines; ++i) {
        for (int j = 1; j <= lines; ++j) {
            const double z = f(GridCoordinate(i, g.settings.xSpacing, g.settings.xMin),
                               GridCoordinate(j, g.settings.ySpacing, g.settings.yMin));
            g.gridValues.push_back(z);
            g.isHole.push_back(0);
            g.zMin = std::min(g.zMin, z);
            g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}

FigureContent ConeWithContours(const std::vector<double>& levels, bool labels) {
    const GridResult g = FunctionGrid([](double x, double y) { return std::hypot(x, y); });
    FigureContent content = MakeFigureContent(g, DistinctColors(20), QStringLiteral("cone"));
    AddContours(content, g, {ContourChoice::Kind::Given, 0, levels});
    content.contourLabels = labels;
    return content;
}

QByteArray Svg(const FigureContent& content) {
    return FigureDocument(content, kSize, WriteFigureSvg);
}

struct SvgPath {
    QString d;
    std::vector<QPointF> points;
};

// The unfilled paths drawn in the contours' ink, and the texts drawn in it.
struct ContourElements {
    std::vector<SvgPath> paths;
    QStringList texts;
};

std::vector<QPointF> PathPoints(const QString& d) {
    static const QRegularExpression pair(QStringLiteral("(-?[0-9.e+-]+),(-?[0-9.e+-]+)"));
    std::vector<QPointF> points;
    for (const auto& m : pair.globalMatch(d)) {
        points.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return points;
}

ContourElements ContourElementsOf(const QByteArray& svg) {
    ContourElements found;
    QXmlStreamReader xml(svg);
    std::vector<bool> inked;  // for each open group: drawn in the contours' ink, unfilled
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
            const auto a = xml.attributes();
            inked.push_back(a.value(QLatin1String("stroke")) == QLatin1String("#202020") &&
                            a.value(QLatin1String("fill")) == QLatin1String("none"));
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            inked.pop_back();
        } else if (xml.isStartElement() && !inked.empty() && inked.back()) {
            if (xml.name() == QLatin1String("path")) {
                const QString d = xml.attributes().value(QLatin1String("d")).toString();
                found.paths.push_back({d, PathPoints(d)});
            } else if (xml.name() == QLatin1String("text")) {
                found.texts << xml.readElementText().trimmed();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return found;
}

TEST(FigureContours, SvgHoldsAVectorPathForEachLevelOnItsCircle) {
    const FigureContent content = ConeWithContours({0.5, 1.5}, false);
    const ContourElements found = ContourElementsOf(Svg(content));
    ASSERT_EQ(found.paths.size(), 2u);
    EXPECT_TRUE(found.texts.isEmpty());
    const FigureLayout l = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});
    const QPointF centre(DeviceX(l, 0), DeviceY(l, 0));
    const double xScale = DeviceX(l, 1) - DeviceX(l, 0), yScale = DeviceY(l, 0) - DeviceY(l, 1);
    for (size_t k = 0; k < 2; ++k) {
        const double radius = k == 0 ? 0.5 : 1.5;
        const SvgPath& path = found.paths[k];
        ASSERT_GT(path.points.size(), 40u) << path.d.toStdString();
        for (const QPointF& p : path.points) {
            // Back in the grid's coordinates (the SVG keeps 6 digits): on the circle.
            const double x = (p.x() - centre.x()) / xScale, y = (centre.y() - p.y()) / yScale;
            EXPECT_NEAR(std::hypot(x, y), radius, 5e-3) << p.x() << ", " << p.y();
        }
    }
}

TEST(FigureContours, LabelsCarryTheLevelsValues) {
    const ContourElements found = ContourElementsOf(Svg(ConeWithContours({0.5, 1.5}, true)));
    EXPECT_EQ(found.texts, (QStringList{QStringLiteral("0.5"), QStringLiteral("1.5")}));
    // A figure without contours has no such paths.
    const GridResult g = FunctionGrid([](double x, double y) { return std::hypot(x, y); });
    const FigureContent plain = MakeFigureContent(g, DistinctColors(20), QStringLiteral("cone"));
    EXPECT_TRUE(ContourElementsOf(Svg(plain)).paths.empty());
}

// z = x in one colour each side of 0, and the column of the map where x is 0.
struct PlaneFigure {
    GridResult grid = FunctionGrid([](double x, double) { return x; });
    FigureContent content = MakeFigureContent(grid, DistinctColors(2), QStringLiteral("plane"));
    FigureLayout layout = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});

    // The darkest of the pixels about x = 0 halfway up the map (red + green + blue).
    int DarkestAtZero(const QImage& image) const {
        const int column = static_cast<int>(std::floor(DeviceX(layout, 0)));
        const int row = static_cast<int>(layout.map.center().y());
        int least = 255 * 3;
        for (int x = column - 1; x <= column + 1; ++x) {
            const QRgb c = image.pixel(x, row);
            least = std::min(least, qRed(c) + qGreen(c) + qBlue(c));
        }
        return least;
    }
};

TEST(FigureContours, TheLineShowsDarkOverTheMapInEveryFormat) {
    PlaneFigure f;
    EXPECT_GT(f.DarkestAtZero(FigureImage(f.content, kSize)), 200);
    AddContours(f.content, f.grid, {ContourChoice::Kind::Given, 0, {0}});
    EXPECT_LT(f.DarkestAtZero(FigureImage(f.content, kSize)), 3 * 0x60);
    const QImage pdf = RenderedByPdftoppm(FigureDocument(f.content, kSize, WriteFigurePdf));
    const QImage svg = RenderedByRsvg(Svg(f.content));
    if (pdf.isNull() || svg.isNull()) GTEST_SKIP() << "pdftoppm or rsvg-convert is not installed";
    // poppler may round the page up by a pixel; the places stay those of the layout.
    for (const QImage* image : {&pdf, &svg}) {
        ASSERT_LE(std::abs(image->width() - kSize.width()), 1);
        ASSERT_LE(std::abs(image->height() - kSize.height()), 1);
    }
    EXPECT_LT(f.DarkestAtZero(pdf), 3 * 0x60);
    EXPECT_LT(f.DarkestAtZero(svg), 3 * 0x60);
}

TEST(ContourLabelPlace, AtTheMiddleOfALongStraightLineReadingUpright) {
    const QSizeF text(40, 12);
    const QRectF area(0, 0, 800, 600);
    const QPolygonF rightward{{100, 300}, {250, 300}, {400, 300}};
    const auto place = PlaceContourLabel(rightward, false, text, area, {});
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->centre.x(), 250, 1e-9);
    EXPECT_NEAR(place->centre.y(), 300, 1e-9);
    EXPECT_NEAR(place->angle, 0, 1e-9);
    EXPECT_NEAR(place->to - place->from, 40 + 2 * 0.3 * 12, 1e-9);
    // Drawn the other way, the text still reads left to right.
    const QPolygonF leftward{{400, 300}, {100, 300}};
    ASSERT_TRUE(PlaceContourLabel(leftward, false, text, area, {}));
    EXPECT_NEAR(PlaceContourLabel(leftward, false, text, area, {})->angle, 0, 1e-9);
    const QPolygonF upward{{300, 500}, {300, 100}};
    EXPECT_NEAR(std::abs(PlaceContourLabel(upward, false, text, area, {})->angle), 90, 1e-9);
}

TEST(ContourLabelPlace, NoneWhereShortBentOutsideOrTaken) {
    const QSizeF text(40, 12);
    const QRectF area(0, 0, 800, 600);
    EXPECT_FALSE(PlaceContourLabel({{100, 300}, {210, 300}}, false, text, area, {}));
    QPolygonF zigzag;
    for (int k = 0; k <= 40; ++k) zigzag.append({100.0 + 10 * k, k % 2 == 0 ? 300.0 : 310.0});
    EXPECT_FALSE(PlaceContourLabel(zigzag, false, text, area, {}));
    // Along the area's edge the box would leave it.
    EXPECT_FALSE(PlaceContourLabel({{100, 2}, {400, 2}}, false, text, area, {}));
    // The middle taken: a quarter of the way along instead; all three taken: none.
    const QPolygonF line{{100, 300}, {500, 300}};
    const QPolygonF middle(QRectF(280, 280, 40, 40));
    const auto aside = PlaceContourLabel(line, false, text, area, {middle});
    ASSERT_TRUE(aside);
    EXPECT_NEAR(aside->centre.x(), 200, 1e-9);
    const QPolygonF across(QRectF(150, 280, 300, 40));
    EXPECT_FALSE(PlaceContourLabel(line, false, text, area, {across}));
}

}  // namespace

// A raster painter strokes thin lines as polylines and polygons, quicker than paths: the pixels
// must be those of the paths a picture records for any other device and hands back to a raster.
TEST(FigureContours, ARasterStrokesThePixelsOfThePathsAFileHolds) {
    // Fine lines of many saddles and turns, where a path and a polyline wider than a pixel part.
    const std::vector<std::pair<std::function<double(double, double)>, int16_t>> functions{
        {[](double x, double y) { return std::hypot(x, y); }, 201},
        {[](double x, double y) { return std::sin(7.5 * x) * std::cos(5 * y); }, 1000},
        {[](double x, double y) { return x * y; }, 201},
        {[](double x, double y) { return std::sin(x * x + y * y) / (x * x + y * y + 0.1); }, 301},
    };
    const QRectF map(20, 10, 1000, 1000);
    for (size_t f = 0; f < functions.size(); ++f) {
        const GridResult g = FunctionGrid(functions[f].first, functions[f].second);
        FigureContent content = MakeFigureContent(g, DistinctColors(20), QStringLiteral("f"));
        AddContours(content, g, ContourChoice{});
        ASSERT_FALSE(content.contours.empty());
        // Scaled by the painter, or by the image's pixel ratio as a high-density screen's is.
        for (const bool byRatio : {false, true}) {
            for (double lineWidth : {0.5, 1.0, 2.0}) {
                for (double scale : {1.0, 1.25, 2.0}) {
                    FigureLayout l;
                    l.map = map;
                    l.x = {-2, 2};
                    l.y = {-2, 2};
                    l.lineWidth = lineWidth;
                    const QSize pixels(static_cast<int>(1040 * scale),
                                       static_cast<int>(1020 * scale));
                    QImage direct(pixels, QImage::Format_ARGB32_Premultiplied);
                    direct.fill(Qt::white);
                    if (byRatio) direct.setDevicePixelRatio(scale);
                    QImage replayed = direct;
                    const auto scaled = [&](QPainter& p) {
                        if (!byRatio) p.scale(scale, scale);
                    };
                    {
                        QPainter p(&direct);
                        scaled(p);
                        DrawContours(p, l, content);
                    }
                    QPicture picture;
                    {
                        QPainter p(&picture);
                        DrawContours(p, l, content);
                    }
                    {
                        QPainter p(&replayed);
                        scaled(p);
                        picture.play(&p);
                    }
                    EXPECT_EQ(direct, replayed) << "function " << f << ", line width " << lineWidth
                                                << ", scale " << scale << ", by ratio " << byRatio;
                }
            }
        }
    }
}
