// The language's library functions over 1M arguments: the C library's scalar functions, which the
// equations' native loops call, against the array functions of the active vector kind
// (ZEPHYL_VECTOR chooses another), which the block path calls. Their ratio is the floor of an
// equation that is bound by these functions: no block path can beat it on one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/vector_math.h"

namespace {

constexpr int kArguments = 1 << 20;

// The order of BM_LibraryNative's cases.
struct Function {
    const char* name;
    void (*array)(const double* a, const double* b, double* out, int n);
};

// Arguments as on the equations' ranges: bases and exponents in 0..2.5, angles a * b * 4 in 0..25.
const Function kFunctions[] = {
    {"pow",
     [](const double* a, const double* b, double* out, int n) { vector_math::Pow(a, b, out, n); }},
    {"atan",
     [](const double* a, const double*, double* out, int n) { vector_math::Atan(a, out, n); }},
    {"log",
     [](const double* a, const double*, double* out, int n) { vector_math::Log(a, out, n); }},
    {"sin",
     [](const double* a, const double* b, double* out, int n) {
         for (int i = 0; i < n; ++i) out[i] = a[i] * b[i] * 4;
         vector_math::Sin(out, out, n);
     }},
    {"cos",
     [](const double* a, const double* b, double* out, int n) {
         for (int i = 0; i < n; ++i) out[i] = a[i] * b[i] * 4;
         vector_math::Cos(out, out, n);
     }},
    {"tan",
     [](const double* a, const double* b, double* out, int n) {
         for (int i = 0; i < n; ++i) out[i] = a[i] * b[i] * 4;
         vector_math::Tan(out, out, n);
     }},
};

struct Arguments {
    std::vector<double> a, b;
    Arguments() : a(kArguments), b(kArguments) {
        for (int i = 0; i < kArguments; ++i) {
            a[i] = 2.5 * (i + 0.5) / kArguments;
            b[i] = 2.5 * ((i * 7919L) % kArguments + 0.5) / kArguments;
        }
    }
};

const Arguments& TheArguments() {
    static const Arguments arguments;
    return arguments;
}

// The native loop with the function inlined, as in the equations' native loops.
template <typename F>
void RunNative(benchmark::State& state, F f) {
    const Arguments& in = TheArguments();
    std::vector<double> out(kArguments);
    for (auto _ : state) {
        for (int i = 0; i < kArguments; ++i) out[i] = f(in.a[i], in.b[i]);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_LibraryNative(benchmark::State& state) {
    switch (state.range(0)) {
        case 0:
            RunNative(state, [](double a, double b) { return std::pow(a, b); });
            break;
        case 1:
            RunNative(state, [](double a, double) { return std::atan(a); });
            break;
        case 2:
            RunNative(state, [](double a, double) { return std::log(a); });
            break;
        case 3:
            RunNative(state, [](double a, double b) { return std::sin(a * b * 4); });
            break;
        case 4:
            RunNative(state, [](double a, double b) { return std::cos(a * b * 4); });
            break;
        default:
            RunNative(state, [](double a, double b) { return std::tan(a * b * 4); });
            break;
    }
    state.SetLabel(kFunctions[state.range(0)].name);
}

void BM_LibraryArray(benchmark::State& state) {
    const Function& f = kFunctions[state.range(0)];
    const Arguments& in = TheArguments();
    std::vector<double> out(kArguments);
    constexpr int kChunk = 256;  // as the block path calls them
    for (auto _ : state) {
        for (int i = 0; i < kArguments; i += kChunk) {
            f.array(in.a.data() + i, in.b.data() + i, out.data() + i, kChunk);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::string(f.name) + ", " + std::string(VectorKindName(ActiveVectorKind())));
}

constexpr int kCount = static_cast<int>(std::size(kFunctions));
BENCHMARK(BM_LibraryNative)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryArray)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
