#pragma once
// The exploring view's surface: the view's function as a mesh over its range, sampled on worker
// threads (only the newest request shown), turned by dragging, zoomed by the wheel, set back by
// Home. While it turns it is drawn from a coarser mesh; a moment after the last move, in full.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "figure/surface_figure.h"
#include "figure/view_range.h"
#include "window/explore_evaluator.h"

// What the surface is of: the view's function, range, colours and parameters.
struct ExploreSurfaceSubject {
    std::string expression;
    ViewRange range;
    bool logScale = false;
    FigureColors colors;
    uint64_t colorsVersion = 0;  // the view's count of its colour changes
    ExploreContours contours;
    ParameterSet parameters;
};

class ExploreSurface : public QWidget {
    Q_OBJECT
  public:
    explicit ExploreSurface(QWidget* parent, ExploreEvaluator::Sampler sampler = {});

    // Asks for the mesh of the subject unless it has been asked for already; new colours alone
    // recolour the mesh on show.
    void SetSubject(const ExploreSurfaceSubject& subject);
    // The surface's title while it has no mesh yet.
    void SetTitle(const QString& title);
    // The text typed now is refused: the surface on show is dimmed as out of date.
    void SetOutOfDate(bool outOfDate);
    bool OutOfDate() const { return outOfDate_; }

    const SurfaceView& View() const { return view_; }
    // Returns whether the view is new; then it looks again under the pointer.
    bool SetView(const SurfaceView& view);
    ExploreEvaluator& Evaluator() { return *evaluator_; }
    // The newest mesh's result on show, and its surface in the colours of now; null before the
    // first.
    const std::shared_ptr<const ExploreResult>& Shown() const { return shown_; }
    const std::shared_ptr<const SurfaceContent>& Content() const { return content_; }
    // Drawn from the coarser mesh, as while it turns.
    bool Turning() const { return turning_; }
    // The mesh point drawn under a widget position, if any.
    std::optional<SurfacePick> PickAt(QPointF position) const;
    // Tells onPointer again what lies under the pointer, as the surface under it has changed.
    void RefreshPointer();

    // The mesh point under the pointer; none off the surface or once the pointer leaves.
    std::function<void(std::optional<SurfacePick> pick)> onPointer;
    std::function<void(const SurfaceView& view)> onViewChanged;
    std::function<void()> onBack;

    // How long after the last turn or zoom the full mesh is drawn again.
    static constexpr int kSettleMilliseconds = 150;
    // Draws the full mesh now, as that time's end does.
    void Settle();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void ShowResult(const std::shared_ptr<const ExploreResult>& result);
    // A turn or zoom: drawn coarse until the timer runs out. Returns whether the view is new.
    bool Turn(const SurfaceView& view);
    SurfaceOptions Options() const;
    // The figure, painted anew only after what it shows has changed: a hover paints only the mark.
    const QPixmap& Figure();
    void PaintMark(QPainter& painter) const;

    ExploreEvaluator* evaluator_;
    ExploreSurfaceSubject subject_;
    GridSettings requested_;
    std::string requestedExpression_;
    ParameterSet requestedParameters_;
    bool anyRequest_ = false;
    std::shared_ptr<const ExploreResult> shown_;
    std::shared_ptr<const SurfaceContent> content_;
    QString title_;
    bool outOfDate_ = false;
    SurfaceView view_;
    SurfaceView viewAtDragStart_;
    std::optional<QPoint> dragStart_;
    bool turning_ = false;
    QTimer settle_;
    std::optional<QPointF> pointer_;
    std::optional<SurfacePick> pick_;
    QPixmap figure_;  // null while out of date
};
