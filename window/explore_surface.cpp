/*
 * Shows a sampled function as a mesh seen from view_, through a pixmap kept between paints.
 * SetSubject sends a grid to the evaluator; its Finished signal leads to ShowResult, which builds
 * the coloured content. A change of the picture nulls figure_ and calls update(), and the next
 * paintEvent has Figure() paint it again before the mark and the focus frame go on top. Turns by
 * pointer, wheel and arrow keys go through Turn, which makes Options() ask for a coarser step
 * until Settle. Painting, picking and the mark share Options(), so they agree on where a point
 * lies.
 */
#include "window/explore_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

#include "figure/figure_painter.h"
#include "figure/surface_contours.h"
#include "figure/surface_mesh.h"
#include "window/explore_surface_turn.h"
#include "window/kept_picture.h"

namespace {

// Qt gives wheel angles in eighths of a degree and a usual notch is 15 degrees, hence 120. A
// fine-grained wheel that reports 30 counts as a quarter of a notch.
constexpr double kWheelNotch = 120;
constexpr double kKeyZoomNotches = 1;
// The figure's text stays readable in a small window, as on the map: about 9 points.
constexpr int kSmallestTextPixels = 12;
constexpr double kMarkRadius = 4;
// As the map's: an out-of-date picture is seen through this much white.
const QColor kOutOfDateVeil(255, 255, 255, 150);

}  // namespace

ExploreSurface::ExploreSurface(QWidget* parent, ExploreEvaluator::Sampler sampler)
    : QWidget(parent), evaluator_(new ExploreEvaluator(this, std::move(sampler))) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and hovering would pick
    // nothing.
    setMouseTracking(true);
    // Qt then leaves the background unfilled, so paintEvent has to cover the widget itself; the
    // figure's pixmap does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // It can be taken anywhere and turned.
    setCursor(Qt::OpenHandCursor);
    // Starting a running timer begins its wait again, so the full mesh returns only after a pause
    // and not in the middle of a drag.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { Settle(); });
    connect(evaluator_, &ExploreEvaluator::Finished, this,
            [this](const std::shared_ptr<const ExploreResult>& result) { ShowResult(result); });
}

// The subject is stored before anything is compared, so a result still on its way is coloured by
// the newest subject. Contours are not compared: a caller that changes only them must raise
// colorsVersion too, as ExploreView does.
void ExploreSurface::SetSubject(const ExploreSurfaceSubject& subject) {
    const bool recolor = subject.colorsVersion != subject_.colorsVersion;
    subject_ = subject;
    const GridSettings grid =
        SurfaceMeshGrid(subject.range, kDefaultSurfaceLines, subject.logScale);
    // anyRequest_ makes the first subject ask even if it happens to equal the members' initial
    // values.
    if (!anyRequest_ || !SameGrid(grid, requested_) || requestedExpression_ != subject.expression ||
        requestedParameters_ != subject.parameters) {
        anyRequest_ = true;
        requested_ = grid;
        requestedExpression_ = subject.expression;
        requestedParameters_ = subject.parameters;
        evaluator_->Request({subject.expression, grid, subject.colors, subject.colorsVersion,
                             subject.contours, subject.parameters});
    } else if (recolor && shown_) {
        // The grid is still right, so the mesh on show is built again from it without sampling the
        // function.
        ShowResult(shown_);
    }
}

void ExploreSurface::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    // The title is painted only while there is no mesh; later the content carries its own, and the
    // picture need not be redrawn.
    if (!content_) {
        figure_ = QPixmap();
        update();
    }
}

void ExploreSurface::SetOutOfDate(bool outOfDate) {
    if (outOfDate == outOfDate_) return;
    outOfDate_ = outOfDate;
    figure_ = QPixmap();
    update();
}

// The tidied view is compared, so a turn pushed further against a limit counts as no change and
// costs no repaint. The pointer is looked up before onViewChanged runs, so the listener finds the
// pick already renewed.
bool ExploreSurface::SetView(const SurfaceView& view) {
    const SurfaceView tidy = Tidied(view);
    if (tidy.azimuth == view_.azimuth && tidy.elevation == view_.elevation &&
        tidy.zoom == view_.zoom) {
        return false;
    }
    view_ = tidy;
    figure_ = QPixmap();
    update();
    // Another point may be under the pointer.
    RefreshPointer();
    if (onViewChanged) onViewChanged(view_);
    return true;
}

// In the subject's colours and contours as they are now, which may be newer than the request's.
void ExploreSurface::ShowResult(const std::shared_ptr<const ExploreResult>& result) {
    auto content = std::make_shared<SurfaceContent>(
        MakeSurfaceContent(*result->grid, subject_.colors, result->content.title));
    content->figure.subtitle = result->content.subtitle;
    ApplyContours(content->figure, *result->grid, subject_.contours);
    // Cut once for every frame of this mesh: about as long as painting one.
    KeepContourPieces(*content);
    // Keeping the result lets SetSubject recolour later from the same grid.
    shown_ = result;
    content_ = content;
    figure_ = QPixmap();
    update();
    RefreshPointer();
}

SurfaceOptions ExploreSurface::Options() const {
    SurfaceOptions options;
    options.view = view_;
    // A step of 1 draws the full mesh; the coarser step is worked out from the mesh itself, so it
    // needs content.
    options.step = turning_ && content_ ? TurningStep(content_->mesh) : 1;
    options.smallestFontPixels = kSmallestTextPixels;
    options.labelColumnWidth = WidestLabelWidth(QRectF(rect()), kSmallestTextPixels);
    return options;
}

std::optional<SurfacePick> ExploreSurface::PickAt(QPointF position) const {
    if (!content_) return std::nullopt;
    return PickSurfaceAt(QRectF(rect()), *content_, Options(), position);
}

// Uses the remembered pointer_, so it can run without a mouse event, after a new mesh, view or
// size.
void ExploreSurface::RefreshPointer() {
    pick_ = pointer_ ? PickAt(*pointer_) : std::nullopt;
    update();
    if (onPointer) onPointer(pick_);
}

bool ExploreSurface::Turn(const SurfaceView& view) {
    // The flag is set before SetView, because SetView picks under the pointer at once and must do
    // so on the coarse mesh.
    turning_ = true;
    settle_.start();
    return SetView(view);
}

void ExploreSurface::Settle() {
    turning_ = false;
    figure_ = QPixmap();
    update();
}

const QPixmap& ExploreSurface::Figure() {
    return KeptPicture(figure_, *this, [this](QPainter& painter) {
        if (content_) {
            PaintSurface(painter, QRectF(rect()), *content_, Options());
            if (outOfDate_) painter.fillRect(rect(), kOutOfDateVeil);
            return;
        }
        // Before the first mesh: the title over white, as the map's figure starts.
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         ShownTitle(title_));
    });
}

void ExploreSurface::PaintMark(QPainter& painter) const {
    if (!pick_ || !content_) return;
    const SurfaceBox box = SurfaceBoxOf(*content_);
    // The mark is projected afresh from the pick's own coordinates on each paint, so it sits on
    // its mesh point and not at the pointer.
    const ProjectedPoint at = SurfaceProjectionIn(QRectF(rect()), *content_, Options())
                                  .Project(Normalised(box, pick_->x, pick_->y, pick_->f));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(at.x, at.y), kMarkRadius, kMarkRadius);
}

void ExploreSurface::paintEvent(QPaintEvent*) {
    const QPixmap& figure = Figure();
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), figure);
    PaintMark(painter);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide straddles its line: in a widget 400 wide the sides lie at 1 and 399 and
        // cover 0 to 2 and 398 to 400, just inside the edges.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void ExploreSurface::resizeEvent(QResizeEvent*) {
    figure_ = QPixmap();
    RefreshPointer();
}

void ExploreSurface::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    dragStart_ = event->position().toPoint();
    // Each move is measured from this view and not from the last one, so nothing adds up and
    // dragging back to the start restores it. A drag 40 pixels to the right lowers the azimuth by
    // 20 degrees.
    viewAtDragStart_ = view_;
    setCursor(Qt::ClosedHandCursor);
}

void ExploreSurface::mouseMoveEvent(QMouseEvent* event) {
    // Set before Turn, whose pick reads it. When Turn finds a new view it has refreshed the
    // pointer already; otherwise that is done below.
    pointer_ = event->position();
    const QPointF moved = event->position() - QPointF(dragStart_.value_or(QPoint()));
    // A turn looks under the pointer itself.
    if (!dragStart_ || !Turn(TurnedByDrag(viewAtDragStart_, moved.x(), moved.y()))) {
        RefreshPointer();
    }
}

void ExploreSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragStart_) return;
    const QPointF moved = event->position() - QPointF(*dragStart_);
    dragStart_.reset();
    setCursor(Qt::OpenHandCursor);
    Turn(TurnedByDrag(viewAtDragStart_, moved.x(), moved.y()));
}

void ExploreSurface::wheelEvent(QWheelEvent* event) {
    pointer_ = event->position();
    // An angle of 240 is two notches forward, a zoom of 1.25 * 1.25 = 1.5625 times before tidying.
    // A purely sideways scroll gives 0 and changes nothing.
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0) return;
    Turn(ZoomedByNotches(view_, notches));
    event->accept();
}

void ExploreSurface::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Home:
            // A single jump and no motion, so it does not switch to the coarse mesh as Turn would.
            SetView(DefaultSurfaceView());
            return;
        case Qt::Key_Backspace:
            if (onBack) onBack();
            return;
        case Qt::Key_Left:
            if (event->modifiers() & Qt::AltModifier) {
                if (onBack) onBack();
            } else {
                // The arrows turn in the same sense as a drag: right lowers the azimuth and down
                // raises the elevation, here by 10 degrees a press.
                Turn(TurnedBy(view_, kKeyTurnDegrees, 0));
            }
            return;
        case Qt::Key_Right:
            Turn(TurnedBy(view_, -kKeyTurnDegrees, 0));
            return;
        case Qt::Key_Up:
            Turn(TurnedBy(view_, 0, -kKeyTurnDegrees));
            return;
        case Qt::Key_Down:
            Turn(TurnedBy(view_, 0, kKeyTurnDegrees));
            return;
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key, so both enlarge.
        case Qt::Key_Equal:
            Turn(ZoomedByNotches(view_, kKeyZoomNotches));
            return;
        case Qt::Key_Minus:
            Turn(ZoomedByNotches(view_, -kKeyZoomNotches));
            return;
        default:
            // The base class ignores the key, which lets the parent widget have it.
            QWidget::keyPressEvent(event);
    }
}

void ExploreSurface::leaveEvent(QEvent*) {
    // Forgotten first, so the refresh clears the mark and tells onPointer that nothing is there.
    pointer_.reset();
    RefreshPointer();
}
