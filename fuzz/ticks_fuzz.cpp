// Feeds random spans to the tick arithmetic and random views to the view arithmetic: each must
// finish (libFuzzer's timeout catches a loop that never ends), with ticks inside their span, in
// order, one label each, and without undefined behaviour (the sanitizers catch a cast of an
// infinity or an overflow).
// Input layout: 1 byte for the tick count, 6 x 8 value bytes (span ends, a point, a factor or a
// shift, and a spacing), 2 x 2 bytes of line counts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "figure/axis_ticks.h"
#include "figure/view_range.h"

namespace {

constexpr size_t kInputSize = 1 + 6 * 8 + 2 * 2;

double ReadDouble(const uint8_t* data) {
    double d;
    std::memcpy(&d, data, sizeof d);
    return d;
}

int16_t ReadLines(const uint8_t* data) {
    int16_t n;
    std::memcpy(&n, data, sizeof n);
    return n;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckTicks(const AxisSpan& span, int maxTicks) {
    const AxisTicks ticks = NiceTicks(span, maxTicks);
    Check(ticks.labels.size() == ticks.values.size());
    const bool ordered =
        std::isfinite(span.low) && std::isfinite(span.high) && span.low <= span.high;
    if (!ordered) {
        Check(ticks.values.empty());
        return;
    }
    Check(!ticks.values.empty());
    Check(static_cast<int>(ticks.values.size()) <= std::max(maxTicks, 1));
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        Check(span.low <= ticks.values[k] && ticks.values[k] <= span.high);
        Check(!ticks.labels[k].empty());
        if (k > 0) Check(ticks.values[k - 1] < ticks.values[k]);
    }
}

void CheckDrawable(const AxisSpan& span, int maxTicks) {
    const AxisSpan drawn = Drawable(span);
    if (std::isfinite(span.low) && std::isfinite(span.high)) {
        Check(IsUsable(drawn));
        Check(drawn.low <= std::min(span.low, span.high));
        Check(drawn.high >= std::max(span.low, span.high));
    }
    CheckTicks(drawn, maxTicks);
}

void CheckView(const ViewRange& range, double x, double y, double amount, int xLines, int yLines,
               int maxTicks) {
    const ViewRange zoomed = ZoomedAbout(range, x, y, amount);
    const ViewRange panned = Panned(range, amount, -amount);
    for (const ViewRange& view : {zoomed, panned}) {
        CheckTicks(view.x, maxTicks);
        CheckDrawable(view.y, maxTicks);
        if (!IsExplorable(view)) continue;
        const MapGrid grid = FitPointLimit(xLines * 37, yLines * 41);
        Check(grid.columns >= 1 && grid.rows >= 1);
        Check(static_cast<double>(grid.columns) * grid.rows <= kMaxGridPoints);
        const GridSettings s = CentredGrid(view, grid, false);
        Check(std::isfinite(s.xMin) && std::isfinite(s.yMin));
        Check(s.xSpacing > 0 && s.ySpacing > 0);
        const ViewRange points = PointRange(s);
        CheckTicks(points.x, maxTicks);
        CheckTicks(points.y, maxTicks);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kInputSize) return 0;
    const int maxTicks = static_cast<int8_t>(data[0]) % 40;
    const double low = ReadDouble(data + 1), high = ReadDouble(data + 9);
    const double x = ReadDouble(data + 17), y = ReadDouble(data + 25);
    const double amount = ReadDouble(data + 33), spacing = ReadDouble(data + 41);
    const int16_t xLines = ReadLines(data + 49), yLines = ReadLines(data + 51);

    const AxisSpan span{low, high};
    CheckTicks(span, maxTicks);
    CheckDrawable(span, maxTicks);
    CheckDrawable(CellSpan(xLines, spacing, low), maxTicks);
    CheckDrawable(CellSpan(yLines, -spacing, high), maxTicks);

    GridSettings grid;
    grid.xLines = xLines;
    grid.yLines = yLines;
    grid.xMin = low;
    grid.xSpacing = spacing;
    grid.yMin = high;
    grid.ySpacing = amount;
    const ViewRange points = PointRange(grid);
    CheckDrawable(points.x, maxTicks);
    CheckDrawable(points.y, maxTicks);
    CheckView({Drawable(span), Drawable({x, y})}, x, y, amount, xLines, yLines, maxTicks);
    return 0;
}
