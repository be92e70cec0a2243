#pragma once
// Meshes for the surface tests: lines x lines points over 0..lines-1 in x and y.
#include <algorithm>

#include "plot/sampling.h"
#include "tests/plot/test_grids.h"

// Each value given by value(i, j), for x line i and y line j (from 0); no holes.
template <typename F>
GridResult MeshOf(int lines, F value) {
    GridResult g;
    g.settings = Grid(static_cast<int16_t>(lines), static_cast<int16_t>(lines), 0, 1, 0, 1);
    g.zMin = 1e300;
    g.zMax = -1e300;
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < lines; ++j) {
            const double z = value(i, j);
            g.gridValues.push_back(z);
            g.isHole.push_back(0);
            g.zMin = std::min(g.zMin, z);
            g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}
