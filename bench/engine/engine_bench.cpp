// Compiling the window's pre-defined equations, and evaluating them with two values as the grid
// calculation (doubles) and the pointer readout (singles) do; and short expressions over 1000 x
// 1000 points in blocks, a point the block leaves undecided by Value, against a native loop of
// x * y.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/block_evaluator.h"
#include "engine/expression.h"

namespace {

// Measures the expression engine by table row: a benchmark's integer argument indexes kEquations
// or kShortTexts, and the label repeats the row's text in the report. Except where compiling is
// itself measured, an engine gets its expression once, before the timed loop, so that only
// evaluation counts. Results pass through DoNotOptimize to keep the work from being discarded.
// BM_BlockNative and BM_Block fill the same kGridLines x kGridLines layout from the same
// coordinates, which is what makes their times comparable.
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
    // Copied into a string ahead of the loop, so that the copy from the table is not timed.
    const std::string text = kEquations[static_cast<size_t>(state.range(0))].text;
    state.SetLabel(text);
    for (auto _ : state) {
        engine.SetExpression(text);
        benchmark::DoNotOptimize(engine.ErrorCode());
    }
}
// The bounds are literal: they must stay within the 12 rows of kEquations, as nothing checks the
// index.
BENCHMARK(BM_Compile)->DenseRange(0, 11);

// A 100 x 100 grid over the equation's own range, walked point by point like the calculation;
// points without a value clear the error as the calculation does.
template <typename Number>
void ValueOverGrid(benchmark::State& state) {
    const Equation& equation = kEquations[static_cast<size_t>(state.range(0))];
    CExpression engine;
    engine.SetExpression(equation.text);
    state.SetLabel(equation.text);
    // Divided by 99, not 100, so that the 100 points include both ends: for -5 to 5 the step is
    // 10/99, and i = 99 lands on 5.
    const double xStep = (equation.xMax - equation.xMin) / 99;
    const double yStep = (equation.yMax - equation.yMin) / 99;
    int i = 0, j = 0;
    for (auto _ : state) {
        // The coordinate is computed in double and narrowed last, so singles see the same grid,
        // only rounded.
        const auto x = static_cast<Number>(equation.xMin + i * xStep);
        const auto y = static_cast<Number>(equation.yMin + j * yStep);
        DynValue result = engine.Value({x, y});
        benchmark::DoNotOptimize(result);
        // ACOS(X*Y) shows the case at its first point: x = y = -2 gives 4, outside the arccosine's
        // domain. The clearing is part of the measured time.
        if (engine.ErrorCode() != 0) engine.ClearError();
        // y runs fastest; after 100 values it wraps and x moves on, so the walk starts over after
        // 10,000 iterations.
        if (++j == 100) {
            j = 0;
            i = (i + 1) % 100;
        }
    }
    // Inverting the rate gives the time per iteration, in seconds: 20 million calls a second
    // become 5e-8, or 50 ns.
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

constexpr int kGridLines = 1000;

// Positions are the arguments of BM_Block; row 0 is the counterpart of the native loop.
constexpr std::array<const char*, 19> kShortTexts = {"x * y",
                                                     "x",
                                                     "1",
                                                     "PI",
                                                     "MIN(x, y)",
                                                     "MAX(x, y)",
                                                     "IIF(x > y, x, y)",
                                                     "x < y",
                                                     "x MOD 3",
                                                     "x \\ 3",
                                                     "SIN(x * y)",
                                                     "y MOD 3",
                                                     "x AND y",
                                                     "NOT y",
                                                     "IIF(x > y, x, 0) * 0.5 + MIN(y, 1)",
                                                     "y \\ 3",
                                                     "x XOR y",
                                                     "y MOD (x + 9)",
                                                     "IIF(x > y, x, 0) + MIN(y, 1)"};

void BM_BlockNative(benchmark::State& state) {
    std::vector<double> ys(kGridLines), grid(static_cast<size_t>(kGridLines) * kGridLines);
    // Runs from -5 to 4.99; filled before timing, as in BM_Block.
    for (int j = 0; j < kGridLines; ++j) ys[j] = j * 0.01 - 5;
    for (auto _ : state) {
        for (int i = 0; i < kGridLines; ++i) {
            const double x = i * 0.01 - 5;
            double* line = grid.data() + static_cast<size_t>(i) * kGridLines;
            for (int j = 0; j < kGridLines; ++j) line[j] = x * ys[j];
        }
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetLabel("x * y, native");
}
BENCHMARK(BM_BlockNative)->Unit(benchmark::kMillisecond);

void BM_Block(benchmark::State& state) {
    const char* text = kShortTexts[static_cast<size_t>(state.range(0))];
    CExpression engine;
    engine.SetExpression(text);
    // The handles are kept because the fallback below writes its point through them.
    auto x = engine.Variable(DynValue("x"), true);
    auto y = engine.Variable(DynValue("y"), true);
    x->Value = DynValue(0.0);
    y->Value = DynValue(0.0);
    CBlockEvaluator block(engine, "x", "y");
    std::vector<double> ys(kGridLines), grid(static_cast<size_t>(kGridLines) * kGridLines);
    // Room for one block, reused by each call.
    std::vector<BlockOutcome> outcomes(CBlockEvaluator::kMaxPoints);
    for (int j = 0; j < kGridLines; ++j) ys[j] = j * 0.01 - 5;
    for (auto _ : state) {
        for (int i = 0; i < kGridLines; ++i) {
            const double xi = i * 0.01 - 5;
            double* line = grid.data() + static_cast<size_t>(i) * kGridLines;
            for (int j = 0; j < kGridLines; j += CBlockEvaluator::kMaxPoints) {
                // The last block may be shorter: with blocks of 256, the starts are 0, 256, 512
                // and 768, and the last holds 232 points.
                const int count = std::min(CBlockEvaluator::kMaxPoints, kGridLines - j);
                // True means the whole block is done; outcomes is read only after false.
                if (block.Evaluate(xi, ys.data() + j, count, line + j, outcomes.data())) continue;
                for (int k = 0; k < count; ++k) {
                    // Only points marked Exact are computed again; the others keep what the block
                    // left in the line.
                    if (outcomes[k] != BlockOutcome::Exact) continue;
                    x->Value = DynValue(xi);
                    y->Value = DynValue(ys[j + k]);
                    double v = 0;
                    // The argument list is empty because the point was just stored in the
                    // variables.
                    engine.Value({}).ToDouble(v);
                    line[j + k] = v;
                }
            }
        }
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetLabel(text);
}
// The upper bound follows the table's size, so an added text is measured without a change here.
BENCHMARK(BM_Block)
    ->DenseRange(0, static_cast<int>(kShortTexts.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
