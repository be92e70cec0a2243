/*
 * Turns boxes in user coordinates into pixel rectangles and fills them. FillBox gets its rectangle
 * from BoxPixels, which calls SpanOf for each axis, and hands it to FillPixels, which relies on
 * that clipping and checks nothing itself. ToUser goes the other way and does not clip.
 */
#include "plot/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plot/color_scale.h"

namespace {

constexpr PixelRect kEmptyRect = {0, 0, -1, -1};

bool IsEmpty(const PixelSpan& s) {
    return s.last < s.first;
}

}  // namespace

uint32_t ToPixel(int32_t colorValue) {
    Rgb c = SplitColor(colorValue);
    return 0xFF000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
           static_cast<uint32_t>(c.blue);
}

PixelSpan SpanOf(double origin, double extent, int pixels, double a, double b) {
    constexpr PixelSpan kEmpty = {0, -1};
    if (pixels <= 0 || extent == 0 || !std::isfinite(extent)) return kEmpty;
    // A negative extent swaps the ends: with origin 10, extent -10 and 100 pixels, 8 lands at 20
    // and 6 at 40, hence min and max.
    double ua = (a - origin) * pixels / extent;
    double ub = (b - origin) * pixels / extent;
    if (std::isnan(ua) || std::isnan(ub)) return kEmpty;
    double low = std::min(ua, ub);
    double high = std::max(ua, ub);
    // A box starting exactly at pixels is outside, while one ending exactly at 0 still touches
    // pixel 0.
    if (high < 0 || low >= pixels) return kEmpty;
    // Clamped before the cast, since converting a double beyond int's range is undefined.
    int first = low <= 0 ? 0 : static_cast<int>(low);
    int last = high >= pixels ? pixels - 1 : static_cast<int>(high);
    return {first, last};
}

PixelRect BoxPixels(const UserScale& scale, int width, int height, double x1, double y1, double x2,
                    double y2) {
    PixelSpan columns = SpanOf(scale.left, scale.width, width, x1, x2);
    PixelSpan rows = SpanOf(scale.top, scale.height, height, y1, y2);
    if (IsEmpty(columns) || IsEmpty(rows)) return kEmptyRect;
    return {columns.first, rows.first, columns.last, rows.last};
}

void FillBox(Raster& r, const UserScale& scale, double x1, double y1, double x2, double y2,
             int32_t colorValue) {
    if (r.pixels == nullptr) return;
    PixelRect rect = BoxPixels(scale, r.width, r.height, x1, y1, x2, y2);
    if (rect.right < rect.left) return;
    FillPixels(r, rect, ToPixel(colorValue));
}

void FillPixels(Raster& r, const PixelRect& rect, uint32_t pixel) {
    int count = rect.right - rect.left + 1;
    // Widened first, so that top * stride is not computed in int.
    uint32_t* row = r.pixels + static_cast<std::ptrdiff_t>(rect.top) * r.stride + rect.left;
    for (int y = rect.top; y <= rect.bottom; ++y, row += r.stride) std::fill_n(row, count, pixel);
}

std::pair<float, float> ToUser(const UserScale& scale, int width, int height, double px,
                               double py) {
    float x = width > 0
                  ? scale.left + static_cast<float>(px) * scale.width / static_cast<float>(width)
                  : scale.left;
    float y = height > 0
                  ? scale.top + static_cast<float>(py) * scale.height / static_cast<float>(height)
                  : scale.top;
    return {x, y};
}
