#pragma once
// The surface figure: the mesh as quadrilaterals in 3D, coloured by the map's levels, in a box
// with three labelled axes, the title and the colour bar of the map's figure. Painted with
// QPainter onto any device; the faces go in as vector polygons.
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

#include "figure/figure_content.h"
#include "figure/surface_projection.h"
#include "setup/setup.h"

struct SurfaceContourPieces;

struct SurfaceContent {
    GridResult mesh;  // SampleSurfaceMesh's points, x and y spacing above 0
    // Title, colours, colour span and bar as the map's figure of the mesh would have them; its map
    // holds each mesh point's colour.
    FigureContent figure;
    // The figure's contour lines cut by cell (KeepContourPieces), so that the frames of a turn
    // need not cut them again; null to cut them for each painting.
    std::shared_ptr<const SurfaceContourPieces> contourPieces;
};

// A face takes the colour of its first corner (lowest x, lowest y): the point whose cell the map
// paints there.
SurfaceContent MakeSurfaceContent(GridResult mesh, const FigureColors& colors,
                                  const QString& title);

struct SurfaceOptions {
    SurfaceView view;
    bool lit = true;  // faces shaded by their slope to a light over the eye's left shoulder
    int step = 1;     // above 1, the mesh's every step-th line only (KeptLines), to turn faster
    int smallestFontPixels = 0;   // as FigureOptions
    double labelColumnWidth = 0;  // as FigureOptions
    // The content's contour lines, if it has any: on the surface, and on the box's floor.
    bool contoursOnSurface = true, contoursOnFloor = true;
    // Smooth edges, each face outlined in its own colour: smoothed faces edge to edge would let
    // the white behind show through as seams. About three times the painting of sharp edges.
    bool sealSeams = false;
};

// The angles a setup keeps, and back.
SurfaceView SurfaceViewOf(const SurfaceAngles& angles);
SurfaceAngles SurfaceAnglesOf(const SurfaceView& view);

// The box the mesh is drawn in: its x and y range and its z range (widened when flat).
SurfaceBox SurfaceBoxOf(const SurfaceContent& content);

// The part of a figure of that area that the box is fitted to (all but title, bar and margins).
QRectF SurfacePlotArea(const QRectF& area, const SurfaceContent& content,
                       const SurfaceOptions& options = {});
SurfaceProjection SurfaceProjectionIn(const QRectF& area, const SurfaceContent& content,
                                      const SurfaceOptions& options = {});

// White behind it; painted far to near.
void PaintSurface(QPainter& painter, const QRectF& area, const SurfaceContent& content,
                  const SurfaceOptions& options = {});

// The mesh point drawn at a position of a figure of that area, if any (the full mesh's).
std::optional<SurfacePick> PickSurfaceAt(const QRectF& area, const SurfaceContent& content,
                                         const SurfaceOptions& options, QPointF position);
