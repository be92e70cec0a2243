#pragma once
// The colour level of a grid value. Inline: it runs once per painted grid point.
#include <cstdint>

#include "plot/number_reading.h"

// round((e - zMin) / (zMax - zMin) * levelCount), half to even. With zMin equal to zMax, or a
// quotient that is no 16-bit number, the previous level is kept. Then 0 becomes 1 and a level above
// levelCount becomes levelCount.
inline int16_t LevelOf(double e, double zMin, double zMax, int16_t levelCount,
                       int16_t previousLevel) {
    int16_t level = previousLevel;
    if (zMax != zMin) {
        double scaled = RoundHalfEven((e - zMin) / (zMax - zMin) * levelCount);
        if (scaled >= -32768 && scaled <= 32767) level = static_cast<int16_t>(scaled);
    }
    if (level == 0) level = 1;
    if (level > levelCount) level = levelCount;
    return level;
}
