#pragma once
// The double formulas of the language, shared by the general evaluator and the double fast path so
// that both give the same bits.
#include <cmath>

namespace kernel {

inline double QuarterPi() {
    return std::atan(1.0);
}

// The square is one correctly rounded multiplication; pow gives the same or a less exact result.
inline double Power(double a, double b) {
    return b == 2.0 ? a * a : std::pow(a, b);
}

inline double Log10(double a) {
    return std::log(a) / std::log(10.0);
}

// The arctangent identities, with the true values at the ends where the identity divides by zero.
inline double Asin(double a) {
    if (a == 1.0) return 2 * QuarterPi();
    if (a == -1.0) return -2 * QuarterPi();
    return std::atan(a / std::sqrt(-a * a + 1));
}

inline double Acos(double a) {
    if (a == 1.0) return 0.0;
    if (a == -1.0) return 4 * QuarterPi();
    return std::atan(-a / std::sqrt(-a * a + 1)) + 2 * QuarterPi();
}

// Degrees to radians as the language defines it: multiply first, divide by 45 afterwards.
inline double DegreesToRadians(double a) {
    return (a * QuarterPi()) / 45.0;
}

inline double Deg() {
    return QuarterPi() / 45.0;
}
inline double Rad() {
    return 45.0 / QuarterPi();
}
inline constexpr double kPi = 3.14159265358979;

}  // namespace kernel
