// The surface figure painted into images and documents, read back pixel by pixel.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "figure/figure_output.h"
#include "figure/surface_contours.h"
#include "figure/surface_output.h"
#include "plot/levels.h"
#include "plot/raster.h"
#include "tests/figure/document_rendering.h"
#include "tests/figure/figure_grids.h"

namespace {

constexpr QSize kSize{640, 480};
const QRectF kArea(QPointF(0, 0), QSizeF(kSize));
constexpr QRgb kPane = 0xFFF2F2F2;

// lines x lines points of hills and valleys, which hide parts of each other from most angles; with
// 200 levels, neighbouring faces differ in colour, so that a pixel's colour tells which face it is.
GridResult Hills(int lines) {
    GridResult g;
    const double spacing = 6.0 / (lines - 1);
    g.settings =
        Grid(static_cast<int16_t>(lines), static_cast<int16_t>(lines), -3, spacing, -3, spacing);
    g.zMin = 1e300;
    g.zMax = -1e300;
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < lines; ++j) {
            const double x = -3 + i * spacing, y = -3 + j * spacing;
            const double z = 3 * std::sin(1.2 * x) * std::cos(0.9 * y) + 0.3 * x;
            g.gridValues.push_back(z);
            g.isHole.push_back(0);
            g.zMin = std::min(g.zMin, z);
            g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}

SurfaceOptions Unlit(double azimuth, double elevation) {
    SurfaceOptions o;
    o.view = {azimuth, elevation, 1};
    o.lit = false;
    return o;
}

// The colour the map gives the point (i, j) of the mesh.
QRgb MapColour(const SurfaceContent& content, const GridResult& mesh, int i, int j) {
    return MapImage(mesh, content.figure.colors).pixel(i, mesh.settings.yLines - 1 - j);
}

// The face drawn at pixel (x, y) when the pixels two either way show that face too, so that the
// pixel is well inside it.
std::optional<SurfacePick> FaceWellInside(const SurfaceContent& content, const SurfaceOptions& o,
                                          int x, int y) {
    const auto pick = PickSurfaceAt(kArea, content, o, QPointF(x + 0.5, y + 0.5));
    if (!pick) return std::nullopt;
    for (int dy = -2; dy <= 2; dy += 2) {
        for (int dx = -2; dx <= 2; dx += 2) {
            const auto near = PickSurfaceAt(kArea, content, o, QPointF(x + dx + 0.5, y + dy + 0.5));
            if (!near || near->faceI != pick->faceI || near->faceJ != pick->faceJ)
                return std::nullopt;
        }
    }
    return pick;
}

// A colour of DistinctColors' levels (not the ink of a label drawn over a face).
bool IsLevelColour(QRgb c) {
    return qBlue(c) == 7 && qRed(c) + qGreen(c) == 255;
}

// Every pixel (on a lattice) well inside a face is painted in the map's colour of that face's first
// corner: the painting order hides what the nearest face hides.
int MismatchedPixels(const SurfaceContent& content, const SurfaceOptions& o, int* checked) {
    const QImage image = SurfaceImage(content, kSize, o);
    const QImage map = MapImage(content.mesh, content.figure.colors);
    int mismatches = 0;
    *checked = 0;
    for (int y = 2; y < kSize.height() - 2; y += 6) {
        for (int x = 2; x < kSize.width() - 2; x += 6) {
            if (!IsLevelColour(image.pixel(x, y))) continue;
            const auto face = FaceWellInside(content, o, x, y);
            if (!face) continue;
            ++*checked;
            const int row = content.mesh.settings.yLines - 1 - face->faceJ;
            if (image.pixel(x, y) != map.pixel(face->faceI, row)) ++mismatches;
        }
    }
    return mismatches;
}

TEST(SurfaceFigure, NearFacesHideFarOnesFromEveryAngle) {
    const SurfaceContent content =
        MakeSurfaceContent(Hills(16), DistinctColors(200), QStringLiteral("hills"));
    struct View {
        double azimuth, elevation;
    };
    for (const View v : {View{-60, 30}, View{30, 60}, View{135, 20}, View{20, -30}, View{-150, -60},
                         View{0, 5}, View{-90, 90}}) {
        int checked = 0;
        EXPECT_EQ(MismatchedPixels(content, Unlit(v.azimuth, v.elevation), &checked), 0)
            << v.azimuth << " " << v.elevation;
        EXPECT_GT(checked, 300) << v.azimuth << " " << v.elevation;
    }
}

// From above, each face shows exactly the colour the map gives the point of its first corner.
TEST(SurfaceFigure, FacesHaveTheMapsLevelColours) {
    GridResult mesh = IndexGrid(Grid(6, 5, 0, 1, 0, 1));
    const FigureColors colors = DistinctColors(29);
    const SurfaceContent content = MakeSurfaceContent(mesh, colors, QStringLiteral("levels"));
    const SurfaceOptions o = Unlit(-90, 90);
    const QImage image = SurfaceImage(content, kSize, o);
    const SurfaceProjection p = SurfaceProjectionIn(kArea, content, o);
    const SurfaceBox box = SurfaceBoxOf(content);
    for (int i = 0; i + 1 < 6; ++i) {
        for (int j = 0; j + 1 < 5; ++j) {
            // The middle of the face, where the four corners' heights meet.
            const double z =
                (mesh.gridValues[i * 5 + j] + mesh.gridValues[(i + 1) * 5 + j + 1]) / 2;
            const ProjectedPoint at = p.Project(Normalised(box, i + 0.5, j + 0.5, z));
            const QRgb shown = image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_EQ(shown, MapColour(content, mesh, i, j)) << i << " " << j;
            const int16_t level = LevelOf(mesh.gridValues[i * 5 + j], 0, 29, 29, 0);
            EXPECT_EQ(shown, ToPixel(LevelColor(colors.levels, level))) << i << " " << j;
        }
    }
}

TEST(SurfaceFigure, LightShadesFacesByTheirSlope) {
    const SurfaceContent content = MakeSurfaceContent(IndexGrid(Grid(3, 3, 0, 1, 0, 1)),
                                                      DistinctColors(8), QStringLiteral("lit"));
    SurfaceOptions lit = Unlit(-60, 30);
    lit.lit = true;
    const QImage shaded = SurfaceImage(content, kSize, lit);
    const QImage plain = SurfaceImage(content, kSize, Unlit(-60, 30));
    const auto pick = PickSurfaceAt(kArea, content, lit, QPointF(320, 260));
    ASSERT_TRUE(pick);
    const QRgb a = shaded.pixel(320, 260), b = plain.pixel(320, 260);
    EXPECT_NE(a, b);
    EXPECT_LE(qRed(a), qRed(b));
    EXPECT_LE(qGreen(a), qGreen(b));
}

// The faces around a hole are left open: the pane behind shows there, never the hole colour.
TEST(SurfaceFigure, HolesAreLeftOpen) {
    GridResult mesh = IndexGrid(Grid(7, 7, 0, 1, 0, 1), {3 * 7 + 3});
    const SurfaceContent content =
        MakeSurfaceContent(mesh, DistinctColors(48), QStringLiteral("hole"));
    const SurfaceOptions o = Unlit(-90, 90);
    const QImage image = SurfaceImage(content, kSize, o);
    const SurfaceProjection p = SurfaceProjectionIn(kArea, content, o);
    const SurfaceBox box = SurfaceBoxOf(content);
    const auto shown = [&](double x, double y, double z) {
        const ProjectedPoint at = p.Project(Normalised(box, x, y, z));
        return image.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    for (const double x : {2.5, 3.5}) {
        for (const double y : {2.5, 3.5}) {
            // The floor's pane seen through the open face.
            EXPECT_EQ(shown(x, y, box.z.low), kPane) << x << " " << y;
            EXPECT_FALSE(PickSurfaceAt(kArea, content, o,
                                       QPointF(p.Project(Normalised(box, x, y, 24)).x,
                                               p.Project(Normalised(box, x, y, 24)).y)));
        }
    }
    EXPECT_NE(shown(1.5, 1.5, 1.5 * 7 + 1.5), kPane);
    const QRgb holeColour = ToPixel(kTestHoleColor);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixel(x, y), holeColour);
    }
}

QByteArray Document(bool (*write)(const SurfaceContent&, QSize, QIODevice*, const SurfaceOptions&,
                                  std::string_view),
                    const SurfaceContent& content) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(content, kSize, &buffer, Unlit(-60, 30), "{\"setup\": 1}"));
    return buffer.data();
}

TEST(SurfaceSvg, HoldsEveryFaceAsAVectorShapeAndNoImage) {
    const SurfaceContent content =
        MakeSurfaceContent(Hills(10), DistinctColors(100), QStringLiteral("vectors"));
    const QByteArray svg = Document(WriteSurfaceSvg, content);
    EXPECT_EQ(svg.count("<image"), 0);
    // 81 faces, each its own filled shape, besides the panes, axes and bar.
    EXPECT_GE(svg.count("<path") + svg.count("<polygon"), 81);
    EXPECT_TRUE(svg.contains("vectors"));
    EXPECT_TRUE(svg.contains("setup"));
    const QImage rendered = RenderedByRsvg(svg);
    if (rendered.isNull()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    EXPECT_EQ(rendered.size(), kSize);
}

TEST(SurfacePdf, HoldsTheFacesAsVectorsAndRendersLikeTheImage) {
    const SurfaceContent content =
        MakeSurfaceContent(Hills(10), DistinctColors(100), QStringLiteral("vectors"));
    const QByteArray pdf = Document(WriteSurfacePdf, content);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(image), 0);
    const QImage rendered = RenderedByPdftoppm(pdf);
    if (rendered.isNull()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(rendered.size(), kSize);
    // Where the image shows a face well inside, the document shows its colour too.
    const SurfaceOptions o = Unlit(-60, 30);
    const QImage painted = SurfaceImage(content, kSize, o);
    int same = 0, compared = 0;
    for (int y = 40; y < 440; y += 10) {
        for (int x = 40; x < 500; x += 10) {
            if (!IsLevelColour(painted.pixel(x, y)) || !FaceWellInside(content, o, x, y)) continue;
            ++compared;
            const QRgb a = painted.pixel(x, y), b = rendered.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
                std::abs(qBlue(a) - qBlue(b)) <= 3)
                ++same;
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_EQ(same, compared);
}

QImage RenderedByQt(const QByteArray& svg) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The surface as QSvgGenerator writes it, each face a group with its whole style.
QByteArray GeneratorSvg(const SurfaceContent& content, SurfaceOptions o) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    o.sealSeams = true;
    EXPECT_TRUE(WriteSvgDocument(
        content.figure.title, kSize, &buffer, {},
        [&](QPainter& painter, const QRectF& area) { PaintSurface(painter, area, content, o); }));
    return buffer.data();
}

// The faces share their style: a lit mesh of 100 x 100 points, which the generator alone writes
// in about 3.9 MB, and every pixel of the document as the generator's own draws it.
TEST(SurfaceSvg, FacesShareTheirStyleAndDrawTheSame) {
    SurfaceContent big =
        MakeSurfaceContent(Hills(100), DistinctColors(100), QStringLiteral("small"));
    SurfaceOptions lit;
    lit.view = {-60, 30, 1};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteSurfaceSvg(big, kSize, &buffer, lit));
    EXPECT_LT(buffer.size(), 1'500'000);
    EXPECT_GT(GeneratorSvg(big, lit).size(), 2 * buffer.size());
    // Each cell's contour pieces between its faces need no style of their own either.
    AddSurfaceContours(big, {-3, -2, -1, 0, 1, 2, 3});
    QBuffer contoured;
    contoured.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteSurfaceSvg(big, kSize, &contoured, lit));
    EXPECT_LT(contoured.size() * 5, GeneratorSvg(big, lit).size() * 2);

    SurfaceContent content =
        MakeSurfaceContent(Hills(24), DistinctColors(100), QStringLiteral("same"));
    AddSurfaceContours(content, {-1, 0, 1});
    for (const SurfaceOptions& o : {lit, Unlit(130, 60)}) {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WriteSurfaceSvg(content, kSize, &svg, o));
        const QImage generator = RenderedByQt(GeneratorSvg(content, o));
        EXPECT_TRUE(RenderedByQt(svg.data()) == generator);
        const QImage rsvg = RenderedByRsvg(svg.data());
        if (rsvg.isNull()) continue;
        EXPECT_TRUE(rsvg.convertToFormat(QImage::Format_RGB32) ==
                    RenderedByRsvg(GeneratorSvg(content, o)).convertToFormat(QImage::Format_RGB32));
    }
}

// The three axes are labelled; under Log Scale the heights are logarithms, and the z axis says
// the z values they stand for, as the bar does.
TEST(SurfaceSvg, AxesSayTheirValuesAndALogAxisItsZValues) {
    const auto texts = [](const SurfaceContent& content) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteSurfaceSvg(content, kSize, &buffer));
        QStringList found;
        static const QRegularExpression text(QStringLiteral(">([^<>]+)</text>"));
        for (const auto& m : text.globalMatch(QString::fromUtf8(buffer.data()))) {
            found << m.captured(1).trimmed();
        }
        return found;
    };
    const QStringList plain =
        texts(MakeSurfaceContent(Hills(10), DistinctColors(100), QStringLiteral("hills")));
    for (const char* expected : {"x", "y", "z", "-2", "0", "2"}) {
        EXPECT_TRUE(plain.contains(QLatin1String(expected))) << expected;
    }
    GridResult logs = Hills(10);
    logs.settings.logScale = true;  // the values as the sampling leaves them: log10 of z
    const QStringList log =
        texts(MakeSurfaceContent(logs, DistinctColors(100), QStringLiteral("logs")));
    EXPECT_EQ(log.count(QStringLiteral("z (log scale)")), 2) << log.join(u'|').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("z")));
    // On the axis and on the bar.
    for (const char* expected : {"0.001", "0.1", "10", "1000"}) {
        EXPECT_EQ(log.count(QLatin1String(expected)), 2) << expected;
    }
}

// Zoomed in far, the box is cut at its place: the title and the bar are as they were.
TEST(SurfaceFigure, AZoomedBoxStaysInItsPlace) {
    const SurfaceContent content =
        MakeSurfaceContent(Hills(12), DistinctColors(100), QStringLiteral("hills"));
    SurfaceOptions near = Unlit(-60, 30);
    near.view.zoom = 10;
    const QImage zoomed = SurfaceImage(content, kSize, near);
    const QImage whole = SurfaceImage(content, kSize, Unlit(-60, 30));
    const QRect place = SurfacePlotArea(kArea, content, near).toAlignedRect();
    int outside = 0, inside = 0;
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
            if (place.adjusted(-1, -1, 1, 1).contains(x, y)) {
                inside += zoomed.pixel(x, y) != whole.pixel(x, y);
            } else {
                ++outside;
                ASSERT_EQ(zoomed.pixel(x, y), whole.pixel(x, y)) << x << " " << y;
            }
        }
    }
    EXPECT_GT(outside, 10000);
    EXPECT_GT(inside, 10000);
}

// Meshes at the edges of what a figure can be given are painted and picked without fault: none,
// one point, all holes, the widest doubles, the clamped values, and a view of no numbers.
TEST(SurfaceFigure, OddMeshesAreDrawnWithoutFault) {
    std::vector<GridResult> meshes;
    meshes.emplace_back();
    meshes.push_back(IndexGrid(Grid(1, 1, 0, 1, 0, 1)));
    meshes.push_back(IndexGrid(Grid(2, 2, 0, 1, 0, 1), {0, 1, 2, 3}));
    GridResult wide = IndexGrid(Grid(3, 3, -1.7e308, 1.7e308, -1e-300, 1e-300));
    meshes.push_back(wide);
    GridResult clamped = Hills(6);
    for (size_t k = 0; k < clamped.gridValues.size(); ++k) {
        clamped.gridValues[k] = k % 2 ? 1e20 : -1e20;
    }
    clamped.zMin = -1e20;
    clamped.zMax = 1e20;
    meshes.push_back(clamped);
    for (const GridResult& mesh : meshes) {
        SurfaceContent content =
            MakeSurfaceContent(mesh, DistinctColors(20), QStringLiteral("odd"));
        AddSurfaceContours(content, {0.5, 1.5});
        for (const SurfaceView view :
             {SurfaceView{}, SurfaceView{NAN, INFINITY, -1}, SurfaceView{1e300, -1e300, 1e300}}) {
            SurfaceOptions o;
            o.view = view;
            EXPECT_EQ(SurfaceImage(content, kSize, o).size(), kSize);
            PickSurfaceAt(kArea, content, o, QPointF(320, 240));
        }
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteSurfaceSvg(content, QSize(200, 150), &svg));
    }
}

}  // namespace
