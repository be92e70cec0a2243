#include "figure/figure_content.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "figure/view_range.h"
#include "plot/levels.h"
#include "plot/paint.h"
#include "plot/raster.h"

namespace {

// A level the tables do not hold is not drawn: the plot's cleared white shows there.
constexpr uint32_t kUndrawnPixel = 0xFFFFFFFF;
// Fewer points than this are not worth a thread of their own.
constexpr size_t kPointsPerThread = 65536;

// Image column of x line i (from 0) and row of y line j: negative spacings are mirrored so that
// the picture always grows to the right and upward.
int ColumnOf(int i, const GridSettings& s) {
    return s.xSpacing < 0 ? s.xLines - 1 - i : i;
}
int RowOf(int j, const GridSettings& s) {
    return s.ySpacing < 0 ? j : s.yLines - 1 - j;
}

struct MapPixels {
    LevelPixels levels{};
    uint32_t hole = 0;

    uint32_t Of(bool isHole, int16_t level) const {
        if (isHole) return hole;
        return level >= 1 && level <= kMaxLevels ? levels[level] : kUndrawnPixel;
    }
};

struct MapTarget {
    uint32_t* pixels;
    qsizetype stride;
};

// The x lines first..last - 1, y line fastest. Each level is worked out from the one before, as
// the plot does.
void PaintLines(const GridResult& grid, const MapPixels& colors, int16_t levelCount, int first,
                int last, const MapTarget& target) {
    const GridSettings& s = grid.settings;
    int16_t level = 0;
    size_t index = static_cast<size_t>(first) * static_cast<size_t>(s.yLines);
    for (int i = first; i < last; ++i) {
        uint32_t* column = target.pixels + ColumnOf(i, s);
        for (int j = 0; j < s.yLines; ++j, ++index) {
            level = LevelOf(grid.gridValues[index], grid.zMin, grid.zMax, levelCount, level);
            column[RowOf(j, s) * target.stride] = colors.Of(grid.isHole[index], level);
        }
    }
}

// Image columns taken together: each row of a tile is a whole cache line of pixels, so that the
// grid's x lines, which run down the image's columns, are not written one pixel to a line.
constexpr int kTileColumns = 16;

// The pixels of one x line, each level worked out on its own, in a loop the compiler can run
// over several values at once. False where some value's level would have come from the one
// before it (a quotient that is no 16-bit number, zMin equal to zMax). Holes take the hole
// colour whatever their level.
bool LinePixels(const GridResult& grid, const MapPixels& colors, int16_t levelCount, int i,
                uint32_t* out) {
    const size_t yLines = static_cast<size_t>(grid.settings.yLines);
    const double* values = grid.gridValues.data() + static_cast<size_t>(i) * yLines;
    const uint8_t* holes = grid.isHole.data() + static_cast<size_t>(i) * yLines;
    bool alone = true;
    for (size_t j = 0; j < yLines; ++j) {
        const double scaled = ScaledLevel(values[j], grid.zMin, grid.zMax, levelCount);
        alone &= holes[j] != 0 || HoldsLevel(scaled);
        out[j] = colors.Of(holes[j] != 0, LevelFrom(scaled, levelCount, 0));
    }
    return alone;
}

// The x lines first..last - 1 (at most kTileColumns), each worked out down its line and then
// written across the image's rows.
bool PaintTile(const GridResult& grid, const MapPixels& colors, int16_t levelCount, int first,
               int last, const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const size_t yLines = static_cast<size_t>(s.yLines);
    std::vector<uint32_t> lines(static_cast<size_t>(last - first) * yLines);
    bool alone = true;
    for (int i = first; i < last; ++i) {
        alone &= LinePixels(grid, colors, levelCount, i,
                            lines.data() + static_cast<size_t>(i - first) * yLines);
    }
    for (int j = 0; j < s.yLines; ++j) {
        uint32_t* row = target.pixels + RowOf(j, s) * target.stride;
        for (int i = first; i < last; ++i) {
            row[ColumnOf(i, s)] =
                lines[static_cast<size_t>(i - first) * yLines + static_cast<size_t>(j)];
        }
    }
    return alone;
}

// With a level count the tables hold, the tiles are shared among threads, each writing its own
// pixels; where some level depends on the one before it, the lines are painted again in order.
void PaintTilesOnEveryCore(const GridResult& grid, const MapPixels& colors, int16_t levelCount,
                           const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    const int threads = static_cast<int>(std::clamp<size_t>(
        points / kPointsPerThread, 1, static_cast<size_t>(DefaultSamplingThreads())));
    const int tiles = (s.xLines + kTileColumns - 1) / kTileColumns;
    std::atomic<bool> alone{true};
    RunOnKeptThreads(tiles, threads, [&](int k) {
        const int first = k * kTileColumns, last = std::min<int>(first + kTileColumns, s.xLines);
        if (!PaintTile(grid, colors, levelCount, first, last, target)) alone = false;
    });
    if (!alone) PaintLines(grid, colors, levelCount, 0, s.xLines, target);
}

}  // namespace

QImage MapImage(const GridResult& grid, const FigureColors& colors) {
    const GridSettings& s = grid.settings;
    const size_t points = s.xLines > 0 && s.yLines > 0
                              ? static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines)
                              : 0;
    if (points == 0 || grid.gridValues.size() != points || grid.isHole.size() != points) return {};
    const MapPixels mapPixels{LevelPixelsOf(colors.levels), ToPixel(colors.holeColor)};
    QImage image(s.xLines, s.yLines, QImage::Format_RGB32);
    const MapTarget target{reinterpret_cast<uint32_t*>(image.bits()),
                           image.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t))};
    if (colors.levelCount >= 1 && colors.levelCount <= kMaxLevels) {
        PaintTilesOnEveryCore(grid, mapPixels, colors.levelCount, target);
    } else {
        PaintLines(grid, mapPixels, colors.levelCount, 0, s.xLines, target);
    }
    return image;
}

FigureContent MakeFigureContent(const GridResult& grid, const FigureColors& colors,
                                const QString& title) {
    FigureContent content;
    const GridSettings& s = grid.settings;
    content.x = CellSpan(s.xLines, s.xSpacing, s.xMin);
    content.y = CellSpan(s.yLines, s.ySpacing, s.yMin);
    content.hasValues = HasAnyValue(grid);
    content.hasHoles = HasAnyHole(grid);
    content.logScale = s.logScale;
    content.title = title;
    Recolor(content, grid, colors);
    return content;
}

void Recolor(FigureContent& content, const GridResult& grid, const FigureColors& colors) {
    content.colors = colors;
    const ColorSpan span = ColorSpanOf(grid, colors.range);
    content.zMin = span.low;
    content.zMax = span.high;
    content.extendsBelow = span.below;
    content.extendsAbove = span.above;
    content.map = colors.range.mode == ColorRangeMode::Auto
                      ? MapImage(grid, colors)
                      : MapImage(InColorSpan(grid, span), colors);
}

void AddContours(FigureContent& content, const GridResult& grid, const ContourChoice& choice) {
    content.contours =
        ContourLines(grid, ContourLevels(choice, content.zMin, content.zMax,
                                         content.colors.levelCount, content.logScale));
}
