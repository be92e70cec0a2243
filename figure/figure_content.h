#pragma once
// What a figure shows: the level map of a grid at the grid's own resolution, the spans it covers,
// the z range, the colours and the title.
#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>

#include "figure/axis_ticks.h"
#include "plot/color_range.h"
#include "plot/color_scale.h"
#include "plot/contours.h"
#include "plot/sampling.h"

struct FigureColors {
    LevelTables levels;
    int16_t levelCount = 0;
    int32_t holeColor = 0;  // colour value: red + 256 * green + 65536 * blue
    ColorRange range;       // the z values the levels run over
};

struct FigureContent {
    QImage map;     // one pixel per grid point, x growing to the right and y upward; may be null
    AxisSpan x, y;  // what the map covers: every point at the centre of its pixel
    // What the levels and the bar run over: the grid's z range, or the colour range's span, with
    // whether some value lies below or above it (the bar then ends in a triangle there).
    double zMin = 1e20, zMax = -1e20;
    bool extendsBelow = false, extendsAbove = false;
    bool hasValues = false, hasHoles = false, logScale = false;
    FigureColors colors;
    QString title;
    QString subtitle;  // under the title: the parameters' values ("a = 2, b = 0.5"); empty for none
    // Drawn over the map, in the grid's coordinates; with labels, their values along them.
    std::vector<ContourSet> contours;
    bool contourLabels = false;
};

// The map image: each point in the colour of its level (levels worked out in sampling order, as
// the plot does), holes in the hole colour, and a point of a level the tables do not hold white, as
// the plot leaves it. Painted into spare where it is of the grid's size and no one else holds it.
QImage MapImage(const GridResult& grid, const FigureColors& colors, QImage spare = {});

FigureContent MakeFigureContent(const GridResult& grid, const FigureColors& colors,
                                const QString& title, QImage spare = {});

// The map painted a block of x lines at a time as the sampling hands them on
// (SamplingControl::onSampledLines), on the threads that sampled them, while their values are
// still in those threads' caches: for a map of the grid's own range, known only once every line is
// sampled. The same pixels as MapImage.
class MapOfSampledLines {
  public:
    // A block's pixels of a row then fill whole cache lines of the map, apart from the next's.
    static constexpr int kLinesTogether = 16;
    // The grid's own range, and levels the tables hold.
    static bool Suits(const FigureColors& colors);

    // Paints over spare's pixels if it fits and no one else holds it.
    MapOfSampledLines(const GridSettings& s, const FigureColors& colors, QImage spare);
    MapOfSampledLines(const MapOfSampledLines&) = delete;
    MapOfSampledLines& operator=(const MapOfSampledLines&) = delete;
    // The x lines first..last (from 1) of the grid, its range merged; different lines at once.
    void Paint(const GridResult& grid, int firstLine, int lastLine);
    // MakeFigureContent's figure with this map; painted as MakeFigureContent paints it where some
    // line was not painted (a sampler that does not hand them on) or some level comes from the
    // one before it.
    FigureContent Content(const GridResult& grid, const QString& title);
    // The image painted into, for another map to be painted over; none after Content.
    QImage TakeMap() { return std::move(image_); }

  private:
    FigureColors colors_;
    QImage image_;
    uint32_t* pixels_ = nullptr;
    qsizetype stride_ = 0;
    std::atomic<int> linesPainted_{0};
    std::atomic<bool> alone_{true}, anyHole_{false}, anyValue_{false};
};

// The grid's contour lines at the levels of choice, from the content's range and level count.
void AddContours(FigureContent& content, const GridResult& grid, const ContourChoice& choice);

// The same content in other colours (or another colour range): only the map is painted anew.
void Recolor(FigureContent& content, const GridResult& grid, const FigureColors& colors,
             QImage spare = {});
