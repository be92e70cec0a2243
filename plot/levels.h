#pragma once
// The colour level of a grid value. Inline: it runs once per painted grid point.
#include <cmath>
#include <cstdint>
#include <limits>

#include "plot/number_reading.h"

// RoundHalfEven without a call into the C library, so that a loop over many values keeps it in
// registers: below 2^52 in size, adding 2^52 leaves no fraction and rounds halves to even in the
// default rounding mode, which the program never changes; a larger double is whole already.
inline double NearestEven(double x) {
    constexpr double kWhole = 4503599627370496.0;  // 2^52
    const double size = x < 0 ? -x : x;
    if (!(size < kWhole)) return x;
    const double rounded = (size + kWhole) - kWhole;
    return std::copysign(rounded, x);
}

// LevelOf in two steps, for a painter that works out many values at once: the rounded quotient
// (NaN where zMin equals zMax), whether it stands for a level by itself, and the level.
inline double ScaledLevel(double e, double zMin, double zMax, int16_t levelCount) {
    if (zMax == zMin) return std::numeric_limits<double>::quiet_NaN();
    return NearestEven((e - zMin) / (zMax - zMin) * levelCount);
}
inline bool HoldsLevel(double scaled) {
    return scaled >= -32768 && scaled <= 32767;
}
inline int16_t LevelFrom(double scaled, int16_t levelCount, int16_t previousLevel) {
    int16_t level = HoldsLevel(scaled) ? static_cast<int16_t>(scaled) : previousLevel;
    if (level == 0) level = 1;
    if (level > levelCount) level = levelCount;
    return level;
}

// round((e - zMin) / (zMax - zMin) * levelCount), half to even. With zMin equal to zMax, or a
// quotient that is no 16-bit number, the previous level is kept. Then 0 becomes 1 and a level above
// levelCount becomes levelCount.
inline int16_t LevelOf(double e, double zMin, double zMax, int16_t levelCount,
                       int16_t previousLevel) {
    return LevelFrom(ScaledLevel(e, zMin, zMax, levelCount), levelCount, previousLevel);
}
