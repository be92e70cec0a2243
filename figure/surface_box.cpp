#include "figure/surface_box.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "figure/axis_note.h"
#include "figure/figure_layout.h"
#include "figure/log_ticks.h"

namespace {

const QColor kInk = Qt::black;
const QColor kPane = QColor(0xF2, 0xF2, 0xF2);
const QColor kPaneEdge = QColor(0xB0, 0xB0, 0xB0);
const QColor kGridLine = QColor(0xD8, 0xD8, 0xD8);
// Lengths in font heights. Ticks at least this far apart: along x and y room for a label's
// width, up z for its height.
constexpr double kTickSpacing = 3.5, kVerticalTickSpacing = 2;
constexpr double kTick = 0.35, kGap = 0.3;
constexpr double kShortestAxis = 3;
constexpr int kMostTicks = 8;

// An axis drawn along one edge of the box: its ends in the cube, where its labels go.
struct AxisEdge {
    int axis = 0;
    UnitPoint from, to;
    UnitPoint outward;  // away from the box, in the cube's coordinates
    QString caption;
};

double DrawnLength(const SurfaceScene& scene, const AxisEdge& edge) {
    const QPointF a = scene.At((edge.from));
    const QPointF b = scene.At((edge.to));
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

AxisTicks TicksAlong(const SurfaceScene& scene, const AxisEdge& edge) {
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
std::array<AxisEdge, 3> AxisEdges(const SurfaceScene& scene) {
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
QPointF ScreenDirection(const SurfaceScene& scene, const UnitPoint& at, const UnitPoint& outward) {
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

void DrawAxis(QPainter& p, const SurfaceScene& scene, const AxisEdge& edge, AxisPart part,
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
        p.drawLine(scene.At((edge.from)), scene.At((edge.to)));
    }
    double reach = 0;
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        const QPointF at =
            scene.At((With(edge.from, edge.axis, ShareAlong(span, ticks.values[k]))));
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
    const QPointF mid = scene.At((middle));
    const QRectF place = Beside(mid + dir * (tick + gap + reach + gap), dir, size);
    p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, caption);
    taken.push_back(place);
    if (!note.IsEmpty()) {
        DrawNote(p, place.adjusted(size.width() - noteWidth + scene.em / 3, 0, 0, 0), scene.font,
                 note);
    }
}

// The pane of the box behind the surface across `axis`, with lines at the other axes' ticks.
void DrawPane(QPainter& p, const SurfaceScene& scene, int axis,
              const std::array<AxisTicks, 3>& ticks) {
    const double at = FarSide(axis == 0 ? scene.eye.x : axis == 1 ? scene.eye.y : scene.eye.z);
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const auto corner = [&](double a, double b) {
        return With(With(With(UnitPoint{}, axis, at), u, a), v, b);
    };
    const QPolygonF pane{{scene.At((corner(0, 0))), scene.At((corner(1, 0))),
                          scene.At((corner(1, 1))), scene.At((corner(0, 1)))}};
    p.setPen(QPen(kPaneEdge, scene.lineWidth));
    p.setBrush(kPane);
    p.drawPolygon(pane);
    p.setPen(QPen(kGridLine, scene.lineWidth));
    for (const int along : {u, v}) {
        const AxisSpan& span = SpanOf(scene.box, along);
        for (double value : ticks[along].values) {
            const double share = ShareAlong(span, value);
            const UnitPoint a = along == u ? corner(share, 0) : corner(0, share);
            const UnitPoint b = along == u ? corner(share, 1) : corner(1, share);
            p.drawLine(scene.At((a)), scene.At((b)));
        }
    }
}

void DrawAxes(QPainter& p, const SurfaceScene& scene, AxisPart part) {
    std::vector<QRectF> labels;
    for (const AxisEdge& edge : AxisEdges(scene)) DrawAxis(p, scene, edge, part, labels);
}

}  // namespace

void DrawBoxBehind(QPainter& painter, const SurfaceScene& scene) {
    const std::array<AxisEdge, 3> edges = AxisEdges(scene);
    const std::array<AxisTicks, 3> ticks{TicksAlong(scene, edges[0]), TicksAlong(scene, edges[1]),
                                         TicksAlong(scene, edges[2])};
    for (int axis = 0; axis < 3; ++axis) DrawPane(painter, scene, axis, ticks);
    QPen ink(kInk, scene.lineWidth);
    ink.setCapStyle(Qt::FlatCap);
    painter.setPen(ink);
    DrawAxes(painter, scene, AxisPart::Lines);
}

void DrawAxisLabels(QPainter& painter, const SurfaceScene& scene) {
    painter.setPen(kInk);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(scene.font);
    DrawAxes(painter, scene, AxisPart::Labels);
}
