#include "figure/figure_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "figure/axis_note.h"
#include "figure/contour_bands.h"
#include "figure/contour_drawing.h"
#include "figure/raster_rows.h"
#include "plot/raster.h"

namespace {

const QColor kInk = Qt::black;
// An enlarged map's image is at most this many pixels on a side.
constexpr int kMostEnlargedSide = 4096;

QColor ToQColor(int32_t colorValue) {
    return QColor::fromRgb(ToPixel(colorValue));
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A frame drawn just outside the rectangle, so the pixels inside stay the content's.
void DrawFrame(QPainter& p, const QRectF& rect, double lineWidth) {
    if (p.pen().widthF() == lineWidth && FillFrameOnRaster(p, rect)) return;
    const double half = lineWidth / 2;
    p.drawRect(rect.adjusted(-half, -half, half, half));
}

bool XmlCanHold(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF && !QChar::isSurrogate(c) && c <= 0x10FFFF;
}

// The title as shown in its room, kept on each thread for the last title, font and width: a
// view's title stays while its figures change, and eliding measures the whole text.
const QString& ElidedTitle(const QString& title, const QFont& font, double width) {
    struct Kept {
        QString title, shown;
        QFont font;
        double width = -1;
    };
    thread_local Kept kept;
    if (kept.width != width || kept.title != title || kept.font != font) {
        kept.shown = QFontMetricsF(font).elidedText(ShownTitle(title), Qt::ElideRight, width);
        kept.title = title;
        kept.font = font;
        kept.width = width;
    }
    return kept.shown;
}

void DrawTitle(QPainter& p, const FigureLayout& l, const QString& title) {
    p.setFont(l.titleFont);
    p.drawText(l.title, Qt::AlignHCenter | Qt::AlignVCenter,
               ElidedTitle(title, l.titleFont, l.title.width()));
}

void DrawSubtitle(QPainter& p, const FigureLayout& l, const QString& subtitle) {
    if (subtitle.isEmpty()) return;
    const QString shown =
        QFontMetricsF(l.font).elidedText(ShownTitle(subtitle), Qt::ElideRight, l.subtitle.width());
    p.drawText(l.subtitle, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}

// Each point a block of whole pixels, as many as the map is shown at (within a bound on the
// image's sides).
QImage EnlargedMap(const QImage& map, const QSizeF& shown) {
    const auto factor = [](double shownLength, int length) {
        const double wanted = std::ceil(shownLength / length);
        const double most = std::max(1, kMostEnlargedSide / length);
        return static_cast<int>(std::clamp(wanted, 1.0, most));
    };
    const int fx = factor(shown.width(), map.width()), fy = factor(shown.height(), map.height());
    if (fx == 1 && fy == 1) return map;
    return map.scaled(map.width() * fx, map.height() * fy, Qt::IgnoreAspectRatio,
                      Qt::FastTransformation);
}

QRectF MapTarget(const FigureLayout& l, const FigureContent& content) {
    return {QPointF(DeviceX(l, content.x.low), DeviceY(l, content.y.high)),
            QPointF(DeviceX(l, content.x.high), DeviceY(l, content.y.low))};
}

// An image shown at its own size at whole pixels within the clip: a large raster's copy of it
// is shared among threads.
bool CopiesAsItIs(const QRectF& target, const QRectF& clip, const QImage& image) {
    return WholePixels(target) && target.size() == QSizeF(image.size()) && clip.contains(target);
}

void DrawImage(QPainter& p, const QRectF& target, const QRectF& clip, const QImage& image) {
    if (CopiesAsItIs(target, clip, image) &&
        CopyRowsOnRaster(p, image, target.topLeft().toPoint())) {
        return;
    }
    p.save();
    p.setClipRect(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A PDF would store the map as JPEG otherwise, its colours no longer those of the bar.
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    p.drawImage(target, image);
    p.restore();
}

// On a raster the image hides the map's fill wherever it covers the map: with `fillHidden` false
// the fill is left out there.
void DrawMap(QPainter& p, const FigureLayout& l, const FigureContent& content, bool enlarge,
             bool fillHidden = true) {
    const QRectF target = MapTarget(l, content);
    if (fillHidden || content.map.isNull() || !target.contains(l.map)) {
        p.fillRect(l.map, EmptyMapColor());
    }
    if (content.map.isNull()) return;
    const QSizeF shown = target.intersected(l.map).size();
    DrawImage(p, target, l.map,
              enlarge && shown.isValid() ? EnlargedMap(content.map, shown) : content.map);
}

void DrawXAxis(QPainter& p, const FigureLayout& l) {
    const double top = l.map.bottom() + l.lineWidth;
    const double labelHeight = QFontMetricsF(l.font).height();
    for (size_t k = 0; k < l.xTicks.values.size(); ++k) {
        const double x = DeviceX(l, l.xTicks.values[k]);
        p.drawLine(QPointF(x, top), QPointF(x, top + l.tickLength));
        const QRectF label(x - l.map.width(), top + l.tickLength + l.gap, 2 * l.map.width(),
                           labelHeight);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, Text(l.xTicks.labels[k]));
    }
    p.drawText(l.xCaption, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("x"));
    DrawNote(p, l.xNote, l.font, NoteOf(l.xTicks));
}

void DrawYAxis(QPainter& p, const FigureLayout& l) {
    const double right = l.map.left() - l.lineWidth;
    const double labelHeight = QFontMetricsF(l.font).height();
    for (size_t k = 0; k < l.yTicks.values.size(); ++k) {
        const double y = DeviceY(l, l.yTicks.values[k]);
        p.drawLine(QPointF(right - l.tickLength, y), QPointF(right, y));
        const double labelRight = right - l.tickLength - l.gap;
        const QRectF label(l.yCaption.right(), y - labelHeight / 2, labelRight - l.yCaption.right(),
                           labelHeight);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Text(l.yTicks.labels[k]));
    }
    p.drawText(l.yCaption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("y"));
    DrawNote(p, l.yNote, l.font, NoteOf(l.yTicks));
}

// Level k covers the values whose scaled place t * n rounds to k, level 1 also those that round to
// 0 and level n only the half step below the top: the bands of the bar are those stretches.
void DrawBands(QPainter& p, const FigureLayout& l, const FigureContent& content) {
    const FigureColors& colors = content.colors;
    const int n = std::min<int>(colors.levelCount, 200);
    if (n < 1) return;
    if (content.zMax == content.zMin) {
        p.fillRect(l.colorBar, ToQColor(LevelColor(colors.levels, 1)));
        return;
    }
    const double range = content.zMax - content.zMin;
    const auto top = [&](int k) {
        return k >= n ? content.zMax : content.zMin + (k + 0.5) / n * range;
    };
    // Bottom to top, each band reaching over the next one's place, which the next then covers:
    // where two bands would meet edge to edge on a fraction of a pixel, a renderer that smooths
    // edges lets the white behind them show through as a light seam.
    for (int k = 1; k <= n; ++k) {
        const double from = k == 1 ? content.zMin : content.zMin + (k - 0.5) / n * range;
        const QRectF band(QPointF(l.colorBar.left(), DeviceZ(l, top(k + 1))),
                          QPointF(l.colorBar.right(), DeviceZ(l, from)));
        p.fillRect(band, ToQColor(LevelColor(colors.levels, static_cast<int16_t>(k))));
    }
}

// A triangle on the bar's frame with its tip `extension` beyond it (upward for a negative one),
// in the end colour, as a closed path so that vector devices keep it one shape.
void DrawExtension(QPainter& p, const FigureLayout& l, double edge, double extension,
                   int32_t color) {
    const double half = l.lineWidth / 2;
    const double base = edge + (extension < 0 ? -half : half);
    QPainterPath triangle;
    triangle.moveTo(l.colorBar.left() - half, base);
    triangle.lineTo(l.colorBar.right() + half, base);
    triangle.lineTo(l.colorBar.center().x(), edge + extension);
    triangle.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(ToQColor(color));
    p.drawPath(triangle);
    p.restore();
}

// Beyond an end past which some value lies, the triangle in that end's colour.
void DrawExtensions(QPainter& p, const FigureLayout& l, const FigureContent& content) {
    const int16_t n = std::min<int16_t>(content.colors.levelCount, kMaxLevels);
    if (n < 1 || l.extension <= 0) return;
    if (content.extendsAbove) {
        DrawExtension(p, l, l.colorBar.top(), -l.extension, LevelColor(content.colors.levels, n));
    }
    if (content.extendsBelow) {
        DrawExtension(p, l, l.colorBar.bottom(), l.extension, LevelColor(content.colors.levels, 1));
    }
}

void DrawColorBar(QPainter& p, const FigureLayout& l, const FigureContent& content) {
    if (!l.showBar) return;
    DrawBands(p, l, content);
    DrawFrame(p, l.colorBar, l.lineWidth);
    DrawExtensions(p, l, content);
    const double left = l.colorBar.right() + l.lineWidth;
    const double labelHeight = QFontMetricsF(l.font).height();
    for (size_t k = 0; k < l.zTicks.values.size(); ++k) {
        const double y = DeviceZ(l, l.zTicks.values[k]);
        p.drawLine(QPointF(left, y), QPointF(left + l.tickLength, y));
        const QRectF label(left + l.tickLength + l.gap, y - labelHeight / 2,
                           l.barCaption.right() - left, labelHeight);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, Text(l.zTicks.labels[k]));
    }
    p.drawText(l.barCaption, Qt::AlignLeft | Qt::AlignBottom, BarCaption(content.logScale));
    DrawNote(p, l.zNote, l.font, NoteOf(l.zTicks));
}

void DrawSwatch(QPainter& p, const FigureLayout& l, const FigureContent& content) {
    if (!content.hasHoles) return;
    p.fillRect(l.swatch, ToQColor(content.colors.holeColor));
    DrawFrame(p, l.swatch, l.lineWidth);
    p.drawText(l.swatchLabel, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kNoValueText));
}

void DrawMapInside(QPainter& p, const FigureLayout& l, const FigureContent& content,
                   const FigureOptions& options, bool fillHidden = true) {
    DrawMap(p, l, content, options.enlargeMap, fillHidden);
    DrawContoursInBands(p, l, content,
                        options.quickContours ? ContourStroke::Quick : ContourStroke::Exact,
                        options.contourBands);
}

// The area but `inside`, in at most four bands.
void FillAround(QPainter& p, const QRectF& area, const QRectF& inside, const QColor& color) {
    if (!inside.isValid() || !area.contains(inside)) {
        p.fillRect(area, color);
        return;
    }
    p.fillRect(QRectF(area.topLeft(), QPointF(area.right(), inside.top())), color);
    p.fillRect(QRectF(QPointF(area.left(), inside.bottom()), area.bottomRight()), color);
    p.fillRect(QRectF(QPointF(area.left(), inside.top()), inside.bottomLeft()), color);
    p.fillRect(QRectF(inside.topRight(), QPointF(area.right(), inside.bottom())), color);
}

void SetInkPen(QPainter& p, const FigureLayout& l) {
    QPen pen(kInk, l.lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

}  // namespace

QRectF MapInsidePixels(const QRectF& map) {
    return QRectF(QPointF(std::ceil(map.left()), std::ceil(map.top())),
                  QPointF(std::floor(map.right()), std::floor(map.bottom())));
}

QColor EmptyMapColor() {
    return {0xE0, 0xE0, 0xE0};
}

QString ShownTitle(const QString& title) {
    QString shown;
    shown.reserve(title.size());
    for (char32_t c : title.toUcs4()) {
        const char32_t kept = XmlCanHold(c) ? c : char32_t{QChar::ReplacementCharacter};
        shown.append(QString::fromUcs4(&kept, 1));
    }
    return shown;
}

void PaintFigure(QPainter& painter, const QRectF& area, const FigureContent& content,
                 const FigureOptions& options) {
    PaintFigure(painter, area, LayOutFigure(area, content, options), content, options);
}

void PaintFigure(QPainter& painter, const QRectF& area, const FigureLayout& l,
                 const FigureContent& content, const FigureOptions& options) {
    painter.save();
    if (options.paintMapInside) {
        painter.fillRect(area, Qt::white);
    } else {
        FillAround(painter, area, MapInsidePixels(l.map), Qt::white);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (options.paintMapInside) DrawMapInside(painter, l, content, options);
    SetInkPen(painter, l);
    DrawFrame(painter, l.map, l.lineWidth);
    PaintTitlesAndBar(painter, l, content);
    DrawXAxis(painter, l);
    DrawYAxis(painter, l);
    painter.restore();
}

void PaintMapWithFrame(QPainter& painter, const FigureLayout& l, const FigureContent& content,
                       const FigureOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Onto a widget: the fill under the image is not seen.
    DrawMapInside(painter, l, content, options, false);
    SetInkPen(painter, l);
    DrawFrame(painter, l.map, l.lineWidth);
    painter.restore();
}

void PaintFigureOverWholeMap(QPainter& painter, const QRectF& area, const FigureLayout& l,
                             const FigureContent& content, const FigureOptions& options) {
    FigureOptions around = options;
    around.paintMapInside = false;
    const QRectF target = MapTarget(l, content);
    RasterRowsCopy map;
    // Whole pixels within the map: pixels that the figure around the map leaves as they are.
    if (content.map.isNull() || !content.contours.empty() || !target.contains(l.map) ||
        !CopiesAsItIs(target, l.map, content.map) ||
        !map.Start(painter, content.map, target.topLeft().toPoint())) {
        PaintFigure(painter, area, l, content, around);
        PaintMapWithFrame(painter, l, content, around);
        return;
    }
    PaintFigure(painter, area, l, content, around);
    // The frame lies outside the map's whole pixels: it needs no painting again over the map.
    map.Finish();
}

void PaintTitlesAndBar(QPainter& painter, const FigureLayout& l, const FigureContent& content) {
    SetInkPen(painter, l);
    DrawTitle(painter, l, content.title);
    painter.setFont(l.font);
    DrawSubtitle(painter, l, content.subtitle);
    DrawColorBar(painter, l, content);
    DrawSwatch(painter, l, content);
}
