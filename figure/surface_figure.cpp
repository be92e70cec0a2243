#include "figure/surface_figure.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "figure/figure_layout.h"
#include "figure/figure_painter.h"
#include "figure/surface_box.h"
#include "figure/surface_contours.h"
#include "figure/surface_mesh.h"
#include "figure/view_range.h"

namespace {

// Lit faces: this much of their colour always, the rest by how squarely the light meets them.
constexpr double kAmbient = 0.4;
constexpr double kDegree = std::numbers::pi / 180;

DeviceRect ToDeviceRect(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// A cell of the drawn mesh: kept lines a and a + 1 of x, b and b + 1 of y.
struct MeshLines {
    std::vector<int> x, y;
};

// The cells along one direction, farthest from the eye first: along any line of sight the
// distance from the eye's place grows, so a cell can hide only cells farther in both directions.
std::vector<int> FarToNear(const std::vector<double>& unitLines, double eye) {
    const int cells = static_cast<int>(unitLines.size()) - 1;
    std::vector<int> order(static_cast<size_t>(std::max(cells, 0)));
    std::vector<std::pair<double, double>> keys(order.size());
    for (int c = 0; c < cells; ++c) {
        order[c] = c;
        const double low = unitLines[c], high = unitLines[c + 1];
        const double gap = std::max({0.0, low - eye, eye - high});
        keys[c] = {gap, std::abs((low + high) / 2 - eye)};
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] > keys[b]; });
    return order;
}

// The colour of a face, lit: darker as it turns away from a light over the eye's left shoulder.
QColor Shaded(QRgb colour, const std::array<UnitPoint, 4>& q, const UnitPoint& light) {
    const auto drawn = [](const UnitPoint& a) {
        return UnitPoint{a.x, a.y, a.z * kSurfaceBoxHeight};
    };
    const UnitPoint a = drawn(q[0]), b = drawn(q[1]), c = drawn(q[2]), d = drawn(q[3]);
    const UnitPoint s{c.x - a.x, c.y - a.y, c.z - a.z}, t{d.x - b.x, d.y - b.y, d.z - b.z};
    const UnitPoint n{s.y * t.z - s.z * t.y, s.z * t.x - s.x * t.z, s.x * t.y - s.y * t.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double facing =
        length > 0 ? std::abs(n.x * light.x + n.y * light.y + n.z * light.z) / length : 1;
    const double f = kAmbient + (1 - kAmbient) * facing;
    return QColor(static_cast<int>(qRed(colour) * f), static_cast<int>(qGreen(colour) * f),
                  static_cast<int>(qBlue(colour) * f));
}

UnitPoint LightOf(const SurfaceView& view) {
    // Toward the eye, raised and turned a little to its left.
    const SurfaceView v = Tidied(view);
    const double phi = (v.azimuth - 35) * kDegree;
    const double theta = std::min(90.0, v.elevation + 30) * kDegree;
    return {std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta)};
}

// Turning the same way at every corner (a face seen edge on, of no area, counts as convex).
bool IsConvex(const QPolygonF& q) {
    bool left = false, right = false;
    for (int k = 0; k < 4; ++k) {
        const QPointF a = q[k], b = q[(k + 1) % 4], c = q[(k + 2) % 4];
        const double turn = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        left = left || turn > 0;
        right = right || turn < 0;
    }
    return !(left && right);
}

// The full mesh's cells that a drawn face covers: from line `from` to line `to` of each direction.
struct CoveredCells {
    int fromX, toX, fromY, toY;
};

// Returns whether it drew any.
bool DrawContoursOver(QPainter& p, const SurfaceScene& scene, const SurfaceContourPieces& contours,
                      const CoveredCells& c, std::vector<QLineF>& lines) {
    const size_t rows = static_cast<size_t>(scene.content.mesh.settings.yLines - 1);
    bool drawn = false;
    for (int i = c.fromX; i < c.toX; ++i) {
        for (int j = c.fromY; j < c.toY; ++j) {
            drawn = DrawCellContours(p, scene.projection, contours,
                                     static_cast<size_t>(i) * rows + j, scene.lineWidth, lines) ||
                    drawn;
        }
    }
    return drawn;
}

void DrawFaces(QPainter& p, const SurfaceScene& scene, const SurfaceOptions& options,
               const SurfaceContourPieces& contours) {
    const GridResult& mesh = scene.content.mesh;
    const GridSettings& s = mesh.settings;
    const QImage& colours = scene.content.figure.map;
    if (colours.width() != s.xLines || colours.height() != s.yLines) return;
    const MeshLines lines{KeptLines(s.xLines, options.step), KeptLines(s.yLines, options.step)};
    const size_t nx = lines.x.size(), ny = lines.y.size();
    std::vector<double> ux(nx), uy(ny);
    for (size_t a = 0; a < nx; ++a)
        ux[a] = ShareAlong(scene.box.x, GridCoordinate(lines.x[a] + 1, s.xSpacing, s.xMin));
    for (size_t b = 0; b < ny; ++b)
        uy[b] = ShareAlong(scene.box.y, GridCoordinate(lines.y[b] + 1, s.ySpacing, s.yMin));
    const auto index = [&](size_t a, size_t b) {
        return static_cast<size_t>(lines.x[a]) * static_cast<size_t>(s.yLines) + lines.y[b];
    };
    std::vector<UnitPoint> unit(nx * ny);
    std::vector<QPointF> shown(nx * ny);
    // A hole has no height; a point beyond the doubles (a line past the largest one) no place.
    std::vector<uint8_t> drawable(nx * ny);
    for (size_t a = 0; a < nx; ++a) {
        for (size_t b = 0; b < ny; ++b) {
            const size_t k = a * ny + b;
            unit[k] = {ux[a], uy[b], ShareAlong(scene.box.z, mesh.gridValues[index(a, b)])};
            shown[k] = scene.At(unit[k]);
            drawable[k] = !mesh.isHole[index(a, b)] && std::isfinite(shown[k].x()) &&
                          std::isfinite(shown[k].y());
        }
    }
    const UnitPoint light = LightOf(options.view);
    const std::vector<int> xOrder = FarToNear(ux, scene.eye.x), yOrder = FarToNear(uy, scene.eye.y);
    p.setPen(Qt::NoPen);
    QPolygonF face(4);
    std::vector<QLineF> cellLines;
    for (int a : xOrder) {
        for (int b : yOrder) {
            const std::array<size_t, 4> k{a * ny + b, (a + 1) * ny + b, (a + 1) * ny + b + 1,
                                          a * ny + b + 1};
            if (!drawable[k[0]] || !drawable[k[1]] || !drawable[k[2]] || !drawable[k[3]]) continue;
            // The first corner's colour, as the map paints that point's cell.
            const QRgb colour = colours.pixel(lines.x[a], s.yLines - 1 - lines.y[b]);
            const QColor fill =
                options.lit
                    ? Shaded(colour, {unit[k[0]], unit[k[1]], unit[k[2]], unit[k[3]]}, light)
                    : QColor::fromRgb(colour);
            for (int c = 0; c < 4; ++c) face[c] = shown[k[c]];
            p.setBrush(fill);
            if (options.sealSeams) p.setPen(QPen(fill, scene.lineWidth / 2));
            // The convex shape is much the faster; a face folded over itself is not one.
            if (IsConvex(face)) {
                p.drawConvexPolygon(face);
            } else {
                p.drawPolygon(face);
            }
            if (!contours.pieces.empty() &&
                DrawContoursOver(p, scene, contours,
                                 {lines.x[a], lines.x[a + 1], lines.y[b], lines.y[b + 1]},
                                 cellLines)) {
                p.setPen(Qt::NoPen);
                p.setRenderHint(QPainter::Antialiasing, options.sealSeams);
            }
        }
    }
}

SurfaceScene MakeScene(const QRectF& area, const SurfaceContent& content,
                       const SurfaceOptions& options, const FigureLayout& layout) {
    const QRectF plot = SurfacePlotArea(area, content, options);
    const SurfaceProjection projection(options.view, ToDeviceRect(plot));
    return SurfaceScene{content,
                        plot,
                        SurfaceBoxOf(content),
                        projection,
                        projection.Eye(),
                        layout.font,
                        QFontMetricsF(layout.font).height(),
                        layout.lineWidth};
}

FigureOptions LayoutOptions(const SurfaceOptions& options) {
    FigureOptions figure;
    figure.smallestFontPixels = options.smallestFontPixels;
    figure.labelColumnWidth = options.labelColumnWidth;
    return figure;
}

}  // namespace

SurfaceContent MakeSurfaceContent(GridResult mesh, const FigureColors& colors,
                                  const QString& title) {
    SurfaceContent content;
    content.figure = MakeFigureContent(mesh, colors, title);
    // The surface leaves its holes open: no swatch of a hole colour that it never paints.
    content.figure.hasHoles = false;
    content.mesh = std::move(mesh);
    return content;
}

SurfaceView SurfaceViewOf(const SurfaceAngles& angles) {
    return {angles.azimuth, angles.elevation, angles.zoom};
}

SurfaceAngles SurfaceAnglesOf(const SurfaceView& view) {
    const SurfaceView tidy = Tidied(view);
    return {tidy.azimuth, tidy.elevation, tidy.zoom};
}

SurfaceBox SurfaceBoxOf(const SurfaceContent& content) {
    const ViewRange range = PointRange(content.mesh.settings);
    const GridResult& mesh = content.mesh;
    const AxisSpan z = content.figure.hasValues ? Drawable({mesh.zMin, mesh.zMax}) : AxisSpan{0, 1};
    return {Drawable(range.x), Drawable(range.y), z};
}

QRectF SurfacePlotArea(const QRectF& area, const SurfaceContent& content,
                       const SurfaceOptions& options) {
    const FigureLayout l = LayOutFigure(area, content.figure, LayoutOptions(options));
    const double margin = l.title.left() - area.left();
    return QRectF(QPointF(area.left() + margin, l.map.top()),
                  QPointF(l.colorBar.left() - l.font.pixelSize(), area.bottom() - margin));
}

SurfaceProjection SurfaceProjectionIn(const QRectF& area, const SurfaceContent& content,
                                      const SurfaceOptions& options) {
    return SurfaceProjection(options.view, ToDeviceRect(SurfacePlotArea(area, content, options)));
}

void PaintSurface(QPainter& painter, const QRectF& area, const SurfaceContent& content,
                  const SurfaceOptions& options) {
    const FigureLayout l = LayOutFigure(area, content.figure, LayoutOptions(options));
    const SurfaceScene scene = MakeScene(area, content, options, l);
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A box zoomed past its place is cut at it, clear of the title and the bar.
    painter.setClipRect(scene.plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawBoxBehind(painter, scene);
    SurfaceContourPieces cut;
    const SurfaceContourPieces& contours = ContourPiecesFor(content, cut);
    if (options.contoursOnFloor) {
        DrawFloorContours(painter, scene.projection, content, contours, FarSide(scene.eye.z),
                          l.lineWidth);
    }
    // Edge to edge, smoothed faces would let the white show through as seams.
    painter.setRenderHint(QPainter::Antialiasing, options.sealSeams);
    const SurfaceContourPieces none;
    DrawFaces(painter, scene, options, options.contoursOnSurface ? contours : none);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawAxisLabels(painter, scene);
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintTitlesAndBar(painter, l, content.figure);
    painter.restore();
}

std::optional<SurfacePick> PickSurfaceAt(const QRectF& area, const SurfaceContent& content,
                                         const SurfaceOptions& options, QPointF position) {
    return PickSurface(SurfaceProjectionIn(area, content, options), SurfaceBoxOf(content),
                       content.mesh, position.x(), position.y());
}
