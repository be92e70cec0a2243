#pragma once
// The language's library functions over arrays of doubles, in the widest vectors the processor
// has. Every kind gives the bits of the scalar functions in math_kernels.h: all are SLEEF's
// deterministic 1-ulp forms, which compute alike whatever the vector width.
#include <optional>
#include <string_view>

enum class VectorKind : unsigned char { Scalar, Sse2, Avx2, Avx512 };

// The kind the array functions use: the widest the processor has, unless ZEPHYL_VECTOR
// (scalar, sse2, avx2 or avx512) names another it has, or a test has forced one.
VectorKind ActiveVectorKind();
bool VectorKindAvailable(VectorKind kind);
// Makes the array functions use kind from now on; false, and nothing changes, when the processor
// lacks it. For tests and benchmarks.
bool ForceVectorKind(VectorKind kind);
std::optional<VectorKind> VectorKindNamed(std::string_view name);
std::string_view VectorKindName(VectorKind kind);

// out[i] = f(a[i]) for i < n; out may be a.
using ArrayFunction1 = void (*)(const double* a, double* out, int n);
// out[i] = f(a[i], b[i]); out may be a or b.
using ArrayFunction2 = void (*)(const double* a, const double* b, double* out, int n);

// The library functions of one vector kind.
struct VectorFunctions {
    ArrayFunction1 sin, cos, tan, atan, log, exp;
    ArrayFunction2 pow;
};

// Makes the array functions these until the next ForceVectorKind: a test's way to see which
// points reach them.
void UseVectorFunctions(const VectorFunctions& functions);

namespace vector_math {

const VectorFunctions& Active();

inline void Sin(const double* a, double* out, int n) {
    Active().sin(a, out, n);
}
inline void Cos(const double* a, double* out, int n) {
    Active().cos(a, out, n);
}
inline void Tan(const double* a, double* out, int n) {
    Active().tan(a, out, n);
}
inline void Atan(const double* a, double* out, int n) {
    Active().atan(a, out, n);
}
inline void Log(const double* a, double* out, int n) {
    Active().log(a, out, n);
}
inline void Exp(const double* a, double* out, int n) {
    Active().exp(a, out, n);
}
inline void Pow(const double* a, const double* b, double* out, int n) {
    Active().pow(a, b, out, n);
}

}  // namespace vector_math
