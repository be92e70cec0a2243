#pragma once
// The contour lines over a figure's map as vector paths, and the value labels along them.
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "figure/figure_layout.h"

// A label's place on a line: the stretch of the line it covers, by length along the line from
// its first point, and the box its text takes, turned with the line.
struct ContourLabelPlace {
    double from = 0, to = 0;
    QPointF centre;
    double angle = 0;  // degrees, clockwise on the device; the text always reads upright
    QPolygonF box;
};

// A label of textSize for a line of device points: at the middle of the line, or else at a
// quarter of its length from either end, where the line is at least three labels long and its
// stretch under the label is nearly straight (every point close to the straight line between
// the stretch's ends). The box must lie inside area and meet none of taken. Nullopt where no
// place fits.
std::optional<ContourLabelPlace> PlaceContourLabel(const QPolygonF& line, bool closed,
                                                   const QSizeF& textSize, const QRectF& area,
                                                   const std::vector<QPolygonF>& taken);

// A level's label text: under Log Scale the value the logarithm stands for.
QString ContourLabelText(double level, bool logScale);

// How the lines are stroked: exactly, antialiased; or quickly, without antialiasing, for a
// picture that is soon replaced (a view on the move), where the exact stroke costs several times
// the sampling.
enum class ContourStroke { Exact, Quick };

// Draws the content's contour lines in the map, thin and dark, as one path a level; with labels,
// each line that has room carries its value and is left out under it.
void DrawContours(QPainter& p, const FigureLayout& l, const FigureContent& content,
                  ContourStroke stroke = ContourStroke::Exact);
