#pragma once
// The exploring view's readout under the pointer: x, y and the function's value there, each with
// as many digits as the view can show apart. Plain arithmetic, no Qt.
#include <optional>
#include <string>

// How far a written number may be from its value. Below half a pixel in x and y, neighbouring
// pixels read apart at any zoom (a quarter keeps them apart whichever shorter text is found);
// in z a small share of one level of the colour bar.
struct ReadoutTolerance {
    double x = 0, y = 0, z = 0;
};

// "x = 0.25, y = -1.5e-07, z = 0.0048717", or "..., z = undefined" without a value.
std::string ViewReadoutText(double x, double y, std::optional<double> z,
                            const ReadoutTolerance& tolerance);

// The z tolerance at a value z for a bar from zMin to zMax in `levels` levels; under log scale
// the bar spans log10 of the values. A bar of one value (or none) gives a few significant digits.
double LevelTolerance(double zMin, double zMax, int levels, bool logScale, double z);
