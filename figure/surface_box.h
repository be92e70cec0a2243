#pragma once
// The box the surface stands in: its three back panes with lines at the ticks, and three axes
// along its edges with the figure's 1-2-5 ticks (log ticks up z under Log Scale).
#include <QPainter>

#include "figure/surface_scene.h"

// The panes and the axes' lines and ticks, which lie behind the surface.
void DrawBoxBehind(QPainter& painter, const SurfaceScene& scene);

// The axes' tick labels and captions, read over the surface. A label that would overlap one drawn
// before (two axes' end labels at the corner they share) is left out.
void DrawAxisLabels(QPainter& painter, const SurfaceScene& scene);
