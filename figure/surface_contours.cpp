/*
 * Cuts a surface's contour lines into segments filed by mesh cell, and paints them either
 * flattened onto the floor or at their own height, one cell at a time. AddSurfaceContours finds
 * the lines, then keeps the cut pieces in the content; ContourPiecesFor hands those back, or cuts
 * them afresh where none are kept. Both drawing functions take that result, and its set numbers
 * index the contours of the same content.
 */
#include "figure/surface_contours.h"

#include <QLineF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "plot/levels.h"
#include "plot/raster.h"

namespace {

const QColor kContourInk = QColor(0x20, 0x20, 0x20);
constexpr double kContourWidth = 0.75;  // of the figure's line width

// The cell a point of the mesh's plane lies in, by its lines.
int CellAlong(double value, double minimum, double spacing, int lines) {
    // Clamped while still a double, so a far-off value can't overflow the int. A point on the last
    // line goes to the cell before it: with 5 lines from 0 spaced 1, value 4 gives cell 3.
    const double place = std::floor((value - minimum) / spacing);
    return static_cast<int>(std::clamp(place, 0.0, static_cast<double>(std::max(lines - 2, 0))));
}

QPointF At(const ProjectedPoint& p) {
    return {p.x, p.y};
}

// A piece with an end beyond the doubles is left out: the painter would crawl along it.
void AddPiece(std::vector<QLineF>& lines, const SurfaceProjection& projection,
              const UnitPoint& from, const UnitPoint& to) {
    const QPointF a = At(projection.Project(from)), b = At(projection.Project(to));
    if (std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) &&
        std::isfinite(b.y())) {
        lines.emplace_back(a, b);
    }
}

}  // namespace

void AddSurfaceContours(SurfaceContent& content, const std::vector<double>& levels) {
    content.figure.contours = ContourLines(content.mesh, levels);
    KeepContourPieces(content);
}

SurfaceContourPieces ContourPiecesOf(const SurfaceContent& content, const SurfaceBox& box) {
    const GridSettings& s = content.mesh.settings;
    SurfaceContourPieces result;
    if (s.xLines < 2 || s.yLines < 2) return result;
    const size_t cells = static_cast<size_t>(s.xLines - 1) * static_cast<size_t>(s.yLines - 1);
    const std::vector<ContourSet>& sets = content.figure.contours;
    for (size_t set = 0; set < sets.size(); ++set) {
        for (const ContourLine& line : sets[set].lines) {
            const size_t n = line.points.size();
            // An open line of n points gives n - 1 pieces; a closed one gives n, the last wrapping
            // back to point 0.
            for (size_t k = 0; k + 1 < n + (line.closed ? 1 : 0); ++k) {
                const ContourPoint& a = line.points[k];
                const ContourPoint& b = line.points[(k + 1) % n];
                // The midpoint picks the cell, since an end may lie on a mesh line that two cells
                // share.
                const int i = CellAlong((a.x + b.x) / 2, s.xMin, s.xSpacing, s.xLines);
                const int j = CellAlong((a.y + b.y) / 2, s.yMin, s.ySpacing, s.yLines);
                // y runs fastest: with 4 y lines, i = 1 and j = 2 give 1 * 3 + 2 = 5.
                const size_t cell = static_cast<size_t>(i) * (s.yLines - 1) + j;
                result.pieces.push_back({cell, set, Normalised(box, a.x, a.y, sets[set].level),
                                         Normalised(box, b.x, b.y, sets[set].level)});
            }
        }
    }
    std::stable_sort(
        result.pieces.begin(), result.pieces.end(),
        [](const SurfaceContourPiece& a, const SurfaceContourPiece& b) { return a.cell < b.cell; });
    // Cell c's pieces run from first[c] up to first[c + 1]. Walking backwards leaves an occupied
    // cell its lowest index, and empty cells then take the next one's start: pieces in cells 1, 1,
    // 3 of 4 give 3 0 3 2 3, then 0 0 2 2 3.
    result.first.assign(cells + 1, result.pieces.size());
    for (size_t k = result.pieces.size(); k-- > 0;) result.first[result.pieces[k].cell] = k;
    for (size_t c = cells; c-- > 0;)
        result.first[c] = std::min(result.first[c], result.first[c + 1]);
    return result;
}

// Must run again after the contours, mesh or box change: ContourPiecesFor returns kept pieces
// without checking them.
void KeepContourPieces(SurfaceContent& content) {
    content.contourPieces = std::make_shared<const SurfaceContourPieces>(
        ContourPiecesOf(content, SurfaceBoxOf(content)));
}

// The result may refer to cut, which must then outlive it; without contours cut is returned as
// passed in.
const SurfaceContourPieces& ContourPiecesFor(const SurfaceContent& content,
                                             SurfaceContourPieces& cut) {
    if (content.contourPieces) return *content.contourPieces;
    if (!content.figure.contours.empty()) cut = ContourPiecesOf(content, SurfaceBoxOf(content));
    return cut;
}

void DrawFloorContours(QPainter& p, const SurfaceProjection& projection,
                       const SurfaceContent& content, const SurfaceContourPieces& contours,
                       double floorZ, double lineWidth) {
    const FigureContent& figure = content.figure;
    const int16_t n = std::min<int16_t>(figure.colors.levelCount, kMaxLevels);
    if (n < 1 || contours.pieces.empty()) return;
    // Lines of different levels never cross, so each level's may be drawn at once.
    std::vector<std::vector<QLineF>> bySet(figure.contours.size());
    for (const SurfaceContourPiece& piece : contours.pieces) {
        UnitPoint from = piece.from, to = piece.to;
        from.z = to.z = floorZ;
        AddPiece(bySet[piece.set], projection, from, to);
    }
    QPen pen(kContourInk, lineWidth * kContourWidth);
    for (size_t set = 0; set < bySet.size(); ++set) {
        if (bySet[set].empty()) continue;
        const int16_t band = LevelOf(figure.contours[set].level, figure.zMin, figure.zMax, n, 1);
        pen.setColor(QColor::fromRgb(ToPixel(LevelColor(figure.colors.levels, band))));
        p.setPen(pen);
        p.drawLines(bySet[set].data(), static_cast<int>(bySet[set].size()));
    }
}

bool DrawCellContours(QPainter& p, const SurfaceProjection& projection,
                      const SurfaceContourPieces& contours, size_t cell, double lineWidth,
                      std::vector<QLineF>& lines) {
    // Also covers an empty first, as left by a mesh with under two lines along an axis.
    if (cell + 1 >= contours.first.size()) return false;
    const size_t begin = contours.first[cell], end = contours.first[cell + 1];
    lines.clear();
    for (size_t k = begin; k < end; ++k) {
        const SurfaceContourPiece& piece = contours.pieces[k];
        AddPiece(lines, projection, piece.from, piece.to);
    }
    // Leaves the painter untouched; true means its pen and smoothing were changed and stay so.
    if (lines.empty()) return false;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kContourInk, lineWidth * kContourWidth));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    return true;
}
