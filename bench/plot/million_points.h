#pragma once
// The grid the plot benchmarks share: a thousand lines each way over -5..5, the point limit.
#include "plot/sampling.h"

inline GridSettings MillionPoints() {
    GridSettings s;
    s.xLines = 1000;
    s.yLines = 1000;
    s.xMin = -5;
    s.yMin = -5;
    s.xSpacing = 0.01;
    s.ySpacing = 0.01;
    return s;
}
