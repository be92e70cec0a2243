#include "figure/view_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A thousand pixels across must still be a thousand distinct doubles.
constexpr double kFinestRelativeSpan = 1e-12;
// Past this the width of a span, or the coordinate of a pixel, would overflow.
constexpr double kWidestSpan = 1e300;

bool IsExplorable(const AxisSpan& span) {
    if (!IsUsable(span)) return false;
    const double width = span.high - span.low;
    const double size = std::max(std::abs(span.low), std::abs(span.high));
    return width <= kWidestSpan && size <= kWidestSpan && width > size * kFinestRelativeSpan &&
           width > std::numeric_limits<double>::min();
}

AxisSpan PointSpan(int lines, double spacing, double minimum) {
    const double last = minimum + (std::max(lines, 1) - 1) * spacing;
    return Drawable({std::min(minimum, last), std::max(minimum, last)});
}

AxisSpan ZoomedSpan(const AxisSpan& span, double about, double factor) {
    return {about + (span.low - about) * factor, about + (span.high - about) * factor};
}

}  // namespace

bool operator==(const ViewRange& a, const ViewRange& b) {
    return a.x.low == b.x.low && a.x.high == b.x.high && a.y.low == b.y.low && a.y.high == b.y.high;
}

bool IsExplorable(const ViewRange& range) {
    return IsExplorable(range.x) && IsExplorable(range.y);
}

ViewRange PointRange(const GridSettings& grid) {
    return {PointSpan(grid.xLines, grid.xSpacing, grid.xMin),
            PointSpan(grid.yLines, grid.ySpacing, grid.yMin)};
}

AxisSpan CellSpan(int lines, double spacing, double minimum) {
    if (lines <= 0 || spacing == 0) return Drawable({minimum, minimum});
    const double last = minimum + (lines - 1) * spacing;
    const double half = std::abs(spacing) / 2;
    return {std::min(minimum, last) - half, std::max(minimum, last) + half};
}

ViewRange ZoomedAbout(const ViewRange& range, double x, double y, double factor) {
    return {ZoomedSpan(range.x, x, factor), ZoomedSpan(range.y, y, factor)};
}

ViewRange Panned(const ViewRange& range, double dx, double dy) {
    return {{range.x.low + dx, range.x.high + dx}, {range.y.low + dy, range.y.high + dy}};
}

MapGrid FitPointLimit(int width, int height) {
    constexpr int kMaxLines = std::numeric_limits<int16_t>::max();
    MapGrid grid{std::clamp(width, 1, kMaxLines), std::clamp(height, 1, kMaxLines)};
    const double points = static_cast<double>(grid.columns) * grid.rows;
    if (points > kMaxGridPoints) {
        const double shrink = std::sqrt(kMaxGridPoints / points);
        grid.columns = std::max(1, static_cast<int>(grid.columns * shrink));
        grid.rows = std::max(1, static_cast<int>(grid.rows * shrink));
    }
    return grid;
}

GridSettings CentredGrid(const ViewRange& range, const MapGrid& grid, bool logScale) {
    GridSettings s;
    s.xLines = static_cast<int16_t>(grid.columns);
    s.yLines = static_cast<int16_t>(grid.rows);
    s.xSpacing = (range.x.high - range.x.low) / grid.columns;
    s.ySpacing = (range.y.high - range.y.low) / grid.rows;
    s.xMin = range.x.low + s.xSpacing / 2;
    s.yMin = range.y.low + s.ySpacing / 2;
    s.logScale = logScale;
    return s;
}
