#include "plot/paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "plot/levels.h"

namespace {

// The single-precision value the surface takes, or the previous one when it refuses it.
float Applied(double value, float previous, bool zeroRefused) {
    auto single = static_cast<float>(value);
    if (!std::isfinite(single) || (zeroRefused && single == 0)) return previous;
    return single;
}

// Pixel runs of the cells of every line along one axis; a cell depends on its line number only.
std::vector<PixelSpan> LineSpans(int lines, double spacing, double minimum, double origin,
                                 double extent, int pixels) {
    std::vector<PixelSpan> spans(static_cast<size_t>(lines));
    for (int k = 0; k < lines; ++k) {
        double start = GridCoordinate(k + 1, spacing, minimum);
        spans[k] = SpanOf(origin, extent, pixels, start, start + spacing);
    }
    return spans;
}

// Cells are one or two pixels wide on a plot of many points: a plain loop beats a general fill.
inline void FillCell(uint32_t* columnTop, int stride, const PixelSpan& row, int columnCount,
                     uint32_t pixel) {
    uint32_t* line = columnTop + static_cast<std::ptrdiff_t>(row.first) * stride;
    for (int y = row.first; y <= row.last; ++y, line += stride) {
        for (int x = 0; x < columnCount; ++x) line[x] = pixel;
    }
}

}  // namespace

LevelPixels LevelPixelsOf(const LevelTables& t) {
    LevelPixels pixels{};
    for (int16_t level = 1; level <= kMaxLevels; ++level) {
        pixels[level] = ToPixel(LevelColor(t, level));
    }
    return pixels;
}

UserScale PlotScale(const GridSettings& s, const UserScale& previous) {
    UserScale scale;
    scale.left = Applied(s.xMin, previous.left, false);
    scale.width = Applied((s.xLines - 1) * s.xSpacing, previous.width, true);
    scale.top = Applied(s.yLines * s.ySpacing + s.yMin, previous.top, false);
    scale.height = Applied(-(s.ySpacing * (s.yLines - 1)), previous.height, true);
    return scale;
}

void PaintGrid(Raster& r, const UserScale& scale, const GridResult& g, const LevelTables& t,
               int16_t levelCount, int32_t holeColor) {
    PaintGrid(r, scale, g, t, levelCount, holeColor, {});
}

namespace {

// For every pixel along one axis, the last line (in painting order) whose cell covers it, or -1.
std::vector<int> LastLineOver(const std::vector<PixelSpan>& spans, int pixels) {
    std::vector<int> last(static_cast<size_t>(std::max(pixels, 0)), -1);
    for (int k = 0; k < static_cast<int>(spans.size()); ++k) {
        for (int p = spans[k].first; p <= spans[k].last; ++p) last[static_cast<size_t>(p)] = k;
    }
    return last;
}

// Every cell in sampling order, each painted over the ones before it.
void PaintEveryCell(Raster& r, const GridResult& g, const std::vector<PixelSpan>& columns,
                    const std::vector<PixelSpan>& rows, const LevelPixels& levelPixels,
                    uint32_t holePixel, int16_t levelCount,
                    const std::function<void(int percent)>& onXLine) {
    const GridSettings& s = g.settings;
    int16_t level = 0;
    size_t index = 0;
    for (int i = 0; i < s.xLines; ++i) {
        if (onXLine) onXLine(ProgressPercent(i + 1, s.xLines));
        const PixelSpan& column = columns[i];
        const int columnCount = column.last - column.first + 1;
        uint32_t* const columnTop = r.pixels + column.first;
        for (int j = 0; j < s.yLines; ++j, ++index) {
            level = LevelOf(g.gridValues[index], g.zMin, g.zMax, levelCount, level);
            const PixelSpan& row = rows[j];
            if (columnCount <= 0 || row.last < row.first) continue;
            uint32_t pixel;
            if (g.isHole[index]) {
                pixel = holePixel;
            } else if (level >= 1 && level <= kMaxLevels) {
                pixel = levelPixels[level];
            } else {
                continue;
            }
            FillCell(columnTop, r.stride, row, columnCount, pixel);
        }
    }
}

// The same picture, each pixel written once. With a level count of 1 to 200 every cell is drawn,
// so a pixel ends in the colour of the last cell over it: the last x line over its column, and in
// that line the last y line over its row. A value's level depends on the level before it only
// where no level can be worked out, which is for holes, drawn in the hole colour whatever it is.
// A column is painted with its last x line, so that onXLine still comes before each line's pixels.
void PaintLastCells(Raster& r, const GridResult& g, const std::vector<PixelSpan>& columns,
                    const std::vector<PixelSpan>& rows, const LevelPixels& levelPixels,
                    uint32_t holePixel, int16_t levelCount,
                    const std::function<void(int percent)>& onXLine) {
    const std::vector<int> lastColumnLine = LastLineOver(columns, r.width);
    const std::vector<int> lastRowLine = LastLineOver(rows, r.height);
    const GridSettings& s = g.settings;
    for (int i = 0; i < s.xLines; ++i) {
        if (onXLine) onXLine(ProgressPercent(i + 1, s.xLines));
        const double* values = g.gridValues.data() + static_cast<size_t>(i) * s.yLines;
        const uint8_t* holes = g.isHole.data() + static_cast<size_t>(i) * s.yLines;
        for (int x = columns[i].first; x <= columns[i].last; ++x) {
            if (lastColumnLine[static_cast<size_t>(x)] != i) continue;
            uint32_t* pixel = r.pixels + x;
            for (int y = 0; y < r.height; ++y, pixel += r.stride) {
                const int j = lastRowLine[static_cast<size_t>(y)];
                if (j < 0) continue;
                *pixel = holes[j] ? holePixel
                                  : levelPixels[LevelOf(values[j], g.zMin, g.zMax, levelCount, 0)];
            }
        }
    }
}

}  // namespace

void PaintGrid(Raster& r, const UserScale& scale, const GridResult& g, const LevelTables& t,
               int16_t levelCount, int32_t holeColor,
               const std::function<void(int percent)>& onXLine) {
    const GridSettings& s = g.settings;
    if (r.pixels == nullptr || s.xLines <= 0 || s.yLines <= 0) return;
    size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    if (g.gridValues.size() != points || g.isHole.size() != points) return;

    const std::vector<PixelSpan> columns =
        LineSpans(s.xLines, s.xSpacing, s.xMin, scale.left, scale.width, r.width);
    const std::vector<PixelSpan> rows =
        LineSpans(s.yLines, s.ySpacing, s.yMin, scale.top, scale.height, r.height);
    const LevelPixels levelPixels = LevelPixelsOf(t);
    const uint32_t holePixel = ToPixel(holeColor);
    if (levelCount >= 1 && levelCount <= kMaxLevels) {
        PaintLastCells(r, g, columns, rows, levelPixels, holePixel, levelCount, onXLine);
    } else {
        PaintEveryCell(r, g, columns, rows, levelPixels, holePixel, levelCount, onXLine);
    }
}
