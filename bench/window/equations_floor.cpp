/*
 * Computes one line of a grid, at a fixed x, for the equation chosen by number. FloorLine makes
 * the choice once per line and hands the formula as a lambda to Line, which runs it over y. Each
 * lambda has its own type, so each case gets its own Line, into which the compiler can inline the
 * formula. Nothing is kept between calls, and no holes are marked.
 */
#include "bench/window/equations_floor.h"

#include <cmath>

namespace {

// Plain loops only: this file's instructions are this machine's widest.
template <typename F>
void Line(F f, double x, double yMin, double yStep, int yLines, double* out) {
    // Taking y from j, not from the y before, keeps the passes independent, as vectorising needs,
    // and lets no rounding error build up.
    for (int j = 0; j < yLines; ++j) out[j] = f(x, yMin + j * yStep);
}

double Log10(double a) {
    return std::log(a) / std::log(10.0);
}

}  // namespace

void FloorLine(int equation, double x, double yMin, double yStep, int n, double* out) {
    switch (equation) {
        case 0:
            return Line(
                [](double x, double y) { return std::sin(x * x + y * y) / (x * x + y * y); }, x,
                yMin, yStep, n, out);
        case 1:
            return Line(
                [](double x, double y) {
                    return std::cos(std::sin(x * y)) + std::sin(std::cos(x / y));
                },
                x, yMin, yStep, n, out);
        case 2:
            return Line([](double x, double y) { return 3 * x * y - x * x * x - y * y * y; }, x,
                        yMin, yStep, n, out);
        case 3:
            return Line(
                [](double x, double y) {
                    // A condition that holds counts as -1: x = 2, y = 0.5 meets both and gives -2
                    // * sin(1.5).
                    return ((y * y <= 1 ? -1.0 : 0.0) + (x * x > 1 ? -1.0 : 0.0)) * std::sin(x - y);
                },
                x, yMin, yStep, n, out);
        case 4:
            return Line(
                [](double x, double y) { return std::cos(4 * (std::sin(x) + std::cos(y))); }, x,
                yMin, yStep, n, out);
        case 5:
            return Line([](double x,
                           double y) { return y * (y - 1) * (y - 1.1) - 10 * x * x * (x * x - 1); },
                        x, yMin, yStep, n, out);
        case 6:
            return Line(
                [](double x, double y) {
                    const double t = x * y;
                    // The arccosine by way of the arctangent: t = 0.5 gives -pi/6 + pi/2 = pi/3.
                    return std::atan(-t / std::sqrt(-t * t + 1)) + 2 * std::atan(1.0);
                },
                x, yMin, yStep, n, out);
        case 7:
            return Line(
                [](double x, double y) {
                    return std::pow(std::pow(x, -Log10(y)), std::pow(y, -Log10(x)));
                },
                x, yMin, yStep, n, out);
        case 8:
            return Line([](double x, double y) { return std::atan(std::pow(x, y)); }, x, yMin,
                        yStep, n, out);
        case 9:
            return Line([](double x, double y) { return std::sin(x * y); }, x, yMin, yStep, n, out);
        case 10:
            return Line([](double x, double y) { return std::cos(x * y); }, x, yMin, yStep, n, out);
        default:
            // Equation 11, and any other number without a case above.
            return Line([](double x, double y) { return std::tan(x * y); }, x, yMin, yStep, n, out);
    }
}
