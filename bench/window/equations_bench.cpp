// The twelve ready equations at 1000 x 1000 points, each on its own range, measured four ways in
// one run so that their ratios can be read: a loop of the same formula written by hand (the native
// baseline), SampleGrid on one thread, SampleGrid on every thread, and a whole Calculate of the
// hidden window; beside them the floor, the same formulas vectorised by the compiler with
// -ffast-math. Each counter ns_per_point is the time per grid point. Before measuring, every
// native loop is checked to give SampleGrid's holes and, within rounding, its values: the native
// loops call the C library, the language SLEEF, and the two may differ in the last bit. Last, the
// memory-bandwidth floor: a grid's doubles only written, on one thread and on every thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/window/equations_floor.h"
#include "engine/expression.h"
#include "plot/line_sampler.h"
#include "plot/sampling.h"
#include "rules/predefined_equations.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr int kLines = 1000;
constexpr double kPoints = 1e6;

// The formula of one equation on doubles, as the language computes it; false for a hole.
using Formula = bool (*)(double x, double y, double& z);

double Truth(bool holds) {
    return holds ? -1.0 : 0.0;
}
double Power(double a, double b) {
    return b == 2.0 ? a * a : std::pow(a, b);
}
double Log10(double a) {
    return std::log(a) / std::log(10.0);
}
double Acos(double a) {
    if (a == 1.0) return 0.0;
    if (a == -1.0) return 4 * std::atan(1.0);
    return std::atan(-a / std::sqrt(-a * a + 1)) + 2 * std::atan(1.0);
}

constexpr std::array<Formula, 12> kFormulas = {{
    [](double x, double y, double& z) {
        const double r = x * x + y * y;
        z = std::sin(r) / r;
        return r != 0;
    },
    [](double x, double y, double& z) {
        z = std::cos(std::sin(x * y)) + std::sin(std::cos(x / y));
        return y != 0;
    },
    [](double x, double y, double& z) {
        z = 3 * x * y - x * x * x - y * y * y;
        return true;
    },
    [](double x, double y, double& z) {
        z = (Truth(y * y <= 1) + Truth(x * x > 1)) * std::sin(x - y);
        return true;
    },
    [](double x, double y, double& z) {
        z = std::cos(4 * (std::sin(x) + std::cos(y)));
        return true;
    },
    [](double x, double y, double& z) {
        z = y * (y - 1) * (y - 1.1) - 10 * x * x * (x * x - 1);
        return true;
    },
    [](double x, double y, double& z) {
        const double t = x * y;
        z = Acos(t);
        return t >= -1 && t <= 1;
    },
    [](double x, double y, double& z) {
        if (!(x > 0 && y > 0)) return false;
        z = Power(Power(x, -Log10(y)), Power(y, -Log10(x)));
        return std::isfinite(z);
    },
    [](double x, double y, double& z) {
        z = std::atan(Power(x, y));
        return std::isfinite(z);
    },
    [](double x, double y, double& z) {
        z = std::sin(x * y);
        return true;
    },
    [](double x, double y, double& z) {
        z = std::cos(x * y);
        return true;
    },
    [](double x, double y, double& z) {
        z = std::tan(x * y);
        return true;
    },
}};

struct Range {
    std::string xMin, xMax, yMin, yMax;
};

Range RangeOf(int equation) {
    const auto& range = PredefinedEquations()[static_cast<size_t>(equation)].range;
    if (!range) return {"-5", "5", "-5", "5"};
    return {std::string(range->xMin), std::string(range->xMax), std::string(range->yMin),
            std::string(range->yMax)};
}

GridSettings SettingsOf(int equation) {
    const Range r = RangeOf(equation);
    GridSettings s;
    s.xLines = s.yLines = kLines;
    s.xMin = std::stod(r.xMin);
    s.yMin = std::stod(r.yMin);
    s.xSpacing = (std::stod(r.xMax) - s.xMin) / (kLines - 1);
    s.ySpacing = (std::stod(r.yMax) - s.yMin) / (kLines - 1);
    return s;
}

std::string TextOf(int equation) {
    return std::string(PredefinedEquations()[static_cast<size_t>(equation)].text);
}

// The same storage, clamping and range tracking as the sampling, the formula inlined.
template <int equation>
GridResult NativeGridOf(const GridSettings& s) {
    GridResult g;
    g.settings = s;
    g.gridValues.resize(static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines));
    g.isHole.resize(g.gridValues.size());
    constexpr Formula formula = kFormulas[equation];
    size_t index = 0;
    for (int i = 1; i <= s.xLines; ++i) {
        const double x = (i - 1) * s.xSpacing + s.xMin;
        for (int j = 1; j <= s.yLines; ++j, ++index) {
            const double y = (j - 1) * s.ySpacing + s.yMin;
            double z = 0;
            if (!formula(x, y, z)) {
                g.gridValues[index] = std::nan("");
                g.isHole[index] = 1;
                continue;
            }
            TrackValue(z, g.zMin, g.zMax);
            g.gridValues[index] = z;
            g.isHole[index] = 0;
        }
    }
    return g;
}

template <size_t... equations>
GridResult NativeGridAt(int equation, const GridSettings& s, std::index_sequence<equations...>) {
    constexpr std::array<GridResult (*)(const GridSettings&), sizeof...(equations)> loops = {
        &NativeGridOf<static_cast<int>(equations)>...};
    return loops[static_cast<size_t>(equation)](s);
}

GridResult NativeGrid(int equation, const GridSettings& s) {
    return NativeGridAt(equation, s, std::make_index_sequence<12>());
}

// The same holes, and values apart by at most a few units in the last place of the larger.
bool CloseGrid(const GridResult& a, const GridResult& b) {
    if (a.isHole != b.isHole) return false;
    for (size_t k = 0; k < a.gridValues.size(); ++k) {
        const double p = a.gridValues[k], q = b.gridValues[k];
        if (!a.isHole[k] && std::fabs(p - q) > 1e-12 * std::max({1.0, std::fabs(p), std::fabs(q)}))
            return false;
    }
    return true;
}

void CheckNativeLoops() {
    for (int equation = 0; equation < 12; ++equation) {
        CExpression engine;
        engine.SetExpression(TextOf(equation));
        const GridSettings s = SettingsOf(equation);
        if (!CloseGrid(NativeGrid(equation, s), SampleGrid(engine, s, nullptr))) {
            std::fprintf(stderr, "the native loop of equation %d differs from SampleGrid\n",
                         equation);
            std::exit(1);
        }
    }
}

void PerPoint(benchmark::State& state, int equation) {
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPoints * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(TextOf(equation));
}

void BM_Native(benchmark::State& state) {
    const int equation = static_cast<int>(state.range(0));
    const GridSettings s = SettingsOf(equation);
    for (auto _ : state) {
        GridResult g = NativeGrid(equation, s);
        benchmark::DoNotOptimize(g.gridValues.data());
    }
    PerPoint(state, equation);
}

// The floor: every line into one grid's storage, without holes or range.
void BM_Floor(benchmark::State& state) {
    const int equation = static_cast<int>(state.range(0));
    const GridSettings s = SettingsOf(equation);
    std::vector<double> grid(static_cast<size_t>(kLines) * kLines);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            FloorLine(equation, i * s.xSpacing + s.xMin, s.yMin, s.ySpacing, kLines,
                      grid.data() + static_cast<size_t>(i) * kLines);
        }
        benchmark::DoNotOptimize(grid.data());
    }
    PerPoint(state, equation);
}

void Sampling(benchmark::State& state, int threads) {
    const int equation = static_cast<int>(state.range(0));
    const GridSettings s = SettingsOf(equation);
    CExpression engine;
    engine.SetExpression(TextOf(equation));
    SamplingControl control;
    control.threads = threads;
    control.onXLine = [](int) {};
    for (auto _ : state) {
        GridResult g = SampleGrid(engine, s, control);
        benchmark::DoNotOptimize(g.gridValues.data());
    }
    PerPoint(state, equation);
}

// Runs apart, the kept threads asleep when each starts, as when the runs follow the user's steps.
void BM_SampleGridAllApart(benchmark::State& state) {
    const int equation = static_cast<int>(state.range(0));
    const GridSettings s = SettingsOf(equation);
    CExpression engine;
    engine.SetExpression(TextOf(equation));
    SamplingControl control;
    control.onXLine = [](int) {};
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto start = std::chrono::steady_clock::now();
        GridResult g = SampleGrid(engine, s, control);
        benchmark::DoNotOptimize(g.gridValues.data());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    PerPoint(state, equation);
}

void BM_SampleGrid1(benchmark::State& state) {
    Sampling(state, 1);
}
void BM_SampleGridAll(benchmark::State& state) {
    Sampling(state, DefaultSamplingThreads());
}

// The memory-bandwidth floor: a fresh grid's million doubles written, nothing computed, on one
// thread and on the kept threads that the sampling uses, in lines shared as the sampling shares
// them. No sampling of a grid can take less.
void Writing(benchmark::State& state, int threads) {
    const GridSettings s = SettingsOf(2);
    for (auto _ : state) {
        GridValues values(static_cast<size_t>(kLines) * kLines);
        RunOnKeptThreads(kLines, threads, [&values, &s](int line) {
            double* row = values.data() + static_cast<size_t>(line) * kLines;
            for (int j = 0; j < kLines; ++j) row[j] = GridCoordinate(j + 1, s.ySpacing, s.yMin);
        });
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPoints * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Write1(benchmark::State& state) {
    Writing(state, 1);
}
void BM_WriteAll(benchmark::State& state) {
    Writing(state, DefaultSamplingThreads());
}

void BM_Calculate(benchmark::State& state) {
    const int equation = static_cast<int>(state.range(0));
    const Range r = RangeOf(equation);
    FrmZephyl form;
    form.TxtExpression->SetText(TextOf(equation));
    form.Text1[0]->SetText(r.xMin);
    form.Text1[1]->SetText(r.xMax);
    form.Text1[3]->SetText(std::to_string(kLines));
    form.Text1[4]->SetText(r.yMin);
    form.Text1[5]->SetText(r.yMax);
    form.Text1[7]->SetText(std::to_string(kLines));
    for (auto _ : state) form.Command1_Click();
    PerPoint(state, equation);
}

BENCHMARK(BM_Native)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Floor)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleGrid1)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleGridAll)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleGridAllApart)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Write1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Calculate)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CheckNativeLoops();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
