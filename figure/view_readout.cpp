#include "figure/view_readout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure/axis_ticks.h"

namespace {

// A level is told apart from its neighbours, and a value within it, to this share of it.
constexpr double kShareOfALevel = 0.01;
// Without levels to tell apart, a value is written to this share of itself.
constexpr double kPlainRelativeTolerance = 1e-6;

std::string Number(double value, double tolerance) {
    std::string text = ShortNumberText(value, tolerance);
    std::replace(text.begin(), text.end(), 'E', 'e');
    return text;
}

}  // namespace

std::string ViewReadoutText(double x, double y, std::optional<double> z,
                            const ReadoutTolerance& tolerance) {
    return "x = " + Number(x, tolerance.x) + ", y = " + Number(y, tolerance.y) +
           ", z = " + (z ? Number(*z, tolerance.z) : "undefined");
}

double LevelTolerance(double zMin, double zMax, int levels, bool logScale, double z) {
    const double plain = std::abs(z) * kPlainRelativeTolerance;
    if (!(zMax > zMin) || levels < 1 || !std::isfinite(zMax - zMin)) return plain;
    const double level = (zMax - zMin) / levels * kShareOfALevel;
    // A step of the logarithm is a share of the value itself.
    return logScale ? std::abs(z) * level * std::numbers::ln10 : level;
}
