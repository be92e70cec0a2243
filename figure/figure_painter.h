#pragma once
// Painting a figure with QPainter onto any paint device: an image, an SVG generator, a PDF writer.
#include <QPainter>
#include <QRectF>

#include "figure/figure_content.h"
#include "figure/figure_layout.h"

// The title as the figure shows it: every character that XML cannot hold (the control characters
// other than tab, line feed and carriage return; U+FFFE, U+FFFF; a lone surrogate) becomes U+FFFD,
// so that an SVG of any title is well-formed and the other formats show the same text.
QString ShownTitle(const QString& title);

// The parts every figure shares, in ink of the layout's line width: the title and subtitle, the
// colour bar with its ticks and caption, and the "no value" swatch where the content has holes.
void PaintTitlesAndBar(QPainter& painter, const FigureLayout& layout, const FigureContent& content);

// The whole pixels inside the map: any painting of the map's inside covers them.
QRectF MapInsidePixels(const QRectF& map);

// What the map shows where it has no picture (a view moved on before its new map is ready).
QColor EmptyMapColor();

// Paints the whole figure into area, white behind it. The map goes in as one image, so vector
// devices keep it at the grid's resolution and draw axes and text as vectors.
void PaintFigure(QPainter& painter, const QRectF& area, const FigureContent& content,
                 const FigureOptions& options = {});
// The same with its layout worked out already (LayOutFigure of the same area, content, options).
void PaintFigure(QPainter& painter, const QRectF& area, const FigureLayout& layout,
                 const FigureContent& content, const FigureOptions& options);
// The map's inside and its frame over it, as PaintFigure paints them: over a figure painted
// without its map's inside, the pixels of the whole figure.
void PaintMapWithFrame(QPainter& painter, const FigureLayout& layout, const FigureContent& content,
                       const FigureOptions& options);
// PaintFigure without its map's inside and PaintMapWithFrame over it, onto a device where the
// fill under the map is not seen (a widget): on a large raster the map's rows are copied on the
// kept threads while the rest is painted.
void PaintFigureOverWholeMap(QPainter& painter, const QRectF& area, const FigureLayout& layout,
                             const FigureContent& content, const FigureOptions& options);
