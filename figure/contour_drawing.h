#pragma once
// The contour lines over a figure's map as vector paths, and the value labels along them.
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <limits>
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

// A label placed on its line, with its text.
struct ContourLabel {
    ContourLabelPlace place;
    QString text;
    QSizeF size;
};

// The layout's rows from top to bottom; a line that meets none of them is left out.
struct ContourRows {
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
};

// A line's points in the layout's pixels as they are stroked; for a stroke in bands, the rows it
// spans (top and bottom of its points; every row otherwise), those of each run of its stretches
// and its tallest stretch; and its label's index in ContourStrokes::labels, if it has one.
struct ContourStrokeLine {
    QPolygonF points;
    bool closed = false;
    int label = -1;
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    std::vector<ContourRows> chunks;
    double tallestStep = 0;
};

// A figure's contour lines made ready to stroke, so that they can be stroked a band of rows at a
// time: their points thinned, their labels placed (each in turn, clear of those before).
struct ContourStrokes {
    ContourStroke stroke = ContourStroke::Exact;
    bool labelled = false;
    std::vector<ContourStrokeLine> lines;
    std::vector<ContourLabel> labels;
    // The greatest height of a stretch between two points stroked in turn, closing ones included.
    double tallestStep = 0;
};

// For a stroke in up to `bands` bands (above 1), the lines' points found on as many kept threads
// (each line on one) with the rows they span; for one stroke of them all (1), on the calling
// thread and without their rows. Their labels then placed in turn.
ContourStrokes PrepareContourStrokes(const FigureLayout& l, const FigureContent& content,
                                     ContourStroke stroke, int bands);

// The lines are at most a device pixel wide where p paints, its device's pixel ratio included:
// the painter strokes them as thin lines.
bool ContourLinesThinOnDevice(const QPainter& p, const FigureLayout& l);

// Strokes the lines that meet rows, as DrawContours strokes them all before their labels.
void StrokeContours(QPainter& p, const FigureLayout& l, const ContourStrokes& strokes,
                    ContourRows rows = {});
// The labels' texts, over the lines.
void DrawContourLabels(QPainter& p, const FigureLayout& l, const ContourStrokes& strokes);
