// The figure as SVG and PDF: vector text and axes, the map one image at the grid's resolution.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "figure/figure_painter.h"
#include "plot/raster.h"
#include "tests/figure/document_rendering.h"
#include "tests/figure/figure_grids.h"

namespace {

const QSize kSize(800, 600);
const QString kTitle = QStringLiteral("((Y*Y <=1) + (X*X >1)) * SIN(X-Y)");

FigureContent Content(bool logScale = false) {
    const GridSettings s = Grid(120, 90, -5, 10.0 / 119, -5, 10.0 / 89, logScale);
    return MakeFigureContent(IndexGrid(s, {5}), DistinctColors(100), kTitle);
}

QByteArray Svg(const FigureContent& content) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteFigureSvg(content, kSize, &buffer));
    return buffer.data();
}

QByteArray Pdf(const FigureContent& content) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteFigurePdf(content, kSize, &buffer));
    return buffer.data();
}

// The texts of the document's text elements, entities left as written.
QStringList SvgTexts(const QByteArray& svg) {
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QStringList texts;
    for (const auto& match : text.globalMatch(QString::fromUtf8(svg))) {
        texts << match.captured(1).trimmed();
    }
    return texts;
}

TEST(FigureSvg, ParsesAndHoldsTitleTickAndBarTexts) {
    const FigureContent content = Content();
    const QByteArray svg = Svg(content);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(kSize)));

    const QStringList texts = SvgTexts(svg);
    EXPECT_TRUE(texts.contains(kTitle.toHtmlEscaped()))
        << texts.join(QLatin1Char('|')).toStdString();
    const FigureLayout l = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});
    for (const AxisTicks* ticks : {&l.xTicks, &l.yTicks, &l.zTicks}) {
        ASSERT_FALSE(ticks->labels.empty());
        for (const std::string& label : ticks->labels) {
            EXPECT_TRUE(texts.contains(QString::fromStdString(label))) << label;
        }
    }
    for (const char* caption : {"x", "y", "z", "no value"}) {
        EXPECT_TRUE(texts.contains(QLatin1String(caption))) << caption;
    }
}

// The bar's values are logarithms; its labels say the z values, its caption that the scale is log.
TEST(FigureSvg, LogScaleBarSaysZValuesOnALogScale) {
    GridResult grid = IndexGrid(Grid(120, 90, -5, 10.0 / 119, -5, 10.0 / 89, true), {5});
    for (double& v : grid.gridValues) v = v / 10799 * 4 - 1;  // z from 0.1 to 1000
    grid.zMin = -1;
    grid.zMax = 3;
    const FigureContent content = MakeFigureContent(grid, DistinctColors(100), kTitle);
    const QStringList texts = SvgTexts(Svg(content));
    EXPECT_TRUE(texts.contains(QStringLiteral("z (log scale)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("z")));
    const std::vector<std::string> labels = {"0.1", "1", "10", "100", "1000"};
    EXPECT_EQ(LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {}).zTicks.labels, labels);
    for (const std::string& label : labels) {
        EXPECT_TRUE(texts.contains(QString::fromStdString(label))) << label;
    }
}

TEST(FigureSvg, MapIsOneEmbeddedImageNotABoxPerPoint) {
    const QByteArray svg = Svg(Content());
    EXPECT_EQ(svg.count("<image"), 1);
    // 10,800 points; the axes, ticks, bands and frames are a few hundred shapes at most.
    const qsizetype shapes = svg.count("<rect") + svg.count("<path") + svg.count("<polyline");
    EXPECT_LT(shapes, 600);
}

// z = y over a grid of lines from min, spacing apart.
GridResult YGrid(double xMin, double xSpacing, int16_t xLines, double yMin, double ySpacing,
                 int16_t yLines) {
    GridResult g;
    g.settings = Grid(xLines, yLines, xMin, xSpacing, yMin, ySpacing);
    g.zMin = 1e300;
    g.zMax = -1e300;
    for (int i = 1; i <= xLines; ++i) {
        for (int j = 1; j <= yLines; ++j) {
            const double z = GridCoordinate(j, g.settings.ySpacing, yMin);
            g.gridValues.push_back(z);
            g.isHole.push_back(0);
            g.zMin = std::min(g.zMin, z);
            g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}

double Attribute(const QString& element, const char* name) {
    const QRegularExpression number(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(name)));
    return number.match(element).captured(1).toDouble();
}

// Ranges whose labels once fell outside the picture, repeated the digits of the values, or broke
// the document: every tick lies on its axis or bar, every text inside the picture, each axis has
// two ticks at least, and the numbers of the document are numbers.
TEST(FigureSvg, TicksAndTextsStayInsideOnAwkwardRanges) {
    struct Case {
        const char* name;
        GridResult grid;
        const char* yNote;
    };
    const Case cases[] = {
        // The command line's --x=0:1:10 --y=1000000:1000000.0001:2.
        {"narrow_at_a_million", YGrid(0, 1.0 / 9, 10, 1000000, 0.0001, 2), "+1e6"},
        {"narrow_below_minus_a_billion", YGrid(-1, 0.5, 5, -1e9 - 1e-3, 1e-3 / 6, 7), "-1e9"},
        {"single_subnormal", YGrid(1e-320, 0, 1, 0, 0.5, 3), ""},
        {"single_near_the_largest_double", YGrid(1.7e308, 0, 1, 0, 0.5, 3), ""},
        // Cells from -1.4e308 to 1e308: wider than a double can hold.
        {"wider_than_a_double", YGrid(-1e308, 8e307, 3, -1e308, 8e307, 3), ""},
        {"single_negative", YGrid(0, 0.5, 3, -3, 0, 1), ""},
        // z over a span as narrow as a deep zoom's, its note wider than the labels' column.
        {"narrow_z_far_from_zero", YGrid(0, 0.5, 3, 1.2438733060889, 1e-13, 3), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FigureContent content = MakeFigureContent(c.grid, DistinctColors(100), kTitle);
        const FigureLayout l = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});
        EXPECT_GE(l.xTicks.values.size(), 2u);
        EXPECT_GE(l.yTicks.values.size(), 2u);
        EXPECT_EQ(l.yTicks.offset, c.yNote);
        if (content.zMin < content.zMax) {
            EXPECT_GE(l.zTicks.values.size(), 2u);
        }
        for (double v : l.xTicks.values) {
            EXPECT_TRUE(DeviceX(l, v) >= l.map.left() && DeviceX(l, v) <= l.map.right()) << v;
        }
        for (double v : l.yTicks.values) {
            EXPECT_TRUE(DeviceY(l, v) >= l.map.top() && DeviceY(l, v) <= l.map.bottom()) << v;
        }
        for (double v : l.zTicks.values) {
            EXPECT_TRUE(DeviceZ(l, v) >= l.colorBar.top() && DeviceZ(l, v) <= l.colorBar.bottom())
                << v;
        }
        const QByteArray svg = Svg(content);
        EXPECT_FALSE(svg.contains("nan")) << svg.left(2000).toStdString();
        EXPECT_FALSE(svg.contains("inf\""));
        static const QRegularExpression textElement(QStringLiteral("<text[^>]*>"));
        int texts = 0;
        for (const auto& match : textElement.globalMatch(QString::fromUtf8(svg))) {
            const double x = Attribute(match.captured(0), "x");
            const double y = Attribute(match.captured(0), "y");
            EXPECT_TRUE(x >= 0 && x < kSize.width() && y > 0 && y <= kSize.height())
                << match.captured(0).toStdString();
            ++texts;
        }
        EXPECT_GT(texts, 8);
        // With the label columns kept as wide as a view keeps them, the notes stay inside too.
        const QRectF area{QPointF(), QSizeF(kSize)};
        FigureOptions fixedColumns;
        fixedColumns.labelColumnWidth = WidestLabelWidth(area);
        const FigureLayout fixed = LayOutFigure(area, content, fixedColumns);
        for (const QRectF& note : {fixed.xNote, fixed.yNote, fixed.zNote, fixed.barCaption}) {
            EXPECT_TRUE(note.left() >= 0 && note.right() <= area.right() && note.top() >= 0)
                << note.left() << " " << note.right();
        }
        EXPECT_LE(fixed.barCaption.left() + QFontMetricsF(fixed.font).horizontalAdvance("z"),
                  fixed.zNote.left());
    }
}

// Reads the whole document as XML; the error, if any.
QString XmlError(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// A title may hold any character a command line or an expression's string can carry; the SVG
// stays XML that a parser reads, with each character XML cannot hold shown as U+FFFD.
TEST(FigureSvg, TitleWithCharactersXmlCannotHoldStaysWellFormed) {
    QString title = QStringLiteral("a");
    for (char16_t c = 1; c < 0x20; ++c) title.append(QChar(c));
    title.append(QChar(0xFFFE)).append(QChar(0xFFFF)).append(QStringLiteral("<&>b"));
    FigureContent content = Content();
    content.title = title;
    const QByteArray svg = Svg(content);
    const QString error = XmlError(svg);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QString shown = ShownTitle(title);
    EXPECT_EQ(shown.count(QChar::ReplacementCharacter), 0x1F - 3 + 2);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("a\uFFFD")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\t\n")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\uFFFD\uFFFD<&>b")));
}

TEST(FigurePdf, OnePageWithTheMapAsOneImageAtGridResolution) {
    const QByteArray pdf = Pdf(Content());
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 1);
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image"));
    // The image and, for the title and labels, no other picture: text stays text.
    EXPECT_EQ(QString::fromLatin1(pdf).count(image), 1);
    EXPECT_TRUE(pdf.contains("/Width 120")) << "the map keeps the grid's 120 columns";
    EXPECT_TRUE(pdf.contains("/Height 90"));
    EXPECT_TRUE(pdf.contains("/Font"));
}

TEST(FigurePdf, PdfinfoReadsOnePageOfTheFiguresSize) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Pdf(Content()));
    file.close();
    QProcess process;
    process.start(pdfinfo, {path});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    // 800 x 600 pixels of 1/96 inch are 600 x 450 points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+600 x 450 pts"))))
        << info.toStdString();
}

}  // namespace

namespace {

// Coarse cells, each point its own level: a renderer that smooths the map mixes neighbouring
// cells' colours far inside each cell.
struct CoarseFigure {
    GridSettings settings = Grid(6, 4, -5, 2, 0.5, 0.25);
    FigureColors colors = DistinctColors(23);
    FigureContent content = MakeFigureContent(IndexGrid(settings), colors, QStringLiteral("cells"));
    FigureLayout layout = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});
};

// The places of every cell at a third of the way from its centre to its edges, and the colour
// each must have.
int CellMismatches(const QImage& image, const CoarseFigure& f) {
    const GridSettings& s = f.settings;
    int mismatches = 0;
    size_t index = 0;
    for (int i = 0; i < s.xLines; ++i) {
        for (int j = 0; j < s.yLines; ++j, ++index) {
            const QRgb expected = ToPixel(
                LevelColor(f.colors.levels, std::max<int16_t>(1, static_cast<int16_t>(index))));
            for (double dx : {-1 / 3.0, 0.0, 1 / 3.0}) {
                for (double dy : {-1 / 3.0, 0.0, 1 / 3.0}) {
                    const double x = DeviceX(f.layout, s.xMin + (i + dx) * s.xSpacing);
                    const double y = DeviceY(f.layout, s.yMin + (j + dy) * s.ySpacing);
                    const QRgb got = image.pixel(static_cast<int>(x), static_cast<int>(y));
                    if ((got | 0xFF000000u) != expected) ++mismatches;
                }
            }
        }
    }
    return mismatches;
}

// The bar's middle column, over its height less the frame: DistinctColors' levels all have
// red + green + blue = 262, so a lighter pixel is white showing between two bands.
int LightSeamPixels(const QImage& image, const FigureLayout& l) {
    int light = 0;
    const int x = static_cast<int>(l.colorBar.center().x());
    for (int y = static_cast<int>(l.colorBar.top()) + 2;
         y < static_cast<int>(l.colorBar.bottom()) - 2; ++y) {
        const QRgb p = image.pixel(x, y);
        if (qRed(p) + qGreen(p) + qBlue(p) > 262 + 6) ++light;
    }
    return light;
}

QImage RenderedByQt(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(kSize)));
    painter.end();
    return image;
}

// The SVG's map shows each cell in its own colour up to near its edges, in Qt's renderer and in
// librsvg's, which smooths an image it enlarges: the map goes in enlarged, a block per point.
TEST(FigureSvg, MapStaysCrispWhenRendered) {
    const CoarseFigure f;
    const QByteArray svg = Svg(f.content);
    // Browsers (checked by hand in Chromium) keep it crisp at any zoom by its style.
    EXPECT_TRUE(svg.contains("style=\"image-rendering:pixelated\""));
    EXPECT_EQ(CellMismatches(RenderedByQt(svg), f), 0);
    const QImage rsvg = RenderedByRsvg(svg);
    if (rsvg.isNull()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    EXPECT_EQ(CellMismatches(rsvg, f), 0);
}

TEST(FigureSvg, ColorBarHasNoLightSeamsBetweenBands) {
    const GridSettings s = Grid(120, 90, -5, 10.0 / 119, -5, 10.0 / 89);
    const FigureContent content =
        MakeFigureContent(IndexGrid(s), DistinctColors(200), QStringLiteral("bands"));
    const FigureLayout l = LayOutFigure(QRectF(QPointF(), QSizeF(kSize)), content, {});
    const QByteArray svg = Svg(content);
    EXPECT_EQ(LightSeamPixels(RenderedByQt(svg), l), 0);
    const QImage rsvg = RenderedByRsvg(svg);
    if (rsvg.isNull()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    EXPECT_EQ(LightSeamPixels(rsvg, l), 0);
}

// The PDF's map is stored without loss (Flate, never JPEG's DCT), so that it keeps the colours of
// its own bar: read back by poppler, every cell has its level's colour exactly.
TEST(FigurePdf, MapIsStoredLosslesslyInItsExactColours) {
    const CoarseFigure f;
    const QByteArray pdf = Pdf(f.content);
    static const QRegularExpression image(
        QStringLiteral("/Subtype\\s*/Image[^>]*/Filter\\s*(/\\w+)"));
    const QRegularExpressionMatch filter = image.match(QString::fromLatin1(pdf));
    if (filter.hasMatch()) {
        EXPECT_EQ(filter.captured(1).toStdString(), "/FlateDecode");
    }
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
    const QImage rendered = RenderedByPdftoppm(pdf);
    if (rendered.isNull()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(rendered.size(), kSize);
    EXPECT_EQ(CellMismatches(rendered, f), 0);
    // ... which are those of the bar's bands at their levels' values.
    const FigureLayout& l = f.layout;
    const double range = f.content.zMax - f.content.zMin;
    for (int k = 2; k < f.colors.levelCount; ++k) {
        const double z = f.content.zMin + k * range / f.colors.levelCount;
        const QRgb band = rendered.pixel(static_cast<int>(l.colorBar.center().x()),
                                         static_cast<int>(DeviceZ(l, z)));
        EXPECT_EQ(band | 0xFF000000u, ToPixel(LevelColor(f.colors.levels, static_cast<int16_t>(k))))
            << "level " << k;
    }
}

}  // namespace
