#include "figure/contour_bands.h"

#include <QImage>
#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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
    // Kept by each thread from band to band: fresh pages for every band cost more than copying.
    thread_local std::vector<uchar> kept;
    const int height = band.paintBottom - band.paintTop;
    const qsizetype bytes = image.bytesPerLine;
    kept.resize(static_cast<size_t>(bytes) * static_cast<size_t>(height));
    QImage rows(kept.data(), image.width, height, bytes, image.format);
    // Only the owned rows come in: the margins' are other bands', which their threads may be
    // writing back now, and a line's pixels over a margin depend on nothing but that pixel.
    uchar* owned = kept.data() + (band.top - band.paintTop) * bytes;
    const size_t ownedBytes =
        static_cast<size_t>(band.bottom - band.top) * static_cast<size_t>(bytes);
    std::memcpy(owned, image.Row(band.top), ownedBytes);
    {
        QPainter p(&rows);
        p.setRenderHints(hints);
        p.setTransform(toDevice * QTransform::fromTranslate(0, -band.paintTop));
        // The lines that reach the painted rows, in the layout's pixels.
        const double scale = toDevice.m22(), shift = toDevice.dy();
        const double a = (band.paintTop - shift) / scale, b = (band.paintBottom - shift) / scale;
        StrokeContours(p, l, strokes, {std::min(a, b), std::max(a, b)});
    }
    std::memcpy(image.Row(band.top), owned, ownedBytes);
}

}  // namespace

QImage CopyOnKeptThreads(const QImage& image, const QRect& part, QImage spare) {
    const int depth = image.depth();
    if (!image.rect().contains(part) || part.isEmpty() || depth % 8 != 0) return image.copy(part);
    const bool fits =
        spare.size() == part.size() && spare.format() == image.format() && spare.isDetached();
    QImage copy = fits ? std::move(spare) : QImage(part.size(), image.format());
    if (copy.isNull()) return copy;
    copy.setDevicePixelRatio(image.devicePixelRatio());
    const SharedImage to{copy.bits(), copy.bytesPerLine(), copy.width(), copy.format()};
    const qsizetype offset = static_cast<qsizetype>(part.left()) * (depth / 8);
    const qsizetype bytes = static_cast<qsizetype>(part.width()) * (depth / 8);
    const int bands = ContourBandsFor(part.height());
    RunOnKeptThreads(bands, bands, [&](int k) {
        const Band band = BandOf(k, bands, part.height(), 0);
        for (int r = band.top; r < band.bottom; ++r) {
            std::memcpy(to.Row(r), image.constScanLine(part.top() + r) + offset, bytes);
        }
    });
    return copy;
}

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
