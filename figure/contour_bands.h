#pragma once
// Contour lines stroked into a raster image in bands of rows, a band to a kept thread: a view at
// rest strokes tens of thousands of antialiased points, several times the sampling's time on one.
#include <QImage>
#include <QPainter>
#include <QRect>

#include "figure/contour_drawing.h"

// Draws as DrawContours does, the same pixels. Where p paints a raster image under no more than
// a scale and a shift, unclipped and opaque, and the lines are thin on it (a device pixel wide at
// most, as ContourLinesThinOnDevice), they are stroked in up to `bands` bands on the
// kept threads; their labels, which are few, then on the calling thread. Returns the bands
// stroked: 1 where all was stroked whole.
int DrawContoursInBands(QPainter& p, const FigureLayout& l, const FigureContent& content,
                        ContourStroke stroke, int bands);

// image.copy(part), its rows copied on the kept threads (into spare's pixels where it has part's
// size and format and no other holder): the exploring view keeps its map's inside with its lines,
// a few megabytes, at every new figure.
QImage CopyOnKeptThreads(const QImage& image, const QRect& part, QImage spare = {});

// The bands a stroke into an image of this many rows is worth: one for each kept thread, none
// under a few dozen rows.
int ContourBandsFor(int rows);
