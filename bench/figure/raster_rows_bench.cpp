// A 1000 x 1000 map copied into an image of the exploring view's
// size as a widget's painter holds it (moved by whole pixels): QPainter's own against the rows
// shared among the kept threads. The baseline is memcpy of the map's bytes on one thread.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "figure/raster_rows.h"

namespace {

constexpr int kSide = 1000;
const QSize kCanvas(1678, 1229);
const QPoint kMapAt(305, 106);

QImage Map() {
    QImage map(kSide, kSide, QImage::Format_RGB32);
    map.fill(QColor(0x20, 0x80, 0xC0));
    return map;
}

void BM_MapRowsMemcpy(benchmark::State& state) {
    const QImage map = Map();
    std::vector<uchar> to(map.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(to.data(), map.constBits(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MapRowsMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 0: QPainter::drawImage and fillRect; 1: the rows on threads.
void BM_MapRowsCopied(benchmark::State& state) {
    const QImage map = Map();
    QImage canvas(kCanvas, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.translate(11, 11);
    for (auto _ : state) {
        if (state.range(0) == 0 || !CopyRowsOnRaster(painter, map, kMapAt)) {
            painter.drawImage(kMapAt, map);
        }
    }
}
BENCHMARK(BM_MapRowsCopied)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
