#pragma once
// The loop that runs a vector form of a library function over an array: whole vectors, then the
// last few values in one padded vector, so that every value goes through the same form.
#include <cstring>

#include "engine/vector_math.h"

// Plain loops only: a library template built here with wider instructions could be the copy
// that the linker keeps for the whole program.
namespace vector_math_forms {
namespace {

template <typename V, int width, auto f>
void Run1(const double* a, double* out, int n) {
    int i = 0;
    for (; i + width <= n; i += width) {
        V v;
        std::memcpy(&v, a + i, sizeof v);
        v = f(v);
        std::memcpy(out + i, &v, sizeof v);
    }
    if (i == n) return;
    double in[width], result[width];
    for (int j = 0; j < width; ++j) in[j] = i + j < n ? a[i + j] : 1.0;
    V v;
    std::memcpy(&v, in, sizeof v);
    v = f(v);
    std::memcpy(result, &v, sizeof v);
    for (int j = 0; i + j < n; ++j) out[i + j] = result[j];
}

template <typename V, int width, auto f>
void Run2(const double* a, const double* b, double* out, int n) {
    int i = 0;
    for (; i + width <= n; i += width) {
        V u, v;
        std::memcpy(&u, a + i, sizeof u);
        std::memcpy(&v, b + i, sizeof v);
        u = f(u, v);
        std::memcpy(out + i, &u, sizeof u);
    }
    if (i == n) return;
    double inA[width], inB[width], result[width];
    for (int j = 0; j < width; ++j) {
        inA[j] = i + j < n ? a[i + j] : 1.0;
        inB[j] = i + j < n ? b[i + j] : 1.0;
    }
    V u, v;
    std::memcpy(&u, inA, sizeof u);
    std::memcpy(&v, inB, sizeof v);
    u = f(u, v);
    std::memcpy(result, &u, sizeof u);
    for (int j = 0; i + j < n; ++j) out[i + j] = result[j];
}

}  // namespace
}  // namespace vector_math_forms

// The functions of one kind, each built in its own file with that kind's instructions enabled.
extern const VectorFunctions kSse2Functions;
extern const VectorFunctions kAvxFunctions;
extern const VectorFunctions kAvx512Functions;
