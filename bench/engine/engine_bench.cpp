// Compiling the window's pre-defined equations, and evaluating them with two values as the grid
// calculation (doubles) and the pointer readout (singles) do.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/expression.h"

namespace {

struct Equation {
    const char* text;
    double xMin, xMax, yMin, yMax;
};

constexpr std::array<Equation, 12> kEquations = {{
    {"Sin(x^2 + Y^2) / (x^2 + Y^2)", -5, 5, -5, 5},
    {"COS(SIN(X*Y)) + SIN(COS(X/Y))", 1, 3, 1, 3},
    {"3*X*Y - X*X*X - Y*Y*Y", -5, 5, -5, 5},
    {"((Y*Y <=1) + (X*X >1)) * SIN(X-Y)", -5, 5, -5, 5},
    {"COS(4*(SIN(X) + COS(Y)))", -5, 5, -5, 5},
    {"Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)", -1, 1, 1, 4},
    {"ACOS(X*Y)", -2, 2, -2, 2},
    {"POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", 0, 1, 0, 1},
    {"ATAN(POW(X, Y))", 0, 2.5, 0, 2.5},
    {"SIN(X*Y)", -5, 5, -5, 5},
    {"COS(X*Y)", -5, 5, -5, 5},
    {"TAN(X*Y)", -5, 5, -5, 5},
}};

void BM_Compile(benchmark::State& state) {
    CExpression engine;
    const std::string text = kEquations[static_cast<size_t>(state.range(0))].text;
    state.SetLabel(text);
    for (auto _ : state) {
        engine.SetExpression(text);
        benchmark::DoNotOptimize(engine.ErrorCode());
    }
}
BENCHMARK(BM_Compile)->DenseRange(0, 11);

// A 100 x 100 grid over the equation's own range, walked point by point like the calculation;
// points without a value clear the error as the calculation does.
template <typename Number>
void ValueOverGrid(benchmark::State& state) {
    const Equation& equation = kEquations[static_cast<size_t>(state.range(0))];
    CExpression engine;
    engine.SetExpression(equation.text);
    state.SetLabel(equation.text);
    const double xStep = (equation.xMax - equation.xMin) / 99;
    const double yStep = (equation.yMax - equation.yMin) / 99;
    int i = 0, j = 0;
    for (auto _ : state) {
        const auto x = static_cast<Number>(equation.xMin + i * xStep);
        const auto y = static_cast<Number>(equation.yMin + j * yStep);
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

void BM_Value(benchmark::State& state) {
    ValueOverGrid<double>(state);
}
void BM_ValueSingles(benchmark::State& state) {
    ValueOverGrid<float>(state);
}

// The three that the speed target names first, then the rest of the list.
BENCHMARK(BM_Value)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Value)->DenseRange(3, 11);
// Singles take the general evaluator.
BENCHMARK(BM_ValueSingles)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
