/*
 * Renders a figure as an image, or as an SVG or PDF document on a QIODevice, and picks the format
 * from a file name. The figure writers wrap PaintFigure in a callback, which the document writers
 * call once between the painter's begin and end. SVG is gathered in memory and edited before it
 * reaches the device, while PDF goes there directly.
 */
#include "figure/figure_output.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "figure/figure_painter.h"
#include "setup/embedded_setup.h"

namespace {

constexpr int kDocumentDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
// Has to match the generator's attribute letter for letter: otherwise the replacement finds
// nothing and the SVG goes out unchanged.
constexpr const char* kGeneratorImageRendering = "image-rendering=\"optimizeSpeed\"";
constexpr const char* kCrispImageRendering =
    "image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\"";

}  // namespace

FigureFormat FigureFormatFor(const QString& path) {
    // Only what follows the last dot counts: "map.svg.png" is Raster, and so is a name without a
    // dot.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) return FigureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return FigureFormat::Pdf;
    return FigureFormat::Raster;
}

QImage FigureImage(const FigureContent& content, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintFigure(painter, QRectF(QPointF(0, 0), QSizeF(size)), content);
    return image;
}

bool WriteSvgDocument(const QString& title, QSize size, QIODevice* device,
                      std::string_view setupText, const FigurePaint& paint) {
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&written);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(kDocumentDotsPerInch);
    // The generator writes the title into the document unescaped; a "<" in it would break the XML.
    generator.setTitle(ShownTitle(title).toHtmlEscaped());
    generator.setDescription(QStringLiteral("A figure made by Zephyl"));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The generator completes the document only at the painter's end, so the buffer is read after
    // it.
    if (!painter.end()) return false;
    // Browsers smooth an enlarged image unless its style asks otherwise; the generator writes only
    // the older attribute, which they take as leave to smooth.
    QByteArray svg = written.data();
    svg.replace(kGeneratorImageRendering, kCrispImageRendering);
    // Embedded after the replacement above, which therefore cannot alter the setup's text.
    if (!setupText.empty())
        svg = QByteArray::fromStdString(SvgWithSetup(svg.toStdString(), setupText));
    // A short write counts as a failure, as does the -1 of an error.
    return device->write(svg) == svg.size();
}

bool WritePdfDocument(const QString& title, QSize size, QIODevice* device,
                      std::string_view setupText, const FigurePaint& paint) {
    QPdfWriter writer(device);
    writer.setResolution(kDocumentDotsPerInch);
    writer.setTitle(ShownTitle(title));
    writer.setCreator(QStringLiteral("Zephyl"));
    if (!setupText.empty()) {
        // This metadata is independent of setTitle, so the title has to be passed again.
        writer.setDocumentXmpMetadata(
            QByteArray::fromStdString(SetupXmp(ShownTitle(title).toStdString(), setupText)));
    }
    // The factor is 72 / 96, so 800 x 600 pixels become 600 x 450 points; with no margins the
    // painter's area is the whole page.
    const QSizeF points = QSizeF(size) * (kPointsPerInch / kDocumentDotsPerInch);
    writer.setPageLayout(
        QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    paint(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
    return painter.end();
}

bool WriteFigureSvg(const FigureContent& content, QSize size, QIODevice* device,
                    std::string_view setupText) {
    return WriteSvgDocument(content.title, size, device, setupText,
                            [&](QPainter& painter, const QRectF& area) {
                                // With this a map 100 points wide, shown 450 wide, goes in as 500
                                // pixels, five to a point.
                                FigureOptions options;
                                options.enlargeMap = true;
                                PaintFigure(painter, area, content, options);
                            });
}

bool WriteFigurePdf(const FigureContent& content, QSize size, QIODevice* device,
                    std::string_view setupText) {
    return WritePdfDocument(
        content.title, size, device, setupText,
        [&](QPainter& painter, const QRectF& area) { PaintFigure(painter, area, content); });
}
