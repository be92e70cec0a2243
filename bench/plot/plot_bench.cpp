// Sampling and painting "Sin(x^2 + Y^2) / (x^2 + Y^2)" on 1000 x 1000 points onto the plot's
// 313 x 289 pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/plot/million_points.h"
#include "plot/color_presets.h"
#include "plot/paint.h"
#include "plot/sampling.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";
constexpr int kPlotWidth = 313;
constexpr int kPlotHeight = 289;
constexpr int16_t kLevels = 100;

// Fills the tables for kLevels levels, the same count that the benchmarks hand to PaintGrid with
// them.
LevelTables RainbowTables() {
    const ColorPreset& rainbow = ColorPresets()[0];
    LevelTables t;
    FillLevelTables(t, kLevels, rainbow.mixMode, rainbow.anchors);
    return t;
}

void BM_SampleGrid(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    GridSettings s = MillionPoints();
    // Written by the progress callback and used after the loop, so that the callback's work stays
    // in the measured time.
    int lastPercent = 0;
    for (auto _ : state) {
        GridResult g = SampleGrid(engine, s, [&](int percent) { lastPercent = percent; });
        benchmark::DoNotOptimize(g.gridValues.data());
    }
    benchmark::DoNotOptimize(lastPercent);
    state.SetItemsProcessed(state.iterations() * s.xLines * s.yLines);
}
BENCHMARK(BM_SampleGrid)->Unit(benchmark::kMillisecond);

void BM_PaintGrid(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    GridResult g = SampleGrid(engine, MillionPoints(), nullptr);
    LevelTables t = RainbowTables();
    std::vector<uint32_t> pixels(kPlotWidth * kPlotHeight);
    // The raster points into the vector's storage, so pixels must keep its size and outlive r. A
    // million grid points go onto 313 * 289 = 90457 pixels, about 11 to a pixel.
    Raster r = {pixels.data(), kPlotWidth, kPlotHeight, kPlotWidth};
    UserScale scale = PlotScale(g.settings, UserScale{});
    for (auto _ : state) {
        PaintGrid(r, scale, g, t, kLevels, 0);
        benchmark::DoNotOptimize(pixels.data());
        // Makes the compiler take the pixels as read here, so that the painting's writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Counts grid points, not pixels, so that the rate compares directly with that of
    // BM_SampleGrid.
    state.SetItemsProcessed(state.iterations() * g.gridValues.size());
}
BENCHMARK(BM_PaintGrid)->Unit(benchmark::kMillisecond);

// Both, as one Calculate does them after the compile.
void BM_SampleAndPaint(benchmark::State& state) {
    CExpression engine;
    LevelTables t = RainbowTables();
    std::vector<uint32_t> pixels(kPlotWidth * kPlotHeight);
    Raster r = {pixels.data(), kPlotWidth, kPlotHeight, kPlotWidth};
    for (auto _ : state) {
        // Set again in each pass, so its cost is part of the measured time, while the tables and
        // the pixel storage are made once.
        engine.SetExpression(kExpression);
        GridResult g = SampleGrid(engine, MillionPoints(), nullptr);
        PaintGrid(r, PlotScale(g.settings, UserScale{}), g, t, kLevels, 0);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SampleAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
