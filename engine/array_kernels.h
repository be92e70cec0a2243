/*
 * Evaluates elementary functions over whole arrays, pass by pass. Library calls do the
 * transcendental part, and plain loops add the scaling, division or end values around them. The
 * output array also holds the intermediate results between passes.
 */
#pragma once
// The formulas of math_kernels.h over arrays, the library functions in vectors (vector_math.h):
// element for element the same operations in the same order, so the same bits. out[i] is
// f(a[i]) for i < n; out must not overlap the arguments.
#include <cmath>

#include "engine/math_kernels.h"
#include "engine/vector_math.h"

namespace array_kernel {

inline void Ln(const double* a, double* out, int n) {
    vector_math::Log(a, out, n);
}
inline void Exp(const double* a, double* out, int n) {
    vector_math::Exp(a, out, n);
}
inline void Sin(const double* a, double* out, int n) {
    vector_math::Sin(a, out, n);
}
inline void Cos(const double* a, double* out, int n) {
    vector_math::Cos(a, out, n);
}
inline void Tan(const double* a, double* out, int n) {
    vector_math::Tan(a, out, n);
}
inline void Atn(const double* a, double* out, int n) {
    vector_math::Atan(a, out, n);
}

inline void Log10(const double* a, double* out, int n) {
    vector_math::Log(a, out, n);
    const double ln10 = kernel::kLn10;
    // Divides rather than multiplying by a stored 1 / ln10, which could round differently in the
    // last bit.
    for (int i = 0; i < n; ++i) out[i] = out[i] / ln10;
}

// Works in place on the values a previous pass left in out. A zero there becomes an infinity, as
// for Csc at 0.
inline void Reciprocal(double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = 1.0 / out[i];
}
inline void Sec(const double* a, double* out, int n) {
    vector_math::Cos(a, out, n);
    Reciprocal(out, n);
}
inline void Csc(const double* a, double* out, int n) {
    vector_math::Sin(a, out, n);
    Reciprocal(out, n);
}
inline void Cot(const double* a, double* out, int n) {
    vector_math::Tan(a, out, n);
    Reciprocal(out, n);
}

inline void InRadians(const double* a, double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = kernel::DegreesToRadians(a[i]);
}
inline void SinD(const double* a, double* out, int n) {
    InRadians(a, out, n);
    // The radians already sit in out, so the library call reads and writes the same array.
    vector_math::Sin(out, out, n);
}
inline void CosD(const double* a, double* out, int n) {
    InRadians(a, out, n);
    vector_math::Cos(out, out, n);
}
inline void TanD(const double* a, double* out, int n) {
    InRadians(a, out, n);
    vector_math::Tan(out, out, n);
}

// The arctangent identities of kernel::Asin and kernel::Acos, with their ends.
inline void Asin(const double* a, double* out, int n) {
    // At 0.5 this gives 0.5 / sqrt(0.75) = 0.577, whose arctangent is pi/6. Beyond the ends, as at
    // 2, the root of -3 makes the result NaN.
    for (int i = 0; i < n; ++i) out[i] = a[i] / std::sqrt(-a[i] * a[i] + 1);
    vector_math::Atan(out, out, n);
    const double q = kernel::QuarterPi();
    // Sets the ends, where the quotient divided by zero, to exactly 2 * q and -2 * q. It reads a
    // again after out was written, which is why the two must not overlap.
    for (int i = 0; i < n; ++i) out[i] = a[i] == 1.0 ? 2 * q : a[i] == -1.0 ? -2 * q : out[i];
}
inline void Acos(const double* a, double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = -a[i] / std::sqrt(-a[i] * a[i] + 1);
    vector_math::Atan(out, out, n);
    const double q = kernel::QuarterPi();
    for (int i = 0; i < n; ++i) {
        // Adding 2 * q turns the arctangent into the arccosine: for 0.5, -pi/6 + pi/2 = pi/3.
        out[i] = a[i] == 1.0 ? 0.0 : a[i] == -1.0 ? 4 * q : out[i] + 2 * q;
    }
}

inline void Power(const double* a, const double* b, double* out, int n) {
    vector_math::Pow(a, b, out, n);
    // Squares are replaced by a plain product, so an exponent of exactly 2 does not depend on how
    // Pow rounds. The choice is made per element, since b may vary along the array.
    for (int i = 0; i < n; ++i) out[i] = b[i] == 2.0 ? a[i] * a[i] : out[i];
}

}  // namespace array_kernel
