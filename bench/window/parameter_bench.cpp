// The exploring view's update when a parameter's slider moves, at 1000 x 1000 map pixels, from
// the slider's step to the new image on show, against sampling the same grid with the same value
// alone: the share an update adds to the sampling.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <cmath>

#include "bench/window/explore_bench_view.h"
#include "engine/expression.h"
#include "figure/view_range.h"
#include "plot/parameters.h"
#include "plot/sampling.h"
#include "window/explore_canvas.h"
#include "window/explore_parameters.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr const char* kExpression = "Sin(a*(x^2 + Y^2)) / (x^2 + Y^2) + b*x";
const ViewRange kRange{{-5, 5}, {-5, 5}};

// With argument 0, b is left unset: an Empty variable keeps the whole function off the double
// fast path, as it does in the main window. With 1, b is set to 0.
ParameterSet BSetToZero() {
    ParameterSet set;
    set.Set("b", 0);
    return set;
}

// One step of the slider of a, as a drag makes, then the drawn result.
void BM_ParameterSliderUpdate(benchmark::State& state) {
    FrmZephyl form;
    form.TxtExpression->SetText(kExpression);
    ExploreView view(&form, form.ExplorerLink());
    view.show();
    FitMap(view);
    view.SetRange(kRange);
    WaitForNewest(view);
    const MapGrid points = view.Canvas->MapPoints();
    if (points.columns != kSide || points.rows != kSide) {
        state.SkipWithError("the map could not be made 1000 x 1000 pixels");
        return;
    }
    if (state.range(0) == 1) view.SetParameters(BSetToZero());
    QSlider* slider = view.ParameterRows->Rows().at(0).slider;
    int position = 0;
    for (auto _ : state) {
        position = position % kSliderSteps + 1;
        slider->setValue(position);
        WaitForNewest(view);
    }
    state.counters["updates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParameterSliderUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same grid and function, a new value of a before each sampling.
void BM_ParameterSamplingAlone(benchmark::State& state) {
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridSettings s = CentredGrid(kRange, {kSide, kSide}, false);
    ParameterSet set = state.range(0) == 1 ? BSetToZero() : ParameterSet{};
    int position = 0;
    for (auto _ : state) {
        position = position % kSliderSteps + 1;
        set.Set("a", SliderValue(-10, 10, position));
        ApplyParameters(engine, set);
        GridResult grid = SampleGrid(engine, s, SamplingControl{});
        benchmark::DoNotOptimize(grid.gridValues.data());
    }
    state.counters["samplings_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParameterSamplingAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
