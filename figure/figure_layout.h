#pragma once
// Where each part of a figure goes in its area: title on top (a subtitle under it when there is
// one), the map with its x axis below and y axis on the left, the colour bar on the right with the
// "no value" swatch under it.
#include <QFont>
#include <QRectF>
#include <optional>

#include "figure/axis_ticks.h"
#include "figure/figure_content.h"

struct FigureOptions {
    // The axes' spans when they are not the map's own (a view moved on before its map is new).
    std::optional<AxisSpan> xView, yView;
    // Above 0, the y and z label columns are this wide whatever their labels, so that the map's
    // place depends on the area alone.
    double labelColumnWidth = 0;
    // Above 0, the text is never smaller than this many pixels, however small the area.
    int smallestFontPixels = 0;
    // The map drawn as an image enlarged by whole factors to about the size it is shown at, each
    // point a block of pixels: renderers that smooth an image they enlarge (librsvg, ImageMagick)
    // then blur no more than a pixel at the cells' edges.
    bool enlargeMap = false;
    // False: the map's inside (its picture and contour lines) is left to the caller, who keeps it
    // drawn from before; the map's frame and everything around it are painted, and the whole
    // pixels inside it (MapInsidePixels) are left as they were.
    bool paintMapInside = true;
    // The contour lines stroked quickly (see ContourStroke), for a picture soon replaced.
    bool quickContours = false;
    // Above 1, into a raster image the contour lines are stroked in up to this many bands of rows
    // on the kept threads (DrawContoursInBands), the same pixels.
    int contourBands = 1;
};

struct FigureLayout {
    QFont font, titleFont;
    double lineWidth = 1, tickLength = 4, gap = 2;
    QRectF title, subtitle, map, colorBar, barCaption, swatch, swatchLabel, xCaption, yCaption;
    // The axes' and the bar's notes (multiplier, offset): under the x axis's right end, over the
    // y axis, beside the bar's caption. Empty where the labels need none.
    QRectF xNote, yNote, zNote;
    AxisSpan x, y, z;  // what the axes and the bar span
    AxisTicks xTicks, yTicks, zTicks;
    bool showBar = false;
    // The length of the triangles beyond the bar's ends where the content extends (0 for none):
    // colorBar gives up that room at each such end.
    double extension = 0;
};

// The label column width that holds any tick label of the font a figure of this area uses.
double WidestLabelWidth(const QRectF& area, int smallestFontPixels = 0);

FigureLayout LayOutFigure(const QRectF& area, const FigureContent& content,
                          const FigureOptions& options);

// Device coordinates of axis values: the left edge of the map is x.low, its right edge x.high; the
// bottom edge is y.low. The bar runs from z.low at its bottom edge to z.high at its top.
double DeviceX(const FigureLayout& layout, double x);
double DeviceY(const FigureLayout& layout, double y);
double DeviceZ(const FigureLayout& layout, double z);
// The axis values at a device position in the map.
double ValueX(const FigureLayout& layout, double deviceX);
double ValueY(const FigureLayout& layout, double deviceY);

// The caption over the colour bar: what its values are ("z (log scale)" under Log Scale, whose
// bar is labelled with z values).
QString BarCaption(bool logScale);
extern const char* const kNoValueText;
