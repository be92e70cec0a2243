// One update of the exploring view at 1000 x 1000 map pixels, from the change of its range to the
// finished image on show, without and with contour lines, against sampling the same grid alone and
// with its map.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <thread>

#include "bench/window/explore_bench_view.h"
#include "engine/expression.h"
#include "figure/figure_content.h"
#include "figure/view_range.h"
#include "plot/sampling.h"
#include "window/explore_canvas.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";
// Longer than the canvas waits before it takes the view to be at rest.
constexpr std::chrono::milliseconds kRestWait(300);

// With state.range(0) 1 or 2, the view draws contour lines at the 20 band edges of 21 levels: 1,
// the updates one after another as a moving view has them; 2, each update after the view has come
// to rest, as a single step (a key's pan) has it. 3 is 2 without contour lines: an update after a
// rest finds threads and caches cold, which is not the lines' cost.
void BM_ExploreUpdate(benchmark::State& state) {
    FrmZephyl form;
    form.TxtExpression->SetText(kExpression);
    form.TxtLevels->SetText("21");
    ExploreView view(&form, form.ExplorerLink());
    if (state.range(0) == 1 || state.range(0) == 2) view.SetContours(ContourChoice{}, false);
    view.show();
    FitMap(view);
    WaitForNewest(view);
    const MapGrid points = view.Canvas->MapPoints();
    if (points.columns != kSide || points.rows != kSide) {
        state.SkipWithError("the map could not be made 1000 x 1000 pixels");
        return;
    }
    double shift = 0;
    const bool atRest = state.range(0) >= 2;
    for (auto _ : state) {
        if (atRest) {
            state.PauseTiming();
            std::this_thread::sleep_for(kRestWait);
            state.ResumeTiming();
        }
        shift += 1e-3;
        view.SetRange({{-5 + shift, 5 + shift}, {-5, 5}});
        WaitForNewest(view);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ExploreUpdate)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SamplingAlone(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridSettings s = CentredGrid({{-5, 5}, {-5, 5}}, {kSide, kSide}, false);
    for (auto _ : state) {
        GridResult grid = SampleGrid(engine, s, SamplingControl{});
        benchmark::DoNotOptimize(grid.gridValues.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SamplingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sampling with the map of the grid's own range painted by its threads as the exploring view
// has it without contour lines: what the map adds to the sampling, the rest of an update aside.
void BM_SamplingWithItsMap(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridSettings s = CentredGrid({{-5, 5}, {-5, 5}}, {kSide, kSide}, false);
    FigureColors colors;
    colors.levelCount = 21;
    QImage spare;
    for (auto _ : state) {
        MapOfSampledLines map(s, colors, std::move(spare));
        SamplingControl control;
        control.linesTogether = MapOfSampledLines::kLinesTogether;
        control.onSampledLines = [&map](const GridResult& g, int first, int last) {
            map.Paint(g, first, last);
        };
        GridResult grid = SampleGrid(engine, s, control);
        FigureContent content = map.Content(grid, QString());
        benchmark::DoNotOptimize(content.map.constBits());
        spare = std::move(content.map);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SamplingWithItsMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the grid before still held while the next is sampled, as the exploring view holds
// the one on show: what the fresh storage of each new grid costs.
void BM_SamplingHeld(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridSettings s = CentredGrid({{-5, 5}, {-5, 5}}, {kSide, kSide}, false);
    GridResult held;
    for (auto _ : state) {
        GridResult grid = SampleGrid(engine, s, SamplingControl{});
        benchmark::DoNotOptimize(grid.gridValues.data());
        held = std::move(grid);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SamplingHeld)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
