#pragma once
// The arithmetic of an exploring view: the x and y it shows, zooming, panning, and the grid that
// puts one point at the centre of every pixel of its map. Plain arithmetic, no Qt.
#include "figure/axis_ticks.h"
#include "plot/sampling.h"

struct ViewRange {
    AxisSpan x, y;
};

bool operator==(const ViewRange& a, const ViewRange& b);

// Both spans usable, of a width and at values that neither overflow nor fall below the normal
// doubles. How narrow a view may be depends on its pixels: WithinPrecision.
bool IsExplorable(const ViewRange& range);

// The span of the grid's points in each direction, low to high: the range the window plots. A
// direction of one point, or of spacing 0, is widened around that point.
ViewRange PointRange(const GridSettings& grid);

// The map's picture of one direction: from half a spacing before the first point to half a
// spacing past the last, so that every point sits at the centre of its cell; widened like
// PointRange where that is a single value.
AxisSpan CellSpan(int lines, double spacing, double minimum);

// Zoomed by factor (below 1 zooms in) about (x, y), which keeps its place in the view.
ViewRange ZoomedAbout(const ViewRange& range, double x, double y, double factor);

// Moved by dx and dy.
ViewRange Panned(const ViewRange& range, double dx, double dy);

// Columns and rows of a map of width x height pixels, reduced in proportion to fit the point
// limit; at least one each.
struct MapGrid {
    int columns = 1, rows = 1;
};
MapGrid FitPointLimit(int width, int height);

// The range with each span too narrow for the grid widened about its middle to the narrowest
// width that works: neighbouring pixels' centres a few doubles apart, and a span that the figure
// draws as it is (not widened as a single value).
ViewRange WithinPrecision(const ViewRange& range, const MapGrid& grid);

// As ZoomedAbout, but zooming in stops at the narrowest width the grid allows.
ViewRange LimitedZoomAbout(const ViewRange& range, double x, double y, double factor,
                           const MapGrid& grid);

// A span is at (or within a hair of) the narrowest width the grid allows: zooming in stops.
bool AtPrecisionLimit(const ViewRange& range, const MapGrid& grid);

// One point at the centre of each cell of a columns x rows split of the range, x lines left to
// right and y lines bottom to top.
GridSettings CentredGrid(const ViewRange& range, const MapGrid& grid, bool logScale);
