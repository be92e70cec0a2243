#include "figure/contour_bands.h"

#include <QImage>
#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/sampling.h"
#include "plot/worker_pool.h"

namespace {

// A band is at least this many rows: a thinner one paints its margins more than its own rows.
constexpr int kLeastBandRows = 48;
// Rows beyond a stroked stretch's end that its pen, antialiasing and square cap can reach, and
// that the painter's clipping of a stretch crossing the band's edge can shift.
constexpr int kEdgeRows = 4;

bool PaintsAShiftableRaster(const QPainter& p) {
    const QPaintDevice* device = p.device();
    return device != nullptr && device->devType() == QInternal::Image &&
           p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Raster &&
           p.deviceTransform().type() <= QTransform::TxScale && !p.hasClipping() &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1;
}

// Rows of the image a band owns, and the rows around them it paints: a stretch clipped at the
// painted rows' edge may take other pixels near its end than stroked whole, so the edge lies
// farther from the owned rows than any stretch is tall.
struct Band {
    int top, bottom;            // owned, [top, bottom)
    int paintTop, paintBottom;  // painted
};

Band BandOf(int k, int bands, int rows, int margin) {
    Band band;
    band.top = static_cast<int>(static_cast<long long>(rows) * k / bands);
    band.bottom = static_cast<int>(static_cast<long long>(rows) * (k + 1) / bands);
    band.paintTop = std::max(0, band.top - margin);
    band.paintBottom = std::min(rows, band.bottom + margin);
    return band;
}

// The image's pixels, which the bands' threads share: reached through one pointer taken before
// they start, since a QImage's own accessors may write to it.
struct SharedImage {
    uchar* bits;
    qsizetype bytesPerLine;
    int width;
    QImage::Format format;

    uchar* Row(int row) const { return bits + row * bytesPerLine; }
};

// The band's painted rows copied out of the image, stroked under the painter's transform shifted
// by whole rows, and its owned rows copied back.
void StrokeBand(const SharedImage& image, const QTransform& toDevice,
                const QPainter::RenderHints hints, const FigureLayout& l,
                const ContourStrokes& strokes, const Band& band) {
    QImage rows(image.width, band.paintBottom - band.paintTop, image.format);
    const qsizetype bytes = std::min(image.bytesPerLine, rows.bytesPerLine());
    for (int r = 0; r < rows.height(); ++r) {
        std::memcpy(rows.scanLine(r), image.Row(band.paintTop + r), bytes);
    }
    {
        QPainter p(&rows);
        p.setRenderHints(hints);
        p.setTransform(toDevice * QTransform::fromTranslate(0, -band.paintTop));
        // The lines that reach the painted rows, in the layout's pixels.
        const double scale = toDevice.m22(), shift = toDevice.dy();
        const double a = (band.paintTop - shift) / scale, b = (band.paintBottom - shift) / scale;
        StrokeContours(p, l, strokes, {std::min(a, b), std::max(a, b)});
    }
    for (int r = band.top; r < band.bottom; ++r) {
        std::memcpy(image.Row(r), rows.constScanLine(r - band.paintTop), bytes);
    }
}

}  // namespace

int ContourBandsFor(int rows) {
    return std::clamp(rows / kLeastBandRows, 1, DefaultSamplingThreads());
}

int DrawContoursInBands(QPainter& p, const FigureLayout& l, const FigureContent& content,
                        ContourStroke stroke, int bands) {
    // Lines wider than a pixel are filled as outlines, whose pixels at the map's clipped edges
    // were seen to change with the image's height: those are stroked whole.
    if (bands <= 1 || content.contours.empty() || !PaintsAShiftableRaster(p) ||
        !ContourLinesThinOnDevice(p, l)) {
        DrawContours(p, l, content, stroke);
        return 1;
    }
    const ContourStrokes strokes = PrepareContourStrokes(l, content, stroke, bands);
    QImage& image = *static_cast<QImage*>(p.device());
    const QTransform toDevice = p.deviceTransform();
    const double tallest = strokes.tallestStep * std::abs(toDevice.m22());
    const int rows = image.height();
    bands = std::min(bands, rows);
    if (!std::isfinite(tallest) || tallest >= rows || bands <= 1) {
        StrokeContours(p, l, strokes);
        DrawContourLabels(p, l, strokes);
        return 1;
    }
    const int margin = static_cast<int>(std::ceil(tallest)) + kEdgeRows;
    const QPainter::RenderHints hints = p.renderHints();
    const SharedImage shared{image.bits(), image.bytesPerLine(), image.width(), image.format()};
    RunOnKeptThreads(bands, bands, [&](int k) {
        StrokeBand(shared, toDevice, hints, l, strokes, BandOf(k, bands, rows, margin));
    });
    DrawContourLabels(p, l, strokes);
    return bands;
}
