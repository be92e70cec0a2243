// An 800 x 600 figure of "Sin(x^2 + Y^2) / (x^2 + Y^2)" on 1000 x 1000 points, to PNG, SVG and
// PDF, and its map (a plot image of one pixel a point) to PNG, against the native computation of
// the same million values.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <vector>

#include "engine/expression.h"
#include "figure/contour_bands.h"
#include "figure/contour_drawing.h"
#include "figure/figure_output.h"
#include "figure/png_encoding.h"
#include "plot/color_presets.h"
#include "plot/sampling.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";
constexpr int kSide = 1000;

GridSettings MillionPoints() {
    GridSettings s;
    s.xLines = s.yLines = kSide;
    s.xSpacing = s.ySpacing = 0.01;
    s.xMin = s.yMin = -5;
    return s;
}

const FigureContent& Content() {
    static const FigureContent content = [] {
        CExpression engine;
        engine.SetExpression(kExpression);
        const GridResult grid = SampleGrid(engine, MillionPoints(), nullptr);
        FigureColors colors;
        const ColorPreset& rainbow = ColorPresets()[0];
        colors.levelCount = 100;
        FillLevelTables(colors.levels, colors.levelCount, rainbow.mixMode, rainbow.anchors);
        return MakeFigureContent(grid, colors, QString::fromLatin1(kExpression));
    }();
    return content;
}

// The same million values in plain C++, no engine: the yardstick.
void BM_NativeMillionValues(benchmark::State& state) {
    std::vector<double> values(static_cast<size_t>(kSide) * kSide);
    for (auto _ : state) {
        size_t k = 0;
        for (int i = 0; i < kSide; ++i) {
            const double x = i * 0.01 - 5;
            for (int j = 0; j < kSide; ++j, ++k) {
                const double y = j * 0.01 - 5;
                const double r = x * x + y * y;
                values[k] = std::sin(r) / r;
            }
        }
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_NativeMillionValues)->Unit(benchmark::kMillisecond);

void BM_FigureToPng(benchmark::State& state) {
    const FigureContent& content = Content();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(FigureImage(content, kDefaultFigureSize));
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_FigureToPng)->Unit(benchmark::kMillisecond);

// The same through the program's own encoder (RGB: the figure's text is smoothed).
void BM_FigureToPngEncoder(benchmark::State& state) {
    const FigureContent& content = Content();
    size_t bytes = 0;
    for (auto _ : state) bytes = PngOfImage(FigureImage(content, kDefaultFigureSize))->size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FigureToPngEncoder)->Unit(benchmark::kMillisecond);

// A plot image of the million points, one pixel each and 100 levels: Qt's writer at the level 1
// the program used to ask of it, against the program's encoder (a palette).
void BM_PlotToPngQtWriter(benchmark::State& state) {
    const QImage& plot = Content().map;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(80);
        writer.write(plot);
        bytes = buffer.data().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlotToPngQtWriter)->Unit(benchmark::kMillisecond);

void BM_PlotToPngEncoder(benchmark::State& state) {
    const QImage& plot = Content().map;
    for (auto _ : state) benchmark::DoNotOptimize(PngOfImage(plot)->size());
    state.counters["bytes"] = static_cast<double>(PngOfImage(plot)->size());
}
BENCHMARK(BM_PlotToPngEncoder)->Unit(benchmark::kMillisecond);

void BM_FigureToSvg(benchmark::State& state) {
    const FigureContent& content = Content();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteFigureSvg(content, kDefaultFigureSize, &buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_FigureToSvg)->Unit(benchmark::kMillisecond);

void BM_FigureToPdf(benchmark::State& state) {
    const FigureContent& content = Content();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteFigurePdf(content, kDefaultFigureSize, &buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_FigureToPdf)->Unit(benchmark::kMillisecond);

// The map image of the million points: what a new grid costs before it is drawn, into a new
// image (argument 0) or into the one before, as the exploring view paints it (1).
void BM_MapImage(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridResult grid = SampleGrid(engine, MillionPoints(), nullptr);
    const FigureColors colors = Content().colors;
    QImage spare;
    for (auto _ : state) {
        QImage map = MapImage(grid, colors, std::move(spare));
        benchmark::DoNotOptimize(map.constBits());
        if (state.range(0) != 0) spare = std::move(map);
    }
}
BENCHMARK(BM_MapImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The contour lines at the 20 band edges of 21 levels over a 1000 x 1000 pixel map, stroked
// exactly (argument 0), as a view at rest has them, quickly (1), and quickly as found on every 4th
// grid line (2), as a moving view has them; on one thread (second argument 0), or in bands of rows
// on the kept threads (1).
void BM_StrokeContours(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridResult grid = SampleGrid(engine, MillionPoints(), nullptr);
    FigureContent content = Content();
    FigureColors colors = content.colors;
    colors.levelCount = 21;
    const ColorPreset& rainbow = ColorPresets()[0];
    FillLevelTables(colors.levels, colors.levelCount, rainbow.mixMode, rainbow.anchors);
    Recolor(content, grid, colors);
    AddContours(content, state.range(0) == 2 ? ThinnedGrid(grid, 4) : grid, ContourChoice{});
    FigureLayout layout;
    layout.map = QRectF(0, 0, kSide, kSide);
    layout.x = {-5, 5};
    layout.y = {-5, 5};
    QImage image(kSide, kSide, QImage::Format_RGB32);
    const ContourStroke stroke = state.range(0) == 0 ? ContourStroke::Exact : ContourStroke::Quick;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        if (state.range(1) == 0) {
            DrawContours(painter, layout, content, stroke);
        } else {
            DrawContoursInBands(painter, layout, content, stroke, ContourBandsFor(kSide));
        }
    }
}
BENCHMARK(BM_StrokeContours)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
