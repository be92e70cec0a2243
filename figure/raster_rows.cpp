#include "figure/raster_rows.h"

#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Fewer pixels than this are moved by the painter itself, as quickly as threads would start.
constexpr qsizetype kFewestPixels = 1 << 17;
// Each thread moves at least this many: a few threads fill the memory's bandwidth.
constexpr qsizetype kPixelsPerThread = 1 << 17;
constexpr int kRowsPerShare = 16;
constexpr QRgb kOpaque = 0xFF000000u;

bool Holds32BitPixels(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

bool WholePixels(double d) {
    return d == std::trunc(d) && std::abs(d) < 1e9;
}

bool MovedByWholePixels(const QPainter& painter) {
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && WholePixels(transform.dx()) &&
           WholePixels(transform.dy());
}

// The image the painter paints into and where rect lies in its pixels, if painting there goes
// straight into those pixels: none otherwise.
QImage* StraightTarget(QPainter& painter, const QRect& rect, QRect& pixels) {
    if (!painter.isActive() || rect.isEmpty()) return nullptr;
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Shared pixels would be written under another image's feet.
    if (!Holds32BitPixels(image->format()) || !image->isDetached()) return nullptr;
    if (!MovedByWholePixels(painter)) return nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (painter.hasClipping() || painter.opacity() != 1 ||
        (mode != QPainter::CompositionMode_SourceOver &&
         mode != QPainter::CompositionMode_Source)) {
        return nullptr;
    }
    const QTransform transform = painter.deviceTransform();
    pixels = rect.translated(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    if (!image->rect().contains(pixels)) return nullptr;
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty() && (clip.rectCount() != 1 || !clip.boundingRect().contains(pixels))) {
        return nullptr;
    }
    return image;
}

// The threads kept already, not the processor's count, which the system reads from a file at
// every asking.
int ThreadsFor(qsizetype pixels) {
    return static_cast<int>(
        std::clamp<qsizetype>(pixels / kPixelsPerThread, 1, KeptSamplingThreads() + 1));
}

}  // namespace

bool WholePixels(const QRectF& rect) {
    return WholePixels(rect.left()) && WholePixels(rect.top()) && WholePixels(rect.width()) &&
           WholePixels(rect.height());
}

bool RasterRowsCopy::Start(QPainter& painter, const QImage& image, QPoint at) {
    if (used_ || image.format() != QImage::Format_RGB32) return false;
    QRect pixels;
    QImage* target = StraightTarget(painter, QRect(at, image.size()), pixels);
    const qsizetype count = static_cast<qsizetype>(image.width()) * image.height();
    if (target == nullptr || count < kFewestPixels) return false;
    image_ = &image;
    toRowBytes_ = target->bytesPerLine();
    // The pixels are the target's own, not shared (StraightTarget): writing them needs no
    // detach, which would also tell the image's caches that it changed.
    to_ = const_cast<uchar*>(target->constScanLine(pixels.top())) +
          static_cast<qsizetype>(pixels.left()) * static_cast<qsizetype>(sizeof(QRgb));
    asTheyAre_ = target->format() == QImage::Format_RGB32;
    shares_ = (image.height() + kRowsPerShare - 1) / kRowsPerShare;
    next_.store(0, std::memory_order_relaxed);
    threads_ = std::min(ThreadsFor(count), shares_);
    // Waking a sleeping thread takes the waker tens of microseconds: the caller wakes one, which
    // wakes the others, while the caller paints; the caller joins in once it comes to Finish.
    if (!task_) {
        task_ = [this](int) {
            RunOnKeptThreads(threads_, threads_, [this](int) { CopyShares(); });
        };
    }
    started_ = used_ = true;
    if (WorkerPool::Shared().Submit(task_, 0, batch_)) batch_.WakeSleepers();
    return true;
}

void RasterRowsCopy::Finish() {
    if (!started_) return;
    started_ = false;
    CopyShares();
    batch_.TakeBackUnstarted();
    batch_.Wait();
}

void RasterRowsCopy::CopyShares() {
    const int width = image_->width();
    for (int k = next_++; k < shares_; k = next_++) {
        const int first = k * kRowsPerShare,
                  last = std::min(image_->height(), first + kRowsPerShare);
        for (int y = first; y < last; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(to_ + static_cast<qsizetype>(y) * toRowBytes_);
            // Opaque pixels: the same bits whether the target keeps their alpha or not.
            if (asTheyAre_) {
                std::memcpy(to, from, static_cast<size_t>(width) * sizeof(QRgb));
            } else {
                std::transform(from, from + width, to, [](QRgb pixel) { return pixel | kOpaque; });
            }
        }
    }
}

bool CopyRowsOnRaster(QPainter& painter, const QImage& image, QPoint at) {
    RasterRowsCopy copy;
    return copy.Start(painter, image, at);
}

bool FillFrameOnRaster(QPainter& painter, const QRectF& rect) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPen pen = painter.pen();
    const double w = pen.widthF();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        painter.testRenderHint(QPainter::Antialiasing) || !MovedByWholePixels(painter) ||
        !WholePixels(rect) || !WholePixels(w) || w < 1 || pen.style() != Qt::SolidLine ||
        pen.joinStyle() != Qt::MiterJoin || pen.brush().style() != Qt::SolidPattern ||
        pen.isCosmetic()) {
        return false;
    }
    const QColor color = pen.color();
    painter.fillRect(QRectF(rect.left() - w, rect.top() - w, rect.width() + 2 * w, w), color);
    painter.fillRect(QRectF(rect.left() - w, rect.bottom(), rect.width() + 2 * w, w), color);
    painter.fillRect(QRectF(rect.left() - w, rect.top(), w, rect.height()), color);
    painter.fillRect(QRectF(rect.right(), rect.top(), w, rect.height()), color);
    return true;
}
