// Compiling the window's pre-defined equations, and evaluating three of them with two doubles as
// the grid calculation does.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/expression.h"

namespace {

constexpr std::array<const char*, 12> kEquations = {
    "Sin(x^2 + Y^2) / (x^2 + Y^2)",
    "COS(SIN(X*Y)) + SIN(COS(X/Y))",
    "3*X*Y - X*X*X - Y*Y*Y",
    "((Y*Y <=1) + (X*X >1)) * SIN(X-Y)",
    "COS(4*(SIN(X) + COS(Y)))",
    "Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)",
    "ACOS(X*Y)",
    "POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))",
    "ATAN(POW(X, Y))",
    "SIN(X*Y)",
    "COS(X*Y)",
    "TAN(X*Y)",
};

void BM_Compile(benchmark::State& state) {
    CExpression engine;
    const std::string text = kEquations[static_cast<size_t>(state.range(0))];
    state.SetLabel(text);
    for (auto _ : state) {
        engine.SetExpression(text);
        benchmark::DoNotOptimize(engine.ErrorCode());
    }
}
BENCHMARK(BM_Compile)->DenseRange(0, 11);

// A 100 x 100 grid over the equation's own range, walked point by point like the calculation.
void BM_Value(benchmark::State& state) {
    const size_t index = static_cast<size_t>(state.range(0));
    CExpression engine;
    engine.SetExpression(kEquations[index]);
    state.SetLabel(kEquations[index]);
    const double low = index == 1 ? 1.0 : -5.0;
    const double step = (index == 1 ? 2.0 : 10.0) / 99;
    int i = 0, j = 0;
    for (auto _ : state) {
        const double x = low + i * step;
        const double y = low + j * step;
        DynValue result = engine.Value({x, y});
        benchmark::DoNotOptimize(result);
        if (engine.ErrorCode() != 0) engine.ClearError();
        if (++j == 100) {
            j = 0;
            i = (i + 1) % 100;
        }
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Value)->Arg(0)->Arg(1)->Arg(2);

// The same for the equations that the double fast path does not cover.
BENCHMARK(BM_Value)->Name("BM_Value_general")->Arg(3);

}  // namespace

BENCHMARK_MAIN();
