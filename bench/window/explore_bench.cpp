// One update of the exploring view at 1000 x 1000 map pixels, from the change of its range to the
// finished image on show, without and with contour lines, against sampling the same grid alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "bench/window/explore_bench_view.h"
#include "engine/expression.h"
#include "figure/view_range.h"
#include "plot/sampling.h"
#include "window/explore_canvas.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";

// With state.range(0) set, the view draws contour lines at the 20 band edges of 21 levels.
void BM_ExploreUpdate(benchmark::State& state) {
    FrmZephyl form;
    form.TxtExpression->SetText(kExpression);
    form.TxtLevels->SetText("21");
    ExploreView view(&form, form.ExplorerLink());
    if (state.range(0) != 0) view.SetContours(ContourChoice{}, false);
    view.show();
    FitMap(view);
    WaitForNewest(view);
    const MapGrid points = view.Canvas->MapPoints();
    if (points.columns != kSide || points.rows != kSide) {
        state.SkipWithError("the map could not be made 1000 x 1000 pixels");
        return;
    }
    double shift = 0;
    for (auto _ : state) {
        shift += 1e-3;
        view.SetRange({{-5 + shift, 5 + shift}, {-5, 5}});
        WaitForNewest(view);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ExploreUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace
