// Calculate of "Sin(x^2 + Y^2) / (x^2 + Y^2)" on 1000 x 1000 points, window hidden, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "engine/expression.h"
#include "plot/paint.h"
#include "plot/sampling.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// The two letter cases are mixed freely because the engine matches variable names without regard
// to case. At x = Y = 0 the divisor is 0, so the origin is a point where the division's guard can
// fail.
constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";

GridSettings MillionPoints() {
    GridSettings s;
    s.xLines = s.yLines = 1000;
    // 1000 lines have 999 gaps between them, so from -5 they reach -5 + 999 * 0.01 = 4.99, not 5.
    s.xSpacing = s.ySpacing = 0.0100;
    s.xMin = s.yMin = -5;
    return s;
}

void BM_WholeCalculate(benchmark::State& state) {
    FrmZephyl form;
    form.TxtExpression->SetText(kExpression);
    form.Text1[kXMin]->SetText("-5");
    form.Text1[kXMax]->SetText("5");
    form.Text1[kXLines]->SetText("1000");
    form.Text1[kYMin]->SetText("-5");
    form.Text1[kYMax]->SetText("5");
    form.Text1[kYLines]->SetText("1000");
    // The form is built and filled in once, outside the timed loop, so an iteration measures the
    // click handler alone.
    for (auto _ : state) form.Command1_Click();
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_WholeCalculate)->Unit(benchmark::kMillisecond);

void BM_Sampling(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    for (auto _ : state) {
        GridResult grid = SampleGrid(engine, MillionPoints(), [](int) {});
        // Keeps the compiler from dropping the sampling as unused work. The grid is local to the
        // iteration, so releasing it is timed as well.
        benchmark::DoNotOptimize(grid.gridValues.data());
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_Sampling)->Unit(benchmark::kMillisecond);

// Painting alone, into an image the size of the plot surface.
void BM_Painting(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    // Sampled once before the loop, so its cost stays out of the painting time.
    const GridResult grid = SampleGrid(engine, MillionPoints(), nullptr);
    LevelTables tables;
    FillLevelTables(tables, 100, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF});
    QImage image(309, 285, QImage::Format_RGB32);
    // The raster borrows the image's pixels, so the image must outlive it. The last field is the
    // row stride in pixels: RGB32 takes 4 bytes a pixel, hence bytesPerLine() / 4.
    Raster raster{reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                  static_cast<int>(image.bytesPerLine() / 4)};
    const UserScale scale = PlotScale(grid.settings, UserScale{});
    for (auto _ : state) {
        PaintGrid(raster, scale, grid, tables, 100, 0);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_Painting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
