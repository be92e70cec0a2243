#pragma once
// The mesh a surface is drawn from: the expression sampled at the surface's own resolution over a
// range, ends included, by the same exact, threaded sampling as the map. Holes stay holes.
#include <vector>

#include "engine/expression.h"
#include "figure/view_range.h"
#include "plot/sampling.h"

inline constexpr int kDefaultSurfaceLines = 100;
inline constexpr int kMostSurfaceLines = 300;
inline constexpr int kFewestSurfaceLines = 2;
// While the surface turns, a mesh of about this many lines a side is drawn (DecimatedMesh).
inline constexpr int kTurningSurfaceLines = 50;

// lines x lines points from range.x.low to range.x.high and from range.y.low to range.y.high
// (lines kept within kFewestSurfaceLines..kMostSurfaceLines).
GridSettings SurfaceMeshGrid(const ViewRange& range, int lines, bool logScale);

GridResult SampleSurfaceMesh(CExpression& engine, const ViewRange& range, int lines, bool logScale,
                             const SamplingControl& control = {});

// The lines a coarser drawing keeps of a direction of `lines` (counted from 0): every step-th one,
// and the last, so that the coarse mesh still reaches the range's ends.
std::vector<int> KeptLines(int lines, int step);

// The step that brings the mesh to about kTurningSurfaceLines a side (1 for a mesh no larger).
int TurningStep(const GridResult& mesh);
