#include "figure/surface_figure.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "figure/axis_note.h"
#include "figure/figure_layout.h"
#include "figure/figure_painter.h"
#include "figure/log_ticks.h"
#include "figure/surface_contours.h"
#include "figure/surface_mesh.h"
#include "figure/view_range.h"

namespace {

const QColor kInk = Qt::black;
const QColor kPane = QColor(0xF2, 0xF2, 0xF2);
const QColor kPaneEdge = QColor(0xB0, 0xB0, 0xB0);
const QColor kGridLine = QColor(0xD8, 0xD8, 0xD8);
// Lit faces: this much of their colour always, the rest by how squarely the light meets them.
constexpr double kAmbient = 0.4;
// Lengths in font heights.
// Ticks at least this far apart: along x and y room for a label's width, up z for its height.
constexpr double kTickSpacing = 3.5, kVerticalTickSpacing = 2;
constexpr double kTick = 0.35, kGap = 0.3;
constexpr int kMostTicks = 8;
constexpr double kShortestAxis = 3;
constexpr double kDegree = std::numbers::pi / 180;

DeviceRect ToDeviceRect(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

QPointF At(const ProjectedPoint& p) {
    return {p.x, p.y};
}

// The cube's coordinate of the side away from the eye, along one axis.
double FarSide(double eye) {
    return eye > 0.5 ? 0 : 1;
}
double NearSide(double eye) {
    return 1 - FarSide(eye);
}

struct Scene {
    const SurfaceContent& content;
    QRectF plot;  // where the box is fitted
    SurfaceBox box;
    SurfaceProjection projection;
    UnitPoint eye;
    QFont font;
    double em = 10, lineWidth = 1;

    ProjectedPoint Project(double ux, double uy, double uz) const {
        return projection.Project({ux, uy, uz});
    }
    QPointF Point(double ux, double uy, double uz) const { return At(Project(ux, uy, uz)); }
};

// A point of the cube by axis: coordinate a along axis `axis`, the others from p.
UnitPoint With(UnitPoint p, int axis, double a) {
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = a;
    return p;
}

const AxisSpan& SpanOf(const SurfaceBox& box, int axis) {
    return axis == 0 ? box.x : axis == 1 ? box.y : box.z;
}

double Share(const AxisSpan& span, double value) {
    return (value - span.low) / (span.high - span.low);
}

// An axis drawn along one edge of the box: its ends in the cube, where its labels go.
struct AxisEdge {
    int axis = 0;
    UnitPoint from, to;
    UnitPoint outward;  // away from the box, in the cube's coordinates
    QString caption;
};

double DrawnLength(const Scene& scene, const AxisEdge& edge);

AxisTicks TicksAlong(const Scene& scene, const AxisEdge& edge) {
    const double length = DrawnLength(scene, edge);
    const double spacing = edge.axis == 2 ? kVerticalTickSpacing : kTickSpacing;
    // Three at least: two ticks thinned from a finer step are labelled in the coarser step's
    // decimals (-0.5 and 0.5 read "-1" and "1").
    const int most = std::clamp(static_cast<int>(length / (scene.em * spacing)), 3, kMostTicks);
    // Under Log Scale the heights are logarithms: the axis says the z values, as the bar does.
    const bool logarithms = edge.axis == 2 && scene.content.figure.logScale;
    return (logarithms ? LogTicks : NiceTicks)(SpanOf(scene.box, edge.axis), most);
}

// The three axes: x and y along the floor's front edges, z up the side edge further left.
std::array<AxisEdge, 3> AxisEdges(const Scene& scene) {
    const UnitPoint& e = scene.eye;
    const double floorZ = FarSide(e.z), nearX = NearSide(e.x), nearY = NearSide(e.y);
    const double farX = FarSide(e.x), farY = FarSide(e.y);
    AxisEdge x{0, {0, nearY, floorZ}, {1, nearY, floorZ}, {0, nearY - 0.5, floorZ - 0.5}, "x"};
    AxisEdge y{1, {nearX, 0, floorZ}, {nearX, 1, floorZ}, {nearX - 0.5, 0, floorZ - 0.5}, "y"};
    // Of the two vertical edges where a back pane meets a side one, the one drawn further left.
    const UnitPoint cornerA{farX, nearY, 0}, cornerB{nearX, farY, 0};
    const bool aLeft = scene.projection.Project(cornerA).x <= scene.projection.Project(cornerB).x;
    const UnitPoint c = aLeft ? cornerA : cornerB;
    AxisEdge z{
        2, c, With(c, 2, 1), {c.x - 0.5, c.y - 0.5, 0}, BarCaption(scene.content.figure.logScale)};
    return {x, y, z};
}

// The screen direction of `outward` at a point, as a unit vector.
QPointF ScreenDirection(const Scene& scene, const UnitPoint& at, const UnitPoint& outward) {
    const ProjectedPoint a = scene.projection.Project(at);
    const ProjectedPoint b = scene.projection.Project(
        {at.x + outward.x * 0.1, at.y + outward.y * 0.1, at.z + outward.z * 0.1});
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length < 1e-9) return {0, 1};
    return {dx / length, dy / length};
}

// The rectangle of a text of that size whose side toward `anchor` touches it, away along dir.
QRectF Beside(QPointF anchor, QPointF dir, QSizeF size) {
    const double reach =
        std::abs(dir.x()) * size.width() / 2 + std::abs(dir.y()) * size.height() / 2;
    const QPointF centre = anchor + dir * reach;
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
            size.height()};
}

double DrawnLength(const Scene& scene, const AxisEdge& edge) {
    const QPointF a = At(scene.projection.Project(edge.from));
    const QPointF b = At(scene.projection.Project(edge.to));
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The axis's line and ticks lie on the box, behind the surface; its labels are read over it.
enum class AxisPart { Lines, Labels };

// The label is drawn unless it would overlap one drawn before (two axes' end labels at the corner
// they share).
void DrawLabel(QPainter& p, const QRectF& place, const QString& label, std::vector<QRectF>& taken) {
    for (const QRectF& other : taken) {
        if (other.intersects(place)) return;
    }
    p.drawText(place, Qt::AlignCenter, label);
    taken.push_back(place);
}

void DrawAxis(QPainter& p, const Scene& scene, const AxisEdge& edge, AxisPart part,
              std::vector<QRectF>& taken) {
    // An axis seen end on has no room for its labels (the z axis from straight above).
    if (DrawnLength(scene, edge) < scene.em * kShortestAxis) return;
    const AxisTicks ticks = TicksAlong(scene, edge);
    const AxisSpan& span = SpanOf(scene.box, edge.axis);
    const QFontMetricsF metrics(scene.font);
    const UnitPoint middle = With(edge.from, edge.axis, 0.5);
    const QPointF dir = ScreenDirection(scene, middle, edge.outward);
    const double tick = scene.em * kTick, gap = scene.em * kGap;
    const bool lines = part == AxisPart::Lines;
    if (lines) {
        p.drawLine(At(scene.projection.Project(edge.from)), At(scene.projection.Project(edge.to)));
    }
    double reach = 0;
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        const QPointF at =
            At(scene.projection.Project(With(edge.from, edge.axis, Share(span, ticks.values[k]))));
        const QString label = QString::fromStdString(ticks.labels[k]);
        const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
        if (lines) {
            p.drawLine(at, at + dir * tick);
        } else {
            DrawLabel(p, Beside(at + dir * (tick + gap), dir, size), label, taken);
        }
        reach =
            std::max(reach, std::abs(dir.x()) * size.width() + std::abs(dir.y()) * size.height());
    }
    if (lines) return;
    const AxisNote note = NoteOf(ticks);
    const QString caption = edge.caption;
    const double noteWidth = note.IsEmpty() ? 0 : NoteWidth(scene.font, note) + scene.em / 3;
    const QSizeF size(metrics.horizontalAdvance(caption) + noteWidth, metrics.height());
    const QPointF mid = At(scene.projection.Project(middle));
    const QRectF place = Beside(mid + dir * (tick + gap + reach + gap), dir, size);
    p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, caption);
    taken.push_back(place);
    if (!note.IsEmpty()) {
        DrawNote(p, place.adjusted(size.width() - noteWidth + scene.em / 3, 0, 0, 0), scene.font,
                 note);
    }
}

// The pane of the box behind the surface across `axis`, with lines at the other axes' ticks.
void DrawPane(QPainter& p, const Scene& scene, int axis, const std::array<AxisTicks, 3>& ticks) {
    const double at = FarSide(axis == 0 ? scene.eye.x : axis == 1 ? scene.eye.y : scene.eye.z);
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const auto corner = [&](double a, double b) {
        return With(With(With(UnitPoint{}, axis, at), u, a), v, b);
    };
    const QPolygonF pane{
        {At(scene.projection.Project(corner(0, 0))), At(scene.projection.Project(corner(1, 0))),
         At(scene.projection.Project(corner(1, 1))), At(scene.projection.Project(corner(0, 1)))}};
    p.setPen(QPen(kPaneEdge, scene.lineWidth));
    p.setBrush(kPane);
    p.drawPolygon(pane);
    p.setPen(QPen(kGridLine, scene.lineWidth));
    for (const int along : {u, v}) {
        const AxisSpan& span = SpanOf(scene.box, along);
        for (double value : ticks[along].values) {
            const double share = Share(span, value);
            const UnitPoint a = along == u ? corner(share, 0) : corner(0, share);
            const UnitPoint b = along == u ? corner(share, 1) : corner(1, share);
            p.drawLine(At(scene.projection.Project(a)), At(scene.projection.Project(b)));
        }
    }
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

void DrawContoursOver(QPainter& p, const Scene& scene, const SurfaceContourPieces& contours,
                      const CoveredCells& c) {
    const size_t rows = static_cast<size_t>(scene.content.mesh.settings.yLines - 1);
    for (int i = c.fromX; i < c.toX; ++i) {
        for (int j = c.fromY; j < c.toY; ++j) {
            DrawCellContours(p, scene.projection, contours, static_cast<size_t>(i) * rows + j,
                             scene.lineWidth);
        }
    }
}

void DrawFaces(QPainter& p, const Scene& scene, const SurfaceOptions& options,
               const SurfaceContourPieces& contours) {
    const GridResult& mesh = scene.content.mesh;
    const GridSettings& s = mesh.settings;
    const QImage& colours = scene.content.figure.map;
    if (colours.width() != s.xLines || colours.height() != s.yLines) return;
    const MeshLines lines{KeptLines(s.xLines, options.step), KeptLines(s.yLines, options.step)};
    const size_t nx = lines.x.size(), ny = lines.y.size();
    std::vector<double> ux(nx), uy(ny);
    for (size_t a = 0; a < nx; ++a)
        ux[a] = Share(scene.box.x, GridCoordinate(lines.x[a] + 1, s.xSpacing, s.xMin));
    for (size_t b = 0; b < ny; ++b)
        uy[b] = Share(scene.box.y, GridCoordinate(lines.y[b] + 1, s.ySpacing, s.yMin));
    const auto index = [&](size_t a, size_t b) {
        return static_cast<size_t>(lines.x[a]) * static_cast<size_t>(s.yLines) + lines.y[b];
    };
    std::vector<UnitPoint> unit(nx * ny);
    std::vector<QPointF> shown(nx * ny);
    for (size_t a = 0; a < nx; ++a) {
        for (size_t b = 0; b < ny; ++b) {
            const double f = mesh.gridValues[index(a, b)];
            unit[a * ny + b] = {ux[a], uy[b], Share(scene.box.z, f)};
            shown[a * ny + b] = At(scene.projection.Project(unit[a * ny + b]));
        }
    }
    const UnitPoint light = LightOf(options.view);
    const std::vector<int> xOrder = FarToNear(ux, scene.eye.x), yOrder = FarToNear(uy, scene.eye.y);
    p.setPen(Qt::NoPen);
    QPolygonF face(4);
    for (int a : xOrder) {
        for (int b : yOrder) {
            const std::array<size_t, 4> k{a * ny + b, (a + 1) * ny + b, (a + 1) * ny + b + 1,
                                          a * ny + b + 1};
            const std::array<size_t, 4> at{index(a, b), index(a + 1, b), index(a + 1, b + 1),
                                           index(a, b + 1)};
            if (mesh.isHole[at[0]] || mesh.isHole[at[1]] || mesh.isHole[at[2]] ||
                mesh.isHole[at[3]])
                continue;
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
            if (!contours.pieces.empty()) {
                DrawContoursOver(p, scene, contours,
                                 {lines.x[a], lines.x[a + 1], lines.y[b], lines.y[b + 1]});
                p.setPen(Qt::NoPen);
            }
        }
    }
}

Scene MakeScene(const QRectF& area, const SurfaceContent& content, const SurfaceOptions& options,
                const FigureLayout& layout) {
    const QRectF plot = SurfacePlotArea(area, content, options);
    const SurfaceProjection projection(options.view, ToDeviceRect(plot));
    return Scene{content,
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
    const Scene scene = MakeScene(area, content, options, l);
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const std::array<AxisEdge, 3> edges = AxisEdges(scene);
    const std::array<AxisTicks, 3> ticks{TicksAlong(scene, edges[0]), TicksAlong(scene, edges[1]),
                                         TicksAlong(scene, edges[2])};
    // A box zoomed past its place is cut at it, clear of the title and the bar.
    painter.setClipRect(scene.plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int axis = 0; axis < 3; ++axis) DrawPane(painter, scene, axis, ticks);
    QPen ink(kInk, l.lineWidth);
    ink.setCapStyle(Qt::FlatCap);
    painter.setPen(ink);
    const SurfaceContourPieces contours = content.figure.contours.empty()
                                              ? SurfaceContourPieces{}
                                              : ContourPiecesOf(content, scene.box);
    if (options.contoursOnFloor) {
        DrawFloorContours(painter, scene.projection, content, contours, FarSide(scene.eye.z),
                          l.lineWidth);
    }
    painter.setPen(ink);
    std::vector<QRectF> labels;
    for (const AxisEdge& edge : edges) DrawAxis(painter, scene, edge, AxisPart::Lines, labels);
    // Edge to edge, smoothed faces would let the white show through as seams.
    painter.setRenderHint(QPainter::Antialiasing, options.sealSeams);
    const SurfaceContourPieces none;
    DrawFaces(painter, scene, options, options.contoursOnSurface ? contours : none);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(l.font);
    for (const AxisEdge& edge : edges) DrawAxis(painter, scene, edge, AxisPart::Labels, labels);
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
