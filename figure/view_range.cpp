#include "figure/view_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Past this the width of a span, or the coordinate of a pixel, would overflow.
constexpr double kWidestSpan = 1e300;
// Neighbouring pixel centres lie at least this many doubles apart, so that rounding the centre
// of one never gives its neighbour's.
constexpr double kDoublesPerPixel = 4;
// A span that cannot zoom in by this factor more is at the limit.
constexpr double kAtLimitSlack = 1.01;
// The narrowest width found is kept a hair wider, clear of the rounding at the threshold.
constexpr double kClearOfThreshold = 1.001;
constexpr int kHalvings = 60;

bool IsExplorable(const AxisSpan& span) {
    if (!IsUsable(span)) return false;
    const double width = span.high - span.low;
    const double size = std::max(std::abs(span.low), std::abs(span.high));
    return width <= kWidestSpan && size <= kWidestSpan &&
           width > std::numeric_limits<double>::min();
}

AxisSpan PointSpan(int lines, double spacing, double minimum) {
    const double last = minimum + (std::max(lines, 1) - 1) * spacing;
    return Drawable({std::min(minimum, last), std::max(minimum, last)});
}

AxisSpan ZoomedSpan(const AxisSpan& span, double about, double factor) {
    return {about + (span.low - about) * factor, about + (span.high - about) * factor};
}

double Middle(const AxisSpan& span) {
    return span.low / 2 + span.high / 2;
}

AxisSpan SpanAbout(double middle, double width) {
    return {middle - width / 2, middle + width / 2};
}

// The figure draws it as it is, not widened as a single value.
bool DrawnAsItIs(const AxisSpan& span) {
    const AxisSpan drawn = Drawable(span);
    return drawn.low == span.low && drawn.high == span.high;
}

// The distance from a double of this size to the next one up.
double DoubleStep(double size) {
    return std::nextafter(size, std::numeric_limits<double>::infinity()) - size;
}

// The width that puts pixels across kDoublesPerPixel doubles of this size apart, and no closer
// than normal doubles go.
double PixelsApartWidth(double size, int pixels) {
    return std::max(pixels, 1) * kDoublesPerPixel *
           std::max(DoubleStep(size), std::numeric_limits<double>::min());
}

bool TellsPixelsApart(const AxisSpan& span, int pixels) {
    const double size = std::max(std::abs(span.low), std::abs(span.high));
    return span.high - span.low >= PixelsApartWidth(size, pixels) && DrawnAsItIs(span);
}

// The narrowest width about middle at which the span tells its pixels apart, a hair wider.
double NarrowestWidthAbout(double middle, int pixels) {
    double narrow = 0, wide = PixelsApartWidth(std::abs(middle), pixels);
    while (!TellsPixelsApart(SpanAbout(middle, wide), pixels) && wide < kWidestSpan) {
        narrow = wide;
        wide *= 2;
    }
    for (int k = 0; k < kHalvings; ++k) {
        const double between = narrow / 2 + wide / 2;
        if (between <= narrow || between >= wide) break;
        (TellsPixelsApart(SpanAbout(middle, between), pixels) ? wide : narrow) = between;
    }
    return wide * kClearOfThreshold;
}

AxisSpan WithinPrecision(const AxisSpan& span, int pixels) {
    if (TellsPixelsApart(span, pixels)) return span;
    const double middle = Middle(span);
    return SpanAbout(middle, std::max(span.high - span.low, NarrowestWidthAbout(middle, pixels)));
}

// Zoomed in no further than the pixels are told apart: where the wanted factor would go past
// that, the smallest factor found that does not, so that the point zoomed about keeps its place.
AxisSpan LimitedZoomedSpan(const AxisSpan& span, double about, double factor, int pixels) {
    const AxisSpan wanted = ZoomedSpan(span, about, factor);
    if (factor >= 1 || TellsPixelsApart(wanted, pixels)) return wanted;
    if (!TellsPixelsApart(span, pixels)) return span;
    double tooSmall = factor, enough = 1;
    for (int k = 0; k < kHalvings; ++k) {
        const double between = tooSmall / 2 + enough / 2;
        if (between <= tooSmall || between >= enough) break;
        (TellsPixelsApart(ZoomedSpan(span, about, between), pixels) ? enough : tooSmall) = between;
    }
    return ZoomedSpan(span, about, enough);
}

// Zooming in by the smallest step about the middle would no longer tell the pixels apart.
bool AtPrecisionLimit(const AxisSpan& span, int pixels) {
    return !TellsPixelsApart(SpanAbout(Middle(span), (span.high - span.low) / kAtLimitSlack),
                             pixels);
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

ViewRange WithinPrecision(const ViewRange& range, const MapGrid& grid) {
    return {WithinPrecision(range.x, grid.columns), WithinPrecision(range.y, grid.rows)};
}

ViewRange LimitedZoomAbout(const ViewRange& range, double x, double y, double factor,
                           const MapGrid& grid) {
    return WithinPrecision(ViewRange{LimitedZoomedSpan(range.x, x, factor, grid.columns),
                                     LimitedZoomedSpan(range.y, y, factor, grid.rows)},
                           grid);
}

bool AtPrecisionLimit(const ViewRange& range, const MapGrid& grid) {
    return AtPrecisionLimit(range.x, grid.columns) || AtPrecisionLimit(range.y, grid.rows);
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
