/*
 * Paints the surface through PaintSurface onto an image or into an SVG or PDF document, with seams
 * sealed whatever the caller's options say. The SVG is drawn into memory first, because its text
 * is reworked as a whole before it goes to the device; the PDF writer is handed the device and the
 * setup text directly.
 */
#include "figure/surface_output.h"

#include <QBuffer>
#include <QPainter>

#include "figure/figure_output.h"
#include "figure/surface_svg.h"
#include "setup/embedded_setup.h"

namespace {

// Files and the clipboard get smooth edges; a view that turns may paint faster without.
SurfaceOptions Smoothed(SurfaceOptions options) {
    // The options come by value, so the caller's own stay as they were.
    options.sealSeams = true;
    return options;
}

}  // namespace

QImage SurfaceImage(const SurfaceContent& content, QSize size, const SurfaceOptions& options) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSurface(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, Smoothed(options));
    return image;
}

bool WriteSurfaceSvg(const SurfaceContent& content, QSize size, QIODevice* device,
                     const SurfaceOptions& options, std::string_view setupText) {
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    if (!WriteSvgDocument(content.figure.title, size, &drawn, {},
                          [&](QPainter& painter, const QRectF& area) {
                              PaintSurface(painter, area, content, Smoothed(options));
                          })) {
        // A failed drawing ends here, before a byte has reached the caller's device.
        return false;
    }
    QByteArray svg = SharedStyleSvg(drawn.data());
    if (!setupText.empty())
        svg = QByteArray::fromStdString(SvgWithSetup(svg.toStdString(), setupText));
    // QIODevice::write returns the bytes it took, or -1 on error, so a partial write counts as
    // failure too.
    return device->write(svg) == svg.size();
}

bool WriteSurfacePdf(const SurfaceContent& content, QSize size, QIODevice* device,
                     const SurfaceOptions& options, std::string_view setupText) {
    return WritePdfDocument(content.figure.title, size, device, setupText,
                            [&](QPainter& painter, const QRectF& area) {
                                PaintSurface(painter, area, content, Smoothed(options));
                            });
}
