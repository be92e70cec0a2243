#pragma once
// The map's pixels of one x line of a grid, each value's level worked out by itself, in loops
// built to run over several values at once: the map of a million points is made for every update
// of the exploring view.
#include <cstddef>
#include <cstdint>

#include "plot/paint.h"

struct LinePalette {
    LevelPixels levels{};  // entry n for level n; entry 0 kUndrawnPixel
    uint32_t hole = 0;
    double zMin = 0, zMax = 0;  // what the levels run over
    int16_t levelCount = 0;     // 1 .. kMaxLevels
    // A colour range's ends, which every value is held within first, as InColorSpan holds them.
    bool held = false;
    double low = 0, high = 0;
};

// A level the tables do not hold is not drawn: the plot's cleared white shows there.
inline constexpr uint32_t kUndrawnPixel = 0xFFFFFFFF;

// Writes count pixels. False where some value's level would have come from the one before it (a
// quotient that is no 16-bit number, zMin equal to zMax): the line must then be painted in order.
// Holes take the hole colour whatever their level.
bool LinePixels(const double* values, const uint8_t* holes, size_t count,
                const LinePalette& palette, uint32_t* out);
