#include "window/explore_canvas.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "figure/contour_bands.h"
#include "figure/figure_painter.h"
#include "window/explore_evaluator.h"

namespace {

// One notch of the wheel shows this share of the width and height (a notch back the inverse).
constexpr double kWheelZoom = 0.8;
constexpr double kWheelNotch = 120;
// The keys pan by this share of the view and zoom by this factor.
constexpr double kKeyPanShare = 0.1;
constexpr double kKeyZoom = 0.5;
// The figure's text stays readable in a small window: about 9 points.
constexpr int kSmallestTextPixels = 12;
// About a frame at 60 a second.
constexpr int kMovedPaintMilliseconds = 16;
// A figure that comes within this time of the one before is one of a moving view's; the view is
// at rest once no figure has come for as long.
constexpr int kMovingMilliseconds = 250;
// A smaller rectangle is taken for a click, not a zoom.
constexpr int kSmallestBand = 4;
// An out-of-date picture is seen through this much white; the notice box over it is nearly opaque.
const QColor kStaleVeil(255, 255, 255, 150);
const QColor kNoticeBackground(255, 255, 255, 235);
const QColor kNoticeFrame(0xB0, 0x20, 0x20);
constexpr int kNoticePadding = 6;

}  // namespace

ExploreCanvas::ExploreCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Low enough that the view, with its rows of controls and a parameter row, still fits a
    // 420 x 320 window.
    setMinimumSize(320, 144);
    setAttribute(Qt::WA_OpaquePaintEvent);
    movedPaint_.setSingleShot(true);
    movedPaint_.setInterval(kMovedPaintMilliseconds);
    connect(&movedPaint_, &QTimer::timeout, this, [this] { update(); });
    rest_.setSingleShot(true);
    rest_.setInterval(kMovingMilliseconds);
    connect(&rest_, &QTimer::timeout, this, &ExploreCanvas::Rest);
}

void ExploreCanvas::Rest() {
    rest_.stop();
    if (!moving_) return;
    moving_ = false;
    const bool found = FindExactLines();
    // Lines not stroked yet will be stroked exactly anyway.
    if (inside_.isNull() && !found) return;
    LetGoOfInside();
    figureStale_ = true;
    update();
}

bool ExploreCanvas::FigureWouldMove() const {
    return sinceShown_.isValid() && sinceShown_.elapsed() < kMovingMilliseconds;
}

bool ExploreCanvas::FindExactLines() {
    if (!shown_ || !shown_->contours.rough) return false;
    auto exact = std::make_shared<ExploreResult>(*shown_);
    exact->contours.rough = false;
    ApplyContours(exact->content, *exact->grid, exact->contours);
    shown_ = std::move(exact);
    layout_.reset();
    figureStale_ = true;
    return true;
}

void ExploreCanvas::SetRange(const ViewRange& range) {
    if (range != range_) {
        range_ = range;
        layout_.reset();
        figureStale_ = true;
        if (!movedPaint_.isActive()) movedPaint_.start();
    }
    RefreshPointer();
}

void ExploreCanvas::RefreshPointer() {
    if (!onPointer) return;
    if (pointer_ && MapRect().contains(*pointer_)) {
        onPointer(ValueAt(*pointer_));
    } else {
        onPointer(std::nullopt);
    }
}

void ExploreCanvas::SetShown(std::shared_ptr<const ExploreResult> shown) {
    if (shown == shown_) return;
    shown_ = std::move(shown);
    layout_.reset();
    figureStale_ = true;
    movedPaint_.stop();
    LetGoOfInside();
    shownStroked_ = false;
    moving_ = FigureWouldMove();
    sinceShown_.start();
    if (moving_) {
        rest_.start();
    } else {
        rest_.stop();
        // Rough lines that came late, to a view already at rest.
        FindExactLines();
    }
    update();
}

void ExploreCanvas::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    figureStale_ = true;
    update();
}

void ExploreCanvas::SetNotice(const QStringList& lines) {
    if (lines == notice_) return;
    notice_ = lines;
    figureStale_ = true;
    update();
}

FigureOptions ExploreCanvas::Options() const {
    FigureOptions options;
    options.xView = range_.x;
    options.yView = range_.y;
    options.smallestFontPixels = kSmallestTextPixels;
    if (labelColumnSize_ != size() || labelColumnWidth_ <= 0) {
        labelColumnWidth_ = WidestLabelWidth(QRectF(rect()), kSmallestTextPixels);
        labelColumnSize_ = size();
    }
    options.labelColumnWidth = labelColumnWidth_;
    return options;
}

const FigureLayout& ExploreCanvas::Layout() const {
    if (!layout_ || layoutRect_ != rect()) {
        const FigureContent empty;
        layout_ = LayOutFigure(QRectF(rect()), shown_ ? shown_->content : empty, Options());
        layoutRect_ = rect();
    }
    return *layout_;
}

QRectF ExploreCanvas::MapRect() const {
    return Layout().map;
}

MapGrid ExploreCanvas::MapPixels() const {
    const QRectF map = MapRect();
    const double ratio = devicePixelRatioF();
    return {std::max(1, static_cast<int>(std::lround(map.width() * ratio))),
            std::max(1, static_cast<int>(std::lround(map.height() * ratio)))};
}

MapGrid ExploreCanvas::MapPoints() const {
    const MapGrid pixels = MapPixels();
    return FitPointLimit(pixels.columns, pixels.rows);
}

QPointF ExploreCanvas::ValueAt(QPointF position) const {
    const FigureLayout& l = Layout();
    return {ValueX(l, position.x()), ValueY(l, position.y())};
}

bool ExploreCanvas::MapPaintedStraight() const {
    return shown_ && shown_->content.contours.empty() && notice_.isEmpty() && inside_.isNull() &&
           devicePixelRatioF() == 1;
}

const QImage& ExploreCanvas::Figure() {
    const double ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const bool sameSize = figure_.size() == pixels && figure_.devicePixelRatio() == ratio;
    if (sameSize && !figureStale_) return figure_;
    // Painted over whole: a new figure reuses the pixels of the last.
    if (!sameSize) {
        // Opaque, as a widget's pixmap is.
        figure_ = QImage(pixels, QImage::Format_RGB32);
        figure_.setDevicePixelRatio(ratio);
    }
    figureStale_ = false;
    QPainter painter(&figure_);
    // As a painter on the widget itself starts.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    // The figure on show is not copied: its contour lines may hold many points.
    FigureContent empty;
    empty.title = title_;
    const FigureContent& content = shown_ ? shown_->content : empty;
    FigureOptions options = Options();
    options.paintMapInside = inside_.isNull();
    options.quickContours = moving_;
    options.contourBands = ContourBandsFor(pixels.height());
    // The layout of the figure on show is the one worked out for the update's questions.
    const FigureLayout layout = shown_ ? Layout() : LayOutFigure(QRectF(rect()), content, options);
    PaintFigure(painter, QRectF(rect()), layout, content, options);
    if (!inside_.isNull()) {
        DrawKeptInside(painter, layout);
    } else if (!content.contours.empty()) {
        if (!shownStroked_) ++strokedFigures_;
        shownStroked_ = true;
        KeepInside(layout);
    }
    PaintNotice(painter);
    return figure_;
}

void ExploreCanvas::KeepInside(const FigureLayout& layout) {
    const double ratio = figure_.devicePixelRatio();
    insideRect_ = layout.map.toAlignedRect();
    const QRect pixels(QPoint(static_cast<int>(std::lround(insideRect_.left() * ratio)),
                              static_cast<int>(std::lround(insideRect_.top() * ratio))),
                       insideRect_.size() * ratio);
    inside_ = CopyOnKeptThreads(figure_, pixels, std::move(spareInside_));
    inside_.setDevicePixelRatio(ratio);
    insideLayout_ = layout;
}

void ExploreCanvas::LetGoOfInside() {
    if (!inside_.isNull()) spareInside_ = std::move(inside_);
    inside_ = QImage();
}

// With nothing costly to keep, the figure is painted onto the widget, the map from its image: a
// new figure's million pixels are copied once, not into a kept picture and out of it again.
void ExploreCanvas::PaintStraight(QPainter& painter) const {
    PaintFigureOverWholeMap(painter, QRectF(rect()), Layout(), shown_->content, Options());
}

// Where the kept pixels go under the axes of now: their corners' x and y as they were drawn.
void ExploreCanvas::DrawKeptInside(QPainter& painter, const FigureLayout& layout) const {
    const QRectF from(insideRect_);
    const QPointF topLeft(DeviceX(layout, ValueX(insideLayout_, from.left())),
                          DeviceY(layout, ValueY(insideLayout_, from.top())));
    const QPointF bottomRight(DeviceX(layout, ValueX(insideLayout_, from.right())),
                              DeviceY(layout, ValueY(insideLayout_, from.bottom())));
    painter.save();
    painter.setClipRect(layout.map);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (QRectF(topLeft, bottomRight) != from) painter.fillRect(layout.map, EmptyMapColor());
    painter.drawImage(QRectF(topLeft, bottomRight), inside_, QRectF(inside_.rect()));
    painter.restore();
}

void ExploreCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (MapPaintedStraight()) {
        PaintStraight(painter);
    } else {
        painter.drawImage(QPointF(0, 0), Figure());
    }
    if (drag_ == Drag::Zoom && !band_.isNull()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRect(band_.normalized());
    }
    if (hasFocus()) {
        QPen focus(palette().highlight().color(), 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Over a picture, at the top of the map so that most of it stays in sight; over an empty map, in
// its middle. The first line is the headline, in bold.
void ExploreCanvas::PaintNotice(QPainter& painter) const {
    if (notice_.isEmpty()) return;
    const QRectF map = MapRect();
    if (shown_) painter.fillRect(map, kStaleVeil);
    QFont headline = font();
    headline.setBold(true);
    const QFontMetricsF plain(font()), bold(headline);
    const double width = map.width() - 2 * kNoticePadding;
    std::vector<QRectF> lineRects;
    double height = 0;
    for (qsizetype k = 0; k < notice_.size(); ++k) {
        const QFontMetricsF& metrics = k == 0 ? bold : plain;
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6),
                                                   Qt::TextWordWrap | Qt::AlignHCenter, notice_[k]);
        lineRects.push_back(QRectF(0, height, width, needed.height()));
        height += needed.height();
    }
    const double boxHeight = std::min(map.height(), height + 2 * kNoticePadding);
    const double top = shown_ ? map.top() : map.center().y() - boxHeight / 2;
    const QRectF box(map.left(), top, map.width(), boxHeight);
    painter.save();
    painter.setClipRect(map);
    painter.fillRect(box, kNoticeBackground);
    painter.setPen(QPen(kNoticeFrame, 1));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (!shown_) painter.drawLine(box.topLeft(), box.topRight());
    painter.setPen(Qt::black);
    for (qsizetype k = 0; k < notice_.size(); ++k) {
        painter.setFont(k == 0 ? headline : font());
        painter.drawText(
            lineRects[k].translated(box.left() + kNoticePadding, box.top() + kNoticePadding),
            Qt::TextWordWrap | Qt::AlignHCenter, notice_[k]);
    }
    painter.restore();
}

void ExploreCanvas::resizeEvent(QResizeEvent*) {
    if (onMapResize) onMapResize();
}

void ExploreCanvas::Request(const ViewRange& range, bool ongoing) {
    if (!IsExplorable(range)) return;
    if (onRangeRequest) onRangeRequest(WithinPrecision(range, MapPixels()), ongoing);
}

ViewRange ExploreCanvas::PannedBy(QPointF pixels) const {
    const QRectF map = MapRect();
    const double dx =
        -pixels.x() / map.width() * (rangeAtDragStart_.x.high - rangeAtDragStart_.x.low);
    const double dy =
        pixels.y() / map.height() * (rangeAtDragStart_.y.high - rangeAtDragStart_.y.low);
    return Panned(rangeAtDragStart_, dx, dy);
}

void ExploreCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!MapRect().contains(event->position())) return;
    const bool pan = event->button() == Qt::MiddleButton ||
                     (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier);
    if (!pan && event->button() != Qt::LeftButton) return;
    drag_ = pan ? Drag::Pan : Drag::Zoom;
    dragStart_ = event->position().toPoint();
    band_ = QRect();
    rangeAtDragStart_ = range_;
    ShowCursor(event->position());
}

void ExploreCanvas::ShowCursor(QPointF position) {
    if (drag_ == Drag::Pan) {
        setCursor(Qt::ClosedHandCursor);
    } else if (MapRect().contains(position)) {
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
    }
}

void ExploreCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    pointer_ = position;
    ShowCursor(position);
    RefreshPointer();
    if (drag_ == Drag::Pan) {
        Request(PannedBy(position - QPointF(dragStart_)), true);
    } else if (drag_ == Drag::Zoom) {
        band_ = QRect(dragStart_, position.toPoint()).intersected(MapRect().toAlignedRect());
        update();
    }
}

void ExploreCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = drag_;
    drag_ = Drag::None;
    ShowCursor(event->position());
    if (drag == Drag::Pan) {
        Request(PannedBy(event->position() - QPointF(dragStart_)), false);
    } else if (drag == Drag::Zoom) {
        const QRect band = QRect(dragStart_, event->position().toPoint())
                               .normalized()
                               .intersected(MapRect().toAlignedRect());
        update();
        if (band.width() < kSmallestBand || band.height() < kSmallestBand) return;
        const QPointF low = ValueAt(QPointF(band.left(), band.bottom() + 1));
        const QPointF high = ValueAt(QPointF(band.right() + 1, band.top()));
        Request({{low.x(), high.x()}, {low.y(), high.y()}}, false);
    }
}

void ExploreCanvas::wheelEvent(QWheelEvent* event) {
    pointer_ = event->position();
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0 || !MapRect().contains(event->position())) return;
    const QPointF about = ValueAt(event->position());
    Request(
        LimitedZoomAbout(range_, about.x(), about.y(), std::pow(kWheelZoom, notches), MapPixels()),
        false);
    event->accept();
}

void ExploreCanvas::ZoomAboutCentre(double factor) {
    Request(LimitedZoomAbout(range_, (range_.x.low + range_.x.high) / 2,
                             (range_.y.low + range_.y.high) / 2, factor, MapPixels()),
            false);
}

void ExploreCanvas::keyPressEvent(QKeyEvent* event) {
    const double width = range_.x.high - range_.x.low;
    const double height = range_.y.high - range_.y.low;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (onBack) onBack();
            return;
        case Qt::Key_Left:
            if (alt) {
                if (onBack) onBack();
            } else {
                Request(Panned(range_, -width * kKeyPanShare, 0), false);
            }
            return;
        case Qt::Key_Home:
            if (onHome) onHome();
            return;
        case Qt::Key_Right:
            Request(Panned(range_, width * kKeyPanShare, 0), false);
            return;
        case Qt::Key_Up:
            Request(Panned(range_, 0, height * kKeyPanShare), false);
            return;
        case Qt::Key_Down:
            Request(Panned(range_, 0, -height * kKeyPanShare), false);
            return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomAboutCentre(kKeyZoom);
            return;
        case Qt::Key_Minus:
            ZoomAboutCentre(1 / kKeyZoom);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ExploreCanvas::changeEvent(QEvent* event) {
    // The notice is in the widget's font.
    if (event->type() == QEvent::FontChange) {
        figureStale_ = true;
        layout_.reset();
    }
    QWidget::changeEvent(event);
}

void ExploreCanvas::leaveEvent(QEvent*) {
    pointer_.reset();
    RefreshPointer();
}
