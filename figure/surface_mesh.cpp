/*
 * Lays an even grid over a range, samples the expression on it, and picks the lines a coarser
 * drawing keeps.
 */
#include "figure/surface_mesh.h"

#include <algorithm>
#include <vector>

namespace {

// n lines bound n - 1 gaps: 0 to 10 in 11 lines gives 1. At least two lines are needed, which the
// clamp in SurfaceMeshGrid ensures.
double Spacing(const AxisSpan& span, int lines) {
    return (span.high - span.low) / (lines - 1);
}

}  // namespace

GridSettings SurfaceMeshGrid(const ViewRange& range, int lines, bool logScale) {
    const int n = std::clamp(lines, kFewestSurfaceLines, kMostSurfaceLines);
    GridSettings s;
    s.xLines = static_cast<int16_t>(n);
    s.yLines = static_cast<int16_t>(n);
    s.xMin = range.x.low;
    s.yMin = range.y.low;
    s.xSpacing = Spacing(range.x, n);
    s.ySpacing = Spacing(range.y, n);
    s.logScale = logScale;
    return s;
}

GridResult SampleSurfaceMesh(CExpression& engine, const ViewRange& range, int lines, bool logScale,
                             const SamplingControl& control) {
    return SampleGrid(engine, SurfaceMeshGrid(range, lines, logScale), control);
}

std::vector<int> KeptLines(int lines, int step) {
    std::vector<int> kept;
    const int by = std::max(step, 1);
    for (int k = 0; k < lines - 1; k += by) kept.push_back(k);
    // The loop stops short of the last line, so it is added exactly once: 10 lines by 4 keep 0, 4,
    // 8, 9.
    if (lines > 0) kept.push_back(lines - 1);
    return kept;
}

int TurningStep(const GridResult& mesh) {
    const int lines = std::max<int>(mesh.settings.xLines, mesh.settings.yLines);
    // Rounded up: 100 lines give 2, 101 give 3.
    return std::max(1, (lines + kTurningSurfaceLines - 1) / kTurningSurfaceLines);
}
