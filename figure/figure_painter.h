#pragma once
// Painting a figure with QPainter onto any paint device: an image, an SVG generator, a PDF writer.
#include <QPainter>
#include <QRectF>

#include "figure/figure_content.h"
#include "figure/figure_layout.h"

// Paints the whole figure into area, white behind it. The map goes in as one image, so vector
// devices keep it at the grid's resolution and draw axes and text as vectors.
void PaintFigure(QPainter& painter, const QRectF& area, const FigureContent& content,
                 const FigureOptions& options = {});
