// The exploring view's figure is kept as a picture between paints: what the canvas shows must be
// what painting the figure afresh would show, after every change of what it shows, and the
// rubber band and the focus frame must never be kept in that picture.
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "canvas_reference.h"
#include "explore_fixture.h"
#include "window/explore_view.h"

namespace {

class ExploreCanvasTest : public ExploreViewTest {
  protected:
    void SetUp() override {
        ExploreViewTest::SetUp();
        form->TxtExpression->SetText("x*x + y*y");
        view = std::make_unique<ExploreView>(form.get(), form->ExplorerLink());
        view->SetContours(ContourChoice{}, true);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        WaitForView();
    }
    ExploreCanvas& Canvas() { return *view->Canvas; }
    // Until the newest figure is on show and the view is at rest, its lines stroked exactly.
    void WaitForView() {
        ExploreViewTest::WaitForView();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Canvas().Moving(); }, kWaitMs));
    }
    // A canvas that has painted nothing before, given what the view's canvas shows.
    QImage FreshCanvasGrab(const QString& title) {
        ExploreCanvas fresh(nullptr);
        fresh.resize(Canvas().size());
        fresh.SetRange(Canvas().Range());
        fresh.SetShown(Canvas().Shown());
        fresh.SetTitle(title);
        fresh.SetNotice(Canvas().Notice());
        return Grabbed(fresh);
    }
};

TEST_F(ExploreCanvasTest, ShowsTheSamePixelsAsTheFigurePaintedAfresh) {
    Canvas().clearFocus();
    ASSERT_FALSE(Canvas().Shown()->content.contours.empty());
    const QString title = QStringLiteral("x*x + y*y");
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title));
    // Painted again from the kept picture: still the same.
    Canvas().repaint();
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title));
}

TEST_F(ExploreCanvasTest, EveryChangeOfWhatItShowsIsPaintedAnew) {
    Canvas().clearFocus();
    const QString title = QStringLiteral("x*x + y*y");
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"notice",
         [&] {
             Canvas().SetNotice({QStringLiteral("Refused"), QStringLiteral("why")});
         }},
        {"notice gone", [&] { Canvas().SetNotice({}); }},
        {"range",
         [&] {
             view->SetRange({{0.5, 1.5}, {0.5, 1.5}});
         }},
        {"size", [&] { view->resize(view->size() + QSize(60, 40)); }},
        {"contours off", [&] { view->SetContours(std::nullopt, false); }},
    };
    for (const auto& [name, change] : changes) {
        Grabbed(Canvas());  // the kept picture is of what was shown before the change
        change();
        WaitForView();
        QApplication::processEvents();
        EXPECT_EQ(Grabbed(Canvas()), FreshCanvasGrab(title)) << name;
    }
}

// While the view passes through ranges whose grids are not ready yet, the lines on show move with
// the map as they were drawn: many thousands of points are not stroked again for every step.
TEST_F(ExploreCanvasTest, ContourLinesAreStrokedOnceForEachFigure) {
    constexpr double kHeldBelow = -1000;
    auto hold = std::make_shared<std::atomic<bool>>(true);
    view = std::make_unique<ExploreView>(
        form.get(), form->ExplorerLink(),
        [hold](CExpression& engine, const GridSettings& s, const SamplingControl& control) {
            while (s.xMin < kHeldBelow && hold->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return SampleGrid(engine, s, control);
        });
    view->SetContours(ContourChoice{}, false);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    WaitForView();
    Grabbed(Canvas());
    const int stroked = Canvas().StrokedFigures();
    ASSERT_GT(stroked, 0);
    const QImage shown = Grabbed(Canvas());
    for (int k = 1; k <= 3; ++k) {
        view->SetRange({{-5000.0 - k, -4000}, {0, 1}});
        Canvas().repaint();
    }
    EXPECT_EQ(Canvas().StrokedFigures(), stroked);
    EXPECT_NE(Grabbed(Canvas()), shown) << "the lines move with the axes";
    hold->store(false);
    WaitForView();
    Grabbed(Canvas());
    EXPECT_EQ(Canvas().StrokedFigures(), stroked + 1);
    EXPECT_FALSE(Canvas().Shown()->content.contours.empty());
}

// A figure that comes hard on the heels of the one before is one of a moving view: its lines are
// stroked quickly, without antialiasing; once no figure has come for a while, they are stroked
// exactly, as a figure at rest is painted.
TEST_F(ExploreCanvasTest, AMovingViewIsStrokedQuicklyAndExactlyOnceAtRest) {
    const QString title = QStringLiteral("x*x + y*y");
    const auto before = Canvas().Shown();
    view->SetRange({{0.5, 1.5}, {0.5, 1.5}});
    WaitForView();
    const auto after = Canvas().Shown();
    ASSERT_NE(before, after);
    ASSERT_FALSE(after->content.contours.empty());

    ExploreCanvas canvas(nullptr);
    canvas.resize(Canvas().size());
    canvas.SetRange(Canvas().Range());
    canvas.SetTitle(title);
    canvas.SetShown(before);
    EXPECT_FALSE(canvas.Moving()) << "the first figure comes to a view at rest";
    canvas.SetShown(after);
    ASSERT_TRUE(canvas.Moving());
    const QImage quick = FigurePaintedStraight(canvas, title, true);
    const QImage exact = FigurePaintedStraight(canvas, title);
    ASSERT_NE(quick, exact);
    EXPECT_EQ(Grabbed(canvas), quick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !canvas.Moving(); }, kWaitMs));
    EXPECT_EQ(Grabbed(canvas), exact);
    EXPECT_EQ(canvas.StrokedFigures(), 1) << "a figure counts once, however it was stroked";
}

// The labelled lines are stroked into the kept picture on several threads: at rest and moving,
// with the pointer over the map and its readout changing, the canvas shows what one stroke paints.
TEST_F(ExploreCanvasTest, LinesStrokedOnSeveralThreadsShowWhatOneStrokePaints) {
    const QString title = QStringLiteral("x*x + y*y");
    ASSERT_TRUE(Canvas().Shown()->content.contourLabels);
    const QPoint over = Canvas().MapRect().center().toPoint();
    const QString readout = view->LblReadout->text();
    for (QPoint at : {over, over + QPoint(7, 5)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Canvas().mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Canvas(), &move);
    }
    QApplication::processEvents();
    EXPECT_NE(view->LblReadout->text(), readout) << "the readout follows the pointer";
    Canvas().clearFocus();
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title)) << "at rest";

    const auto before = Canvas().Shown();
    view->SetRange({{0.25, 1.75}, {0.5, 1.5}});
    WaitForView();
    ExploreCanvas canvas(nullptr);
    canvas.resize(Canvas().size());
    canvas.SetRange(Canvas().Range());
    canvas.SetTitle(title);
    canvas.SetShown(before);
    canvas.SetShown(Canvas().Shown());
    ASSERT_TRUE(canvas.Moving());
    EXPECT_EQ(Grabbed(canvas), FigurePaintedStraight(canvas, title, true)) << "moving";
}

bool SameLines(const std::vector<ContourSet>& a, const std::vector<ContourSet>& b) {
    const auto samePoint = [](ContourPoint p, ContourPoint q) { return p.x == q.x && p.y == q.y; };
    const auto sameLine = [&](const ContourLine& p, const ContourLine& q) {
        return p.closed == q.closed && std::equal(p.points.begin(), p.points.end(),
                                                  q.points.begin(), q.points.end(), samePoint);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& p, const auto& q) {
        return p.level == q.level &&
               std::equal(p.lines.begin(), p.lines.end(), q.lines.begin(), q.lines.end(), sameLine);
    });
}

TEST(RoughContourStep, LeavesAtLeastTheRoughLinesTheShorterWay) {
    const struct {
        int16_t xLines, yLines;
        int step;
    } cases[]{{249, 1000, 1}, {499, 499, 1},   {500, 500, 2}, {1000, 600, 2},
              {750, 750, 3},  {1000, 1000, 4}, {2, 2, 1},     {0, 0, 1}};
    for (const auto& c : cases) {
        GridSettings s;
        s.xLines = c.xLines;
        s.yLines = c.yLines;
        EXPECT_EQ(RoughContourStep(s), c.step) << c.xLines << " x " << c.yLines;
        EXPECT_GE(std::min<int>(c.xLines, c.yLines) / c.step,
                  std::min<int>({c.xLines, c.yLines, kRoughLines}));
    }
}

// A moving view's lines are found on a thinned grid, a fraction of the work; once it rests they
// are found on the whole grid, and the picture is that of a figure that came at rest.
TEST_F(ExploreCanvasTest, AMovingViewsLinesAreRoughUntilItRests) {
    const QString title = QStringLiteral("x*x + y*y");
    view->resize(1000, 900);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !view->Evaluator().Busy() && !Canvas().FigureWouldMove() &&
                   Canvas().Shown()->grid->settings.xLines == Canvas().MapPoints().columns;
        },
        kWaitMs));
    ASSERT_GT(RoughContourStep(Canvas().Shown()->grid->settings), 1) << "a map too small to thin";
    std::vector<std::shared_ptr<const ExploreResult>> finished;
    QObject::connect(&view->Evaluator(), &ExploreEvaluator::Finished,
                     [&](const std::shared_ptr<const ExploreResult>& r) { finished.push_back(r); });
    view->SetRange({{0.5, 1.5}, {0.5, 1.5}});
    ExploreViewTest::WaitForView();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0]->contours.rough) << "the first step comes to a view at rest";
    // The next steps come hard on its heels, unless a busy machine holds the test up for long.
    for (int step = 1; step <= 5 && !finished.back()->contours.rough; ++step) {
        view->SetRange({{0.5 + 0.1 * step, 1.5 + 0.1 * step}, {0.5, 1.5}});
        ExploreViewTest::WaitForView();
    }
    const std::shared_ptr<const ExploreResult> rough = finished.back();
    ASSERT_TRUE(rough->contours.rough);
    const GridResult& grid = *rough->grid;
    FigureContent expected = rough->content;
    AddContours(expected, ThinnedGrid(grid, RoughContourStep(grid.settings)), ContourChoice{});
    EXPECT_TRUE(SameLines(rough->content.contours, expected.contours));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Canvas().Moving(); }, kWaitMs));
    const std::shared_ptr<const ExploreResult> rested = Canvas().Shown();
    ASSERT_EQ(rested->grid, rough->grid);
    EXPECT_FALSE(rested->contours.rough);
    AddContours(expected, grid, ContourChoice{});
    EXPECT_TRUE(SameLines(rested->content.contours, expected.contours));
    EXPECT_FALSE(SameLines(rested->content.contours, rough->content.contours));
    EXPECT_EQ(view->Shown(), rested);
    Canvas().clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(Grabbed(Canvas()), FreshCanvasGrab(title));
}

TEST_F(ExploreCanvasTest, TheRubberBandAndTheFocusFrameAreNotKept) {
    ExploreCanvas& canvas = Canvas();
    canvas.clearFocus();
    const QImage before = Grabbed(canvas);
    const QPoint start = canvas.MapRect().center().toPoint();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, start);
    ASSERT_TRUE(canvas.hasFocus());
    QTest::mouseMove(&canvas, start + QPoint(40, 40));
    const QImage dragging = Grabbed(canvas);
    EXPECT_NE(dragging.pixel(start + QPoint(20, 0)), before.pixel(start + QPoint(20, 0)))
        << "the band's edge is drawn";
    // Released as a click: no zoom, and the band is gone.
    QTest::mouseMove(&canvas, start + QPoint(1, 1));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + QPoint(1, 1));
    canvas.clearFocus();
    EXPECT_EQ(Grabbed(canvas), before);
}

// Without contour lines the figure is painted straight onto the widget, its map from its image
// without the fill under it: the pixels must still be the figure painted afresh, with the map
// where it was drawn, moved with the axes while a new range waits for its grid, at odd sizes, and
// with the rubber band and the focus frame gone once they are.
TEST_F(ExploreCanvasTest, AMapPaintedStraightShowsTheFigurePaintedAfresh) {
    const QString title = QStringLiteral("x*x + y*y");
    view->SetContours(std::nullopt, false);
    WaitForView();
    Canvas().clearFocus();
    ASSERT_TRUE(Canvas().Shown()->content.contours.empty());
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"at rest", [] {}},
        {"a range still without its grid",
         [&] {
             Canvas().SetRange({{0.3, 1.7}, {-0.25, 0.5}});
         }},
        {"its grid",
         [&] {
             view->SetRange({{0.3, 1.7}, {-0.25, 0.5}});
         }},
        {"an odd size", [&] { view->resize(view->size() + QSize(37, 23)); }},
        {"a map large enough for its rows to be copied on threads",
         [&] { view->resize(view->size().expandedTo(QSize(900, 800))); }},
        {"zoomed in by the wheel",
         [&] {
             QTest::mouseMove(&Canvas(), Canvas().MapRect().center().toPoint());
             QWheelEvent wheel(Canvas().MapRect().center(), Canvas().mapToGlobal(QPointF(0, 0)),
                               QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(&Canvas(), &wheel);
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        if (std::string(name) != "a range still without its grid") WaitForView();
        QApplication::processEvents();
        EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title)) << name;
    }
    // The kept picture is painted again as it is; the focus frame goes over the map.
    Canvas().repaint();
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title));
    Canvas().setFocus();
    const QImage focused = Grabbed(Canvas());
    EXPECT_NE(focused, FigurePaintedStraight(Canvas(), title));
    Canvas().clearFocus();
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title));
    const QPoint start = Canvas().MapRect().center().toPoint();
    QTest::mousePress(&Canvas(), Qt::LeftButton, {}, start);
    QTest::mouseMove(&Canvas(), start + QPoint(40, 40));
    EXPECT_NE(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title)) << "the band is drawn";
    QTest::mouseMove(&Canvas(), start + QPoint(1, 1));
    QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, start + QPoint(1, 1));
    Canvas().clearFocus();
    EXPECT_EQ(Grabbed(Canvas()), FigurePaintedStraight(Canvas(), title));
}

}  // namespace
