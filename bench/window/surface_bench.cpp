// A turn step of the exploring view's surface at 100 x 100 mesh points, as a drag makes it: the
// pointer's move handled and the surface painted, drawn from the coarser mesh while it turns
// (first argument 0) and from the full mesh (1, as when the pointer rests), without and with
// contour lines at the 20 band edges of 21 levels (second argument 0, 1). Against the map's
// update of the same grid: sampling 100 x 100 points, making its figure and painting it at the
// same size. A turn must keep 30 frames a second: the frames_per_second counter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "engine/expression.h"
#include "figure/figure_content.h"
#include "figure/figure_painter.h"
#include "figure/surface_mesh.h"
#include "figure/view_range.h"
#include "plot/sampling.h"
#include "window/explore_surface.h"
#include "window/explore_surface_switch.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr const char* kExpression = "Sin(x^2 + Y^2) / (x^2 + Y^2)";
const ViewRange kRange{{-5, 5}, {-5, 5}};
// The size of the view as it opens.
constexpr QSize kViewSize(820, 660);

void Send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_SurfaceTurnStep(benchmark::State& state) {
    FrmZephyl form;
    form.TxtExpression->SetText(kExpression);
    form.TxtLevels->SetText("21");
    ExploreView view(&form, form.ExplorerLink());
    if (state.range(1) != 0) view.SetContours(ContourChoice{}, false);
    view.resize(kViewSize);
    view.show();
    view.Switch->SetMode(ExploreMode::Surface);
    view.SetRange(kRange);
    ExploreSurface* surface = view.Surface;
    while (!surface->Content() || surface->Evaluator().Busy()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    if (surface->Content()->mesh.settings.xLines != kDefaultSurfaceLines) {
        state.SkipWithError("the mesh is not of the default resolution");
        return;
    }
    const bool full = state.range(0) == 1;
    const QPointF start(surface->width() / 2.0, surface->height() / 2.0);
    Send(surface, QEvent::MouseButtonPress, start, Qt::LeftButton);
    double dx = 0;
    for (auto _ : state) {
        dx = dx >= 200 ? -200 : dx + 2;
        Send(surface, QEvent::MouseMove, start + QPointF(dx, dx / 4), Qt::LeftButton);
        // As the timer after the last move would: the full mesh at the new angles.
        if (full) surface->Settle();
        surface->repaint();
    }
    Send(surface, QEvent::MouseButtonRelease, start, Qt::NoButton);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["widget_pixels"] = surface->width() * surface->height();
}
BENCHMARK(BM_SurfaceTurnStep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The map of the same 100 x 100 grid brought up to date as the view does, onto a picture the size
// of the surface's.
void BM_MapUpdateOfTheSameGrid(benchmark::State& state) {
    FrmZephyl form;
    ExploreView view(&form, form.ExplorerLink());
    view.resize(kViewSize);
    view.show();
    QApplication::processEvents();
    const QSize size = view.Surface->size();
    FigureColors colors;
    colors.levels = form.Levels();
    colors.levelCount = 100;
    CExpression engine;
    engine.SetExpression(kExpression);
    const GridSettings s = CentredGrid(kRange, {kDefaultSurfaceLines, kDefaultSurfaceLines}, false);
    QPixmap picture(size);
    FigureOptions options;
    options.xView = kRange.x;
    options.yView = kRange.y;
    for (auto _ : state) {
        const GridResult grid = SampleGrid(engine, s, SamplingControl{});
        const FigureContent content = MakeFigureContent(grid, colors, kExpression);
        QPainter painter(&picture);
        PaintFigure(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, options);
    }
    state.counters["updates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapUpdateOfTheSameGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
