#pragma once
// An image's rows copied straight into the image a painter paints on, shared among the kept
// threads: a large map's megabytes, which QPainter moves on one thread, bound by memory, and
// which the threads can move while the caller paints the text around them. Done only where the
// pixels come out as QPainter's own would (an opaque image onto 32-bit pixels, moved by whole
// pixels, nothing clipped, painted as it is, and enough pixels to be worth the threads).
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <atomic>
#include <functional>

#include "plot/worker_pool.h"

// As painter.drawImage(at, image) for an image of Format_RGB32, begun by Start and done once
// Finish has returned; in between the caller may paint any pixels but the image's.
class RasterRowsCopy {
  public:
    RasterRowsCopy() = default;
    RasterRowsCopy(const RasterRowsCopy&) = delete;
    RasterRowsCopy& operator=(const RasterRowsCopy&) = delete;
    ~RasterRowsCopy() { Finish(); }

    // False, having begun nothing, where the copy would not give QPainter's pixels, or where
    // this copy was begun before (its batch serves one run): the caller then paints as usual.
    // image must outlive Finish.
    bool Start(QPainter& painter, const QImage& image, QPoint at);
    // The calling thread copies what is left and waits for the rest.
    void Finish();

  private:
    void CopyShares();

    const QImage* image_ = nullptr;
    uchar* to_ = nullptr;  // the target's pixel at the image's top left
    qsizetype toRowBytes_ = 0;
    bool asTheyAre_ = true;  // the target holds RGB32 too
    int shares_ = 0;
    int threads_ = 1;  // kept threads that copy, besides the caller
    std::atomic<int> next_{0};
    std::function<void(int)> task_;
    TaskBatch batch_;
    bool started_ = false;
    bool used_ = false;  // a batch serves one run
};

// The rect's edges lie on whole pixels, within the reach of int.
bool WholePixels(const QRectF& rect);

// The copy begun and done at once.
bool CopyRowsOnRaster(QPainter& painter, const QImage& image, QPoint at);

// As painter.drawRect(rect, adjusted outward by half the pen's width) for a solid mitred pen of
// whole pixels around a rect of whole pixels, on a raster moved by whole pixels and without
// smoothing: the four sides filled, the stroke's very pixels, many times quicker than stroking.
// False, having drawn nothing, otherwise.
bool FillFrameOnRaster(QPainter& painter, const QRectF& rect);
