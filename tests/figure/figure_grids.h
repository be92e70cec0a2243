#pragma once
// Grids and colours for the figure tests: every point its own level, so that a pixel tells which
// point it shows.
#include <cstdint>
#include <vector>

#include "figure/figure_content.h"
#include "plot/sampling.h"
#include "tests/plot/test_grids.h"

inline constexpr int32_t kTestHoleColor = 0x00FF00FF;  // magenta

// levelCount levels, level k coloured red k, green 255 - k, blue 7.
inline FigureColors DistinctColors(int16_t levelCount) {
    FigureColors colors;
    colors.levelCount = levelCount;
    colors.holeColor = kTestHoleColor;
    for (int k = 1; k <= 200; ++k) {
        colors.levels.levelRed[k] = static_cast<int16_t>(k);
        colors.levels.levelGreen[k] = static_cast<int16_t>(255 - k);
        colors.levels.levelBlue[k] = 7;
    }
    return colors;
}

// Point (i, j) holds the value of its index in sampling order; the listed indexes are holes.
inline GridResult IndexGrid(const GridSettings& s, const std::vector<size_t>& holes = {}) {
    GridResult g;
    g.settings = s;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    g.gridValues.resize(points);
    g.isHole.assign(points, 0);
    g.zMin = 0;
    g.zMax = static_cast<double>(points - 1);
    for (size_t k = 0; k < points; ++k) g.gridValues[k] = static_cast<double>(k);
    for (size_t k : holes) g.isHole[k] = 1;
    return g;
}
