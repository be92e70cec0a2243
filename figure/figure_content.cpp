#include "figure/figure_content.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

#include "figure/map_line_pixels.h"
#include "figure/view_range.h"
#include "plot/levels.h"
#include "plot/paint.h"
#include "plot/raster.h"

namespace {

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

struct MapTarget {
    uint32_t* pixels;
    qsizetype stride;
};

// Every x line, y line fastest, each level worked out from the one before, as the plot does.
void PaintLines(const GridResult& grid, const LinePalette& colors, const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const auto pixel = [&colors](bool isHole, int16_t level) {
        if (isHole) return colors.hole;
        return level >= 1 && level <= kMaxLevels ? colors.levels[level] : kUndrawnPixel;
    };
    int16_t level = 0;
    size_t index = 0;
    for (int i = 0; i < s.xLines; ++i) {
        uint32_t* column = target.pixels + ColumnOf(i, s);
        for (int j = 0; j < s.yLines; ++j, ++index) {
            level =
                LevelOf(grid.gridValues[index], colors.zMin, colors.zMax, colors.levelCount, level);
            column[RowOf(j, s) * target.stride] = pixel(grid.isHole[index], level);
        }
    }
}

// Image columns taken together: each row of a tile is a whole cache line of pixels, so that the
// grid's x lines, which run down the image's columns, are not written one pixel to a line.
constexpr int kTileColumns = 16;

// The x lines first..last - 1 (at most kTileColumns), each worked out down its line and then
// written across the image's rows. The lines' pixels stay with the thread for its next tile.
bool PaintTile(const GridResult& grid, const LinePalette& colors, int first, int last,
               const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const size_t yLines = static_cast<size_t>(s.yLines);
    thread_local std::vector<uint32_t> lines;
    lines.resize(static_cast<size_t>(kTileColumns) * yLines);
    bool alone = true;
    for (int i = first; i < last; ++i) {
        const size_t start = static_cast<size_t>(i) * yLines;
        alone &= LinePixels(grid.gridValues.data() + start, grid.isHole.data() + start, yLines,
                            colors, lines.data() + static_cast<size_t>(i - first) * yLines);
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

// The tiles shared among threads, each writing its own pixels. False where some level depends on
// the one before it.
bool PaintTilesOnEveryCore(const GridResult& grid, const LinePalette& colors,
                           const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    const int threads = static_cast<int>(std::clamp<size_t>(
        points / kPointsPerThread, 1, static_cast<size_t>(DefaultSamplingThreads())));
    const int tiles = (s.xLines + kTileColumns - 1) / kTileColumns;
    std::atomic<bool> alone{true};
    RunOnKeptThreads(tiles, threads, [&](int k) {
        const int first = k * kTileColumns, last = std::min<int>(first + kTileColumns, s.xLines);
        if (!PaintTile(grid, colors, first, last, target)) alone = false;
    });
    return alone;
}

// Every row starts on a cache line, so that a tile's pixels of a row are whole cache lines: the
// threads painting neighbouring tiles never write the same line.
constexpr size_t kCacheLine = 64;
static_assert(kTileColumns * sizeof(uint32_t) == kCacheLine);

QImage CacheAlignedMap(int width, int height) {
    const size_t rowBytes =
        (static_cast<size_t>(width) * sizeof(uint32_t) + kCacheLine - 1) / kCacheLine * kCacheLine;
    void* pixels = std::aligned_alloc(kCacheLine, rowBytes * static_cast<size_t>(height));
    if (pixels == nullptr) return QImage(width, height, QImage::Format_RGB32);
    return QImage(
        static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(rowBytes),
        QImage::Format_RGB32, [](void* data) { std::free(data); }, pixels);
}

// An image of the grid's size to paint over whole: the spare one, unless someone else holds it
// (fresh pages of a new one cost more than painting them).
QImage BlankMap(const GridSettings& s, QImage spare) {
    if (spare.isDetached() && spare.width() == s.xLines && spare.height() == s.yLines &&
        spare.format() == QImage::Format_RGB32) {
        return spare;
    }
    return CacheAlignedMap(s.xLines, s.yLines);
}

// The map with its levels over [zMin, zMax], each value first held within `held` if given.
QImage PaintMap(const GridResult& grid, const FigureColors& colors, double zMin, double zMax,
                const ColorSpan* held, QImage spare) {
    const GridSettings& s = grid.settings;
    const size_t points = s.xLines > 0 && s.yLines > 0
                              ? static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines)
                              : 0;
    if (points == 0 || grid.gridValues.size() != points || grid.isHole.size() != points) return {};
    LinePalette palette{LevelPixelsOf(colors.levels), ToPixel(colors.holeColor), zMin, zMax,
                        colors.levelCount};
    palette.levels[0] = kUndrawnPixel;
    if (held) {
        palette.held = true;
        palette.low = held->low;
        palette.high = held->high;
    }
    QImage image = BlankMap(s, std::move(spare));
    const MapTarget target{reinterpret_cast<uint32_t*>(image.bits()),
                           image.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t))};
    const bool tiled = colors.levelCount >= 1 && colors.levelCount <= kMaxLevels;
    if (tiled && PaintTilesOnEveryCore(grid, palette, target)) return image;
    // Some level comes from the one before: painted again in order, from the values held.
    if (held) {
        PaintLines(InColorSpan(grid, *held), palette, target);
    } else {
        PaintLines(grid, palette, target);
    }
    return image;
}

}  // namespace

QImage MapImage(const GridResult& grid, const FigureColors& colors, QImage spare) {
    return PaintMap(grid, colors, grid.zMin, grid.zMax, nullptr, std::move(spare));
}

FigureContent MakeFigureContent(const GridResult& grid, const FigureColors& colors,
                                const QString& title, QImage spare) {
    FigureContent content;
    const GridSettings& s = grid.settings;
    content.x = CellSpan(s.xLines, s.xSpacing, s.xMin);
    content.y = CellSpan(s.yLines, s.ySpacing, s.yMin);
    content.hasValues = HasAnyValue(grid);
    content.hasHoles = HasAnyHole(grid);
    content.logScale = s.logScale;
    content.title = title;
    Recolor(content, grid, colors, std::move(spare));
    return content;
}

void Recolor(FigureContent& content, const GridResult& grid, const FigureColors& colors,
             QImage spare) {
    content.colors = colors;
    const ColorSpan span = ColorSpanOf(grid, colors.range);
    content.zMin = span.low;
    content.zMax = span.high;
    content.extendsBelow = span.below;
    content.extendsAbove = span.above;
    if (colors.range.mode == ColorRangeMode::Auto) {
        content.map = MapImage(grid, colors, std::move(spare));
        return;
    }
    // Each value is held within the span as it is painted, as InColorSpan holds it: the grid is
    // not copied.
    content.map = PaintMap(grid, colors, span.low, span.high,
                           span.low <= span.high ? &span : nullptr, std::move(spare));
}

void AddContours(FigureContent& content, const GridResult& grid, const ContourChoice& choice) {
    content.contours =
        ContourLines(grid, ContourLevels(choice, content.zMin, content.zMax,
                                         content.colors.levelCount, content.logScale));
}
