#pragma once
// The double formulas of the language, shared by the general evaluator and the double paths so
// that all give the same bits.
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
inline double Pi() {
    return kPi;
}

// A truth value as the number it counts as.
inline double Truth(bool holds) {
    return holds ? -1.0 : 0.0;
}

// -1, 0 or 1 as a is below, equal to or above b; the one ordering of numbers.
inline int Order(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

inline double Negate(double a) {
    return -a;
}
inline double Abs(double a) {
    return std::fabs(a);
}
inline double Floor(double a) {
    return std::floor(a);
}
inline double Trunc(double a) {
    return std::trunc(a);
}
inline double Sign(double a) {
    return a < 0 ? -1.0 : a > 0 ? 1.0 : 0.0;
}
inline double Sqr(double a) {
    return std::sqrt(a);  // NaN below 0, where the language fails
}
inline double Ln(double a) {
    return std::log(a);
}
inline double Exp(double a) {
    return std::exp(a);
}
inline double Sin(double a) {
    return std::sin(a);
}
inline double Cos(double a) {
    return std::cos(a);
}
inline double Tan(double a) {
    return std::tan(a);
}
inline double Atn(double a) {
    return std::atan(a);
}
inline double Sec(double a) {
    return 1.0 / std::cos(a);
}
inline double Csc(double a) {
    return 1.0 / std::sin(a);
}
inline double Cot(double a) {
    return 1.0 / std::tan(a);
}
inline double SinD(double a) {
    return std::sin(DegreesToRadians(a));
}
inline double CosD(double a) {
    return std::cos(DegreesToRadians(a));
}
inline double TanD(double a) {
    return std::tan(DegreesToRadians(a));
}

inline double Add(double a, double b) {
    return a + b;
}
inline double Subtract(double a, double b) {
    return a - b;
}
inline double Multiply(double a, double b) {
    return a * b;
}
inline double Divide(double a, double b) {
    return a / b;
}

}  // namespace kernel
