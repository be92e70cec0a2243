#pragma once
// Painting a sampled grid as a level map.
#include <array>
#include <cstdint>
#include <functional>

#include "plot/color_scale.h"
#include "plot/raster.h"
#include "plot/sampling.h"

// The pixel of each level, entry n for level n (entry 0 unused).
using LevelPixels = std::array<uint32_t, kMaxLevels + 1>;
LevelPixels LevelPixelsOf(const LevelTables& t);

// The user scale that shows the grid: left = xMin, width = (xLines - 1) * xSpacing,
// top = yLines * ySpacing + yMin, height = -(ySpacing * (yLines - 1)), each held in single
// precision. A value the surface cannot take (a width or height of 0, or one that is not finite
// in single precision) is not applied: that field keeps its value from `previous`.
UserScale PlotScale(const GridSettings& s, const UserScale& previous);

// One filled box per point, in sampling order, over the cell (x, y)-(x + xSpacing, y + ySpacing):
// holes in holeColor, other points in the colour of their level; a level outside 1..kMaxLevels
// draws nothing. The raster is not cleared first.
void PaintGrid(Raster& r, const UserScale& scale, const GridResult& g, const LevelTables& t,
               int16_t levelCount, int32_t holeColor);

// The same, with onXLine (may be empty) told the percentage of x lines done at the start of every x
// line, as the sampling does.
void PaintGrid(Raster& r, const UserScale& scale, const GridResult& g, const LevelTables& t,
               int16_t levelCount, int32_t holeColor,
               const std::function<void(int percent)>& onXLine);
