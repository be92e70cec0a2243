// Writing a sampled 1000 x 1000 grid as CSV, the text handed to a sink that only counts it.
#include <benchmark/benchmark.h>

#include "plot/grid_csv.h"

namespace {

GridResult MillionPoints() {
    GridResult g;
    g.settings.xLines = 1000;
    g.settings.yLines = 1000;
    g.settings.xMin = -5;
    g.settings.yMin = -5;
    // From -5, the 999 steps of 0.01 between a thousand lines end at 4.99, just short of 5.
    g.settings.xSpacing = 0.01;
    g.settings.ySpacing = 0.01;
    CExpression engine;
    engine.SetExpression("Sin(x^2 + Y^2) / (x^2 + Y^2)");
    return SampleGrid(engine, g.settings, nullptr);
}

void BM_WriteGridCsv(benchmark::State& state) {
    // Sampled once before the loop, so that the timing covers the writing alone.
    const GridResult grid = MillionPoints();
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset for each pass, so that after the loop it holds the size of one CSV text, which the
        // total below multiplies by the passes.
        bytes = 0;
        WriteGridCsv(grid, [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_WriteGridCsv)->Unit(benchmark::kMillisecond);

}  // namespace
