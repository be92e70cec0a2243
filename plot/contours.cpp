/*
 * Traces contour lines through a sampled grid and makes coarser copies of grids. ContourLines
 * tidies the levels, has ScanShares collect line pieces in shares of the grid, and then joins the
 * pieces of each level on worker threads. The result has one set per usable level in ascending
 * order, with no lines where nothing was found. ThinnedGrid keeps every step-th line in both
 * directions and the full grid's z range.
 */
#include "plot/contours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plot/contours_joining.h"
#include "plot/contours_pieces.h"
#include "plot/worker_pool.h"

namespace {

// Two lines each way are the least that enclose a cell. The size checks let later code index both
// arrays by line and point without further tests.
bool HasLines(const GridResult& grid) {
    const GridSettings& s = grid.settings;
    if (grid.stopped || s.xLines < 2 || s.yLines < 2) return false;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    return grid.gridValues.size() == points && grid.isHole.size() == points;
}

// The order of steps matters: NaN would break the ordering std::sort needs, and std::unique
// removes only neighbouring duplicates. Beyond kMostContourLevels the lowest levels are kept.
std::vector<double> UsableLevels(std::vector<double> levels) {
    std::erase_if(levels, [](double v) { return !std::isfinite(v); });
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (levels.size() > kMostContourLevels) levels.resize(kMostContourLevels);
    return levels;
}

}  // namespace

std::vector<ContourSet> ContourLines(const GridResult& grid, std::vector<double> levels,
                                     int threads) {
    levels = UsableLevels(std::move(levels));
    std::vector<ContourSet> sets(levels.size());
    // Levels are set before the early returns below, so a caller gets them even for a grid without
    // lines.
    for (size_t k = 0; k < levels.size(); ++k) sets[k].level = levels[k];
    if (!HasLines(grid) || levels.empty()) return sets;
    if (threads < 1) {
        // Widened to 64 bits before multiplying. A small grid still gets one thread.
        const int64_t cells = int64_t{grid.settings.xLines - 1} * (grid.settings.yLines - 1);
        threads = static_cast<int>(
            std::clamp<int64_t>(cells / kContourCellsPerThread, 1, DefaultSamplingThreads()));
    }
    const std::vector<SharePieces> parts = ScanShares(grid, levels, threads);
    if (parts.empty()) return sets;
    // The levels with the most pieces joined first: the last to start then ends soonest.
    std::vector<size_t> order(levels.size());
    // Indexed by level, whereas order is indexed by rank: pieces of {5, 40, 12} give the order {1,
    // 2, 0}.
    std::vector<size_t> pieces(levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        order[k] = k;
        for (const SharePieces& part : parts) pieces[k] += part[k].ends.size();
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a] > pieces[b]; });
    // order holds each level once, so each task writes a different element of sets, which is
    // already at full size; parts and pieces are only read. No lock is needed for them.
    RunOnKeptThreads(static_cast<int>(levels.size()), threads, [&](int k) {
        const size_t level = order[static_cast<size_t>(k)];
        if (pieces[level] == 0) return;
        sets[level].lines = JoinedLines(parts, level);
    });
    return sets;
}

GridResult ThinnedGrid(const GridResult& grid, int step) {
    GridResult thin;
    thin.zMin = grid.zMin;
    thin.zMax = grid.zMax;
    thin.stopped = grid.stopped;
    thin.settings = grid.settings;
    if (!HasLines(grid) || step < 1) return thin;
    const GridSettings& s = grid.settings;
    GridSettings& t = thin.settings;
    t.xLines = static_cast<int16_t>((s.xLines - 1) / step + 1);
    t.yLines = static_cast<int16_t>((s.yLines - 1) / step + 1);
    t.xSpacing = s.xSpacing * step;
    t.ySpacing = s.ySpacing * step;
    const size_t points = static_cast<size_t>(t.xLines) * static_cast<size_t>(t.yLines);
    thin.gridValues.resize(points);
    thin.isHole.resize(points);
    size_t to = 0;
    // Point j of x line i is stored at i * yLines + j. The loops visit as many points as were
    // counted above, so to fills the new arrays exactly.
    for (int i = 0; i < s.xLines; i += step) {
        const size_t line = static_cast<size_t>(i) * static_cast<size_t>(s.yLines);
        for (int j = 0; j < s.yLines; j += step, ++to) {
            thin.gridValues[to] = grid.gridValues[line + static_cast<size_t>(j)];
            thin.isHole[to] = grid.isHole[line + static_cast<size_t>(j)];
        }
    }
    return thin;
}
