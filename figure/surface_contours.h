#pragma once
// The contour lines of a surface figure, at levels of the map's: each line cut into its pieces
// across the mesh's cells, so that a piece on the surface is drawn with its cell's face (hidden
// where a nearer face hides it), and the same lines on the box's floor.
#include <QLineF>
#include <QPainter>
#include <cstddef>
#include <vector>

#include "figure/surface_figure.h"

// The mesh's lines at these levels, into the content's figure, and their pieces kept.
void AddSurfaceContours(SurfaceContent& content, const std::vector<double>& levels);

struct SurfaceContourPiece {
    size_t cell = 0;  // i * (yLines - 1) + j, for the cell from mesh point (i, j)
    size_t set = 0;   // the index of its level in the content's contours
    UnitPoint from, to;
};

// The pieces by cell: those of cell c are pieces[first[c]] to pieces[first[c + 1] - 1].
struct SurfaceContourPieces {
    std::vector<SurfaceContourPiece> pieces;
    std::vector<size_t> first;
};

SurfaceContourPieces ContourPiecesOf(const SurfaceContent& content, const SurfaceBox& box);

// The content's pieces cut now and kept with it: call again after changing its contours.
void KeepContourPieces(SurfaceContent& content);

// The pieces kept with the content, else cut now into `cut`.
const SurfaceContourPieces& ContourPiecesFor(const SurfaceContent& content,
                                             SurfaceContourPieces& cut);

// Every piece again on the floor at height floorZ (of the unit cube), in its level's colour.
void DrawFloorContours(QPainter& painter, const SurfaceProjection& projection,
                       const SurfaceContent& content, const SurfaceContourPieces& contours,
                       double floorZ, double lineWidth);

// The pieces of one cell on the surface, in dark ink and smooth; `lines` is room to project them
// in. Returns whether it drew any, leaving the painter's pen and smoothing its own.
bool DrawCellContours(QPainter& painter, const SurfaceProjection& projection,
                      const SurfaceContourPieces& contours, size_t cell, double lineWidth,
                      std::vector<QLineF>& lines);
