// A frame of the surface figure, 800 x 600, of "Sin(x) * Cos(y)" on 100 x 100 and 300 x 300 mesh
// points, against the map figure's update of the same grid (its content made and painted at the
// same size): the turning view paints one such frame for every move of the mouse. Also the smooth
// frame of the files, the coarse frame painted while turning, and the point under the pointer.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <map>
#include <vector>

#include "figure/figure_output.h"
#include "figure/figure_painter.h"
#include "figure/surface_contours.h"
#include "figure/surface_figure.h"
#include "figure/surface_mesh.h"
#include "figure/surface_output.h"
#include "figure/surface_svg.h"
#include "plot/color_presets.h"

namespace {

constexpr const char* kSurfaceExpression = "Sin(x) * Cos(y)";
const QRectF kFrame(QPointF(0, 0), QSizeF(kDefaultFigureSize));

FigureColors Rainbow() {
    FigureColors colors;
    const ColorPreset& rainbow = ColorPresets()[0];
    colors.levelCount = 100;
    FillLevelTables(colors.levels, colors.levelCount, rainbow.mixMode, rainbow.anchors);
    return colors;
}

const GridResult& Mesh(int lines) {
    static std::map<int, GridResult> meshes;
    auto found = meshes.find(lines);
    if (found == meshes.end()) {
        CExpression engine;
        engine.SetExpression(kSurfaceExpression);
        found = meshes.emplace(lines, SampleSurfaceMesh(engine, {{-3, 3}, {-3, 3}}, lines, false))
                    .first;
    }
    return found->second;
}

const SurfaceContent& Surface(int lines) {
    static std::map<int, SurfaceContent> surfaces;
    auto found = surfaces.find(lines);
    if (found == surfaces.end()) {
        found = surfaces
                    .emplace(lines, MakeSurfaceContent(Mesh(lines), Rainbow(),
                                                       QString::fromLatin1(kSurfaceExpression)))
                    .first;
    }
    return found->second;
}

// The yardstick: the map figure of the same grid, made from the grid and painted.
void BM_MapFigureUpdate(benchmark::State& state) {
    const GridResult& grid = Mesh(static_cast<int>(state.range(0)));
    const FigureColors colors = Rainbow();
    QImage image(kDefaultFigureSize, QImage::Format_RGB32);
    for (auto _ : state) {
        const FigureContent content =
            MakeFigureContent(grid, colors, QString::fromLatin1(kSurfaceExpression));
        QPainter painter(&image);
        PaintFigure(painter, kFrame, content);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MapFigureUpdate)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// One frame of a turn: each a degree further round, lit, the whole mesh or (step above 1) the
// coarse one; smooth, as the files and the clipboard have it.
void SurfaceFrames(benchmark::State& state, int step, bool smooth = false) {
    const SurfaceContent& content = Surface(static_cast<int>(state.range(0)));
    QImage image(kDefaultFigureSize, QImage::Format_RGB32);
    SurfaceOptions options;
    options.step = step;
    options.sealSeams = smooth;
    for (auto _ : state) {
        options.view.azimuth += 1;
        QPainter painter(&image);
        PaintSurface(painter, kFrame, content, options);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SurfaceFrame(benchmark::State& state) {
    SurfaceFrames(state, 1);
}
BENCHMARK(BM_SurfaceFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SurfaceSmoothFrame(benchmark::State& state) {
    SurfaceFrames(state, 1, true);
}
BENCHMARK(BM_SurfaceSmoothFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SurfaceTurningFrame(benchmark::State& state) {
    SurfaceFrames(state, TurningStep(Surface(static_cast<int>(state.range(0))).mesh));
}
BENCHMARK(BM_SurfaceTurningFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// A frame of a turn with 20 contour lines on the surface and on the floor: cut by cell once for
// the mesh, as the exploring view keeps them, or (Cut) again for every frame.
void ContourFrames(benchmark::State& state, bool keep) {
    SurfaceContent content = Surface(static_cast<int>(state.range(0)));
    std::vector<double> levels;
    for (int k = 0; k < 20; ++k) levels.push_back(-0.95 + k * 0.1);
    AddSurfaceContours(content, levels);
    if (!keep) content.contourPieces.reset();
    QImage image(kDefaultFigureSize, QImage::Format_RGB32);
    SurfaceOptions options;
    for (auto _ : state) {
        options.view.azimuth += 1;
        QPainter painter(&image);
        PaintSurface(painter, kFrame, content, options);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_SurfaceContourFrame(benchmark::State& state) {
    ContourFrames(state, true);
}
BENCHMARK(BM_SurfaceContourFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SurfaceContourFrameCut(benchmark::State& state) {
    ContourFrames(state, false);
}
BENCHMARK(BM_SurfaceContourFrameCut)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The mesh point under the pointer, for the readout of every mouse move.
void BM_SurfacePick(benchmark::State& state) {
    const SurfaceContent& content = Surface(static_cast<int>(state.range(0)));
    const SurfaceOptions options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PickSurfaceAt(kFrame, content, options, QPointF(330, 300)));
    }
}
BENCHMARK(BM_SurfacePick)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The files of the figure at the default size, lit and smooth: how long a save takes, and how big
// the file is (counter "bytes").
using SurfaceWriter = bool (*)(const SurfaceContent&, QSize, QIODevice*, const SurfaceOptions&,
                               std::string_view);

void SurfaceDocument(benchmark::State& state, SurfaceWriter write) {
    const SurfaceContent& content = Surface(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write(content, kDefaultFigureSize, &buffer, SurfaceOptions{}, {});
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SurfaceSvg(benchmark::State& state) {
    SurfaceDocument(state, WriteSurfaceSvg);
}
BENCHMARK(BM_SurfaceSvg)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SurfacePdf(benchmark::State& state) {
    SurfaceDocument(state, WriteSurfacePdf);
}
BENCHMARK(BM_SurfacePdf)->Arg(100)->Unit(benchmark::kMillisecond);

// The rewrite of the generator's SVG that lets the faces share their style, alone.
void BM_SurfaceSvgSharedStyle(benchmark::State& state) {
    const SurfaceContent& content = Surface(static_cast<int>(state.range(0)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteSvgDocument(content.figure.title, kDefaultFigureSize, &buffer, {},
                     [&](QPainter& painter, const QRectF& area) {
                         SurfaceOptions options;
                         options.sealSeams = true;
                         PaintSurface(painter, area, content, options);
                     });
    for (auto _ : state) benchmark::DoNotOptimize(SharedStyleSvg(buffer.data()));
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_SurfaceSvgSharedStyle)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
