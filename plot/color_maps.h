#pragma once
// Colour maps given as curves over the scale, from its bottom (0) to its top (1): perceptually
// uniform ones, a diverging one and gray. The scheme list offers them after the presets.
#include <array>
#include <cstdint>
#include <string_view>

#include "plot/color_scale.h"

// Components from 0 to 1.
struct MapRgb {
    double red, green, blue;
};

struct ColorMap {
    std::string_view name;
    MapRgb (*at)(double t);  // t from 0 to 1
};

inline constexpr int kColorMapCount = 5;

// Viridis, Magma, Inferno, Blue-White-Red, Gray.
const std::array<ColorMap, kColorMapCount>& ColorMaps();

// The colour value of the map at t (held to 0..1), each component rounded half to even.
int32_t MapColor(const ColorMap& map, double t);

// Levels 1..n, level k in the map's colour at (k - 1) / (n - 1): the scale's ends are the map's
// ends, as in a table of n colours resampled from the map. Reversed runs the map from the top
// down. n outside 1..kMaxLevels leaves the tables unchanged.
void FillLevelTablesFromMap(LevelTables& tables, int16_t n, const ColorMap& map, bool reversed);
