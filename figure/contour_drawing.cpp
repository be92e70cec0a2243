#include "figure/contour_drawing.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "plot/worker_pool.h"

namespace {

// Dark enough to read over every scheme's colours, a little lighter than the axes' black.
const QColor kContourInk = QColor(0x20, 0x20, 0x20);
// A label's room around its text, in text heights: along the line, and across it.
constexpr double kLabelPadding = 0.3;
// A line carries a label only when it is this many labels long.
constexpr double kLabelLengths = 3;
// Under a label the line keeps this close to straight, in text heights, and its ends this close
// to the stretch's length apart.
constexpr double kMostBend = 0.25;
constexpr double kLeastStraightness = 0.9;
constexpr double kThinnestLine = 0.5;
// Device pixels (across plus along) between the points a drawn line keeps.
constexpr double kLeastStep = 1.0;
// And when stroked quickly: a chord of 2 pixels strays a quarter of a pixel from an arc only where
// the line bends around a radius of 2 pixels.
constexpr double kLeastQuickStep = 2.0;
// The places tried along a line, as shares of its length.
constexpr std::array<double, 3> kLabelShares{0.5, 0.25, 0.75};

// A line's points with their lengths along it from its first point; a closed line's first point
// again at its end.
struct Arcs {
    QPolygonF points;
    std::vector<double> at;

    double Total() const { return at.empty() ? 0 : at.back(); }
};

Arcs ArcsOf(const QPolygonF& line, bool closed) {
    Arcs arcs;
    arcs.points = line;
    if (closed && !line.isEmpty()) arcs.points.append(line.first());
    double length = 0;
    for (qsizetype k = 0; k < arcs.points.size(); ++k) {
        if (k > 0) {
            const QPointF step = arcs.points[k] - arcs.points[k - 1];
            length += std::hypot(step.x(), step.y());
        }
        arcs.at.push_back(length);
    }
    return arcs;
}

QPointF PointAt(const Arcs& arcs, double s) {
    const auto after = std::upper_bound(arcs.at.begin(), arcs.at.end(), s);
    if (after == arcs.at.begin()) return arcs.points.first();
    if (after == arcs.at.end()) return arcs.points.last();
    const qsizetype k = after - arcs.at.begin();
    const double t = (s - arcs.at[k - 1]) / (arcs.at[k] - arcs.at[k - 1]);
    return arcs.points[k - 1] + t * (arcs.points[k] - arcs.points[k - 1]);
}

// The part of the line from length from to length to (from <= to).
QPolygonF Stretch(const Arcs& arcs, double from, double to) {
    QPolygonF part{PointAt(arcs, from)};
    for (qsizetype k = 0; k < arcs.points.size(); ++k) {
        if (arcs.at[k] > from && arcs.at[k] < to) part.append(arcs.points[k]);
    }
    part.append(PointAt(arcs, to));
    return part;
}

double DistanceFromLine(QPointF point, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF v = point - a;
    return std::abs(d.x() * v.y() - d.y() * v.x()) / length;
}

bool NearlyStraight(const QPolygonF& stretch, double length, double textHeight) {
    const QPointF a = stretch.first(), b = stretch.last();
    const double chord = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!(chord >= kLeastStraightness * length)) return false;
    return std::all_of(stretch.begin(), stretch.end(), [&](QPointF point) {
        return DistanceFromLine(point, a, b) <= kMostBend * textHeight;
    });
}

// Degrees clockwise, turned by half a turn where the text would read upside down.
double UprightAngle(QPointF direction) {
    double angle = std::atan2(direction.y(), direction.x()) * 180 / std::numbers::pi;
    if (angle > 90) angle -= 180;
    if (angle < -90) angle += 180;
    return angle;
}

bool Inside(const QPolygonF& box, const QRectF& area) {
    return std::all_of(box.begin(), box.end(), [&](QPointF p) { return area.contains(p); });
}

std::optional<ContourLabelPlace> PlaceAt(const Arcs& arcs, double s, const QSizeF& textSize,
                                         const QRectF& area, const std::vector<QPolygonF>& taken) {
    const double pad = kLabelPadding * textSize.height();
    const double half = textSize.width() / 2 + pad;
    ContourLabelPlace place{s - half, s + half, {}, 0, {}};
    if (place.from < 0 || place.to > arcs.Total()) return std::nullopt;
    const QPolygonF stretch = Stretch(arcs, place.from, place.to);
    if (!NearlyStraight(stretch, place.to - place.from, textSize.height())) return std::nullopt;
    place.centre = (stretch.first() + stretch.last()) / 2;
    place.angle = UprightAngle(stretch.last() - stretch.first());
    const QRectF around(-half, -textSize.height() / 2 - pad, 2 * half, textSize.height() + 2 * pad);
    place.box = QTransform()
                    .translate(place.centre.x(), place.centre.y())
                    .rotate(place.angle)
                    .map(QPolygonF(around));
    if (!Inside(place.box, area)) return std::nullopt;
    for (const QPolygonF& other : taken) {
        if (other.intersects(place.box)) return std::nullopt;
    }
    return place;
}

// DeviceX and DeviceY worked out in the loop over a line's points, where the calls took as long
// as the stroke: the same operations in the same order, so the same places to the last bit.
class DevicePlaces {
  public:
    explicit DevicePlaces(const FigureLayout& l)
        : l_(l),
          xWidth_(l.x.high - l.x.low),
          yWidth_(l.y.high - l.y.low),
          left_(l.map.left()),
          width_(l.map.width()),
          bottom_(l.map.bottom()),
          height_(-l.map.height()) {}

    QPointF At(const ContourPoint& p) const {
        const double xOffset = p.x - l_.x.low, yOffset = p.y - l_.y.low;
        if (!(std::isfinite(xWidth_) && std::isfinite(xOffset) && std::isfinite(yWidth_) &&
              std::isfinite(yOffset))) {
            return {DeviceX(l_, p.x), DeviceY(l_, p.y)};
        }
        return {left_ + xOffset / xWidth_ * width_, bottom_ + yOffset / yWidth_ * height_};
    }

  private:
    const FigureLayout& l_;
    double xWidth_, yWidth_, left_, width_, bottom_, height_;
};

// The line's points on the device, each at least leastStep from the one kept before it (the
// last one kept whatever): a fine grid puts a point in every pixel of a line, and a renderer's
// time goes with the points.
QPolygonF DevicePoints(const DevicePlaces& places, const ContourLine& line, double leastStep) {
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(line.points.size()));
    for (size_t k = 0; k < line.points.size(); ++k) {
        const QPointF point = places.At(line.points[k]);
        const bool last = k + 1 == line.points.size();
        if (!points.isEmpty() && !last) {
            const QPointF step = point - points.last();
            if (std::abs(step.x()) + std::abs(step.y()) < leastStep) continue;
        }
        points.append(point);
    }
    return points;
}

void AddPolyline(QPainterPath& path, const QPolygonF& points) {
    if (points.size() >= 2) path.addPolygon(points);
}

// The line without the stretch under its label: a closed line becomes one open line around.
void AddLineAround(QPainterPath& path, const QPolygonF& line, bool closed,
                   const ContourLabelPlace& label) {
    const Arcs arcs = ArcsOf(line, closed);
    QPolygonF after = Stretch(arcs, label.to, arcs.Total());
    const QPolygonF before = Stretch(arcs, 0, label.from);
    if (!closed) {
        AddPolyline(path, before);
    } else {
        after.append(before.mid(1));
    }
    AddPolyline(path, after);
}

// On a raster, a line at most a device pixel wide is stroked by the painter's thin-line stroker
// whether it comes as a path, a polyline or, closed, a polygon without a fill: the same pixels,
// in two thirds of a path's time. Not in files, whose elements would change.
bool ThinOnARaster(const QPainter& p, const QPen& pen) {
    // The device's transform: an image's pixel ratio widens the lines as a painter's scale does.
    const QTransform t = p.deviceTransform();
    if (p.paintEngine() == nullptr || p.paintEngine()->type() != QPaintEngine::Raster) return false;
    if (t.type() > QTransform::TxScale) return false;
    return pen.widthF() * std::max(std::abs(t.m11()), std::abs(t.m22())) <= 1;
}

void DrawLabel(QPainter& p, const ContourLabel& label) {
    p.save();
    p.translate(label.place.centre);
    p.rotate(label.place.angle);
    const QRectF box(-label.size.width() / 2, -label.size.height() / 2, label.size.width(),
                     label.size.height());
    p.drawText(box, Qt::AlignCenter, label.text);
    p.restore();
}

// Slack around a line's points or a label's box: the pen's width, antialiasing and square caps
// reach less than this far beyond them.
constexpr double kStrokeReach = 3;
// A line's rows are noted for each run of this many stretches, which a band passes over at once
// where they stay out of its rows.
constexpr qsizetype kRunChunk = 32;

bool Meets(double top, double bottom, ContourRows rows) {
    return bottom + kStrokeReach >= rows.top && top - kStrokeReach <= rows.bottom;
}

bool MeetsRows(ContourRows span, ContourRows rows) {
    return Meets(span.top, span.bottom, rows);
}

bool StretchMeets(QPointF a, QPointF b, ContourRows rows) {
    return Meets(std::min(a.y(), b.y()), std::max(a.y(), b.y()), rows);
}

// A line that reaches beyond rows stroked only where it meets them, each run of stretches that do
// as a polyline of its own: a band's painter otherwise maps every point of every line crossing it
// just to clip it away. Each run ends where the line stays out of the rows' reach, so the caps of
// its ends and the joins cut there are never seen in them. A closed line's first point is stroked
// otherwise than where two stretches join: false, and nothing stroked, where the line meets the
// rows next to it (or has no stretch).
bool StrokeRunsWithin(QPainter& p, const ContourStrokeLine& line, ContourRows rows) {
    const QPolygonF& points = line.points;
    const bool closed = line.closed;
    const qsizetype n = points.size();
    if (n < 2 || line.chunks.empty()) return false;
    if (closed && (StretchMeets(points[n - 1], points[0], rows) ||
                   StretchMeets(points[0], points[1], rows))) {
        return false;
    }
    const qsizetype stretches = closed ? n : n - 1;
    qsizetype first = -1;
    for (qsizetype k = 0; k < stretches; ++k) {
        // A chunk of stretches that stays out is passed over whole.
        if (k % kRunChunk == 0 && !MeetsRows(line.chunks[k / kRunChunk], rows)) {
            if (first >= 0)
                p.drawPolyline(points.constData() + first, static_cast<int>(k - first + 1));
            first = -1;
            k += kRunChunk - 1;
            continue;
        }
        const bool meets = StretchMeets(points[k], points[(k + 1) % n], rows);
        if (meets && first < 0) first = k;
        if (!meets && first >= 0) {
            p.drawPolyline(points.constData() + first, static_cast<int>(k - first + 1));
            first = -1;
        }
    }
    // Only an open line's last stretch can end a run here.
    if (first >= 0) p.drawPolyline(points.constData() + first, static_cast<int>(n - first));
    return true;
}

double TallestStep(const QPolygonF& points, bool closed) {
    double tallest = 0;
    for (qsizetype k = 1; k < points.size(); ++k) {
        tallest = std::max(tallest, std::abs(points[k].y() - points[k - 1].y()));
    }
    if (closed && points.size() > 1) {
        tallest = std::max(tallest, std::abs(points.first().y() - points.last().y()));
    }
    return tallest;
}

// For a whole stroke, the line's rows are left unknown (every row).
ContourStrokeLine StrokeLineOf(QPolygonF points, bool closed, bool inBands) {
    ContourStrokeLine line;
    line.closed = closed;
    if (!inBands) {
        line.points = std::move(points);
        return line;
    }
    line.tallestStep = TallestStep(points, closed);
    const qsizetype n = points.size();
    const qsizetype stretches = closed ? n : n - 1;
    line.top = std::numeric_limits<double>::infinity();
    line.bottom = -line.top;
    for (qsizetype first = 0; first < stretches; first += kRunChunk) {
        ContourRows chunk{points[first].y(), points[first].y()};
        const qsizetype last = std::min(first + kRunChunk, stretches);
        for (qsizetype k = first + 1; k <= last; ++k) {
            const double y = points[k % n].y();
            chunk.top = std::min(chunk.top, y);
            chunk.bottom = std::max(chunk.bottom, y);
        }
        line.chunks.push_back(chunk);
        line.top = std::min(line.top, chunk.top);
        line.bottom = std::max(line.bottom, chunk.bottom);
    }
    if (n == 1) line.top = line.bottom = points[0].y();
    line.points = std::move(points);
    return line;
}

// Each line in turn, a label where one fits clear of those before.
void PlaceLabels(const FigureLayout& l, const FigureContent& content, ContourStrokes& strokes) {
    const QFontMetricsF metrics(l.font);
    std::vector<QPolygonF> taken;
    size_t k = 0;
    for (const ContourSet& set : content.contours) {
        const QString text = ContourLabelText(set.level, content.logScale);
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        for (size_t n = 0; n < set.lines.size(); ++n, ++k) {
            ContourStrokeLine& line = strokes.lines[k];
            auto place = PlaceContourLabel(line.points, line.closed, size, l.map, taken);
            if (!place) continue;
            taken.push_back(place->box);
            line.label = static_cast<int>(strokes.labels.size());
            strokes.labels.push_back({*place, text, size});
        }
    }
}

QPen ContourPen(const FigureLayout& l) {
    // Thin, and never over a pixel: a wider line takes the painter's general stroker, which
    // is over ten times slower on a map's many short segments.
    QPen pen(kContourInk, std::clamp(0.75 * l.lineWidth, kThinnestLine, 1.0));
    // Round joins cost an arc at every point, and at this width look the same.
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

void StrokeLine(QPainter& p, const ContourStrokes& strokes, const ContourStrokeLine& line,
                bool thin) {
    const QPolygonF& points = line.points;
    // Without antialiasing, a polyline is stroked in about half a path's time.
    if (strokes.stroke == ContourStroke::Quick && !strokes.labelled) {
        if (line.closed && !points.isEmpty()) {
            QPolygonF around = points;
            around.append(points.first());
            p.drawPolyline(around);
        } else {
            p.drawPolyline(points);
        }
        return;
    }
    if (thin && !strokes.labelled) {
        if (points.size() < 2) return;
        if (line.closed) {
            p.drawPolygon(points);
        } else {
            p.drawPolyline(points);
        }
        return;
    }
    // A path a line: a renderer turns one path of every line into far more work.
    QPainterPath path;
    if (line.label >= 0) {
        AddLineAround(path, points, line.closed, strokes.labels[line.label].place);
    } else {
        AddPolyline(path, points);
        if (line.closed) path.closeSubpath();
    }
    p.drawPath(path);
}

}  // namespace

std::optional<ContourLabelPlace> PlaceContourLabel(const QPolygonF& line, bool closed,
                                                   const QSizeF& textSize, const QRectF& area,
                                                   const std::vector<QPolygonF>& taken) {
    const Arcs arcs = ArcsOf(line, closed);
    if (line.size() < 2 || !(arcs.Total() >= kLabelLengths * textSize.width())) return std::nullopt;
    for (double share : kLabelShares) {
        if (auto place = PlaceAt(arcs, share * arcs.Total(), textSize, area, taken)) return place;
    }
    return std::nullopt;
}

bool ContourLinesThinOnDevice(const QPainter& p, const FigureLayout& l) {
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxScale &&
           ContourPen(l).widthF() * std::max(std::abs(t.m11()), std::abs(t.m22())) <= 1;
}

QString ContourLabelText(double level, bool logScale) {
    return QString::number(logScale ? std::pow(10.0, level) : level, 'g', 3);
}

ContourStrokes PrepareContourStrokes(const FigureLayout& l, const FigureContent& content,
                                     ContourStroke stroke, int bands) {
    ContourStrokes strokes;
    strokes.stroke = stroke;
    strokes.labelled = content.contourLabels;
    std::vector<const ContourLine*> lines;
    for (const ContourSet& set : content.contours) {
        for (const ContourLine& line : set.lines) lines.push_back(&line);
    }
    strokes.lines.resize(lines.size());
    const double leastStep = stroke == ContourStroke::Quick ? kLeastQuickStep : kLeastStep;
    const DevicePlaces places(l);
    const auto prepare = [&](int k) {
        strokes.lines[k] =
            StrokeLineOf(DevicePoints(places, *lines[k], leastStep), lines[k]->closed, bands > 1);
    };
    if (bands > 1) {
        RunOnKeptThreads(static_cast<int>(lines.size()), bands, prepare);
    } else {
        for (size_t k = 0; k < lines.size(); ++k) prepare(static_cast<int>(k));
    }
    for (const ContourStrokeLine& line : strokes.lines) {
        strokes.tallestStep = std::max(strokes.tallestStep, line.tallestStep);
    }
    if (content.contourLabels) PlaceLabels(l, content, strokes);
    return strokes;
}

void StrokeContours(QPainter& p, const FigureLayout& l, const ContourStrokes& strokes,
                    ContourRows rows) {
    if (strokes.lines.empty()) return;
    p.save();
    p.setClipRect(l.map);
    p.setRenderHint(QPainter::Antialiasing, strokes.stroke == ContourStroke::Exact);
    const QPen pen = ContourPen(l);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const bool thin = ThinOnARaster(p, pen);
    // Polylines and unfilled polygons may be cut into runs; paths are stroked whole.
    const bool runs = !strokes.labelled && (thin || strokes.stroke == ContourStroke::Quick);
    for (const ContourStrokeLine& line : strokes.lines) {
        if (!Meets(line.top, line.bottom, rows)) continue;
        const bool within =
            line.top - kStrokeReach >= rows.top && line.bottom + kStrokeReach <= rows.bottom;
        if (runs && !within && StrokeRunsWithin(p, line, rows)) continue;
        StrokeLine(p, strokes, line, thin);
    }
    p.restore();
}

void DrawContourLabels(QPainter& p, const FigureLayout& l, const ContourStrokes& strokes) {
    if (strokes.labels.empty()) return;
    p.save();
    p.setClipRect(l.map);
    p.setRenderHint(QPainter::Antialiasing, strokes.stroke == ContourStroke::Exact);
    p.setPen(kContourInk);
    p.setFont(l.font);
    for (const ContourLabel& label : strokes.labels) DrawLabel(p, label);
    p.restore();
}

void DrawContours(QPainter& p, const FigureLayout& l, const FigureContent& content,
                  ContourStroke stroke) {
    if (content.contours.empty()) return;
    const ContourStrokes strokes = PrepareContourStrokes(l, content, stroke, 1);
    StrokeContours(p, l, strokes);
    DrawContourLabels(p, l, strokes);
}
