// The figure as SVG and PDF: vector text and axes, the map one image at the grid's resolution.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "figure/figure_painter.h"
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

TEST(FigureSvg, LogScaleMarksTheBarAsLog10Values) {
    const QStringList texts = SvgTexts(Svg(Content(true)));
    EXPECT_TRUE(texts.contains(QStringLiteral("log10(z)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("z")));
}

TEST(FigureSvg, MapIsOneEmbeddedImageNotABoxPerPoint) {
    const QByteArray svg = Svg(Content());
    EXPECT_EQ(svg.count("<image"), 1);
    // 10,800 points; the axes, ticks, bands and frames are a few hundred shapes at most.
    const qsizetype shapes = svg.count("<rect") + svg.count("<path") + svg.count("<polyline");
    EXPECT_LT(shapes, 600);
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
