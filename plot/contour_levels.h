#pragma once
// The levels of contour lines: the colour bands' edges, nice values, or given ones. No Qt.
#include <cstdint>
#include <vector>

// Where the colour bands of levelCount levels over low..high meet (see LevelOf): the band edges
// low + (k + 0.5) / levelCount * (high - low), k = 1 .. levelCount - 1. Where there are more than
// most of them, only every n-th (k = n, 2n, ...), the smallest n that keeps within most, so that a
// map of many bands is not hatched over. None for an empty or unusable range or most below 1.
std::vector<double> BandEdgeLevels(double low, double high, int16_t levelCount, int most);

// At most count levels strictly inside low..high at whole multiples of the smallest step of 1, 2
// or 5 times a power of ten that keeps within count. None for count below 1 or an empty or
// unusable range.
std::vector<double> NiceLevels(double low, double high, int count);

// The most levels NiceLevels gives and ContourLines computes: a grid of noise is crossed at
// nearly every cell by nearly every level, and its lines' memory grows with the levels.
inline constexpr int kMostContourLevels = 100;

// Which levels a map's contour lines are drawn at.
struct ContourChoice {
    enum class Kind { BandEdges, Nice, Given };
    Kind kind = Kind::BandEdges;
    int count = 0;               // Nice: at most this many
    std::vector<double> values;  // Given: values of the function, not their logarithms

    bool operator==(const ContourChoice&) const = default;
};

// Band edges drawn at most: beyond, every n-th (see BandEdgeLevels).
inline constexpr int kMostBandEdgeContours = 20;

// The levels of choice among grid values from zMin to zMax, coloured in levelCount levels. Under
// Log Scale the grid holds logarithms: the given values' logarithms (those above 0), and the nice
// values and band edges of the logarithms.
std::vector<double> ContourLevels(const ContourChoice& choice, double zMin, double zMax,
                                  int16_t levelCount, bool logScale);
