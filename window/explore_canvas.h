#pragma once
// The exploring view's figure surface: paints the newest figure over the view's range and turns
// the pointer and the keys into zooms and pans, which it hands to its owner.
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "figure/figure_layout.h"
#include "figure/view_range.h"

class QPainter;

struct ExploreResult;

class ExploreCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit ExploreCanvas(QWidget* parent);

    void SetRange(const ViewRange& range);
    const ViewRange& Range() const { return range_; }
    void SetShown(std::shared_ptr<const ExploreResult> shown);
    const std::shared_ptr<const ExploreResult>& Shown() const { return shown_; }
    void SetTitle(const QString& title);
    // A notice over the map (a refusal): the picture under it, if any, is dimmed as out of date.
    // Empty lines, none.
    void SetNotice(const QStringList& lines);
    const QStringList& Notice() const { return notice_; }

    // How the figure is laid out and painted in the widget.
    FigureOptions Options() const;
    // Where the figure's parts are in the widget.
    const FigureLayout& Layout() const;
    // The map's place in the widget, and how many grid points across and down it shows.
    QRectF MapRect() const;
    MapGrid MapPoints() const;
    // The map's size in device pixels, which the view's precision must tell apart.
    MapGrid MapPixels() const;
    // The x and y at a widget position.
    QPointF ValueAt(QPointF position) const;
    // Tells onPointer again where the pointer is, as the view under it has changed.
    void RefreshPointer();
    // How many figures have had their contour lines stroked: once for each figure shown, however
    // many ranges the view passes through before the next one comes (and whether stroked quickly
    // and then again exactly at rest).
    int StrokedFigures() const { return strokedFigures_; }
    // The figure on show came soon after the one before (the view is moving: a drag, a slider,
    // Play), so its lines are stroked quickly; a short while after the last figure the view is
    // at rest and its lines are stroked exactly.
    bool Moving() const { return moving_; }
    // The view is at rest: the lines on show, if stroked quickly, are stroked exactly, and if
    // rough, found again on the whole grid.
    void Rest();
    // A figure that came now would be one of a moving view's: its lines may be rough.
    bool FigureWouldMove() const;

    // A new range the user asked for: zoomed, panned (while the drag goes on, `ongoing` is set,
    // and the last one of the gesture comes without it).
    std::function<void(const ViewRange& range, bool ongoing)> onRangeRequest;
    std::function<void()> onBack, onHome, onMapResize;
    // The pointer's x and y over the map; none once it leaves.
    std::function<void(std::optional<QPointF> position)> onPointer;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    enum class Drag { None, Zoom, Pan };

    ViewRange PannedBy(QPointF pixels) const;
    void ZoomAboutCentre(double factor);
    void Request(const ViewRange& range, bool ongoing);
    // The figure with its notice, painted anew only after what it shows has changed: its contour
    // lines can hold tens of thousands of points, too many to stroke again on every paint.
    const QImage& Figure();
    // The map's inside as it was last painted with its lines, kept to be shown moved and
    // stretched with the axes (or as it is) until the next figure comes: its lines are not
    // stroked again for every range the view passes through.
    void KeepInside(const FigureLayout& layout);
    // inside_ null, its pixels kept for the next figure's.
    void LetGoOfInside();
    // shown_ with its rough lines found again on the whole grid; false if they were not rough.
    bool FindExactLines();
    void DrawKeptInside(QPainter& painter, const FigureLayout& layout) const;
    void PaintNotice(QPainter& painter) const;
    // Without contour lines or a notice over it, the figure is painted straight onto the widget,
    // its map from its image, at every paint: nothing is kept.
    bool MapPaintedStraight() const;
    void PaintStraight(QPainter& painter) const;
    // A cross over the map, a closed hand while panning, the arrow elsewhere.
    void ShowCursor(QPointF position);

    ViewRange range_;
    std::shared_ptr<const ExploreResult> shown_;
    QString title_;
    QStringList notice_;
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    QRect band_;
    ViewRange rangeAtDragStart_;
    std::optional<QPointF> pointer_;  // where the pointer is over the widget, while it is
    // An image, not a pixmap, so that the contour lines are stroked into it on several threads.
    QImage figure_;
    bool figureStale_ = true;  // figure_ no longer shows what is to be shown
    QImage inside_;            // of shown_, while it has contour lines; null otherwise
    // The last inside_'s pixels, which the next one is copied into: fresh pages cost more than
    // the copy.
    QImage spareInside_;
    FigureLayout insideLayout_;  // where inside_ was painted
    QRect insideRect_;           // the pixels of the widget it holds
    int strokedFigures_ = 0;
    bool shownStroked_ = false;  // shown_'s lines have been stroked, quickly or exactly
    bool moving_ = false;
    QElapsedTimer sinceShown_;  // since the last figure came
    QTimer rest_;
    // Layout() of layoutRect_, range_ and shown_, worked out once for the many questions of an
    // update (the map's place, its pixels, the pointer's x and y); none once one of them changes.
    mutable std::optional<FigureLayout> layout_;
    mutable QRect layoutRect_;
    // The width of the labels' column for labelColumnRect_'s size: finding its font takes longer
    // than many a figure's layout, and an update asks for it several times.
    mutable double labelColumnWidth_ = 0;
    mutable QSize labelColumnSize_;
    // A new range is painted with the figure on show only if its own figure has not come within
    // a frame's time: a quick update goes straight to its figure, without a frame in between
    // that would take a core from the sampling.
    QTimer movedPaint_;
};
