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
// A tile is shared out in bands of about this many rows: a million points make some 250 shares,
// enough for the threads to end together, where 63 whole tiles left some threads a share more.
constexpr int kBandRows = 256;

// Whether some point of the map is a hole and some holds a value, found while it is painted.
struct MapFacts {
    bool anyHole = false, anyValue = false;
    bool known = false;  // the map was painted in bands, which found them
};

// What painting some bands found: `alone` false where some level depends on the one before.
struct BandFacts {
    bool alone = true, anyHole = false, anyValue = false;
    void Add(const BandFacts& other) {
        alone &= other.alone;
        anyHole |= other.anyHole;
        anyValue |= other.anyValue;
    }
};

// Gathers the facts of bands painted on many threads.
struct SharedFacts {
    std::atomic<bool> alone{true}, anyHole{false}, anyValue{false};
    void Add(const BandFacts& band) {
        if (!band.alone) alone.store(false, std::memory_order_relaxed);
        if (band.anyHole) anyHole.store(true, std::memory_order_relaxed);
        if (band.anyValue) anyValue.store(true, std::memory_order_relaxed);
    }
};

// A tile's rows first..last - 1 of its grid's y lines.
struct TileBand {
    int firstLine, lastLine;  // x lines, at most kTileColumns
    int firstRow, lastRow;    // y lines
};

// Whether the flags hold a 1 and whether they hold a 0, in one pass the compiler vectorises.
void NoteHoles(const uint8_t* holes, size_t count, bool& anyHole, bool& anyValue) {
    uint8_t any = 0, all = 1;
    for (size_t j = 0; j < count; ++j) {
        any |= holes[j];
        all &= holes[j];
    }
    anyHole |= any != 0;
    anyValue |= all == 0;
}

// The band's x lines, each worked out down its part of the line and then written across the
// image's rows. The lines' pixels stay with the thread for its next band.
BandFacts PaintBand(const GridResult& grid, const LinePalette& colors, const TileBand& band,
                    const MapTarget& target) {
    const GridSettings& s = grid.settings;
    const size_t yLines = static_cast<size_t>(s.yLines);
    const size_t rows = static_cast<size_t>(band.lastRow - band.firstRow);
    thread_local std::vector<uint32_t> lines;
    lines.resize(static_cast<size_t>(kTileColumns) * rows);
    bool alone = true, anyHole = false, anyValue = false;
    for (int i = band.firstLine; i < band.lastLine; ++i) {
        const size_t start = static_cast<size_t>(i) * yLines + static_cast<size_t>(band.firstRow);
        const uint8_t* holes = grid.isHole.data() + start;
        alone &= LinePixels(grid.gridValues.data() + start, holes, rows, colors,
                            lines.data() + static_cast<size_t>(i - band.firstLine) * rows);
        NoteHoles(holes, rows, anyHole, anyValue);
    }
    for (int j = band.firstRow; j < band.lastRow; ++j) {
        uint32_t* row = target.pixels + RowOf(j, s) * target.stride;
        const uint32_t* from = lines.data() + static_cast<size_t>(j - band.firstRow);
        for (int i = band.firstLine; i < band.lastLine; ++i) {
            row[ColumnOf(i, s)] = from[static_cast<size_t>(i - band.firstLine) * rows];
        }
    }
    return {alone, anyHole, anyValue};
}

// The bands of x lines first..last - 1 (from 0), painted one after another.
BandFacts PaintLineBands(const GridResult& grid, const LinePalette& colors, int first, int last,
                         const MapTarget& target) {
    BandFacts facts;
    for (int tile = first; tile < last; tile += kTileColumns) {
        for (int row = 0; row < grid.settings.yLines; row += kBandRows) {
            const TileBand band{tile, std::min(tile + kTileColumns, last), row,
                                std::min<int>(row + kBandRows, grid.settings.yLines)};
            facts.Add(PaintBand(grid, colors, band, target));
        }
    }
    return facts;
}

// The bands shared among threads, each writing its own pixels. False where some level depends on
// the one before it.
bool PaintTilesOnEveryCore(const GridResult& grid, const LinePalette& colors,
                           const MapTarget& target, MapFacts& facts) {
    const GridSettings& s = grid.settings;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    const int threads = static_cast<int>(std::clamp<size_t>(
        points / kPointsPerThread, 1, static_cast<size_t>(DefaultSamplingThreads())));
    const int tiles = (s.xLines + kTileColumns - 1) / kTileColumns;
    const int bands = (s.yLines + kBandRows - 1) / kBandRows;
    SharedFacts shared;
    RunOnKeptThreads(tiles * bands, threads, [&](int k) {
        const int tile = k / bands, part = k % bands;
        const TileBand band{
            tile * kTileColumns, std::min<int>(tile * kTileColumns + kTileColumns, s.xLines),
            part * kBandRows, std::min<int>(part * kBandRows + kBandRows, s.yLines)};
        shared.Add(PaintBand(grid, colors, band, target));
    });
    facts.anyHole = shared.anyHole.load();
    facts.anyValue = shared.anyValue.load();
    return shared.alone.load();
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

// The line loops' colours for levels over [zMin, zMax], each value held within `held` if given.
LinePalette PaletteOf(const FigureColors& colors, double zMin, double zMax, const ColorSpan* held) {
    LinePalette palette{LevelPixelsOf(colors.levels), ToPixel(colors.holeColor), zMin, zMax,
                        colors.levelCount};
    palette.levels[0] = kUndrawnPixel;
    if (held) {
        palette.held = true;
        palette.low = held->low;
        palette.high = held->high;
    }
    return palette;
}

// A level count the tables hold: otherwise every point's level comes from the one before.
bool PaintsInBands(const FigureColors& colors) {
    return colors.levelCount >= 1 && colors.levelCount <= kMaxLevels;
}

// The map with its levels over [zMin, zMax], each value first held within `held` if given.
QImage PaintMap(const GridResult& grid, const FigureColors& colors, double zMin, double zMax,
                const ColorSpan* held, QImage spare, MapFacts& facts) {
    const GridSettings& s = grid.settings;
    const size_t points = s.xLines > 0 && s.yLines > 0
                              ? static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines)
                              : 0;
    if (points == 0 || grid.gridValues.size() != points || grid.isHole.size() != points) return {};
    const LinePalette palette = PaletteOf(colors, zMin, zMax, held);
    QImage image = BlankMap(s, std::move(spare));
    const MapTarget target{reinterpret_cast<uint32_t*>(image.bits()),
                           image.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t))};
    if (PaintsInBands(colors) && PaintTilesOnEveryCore(grid, palette, target, facts)) {
        facts.known = true;
        return image;
    }
    // Some level comes from the one before: painted again in order, from the values held.
    if (held) {
        PaintLines(InColorSpan(grid, *held), palette, target);
    } else {
        PaintLines(grid, palette, target);
    }
    return image;
}

// The content's colours and the span its levels run over.
ColorSpan SetColors(FigureContent& content, const GridResult& grid, const FigureColors& colors) {
    content.colors = colors;
    const ColorSpan span = ColorSpanOf(grid, colors.range);
    content.zMin = span.low;
    content.zMax = span.high;
    content.extendsBelow = span.below;
    content.extendsAbove = span.above;
    return span;
}

// Everything but the colours and the map.
FigureContent ContentOf(const GridResult& grid, const QString& title) {
    FigureContent content;
    const GridSettings& s = grid.settings;
    content.x = CellSpan(s.xLines, s.xSpacing, s.xMin);
    content.y = CellSpan(s.yLines, s.ySpacing, s.yMin);
    content.logScale = s.logScale;
    content.title = title;
    return content;
}

// The content's colours, range and map, and what the painting found of its holes.
void PaintContent(FigureContent& content, const GridResult& grid, const FigureColors& colors,
                  QImage spare, MapFacts& facts) {
    const ColorSpan span = SetColors(content, grid, colors);
    if (colors.range.mode == ColorRangeMode::Auto) {
        content.map =
            PaintMap(grid, colors, grid.zMin, grid.zMax, nullptr, std::move(spare), facts);
        return;
    }
    // Each value is held within the span as it is painted, as InColorSpan holds it: the grid is
    // not copied.
    content.map = PaintMap(grid, colors, span.low, span.high,
                           span.low <= span.high ? &span : nullptr, std::move(spare), facts);
}

}  // namespace

QImage MapImage(const GridResult& grid, const FigureColors& colors, QImage spare) {
    MapFacts facts;
    return PaintMap(grid, colors, grid.zMin, grid.zMax, nullptr, std::move(spare), facts);
}

FigureContent MakeFigureContent(const GridResult& grid, const FigureColors& colors,
                                const QString& title, QImage spare) {
    FigureContent content = ContentOf(grid, title);
    MapFacts facts;
    PaintContent(content, grid, colors, std::move(spare), facts);
    // The bands have looked at every flag already.
    content.hasValues = facts.known ? facts.anyValue : HasAnyValue(grid);
    content.hasHoles = facts.known ? facts.anyHole : HasAnyHole(grid);
    return content;
}

void Recolor(FigureContent& content, const GridResult& grid, const FigureColors& colors,
             QImage spare) {
    MapFacts facts;
    PaintContent(content, grid, colors, std::move(spare), facts);
}

void AddContours(FigureContent& content, const GridResult& grid, const ContourChoice& choice) {
    content.contours =
        ContourLines(grid, ContourLevels(choice, content.zMin, content.zMax,
                                         content.colors.levelCount, content.logScale));
}

bool MapOfSampledLines::Suits(const FigureColors& colors) {
    return colors.range.mode == ColorRangeMode::Auto && PaintsInBands(colors);
}

MapOfSampledLines::MapOfSampledLines(const GridSettings& s, const FigureColors& colors,
                                     QImage spare)
    : colors_(colors) {
    if (s.xLines <= 0 || s.yLines <= 0 || ExceedsPointLimit(s.xLines, s.yLines)) return;
    image_ = BlankMap(s, std::move(spare));
    // Taken once: the threads must not detach it.
    pixels_ = reinterpret_cast<uint32_t*>(image_.bits());
    stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t));
}

void MapOfSampledLines::Paint(const GridResult& grid, int firstLine, int lastLine) {
    const GridSettings& s = grid.settings;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    if (pixels_ == nullptr || image_.width() != s.xLines || image_.height() != s.yLines ||
        grid.gridValues.size() != points || grid.isHole.size() != points) {
        return;
    }
    const LinePalette palette = PaletteOf(colors_, grid.zMin, grid.zMax, nullptr);
    const BandFacts facts =
        PaintLineBands(grid, palette, firstLine - 1, lastLine, MapTarget{pixels_, stride_});
    if (!facts.alone) alone_.store(false, std::memory_order_relaxed);
    if (facts.anyHole) anyHole_.store(true, std::memory_order_relaxed);
    if (facts.anyValue) anyValue_.store(true, std::memory_order_relaxed);
    linesPainted_.fetch_add(lastLine - firstLine + 1, std::memory_order_relaxed);
}

FigureContent MapOfSampledLines::Content(const GridResult& grid, const QString& title) {
    const bool whole = !image_.isNull() && linesPainted_.load() == grid.settings.xLines &&
                       alone_.load() && Suits(colors_);
    if (!whole) return MakeFigureContent(grid, colors_, title, std::move(image_));
    FigureContent content = ContentOf(grid, title);
    SetColors(content, grid, colors_);
    content.hasValues = anyValue_.load();
    content.hasHoles = anyHole_.load();
    content.map = std::move(image_);
    return content;
}
