// Contour lines of "Sin(x^2 + Y^2) / (x^2 + Y^2)" on 1000 x 1000 points at the 20 band edges of 21
// levels, against sampling the same grid and against a plain marching-squares loop that only
// finds the crossing segments, one level after another, without joining them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/plot/million_points.h"
#include "plot/contours.h"
#include "plot/sampling.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";
constexpr int kLevels = 20;

GridResult SampledGrid() {
    CExpression engine;
    engine.SetExpression(kExpression);
    return SampleGrid(engine, MillionPoints(), nullptr);
}

std::vector<double> Levels(const GridResult& g) {
    return BandEdgeLevels(g.zMin, g.zMax, kLevels + 1, kLevels);
}

void BM_SampleGrid(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    for (auto _ : state) {
        GridResult g = SampleGrid(engine, MillionPoints(), nullptr);
        benchmark::DoNotOptimize(g.gridValues.data());
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_SampleGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lines on state.range(0) threads (0: ContourLines' own choice), on every step-th grid line
// (the thinning timed too).
void ContourLinesOn(benchmark::State& state, int step) {
    const int threads = static_cast<int>(state.range(0));
    const GridResult g = SampledGrid();
    const std::vector<double> levels = Levels(g);
    size_t points = 0;
    for (auto _ : state) {
        const std::vector<ContourSet> sets =
            step == 1 ? ContourLines(g, levels, threads)
                      : ContourLines(ThinnedGrid(g, step), levels, threads);
        for (const ContourSet& set : sets) {
            for (const ContourLine& line : set.lines) points += line.points.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points / state.iterations());
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}

void BM_ContourLines(benchmark::State& state) {
    ContourLinesOn(state, 1);
}
BENCHMARK(BM_ContourLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// As a moving view of this grid has them: every 4th line.
void BM_RoughContourLines(benchmark::State& state) {
    ContourLinesOn(state, 4);
}
BENCHMARK(BM_RoughContourLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each level over every cell: the corners' case, and for a crossed cell the interpolated ends of
// its one segment (saddles and holes left aside), summed so that nothing is optimized away.
void BM_PlainMarchingSquares(benchmark::State& state) {
    const GridResult g = SampledGrid();
    const std::vector<double> levels = Levels(g);
    const int n = g.settings.yLines;
    const double* v = g.gridValues.data();
    double sum = 0;
    for (auto _ : state) {
        for (double level : levels) {
            for (int i = 0; i + 1 < g.settings.xLines; ++i) {
                for (int j = 0; j + 1 < n; ++j) {
                    const double a = v[i * n + j], b = v[(i + 1) * n + j];
                    const double c = v[(i + 1) * n + j + 1], d = v[i * n + j + 1];
                    const int bits =
                        (a >= level) | (b >= level) << 1 | (c >= level) << 2 | (d >= level) << 3;
                    if (bits == 0 || bits == 15) continue;
                    if ((a >= level) != (b >= level)) sum += (level - a) / (b - a);
                    if ((b >= level) != (c >= level)) sum += (level - b) / (c - b);
                    if ((d >= level) != (c >= level)) sum += (level - d) / (c - d);
                    if ((a >= level) != (d >= level)) sum += (level - a) / (d - a);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_PlainMarchingSquares)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
