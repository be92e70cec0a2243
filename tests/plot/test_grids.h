#pragma once
// Grid settings for the plot tests, written in the order a test reads them.
#include <cstdint>

#include "plot/sampling.h"

inline GridSettings Grid(int16_t xLines, int16_t yLines, double xMin, double xSpacing,
                         double yMin = 0, double ySpacing = 1, bool logScale = false) {
    GridSettings s;
    s.xLines = xLines;
    s.yLines = yLines;
    s.xMin = xMin;
    s.xSpacing = xSpacing;
    s.yMin = yMin;
    s.ySpacing = ySpacing;
    s.logScale = logScale;
    return s;
}
