#pragma once
// Contour lines of a sampled grid by marching squares. No Qt.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plot/contour_levels.h"
#include "plot/sampling.h"

// A point in the grid's own coordinates (the x and y of its lines).
struct ContourPoint {
    double x = 0, y = 0;
};

// A polyline through the points in order; a closed one also joins its last point to its first,
// which is not repeated.
struct ContourLine {
    std::vector<ContourPoint> points;
    bool closed = false;
};

struct ContourSet {
    double level = 0;
    std::vector<ContourLine> lines;
};

// The lines at each level, the levels ascending and each once, at most kMostContourLevels of them
// (the lowest); a level that is not finite is left out. A grid value counts as above a level when
// it is >= level, so a line that passes exactly through grid points has each stretch once and no
// stretch of length 0. Along a cell edge the line's place is interpolated linearly; a cell whose
// corners alternate above and below is split as its centre (the mean of the corners) is above or
// below. A cell with a hole at a corner has no line, so lines end at holes and at the grid's
// border; a line that comes back to its start is closed. A grid whose values do not match its
// settings, or of fewer than 2 x 2 points, or of a stopped run, has no lines; so has one whose
// lines would have more than kMostContourSegments cell-sized pieces in all (at that density,
// noise, the lines would hide the map and their memory would grow without use). The work is shared
// among threads (0: DefaultSamplingThreads(), but at most one for each kContourCellsPerThread
// cells: waking a thread costs more than it saves on fewer); the lines are the same whatever
// their number.
inline constexpr size_t kMostContourSegments = 4'000'000;
inline constexpr int64_t kContourCellsPerThread = 16'000;

std::vector<ContourSet> ContourLines(const GridResult& grid, std::vector<double> levels,
                                     int threads = 0);

// Every step-th x and y line of grid from its first (step >= 1), the values and holes as they are:
// a grid to find rough lines on quickly, in the grid's own coordinates like the whole one's.
GridResult ThinnedGrid(const GridResult& grid, int step);
