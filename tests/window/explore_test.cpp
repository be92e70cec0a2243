// The exploring view driven as a user does: drags, the wheel and keys change its range, the map
// shows the function at each pixel's centre, only the newest result is shown, and "Use This
// Range" hands the range to the main window.
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include "engine/expression.h"
#include "explore_fixture.h"
#include "figure/axis_ticks.h"
#include "figure/view_range.h"
#include "figure/view_readout.h"
#include "rules/expression_refusal.h"
#include "rules/grid_fields.h"
#include "window/explore_canvas.h"
#include "window/explore_evaluator.h"
#include "window/explore_view.h"
#include "window/plot_menu.h"

namespace {

class ExploreTest : public ExploreViewTest {
  protected:
    void Open(ExploreEvaluator::Sampler sampler = {}) { OpenView(std::move(sampler)); }
    ExploreCanvas* Canvas() const { return view->Canvas; }
    QPoint MapPoint(double fx, double fy) const {
        const QRectF map = Canvas()->MapRect();
        return QPointF(map.left() + fx * map.width(), map.top() + fy * map.height()).toPoint();
    }
    ViewRange MainRange() const { return PointRange(form->ReadGridSettings()); }
    // A pointer move over the canvas. Sent to it straight: the offscreen platform stacks both
    // windows at one place and would give the move to the main window under the view.
    void Hover(QPoint at) {
        const QPointF local(at);
        QMouseEvent move(QEvent::MouseMove, local, Canvas()->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &move);
    }
    // The readout the view gives at x and y: neighbouring pixels apart, and the bar's levels.
    std::string Readout(QPointF at, std::optional<double> z) const {
        ReadoutTolerance tolerance{PixelWidth() / 4, PixelHeight() / 4, 0};
        if (z) {
            const FigureContent& c = view->Shown()->content;
            tolerance.z = LevelTolerance(c.zMin, c.zMax, c.colors.levelCount, c.logScale, *z);
        }
        return ViewReadoutText(at.x(), at.y(), z, tolerance);
    }
    std::string ReadoutShown() const { return view->LblReadout->text().toStdString(); }
    double Width() const { return view->Range().x.high - view->Range().x.low; }
    double Height() const { return view->Range().y.high - view->Range().y.low; }
    double PixelWidth() const { return Width() / Canvas()->MapRect().width(); }
    double PixelHeight() const { return Height() / Canvas()->MapRect().height(); }
    void Wheel(QPoint at, int delta) {
        const QPointF local(at);
        QWheelEvent event(local, Canvas()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas(), &event);
    }
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to) {
        QTest::mousePress(Canvas(), button, modifiers, from);
        QTest::mouseMove(Canvas(), (from + to) / 2);
        QTest::mouseMove(Canvas(), to);
        QTest::mouseRelease(Canvas(), button, modifiers, to);
    }
};

void ExpectRange(const ViewRange& range, const ViewRange& expected, double xSlack, double ySlack) {
    EXPECT_NEAR(range.x.low, expected.x.low, xSlack);
    EXPECT_NEAR(range.x.high, expected.x.high, xSlack);
    EXPECT_NEAR(range.y.low, expected.y.low, ySlack);
    EXPECT_NEAR(range.y.high, expected.y.high, ySlack);
}

TEST_F(ExploreTest, ExploreInTheMenuOpensTheCurrentFunctionOverTheMainRange) {
    RightClickPlot(QStringLiteral("Explore…"));
    ExploreView* opened = form->plotMenu->Explorer();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
    ASSERT_TRUE(QTest::qWaitFor([opened] { return opened->Shown() != nullptr; }, kWaitMs));
    // The range of the grid's points, as the main window plots it.
    EXPECT_EQ(opened->Range(), MainRange());
    EXPECT_DOUBLE_EQ(opened->Range().x.low, -2);
    EXPECT_NEAR(opened->Range().x.high, 2, 1e-3);
    EXPECT_EQ(opened->Shown()->content.title, QStringLiteral("ACOS(X*Y)"));
    const MapGrid points = opened->Canvas->MapPoints();
    EXPECT_EQ(opened->Shown()->grid->settings.xLines, points.columns);
    EXPECT_EQ(points.columns, std::lround(opened->Canvas->MapRect().width()));
    // A resized view evaluates afresh at its new size.
    opened->resize(opened->width() + 100, opened->height() + 50);
    ASSERT_TRUE(QTest::qWaitFor(
        [opened] {
            return opened->Shown()->grid->settings.xLines ==
                   std::lround(opened->Canvas->MapRect().width());
        },
        kWaitMs));
}

TEST_F(ExploreTest, DraggedRectangleBecomesTheView) {
    Open();
    const QPoint from = MapPoint(0.25, 0.2), to = MapPoint(0.6, 0.7);
    const QPointF low = Canvas()->ValueAt(QPointF(from.x(), to.y()));
    const QPointF high = Canvas()->ValueAt(QPointF(to.x(), from.y()));
    const double xSlack = 1.5 * PixelWidth(), ySlack = 1.5 * PixelHeight();
    Drag(Qt::LeftButton, {}, from, to);
    ExpectRange(view->Range(), {{low.x(), high.x()}, {low.y(), high.y()}}, xSlack, ySlack);
    WaitForView();
    EXPECT_EQ(view->Shown()->grid->settings.xLines, Canvas()->MapPoints().columns);
    // A click without a drag is no zoom.
    const ViewRange before = view->Range();
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, MapPoint(0.5, 0.5));
    EXPECT_EQ(view->Range(), before);
}

TEST_F(ExploreTest, WheelZoomsAboutThePointer) {
    Open();
    const QPoint at = MapPoint(0.2, 0.75);
    const QPointF under = Canvas()->ValueAt(at);
    const double width = Width(), height = Height();
    Wheel(at, 120);
    EXPECT_NEAR(Width(), width * 0.8, width * 1e-9);
    EXPECT_NEAR(Height(), height * 0.8, height * 1e-9);
    EXPECT_NEAR(Canvas()->ValueAt(at).x(), under.x(), width * 1e-9);
    EXPECT_NEAR(Canvas()->ValueAt(at).y(), under.y(), height * 1e-9);
    Wheel(at, -240);
    EXPECT_NEAR(Width(), width / 0.8, width * 1e-9);
    EXPECT_NEAR(Canvas()->ValueAt(at).x(), under.x(), width * 1e-9);
}

TEST_F(ExploreTest, MiddleDragAndShiftDragPanWithThePointer) {
    Open();
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c :
         {Case{"middle", Qt::MiddleButton, {}}, Case{"shift", Qt::LeftButton, Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.name);
        const ViewRange before = view->Range();
        const QPoint from = MapPoint(0.5, 0.5), to = from + QPoint(60, -40);
        const double dx = 60 * PixelWidth(), dy = 40 * PixelHeight();
        Drag(c.button, c.modifiers, from, to);
        // The picture follows the pointer: what was under it is under it still.
        ExpectRange(view->Range(), Panned(before, -dx, -dy), Width() * 1e-9, Height() * 1e-9);
        QTest::keyClick(Canvas(), Qt::Key_Backspace);
        EXPECT_EQ(view->Range(), before) << "a whole pan is one step back";
    }
}

TEST_F(ExploreTest, CursorIsACrossOverTheMapAndAClosedHandWhilePanning) {
    Open();
    const auto shape = [this] { return Canvas()->cursor().shape(); };
    Hover(MapPoint(0.5, 0.5));
    EXPECT_EQ(shape(), Qt::CrossCursor);
    Hover(QPoint(2, 2));
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    for (auto [button, modifiers] :
         {std::pair{Qt::MiddleButton, Qt::KeyboardModifiers()},
          std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::mousePress(Canvas(), button, modifiers, MapPoint(0.5, 0.5));
        EXPECT_EQ(shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(Canvas(), MapPoint(0.6, 0.5));
        EXPECT_EQ(shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(Canvas(), button, modifiers, MapPoint(0.6, 0.5));
        EXPECT_EQ(shape(), Qt::CrossCursor);
    }
    // A zoom band is drawn with the cross.
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, MapPoint(0.2, 0.2));
    QTest::mouseMove(Canvas(), MapPoint(0.4, 0.4));
    EXPECT_EQ(shape(), Qt::CrossCursor);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, MapPoint(0.4, 0.4));
}

TEST_F(ExploreTest, BackspaceAltLeftAndHomeGoBackAndHome) {
    Open();
    const ViewRange home = view->Range();
    Wheel(MapPoint(0.5, 0.5), 120);
    const ViewRange once = view->Range();
    Wheel(MapPoint(0.3, 0.3), 120);
    const ViewRange twice = view->Range();
    Wheel(MapPoint(0.7, 0.3), 120);
    QTest::keyClick(Canvas(), Qt::Key_Backspace);
    EXPECT_EQ(view->Range(), twice);
    QTest::keyClick(Canvas(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(view->Range(), once);
    QTest::keyClick(Canvas(), Qt::Key_Home);
    EXPECT_EQ(view->Range(), home);
    // Home follows the main window's fields as they are now.
    form->Text1[0]->SetText("0");
    form->Text1[1]->SetText("1");
    QTest::keyClick(Canvas(), Qt::Key_Home);
    EXPECT_EQ(view->Range(), MainRange());
    EXPECT_DOUBLE_EQ(view->Range().x.low, 0);
    EXPECT_NEAR(view->Range().x.high, 1, 1e-3);
}

// Home is a step like any other: Back from it returns to the zoom the user left.
TEST_F(ExploreTest, BackAfterHomeReturnsToTheZoomedRange) {
    Open();
    Wheel(MapPoint(0.3, 0.6), 240);
    const ViewRange zoomed = view->Range();
    ASSERT_NE(zoomed, MainRange());
    QTest::mouseClick(view->CmdHome, Qt::LeftButton);
    EXPECT_EQ(view->Range(), MainRange());
    QTest::mouseClick(view->CmdBack, Qt::LeftButton);
    EXPECT_EQ(view->Range(), zoomed);
}

// Back holds the newest steps only; the oldest are dropped.
TEST_F(ExploreTest, BackHistoryIsBounded) {
    Open();
    Canvas()->setFocus();
    const size_t steps = ExploreView::kBackSteps + 20;
    std::vector<ViewRange> seen{view->Range()};
    for (size_t k = 0; k < steps; ++k) {
        QTest::keyClick(Canvas(), Qt::Key_Right);
        seen.push_back(view->Range());
    }
    size_t backs = 0;
    for (; backs < steps; ++backs) {
        const ViewRange before = view->Range();
        QTest::keyClick(Canvas(), Qt::Key_Backspace);
        if (view->Range() == before) break;
        EXPECT_EQ(view->Range(), seen[steps - backs - 1]);
    }
    EXPECT_EQ(backs, ExploreView::kBackSteps);
    EXPECT_EQ(view->Range(), seen[steps - ExploreView::kBackSteps]);
}

// The wheel zooms in until doubles would no longer tell the map's pixels apart, and the view
// says that it stops there.
TEST_F(ExploreTest, ZoomingInStopsAtThePrecisionLimitAndSaysSo) {
    Open();
    EXPECT_FALSE(view->LblMessage->text().contains(QStringLiteral("stops")));
    const QPoint at = MapPoint(0.7, 0.4);
    double width = Width();
    int notches = 0;
    for (; notches < 400; ++notches) {
        Wheel(at, 120);
        if (Width() == width) break;
        width = Width();
    }
    EXPECT_LT(notches, 400);
    EXPECT_GT(notches, 50);
    EXPECT_TRUE(view->LblMessage->text().contains(
        QStringLiteral("Zooming in stops here: doubles cannot tell finer pixels apart")));
    WaitForView();
    const GridSettings& s = view->Shown()->grid->settings;
    for (int k = 1; k < s.xLines; ++k) {
        EXPECT_LT(GridCoordinate(k, s.xSpacing, s.xMin), GridCoordinate(k + 1, s.xSpacing, s.xMin));
    }
    // The axes keep ticks inside them.
    const FigureLayout layout = Canvas()->Layout();
    for (const auto& [ticks, span] :
         {std::pair{layout.xTicks, view->Range().x}, std::pair{layout.yTicks, view->Range().y}}) {
        EXPECT_GE(ticks.values.size(), 2u);
        for (double tick : ticks.values) {
            EXPECT_GE(tick, span.low);
            EXPECT_LE(tick, span.high);
        }
    }
    // The function spans a sliver of its values there: the bar shows that sliver, every band of it.
    const FigureContent& content = view->Shown()->content;
    ASSERT_LT(content.zMin, content.zMax);
    EXPECT_LT(content.zMax - content.zMin, 1e-9 * std::abs(content.zMax));
    const QImage shot = Canvas()->grab().toImage();
    const QRectF bar = Canvas()->Layout().colorBar;
    for (int y = static_cast<int>(bar.top()) + 1; y < static_cast<int>(bar.bottom()); ++y) {
        ASSERT_NE(shot.pixel(static_cast<int>(bar.center().x()), y) | 0xFF000000u, 0xFFFFFFFFu)
            << "a white band at " << y;
    }
    QTest::keyClick(Canvas(), Qt::Key_Minus);
    EXPECT_FALSE(view->LblMessage->text().contains(QStringLiteral("stops")));
}

TEST_F(ExploreTest, KeysPanAndZoomTheFocusedFigure) {
    Open();
    Canvas()->setFocus();
    const ViewRange start = view->Range();
    const double width = Width(), height = Height();
    QTest::keyClick(Canvas(), Qt::Key_Right);
    EXPECT_NEAR(view->Range().x.low, start.x.low + width / 10, width * 1e-9);
    QTest::keyClick(Canvas(), Qt::Key_Up);
    EXPECT_NEAR(view->Range().y.low, start.y.low + height / 10, height * 1e-9);
    QTest::keyClick(Canvas(), Qt::Key_Plus);
    EXPECT_NEAR(Width(), width / 2, width * 1e-9);
    QTest::keyClick(Canvas(), Qt::Key_Minus);
    EXPECT_NEAR(Width(), width, width * 1e-9);
}

// The map shows at every pixel the function at that pixel's centre, and the readout under the
// pointer shows x, y and f there as the main window's readout does.
TEST_F(ExploreTest, ValueAtAPixelIsTheFunctionAtThePixelsCentre) {
    form->TxtExpression->SetText("sin(3*x) * y + x / 7");
    Open();
    Wheel(MapPoint(0.3, 0.6), 240);
    WaitForView();
    CExpression reference;
    reference.SetExpression("sin(3*x) * y + x / 7");
    const QRectF map = Canvas()->MapRect();
    for (auto [fx, fy] : {std::pair{0.0, 0.0}, {0.995, 0.995}, {0.5, 0.25}, {0.13, 0.87}}) {
        const QPoint pixel = MapPoint(fx, fy);
        const double x = view->Range().x.low + (pixel.x() + 0.5 - map.left()) * PixelWidth();
        const double y = view->Range().y.high - (pixel.y() + 0.5 - map.top()) * PixelHeight();
        const double expected = reference.Value({DynValue(x), DynValue(y)}).AsDouble();
        const std::optional<double> shown = view->ShownValueAt(pixel);
        ASSERT_TRUE(shown.has_value()) << fx << " " << fy;
        EXPECT_NEAR(*shown, expected, 1e-12 * std::max(1.0, std::abs(expected))) << fx << " " << fy;

        Hover(pixel);
        const QPointF at = Canvas()->ValueAt(pixel);
        const double z = reference.Value({DynValue(at.x()), DynValue(at.y())}).AsDouble();
        EXPECT_EQ(view->LblReadout->text().toStdString(), Readout(at, z));
    }
}

// Whatever changes the view, the readout is of the point now under the pointer.
TEST_F(ExploreTest, ReadoutFollowsEveryChangeOfViewUnderAStillPointer) {
    form->TxtExpression->SetText("x + 10*y");
    Open();
    Canvas()->setFocus();
    QPoint pixel = MapPoint(0.3, 0.6);
    Hover(pixel);
    const auto expected = [&] {
        const QPointF at = Canvas()->ValueAt(pixel);
        return Readout(at, at.x() + 10 * at.y());
    };
    const std::string first = ReadoutShown();
    EXPECT_EQ(first, expected());
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The wheel turned elsewhere brings the pointer there.
    const Step steps[] = {
        {"key", [&] { QTest::keyClick(Canvas(), Qt::Key_Right); }},
        {"zoom key", [&] { QTest::keyClick(Canvas(), Qt::Key_Plus); }},
        {"wheel",
         [&] {
             pixel = MapPoint(0.8, 0.1);
             Wheel(pixel, -120 * 8);
         }},
        {"back", [&] { QTest::keyClick(Canvas(), Qt::Key_Backspace); }},
        {"home", [&] { QTest::keyClick(Canvas(), Qt::Key_Home); }},
        {"set",
         [&] {
             view->SetRange({{5, 6}, {7, 8}});
         }},
    };
    std::string before = first;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        WaitForView();
        EXPECT_EQ(ReadoutShown(), expected());
        EXPECT_NE(ReadoutShown(), before);
        before = ReadoutShown();
    }
}

// At the deepest zoom, neighbouring pixels still read apart, in x and in y.
TEST_F(ExploreTest, ReadoutTellsNeighbouringPixelsApartAtTheDeepestZoom) {
    form->TxtExpression->SetText("x*y");
    Open();
    for (int k = 0; k < 300; ++k) Wheel(MapPoint(0.6, 0.3), 120);
    ASSERT_TRUE(view->LblMessage->text().contains(QStringLiteral("stops")));
    WaitForView();
    const QPoint pixel = MapPoint(0.5, 0.5);
    std::set<std::string> seen;
    for (QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(0, 2)}) {
        Hover(pixel + step);
        const QPointF at = Canvas()->ValueAt(pixel + step);
        EXPECT_EQ(ReadoutShown(), Readout(at, at.x() * at.y()));
        seen.insert(ReadoutShown().substr(0, ReadoutShown().find(", z")));
    }
    EXPECT_EQ(seen.size(), 5u);
}

// x and y are the variables named x and y, even when the expression names only y.
TEST_F(ExploreTest, ReadoutAndMapBindXAndYByName) {
    form->TxtExpression->SetText("y");
    Open();
    const QPoint pixel = MapPoint(0.1, 0.3);
    const double y = Canvas()->ValueAt(QPointF(pixel) + QPointF(0.5, 0.5)).y();
    EXPECT_NEAR(*view->ShownValueAt(pixel), y, PixelHeight());
    Hover(pixel);
    const QPointF at = Canvas()->ValueAt(pixel);
    EXPECT_EQ(view->LblReadout->text().toStdString(), Readout(at, at.y()));
    form->TxtExpression->SetText("1/x");
    WaitForView();
    Hover(Canvas()->MapRect().center().toPoint());
    const QPointF centre = Canvas()->ValueAt(Canvas()->MapRect().center().toPoint());
    EXPECT_EQ(view->LblReadout->text().toStdString(), Readout(centre, 1 / centre.x()));
}

// Holds back the grids of a marked range until released, ignoring the stop, as a slow
// function would be caught between two points.
struct HeldSampler {
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> held = std::make_shared<std::atomic<int>>(0);
    static constexpr double kMarkedBelow = -1000;

    ExploreEvaluator::Sampler Sampler() const {
        return [release = release, held = held](CExpression& engine, const GridSettings& s,
                                                const SamplingControl& control) {
            if (s.xMin < kMarkedBelow) {
                ++*held;
                while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                SamplingControl unstoppable = control;
                unstoppable.stop = nullptr;
                return SampleGrid(engine, s, unstoppable);
            }
            return SampleGrid(engine, s, control);
        };
    }
};

TEST_F(ExploreTest, AStaleResultNeverReplacesANewerOne) {
    HeldSampler sampler;
    Open(sampler.Sampler());
    view->SetRange({{-5000, -4000}, {0, 1}});  // held back
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.held->load() == 1; }, kWaitMs));
    view->SetRange({{0, 1}, {0, 1}});
    WaitForView();
    const uint64_t newest = view->Shown()->generation;
    EXPECT_EQ(newest, view->Evaluator().Latest());
    sampler.release->store(true);
    // The held job ends and hands in its grid; it must not be shown.
    QTest::qWait(300);
    EXPECT_EQ(view->Shown()->generation, newest);
    EXPECT_GT(view->Shown()->grid->settings.xMin, 0);
}

// Two gates: grids left of x = -1000 wait at the first, right of x = 1000 at the second, each
// until opened, ignoring the stop; once through the first, a grid reports some progress once. So
// the order in which two jobs hand in can be forced.
struct GatedSampler {
    struct Gate {
        std::atomic<bool> open{false};
        std::atomic<int> waiting{0};
    };
    std::shared_ptr<Gate> left = std::make_shared<Gate>(), right = std::make_shared<Gate>();
    static constexpr int kReportedPercent = 37;

    ExploreEvaluator::Sampler Sampler() const {
        return [left = left, right = right](CExpression& engine, const GridSettings& s,
                                            const SamplingControl& control) {
            Gate* gate = s.xMin < -1000 ? left.get() : s.xMin > 1000 ? right.get() : nullptr;
            if (gate == nullptr) return SampleGrid(engine, s, control);
            ++gate->waiting;
            while (!gate->open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (gate == left.get()) control.onXLine(kReportedPercent);
            // The one report above, then the grid.
            SamplingControl unstoppable;
            return SampleGrid(engine, s, unstoppable);
        };
    }
};

// A job's progress wakes the window thread only once the job has run a while: a quick job hands in
// its result alone, a slow one its progress too.
TEST(ExploreEvaluatorTest, OnlyAJobThatRunsAWhileReportsItsProgress) {
    const auto arrivals = [](std::chrono::milliseconds delay) {
        ExploreEvaluator evaluator(nullptr, [delay](CExpression& engine, const GridSettings& s,
                                                    const SamplingControl& control) {
            std::this_thread::sleep_for(delay);
            return SampleGrid(engine, s, control);
        });
        ExploreRequest request;
        request.expression = "x * y";
        request.settings = CentredGrid({{-1, 1}, {-1, 1}}, {300, 200}, false);
        request.colors.levelCount = 10;
        evaluator.Request(request);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !evaluator.Busy(); }, kWaitMs));
        return evaluator.Arrived();
    };
    EXPECT_EQ(arrivals(std::chrono::milliseconds(0)), 1u) << "the result alone";
    EXPECT_GT(arrivals(std::chrono::milliseconds(200)), 1u) << "progress reports, then the result";
}

// The lines are found while the map is painted, whatever the colour range: their levels are the
// same as those of lines found from the finished figure, its colour range's ends.
TEST(ExploreEvaluatorTest, LinesFoundBesideTheMapAreAtTheColourRangesLevels) {
    const std::vector<std::pair<const char*, ColorRange>> ranges{
        {"auto", {}},
        {"fixed", {ColorRangeMode::Fixed, -0.5, 0.25}},
        {"robust", {ColorRangeMode::Robust}},
        {"symmetric", {ColorRangeMode::Symmetric}},
    };
    for (const auto& [name, range] : ranges) {
        ExploreEvaluator evaluator(nullptr);
        std::shared_ptr<const ExploreResult> result;
        QObject::connect(&evaluator, &ExploreEvaluator::Finished,
                         [&result](std::shared_ptr<const ExploreResult> r) { result = r; });
        ExploreRequest request;
        request.expression = "x * x - y";
        request.settings = CentredGrid({{-1, 1}, {-1, 1}}, {300, 200}, false);
        request.colors.levelCount = 10;
        request.colors.range = range;
        request.contours.choice = ContourChoice{};
        evaluator.Request(request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return result != nullptr; }, kWaitMs)) << name;
        FigureContent expected =
            MakeFigureContent(*result->grid, request.colors, QStringLiteral("x * x - y"));
        AddContours(expected, *result->grid, ContourChoice{});
        ASSERT_FALSE(expected.contours.empty()) << name;
        ASSERT_EQ(result->content.contours.size(), expected.contours.size()) << name;
        for (size_t k = 0; k < expected.contours.size(); ++k) {
            EXPECT_EQ(result->content.contours[k].level, expected.contours[k].level) << name;
            EXPECT_EQ(result->content.contours[k].lines.size(), expected.contours[k].lines.size())
                << name;
        }
    }
}

// The older job hands in its progress and its grid while the newer one still runs: neither is
// shown, and no value is read off a map that is not of the range on show.
TEST_F(ExploreTest, AStaleResultOrProgressArrivingFirstIsNeverShown) {
    GatedSampler sampler;
    form->TxtExpression->SetText("x + y");
    Open(sampler.Sampler());
    const std::shared_ptr<const ExploreResult> first = view->Shown();
    const QPoint pixel = MapPoint(0.5, 0.5);
    ASSERT_TRUE(view->ShownValueAt(pixel).has_value());
    view->SetRange({{-5000, -4000}, {0, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.left->waiting.load() == 1; }, kWaitMs));
    view->SetRange({{5000, 6000}, {0, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.right->waiting.load() == 1; }, kWaitMs));
    EXPECT_FALSE(view->ShownValueAt(pixel).has_value()) << "the map on show is of another range";

    QTest::qWait(300);  // past the quiet time after which progress is shown
    const uint64_t arrivedBefore = view->Evaluator().Arrived();
    sampler.left->open.store(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->Evaluator().Arrived() == arrivedBefore + 2; }, kWaitMs))
        << "the stale progress and grid came in";
    EXPECT_EQ(view->Shown(), first);
    EXPECT_TRUE(view->Evaluator().Busy());
    EXPECT_FALSE(view->Progress->isVisible() &&
                 view->Progress->value() == GatedSampler::kReportedPercent);
    EXPECT_FALSE(view->ShownValueAt(pixel).has_value());

    sampler.right->open.store(true);
    WaitForView();
    EXPECT_EQ(view->Shown()->generation, view->Evaluator().Latest());
    EXPECT_GT(view->Shown()->grid->settings.xMin, 5000);
    const std::optional<double> value = view->ShownValueAt(pixel);
    ASSERT_TRUE(value.has_value());
    const QPointF at = Canvas()->ValueAt(QPointF(pixel) + QPointF(0.5, 0.5));
    EXPECT_NEAR(*value, at.x() + at.y(), PixelWidth() + PixelHeight());
}

// The readout's z is of the function whose picture is on show, until the new one is.
TEST_F(ExploreTest, ReadoutIsOfTheFunctionOnShow) {
    HeldSampler sampler;
    form->TxtExpression->SetText("x + y");
    Open(sampler.Sampler());
    view->SetRange({{-5000, -4000}, {0, 1}});  // held back
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.held->load() == 1; }, kWaitMs));
    const QPoint pixel = MapPoint(0.4, 0.6);
    Hover(pixel);
    const QPointF at = Canvas()->ValueAt(pixel);
    EXPECT_EQ(ReadoutShown(), Readout(at, at.x() + at.y()));
    form->TxtExpression->SetText("x * y");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.held->load() == 2; }, kWaitMs));
    EXPECT_EQ(ReadoutShown(), Readout(at, at.x() + at.y())) << "x + y is on show still";
    sampler.release->store(true);
    WaitForView();
    EXPECT_EQ(view->Shown()->content.title, QStringLiteral("x * y"));
    EXPECT_EQ(ReadoutShown(), Readout(at, at.x() * at.y()));
}

TEST_F(ExploreTest, LongEvaluationShowsItsProgress) {
    HeldSampler sampler;
    auto slow = [inner = sampler.Sampler()](CExpression& engine, const GridSettings& s,
                                            const SamplingControl& control) {
        if (s.xMin < HeldSampler::kMarkedBelow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            control.onXLine(40);
        }
        return inner(engine, s, control);
    };
    Open(slow);
    view->SetRange({{-5000, -4000}, {0, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Progress->isVisible(); }, kWaitMs));
    EXPECT_EQ(view->Progress->value(), 40);
    EXPECT_LE(view->minimumSizeHint().width(), 420) << "the bar leaves room for a small window";
    sampler.release->store(true);
    WaitForView();
    EXPECT_FALSE(view->Progress->isVisible());
}

TEST_F(ExploreTest, UseThisRangeWritesTheMainWindowsFieldsSoCalculatePlotsIt) {
    Open();
    Drag(Qt::LeftButton, {}, MapPoint(0.1, 0.1), MapPoint(0.4, 0.3));
    const ViewRange range = view->Range();
    const std::string spacingBefore = Field(2);
    QTest::mouseClick(view->CmdUseThisRange, Qt::LeftButton);
    const double xTolerance = Width() * 1e-6, yTolerance = Height() * 1e-6;
    EXPECT_NEAR(LeadingNumber(Field(0)), range.x.low, xTolerance);
    EXPECT_NEAR(LeadingNumber(Field(1)), range.x.high, xTolerance);
    EXPECT_NEAR(LeadingNumber(Field(4)), range.y.low, yTolerance);
    EXPECT_NEAR(LeadingNumber(Field(5)), range.y.high, yTolerance);
    EXPECT_EQ(Field(0), ShortNumberText(range.x.low, xTolerance));
    EXPECT_NE(Field(2), spacingBefore) << "the spacing follows, as typing would make it";
    EXPECT_EQ(Field(3), "100");
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_NE(form->LastGrid(), nullptr);
    const GridSettings& s = form->LastGrid()->settings;
    EXPECT_NEAR(s.xMin, range.x.low, xTolerance);
    // The spacing field holds four decimals: each line may be off by half of the last one.
    const double spacingSlack = 0.5e-4 * (s.xLines - 1);
    EXPECT_NEAR(s.xMin + (s.xLines - 1) * s.xSpacing, range.x.high, Width() * 1e-3 + spacingSlack);
}

// A range whose spacing would read back as 0 in its field is not written: the main window would
// sample every line at one place. The view says why, and how many lines would do.
TEST_F(ExploreTest, UseThisRangeWritesNothingTheFieldsCannotHold) {
    Open();
    const std::vector<std::string> before = {Field(0), Field(1), Field(2), Field(4), Field(5)};
    view->SetRange({{1, 1.00001}, {0, 1}});
    QTest::mouseClick(view->CmdUseThisRange, Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{Field(0), Field(1), Field(2), Field(4), Field(5)}), before);
    EXPECT_TRUE(view->LblMessage->text().contains(
        QStringLiteral("Use This Range wrote nothing: with 100 x lines its spacing would read as "
                       "0.0000, even with 2 lines")))
        << view->LblMessage->text().toStdString();

    view->SetRange({{1, 1.001}, {0, 1}});
    EXPECT_FALSE(view->LblMessage->text().contains(QStringLiteral("Use This Range")))
        << "the refusal was of the range before";
    QTest::mouseClick(view->CmdUseThisRange, Qt::LeftButton);
    EXPECT_TRUE(view->LblMessage->text().contains(QStringLiteral("21 lines or fewer would do")))
        << view->LblMessage->text().toStdString();
    EXPECT_EQ(Field(0), before[0]);
    Retype(form->Text1[kXLines], "21");
    QTest::mouseClick(view->CmdUseThisRange, Qt::LeftButton);
    EXPECT_FALSE(view->LblMessage->text().contains(QStringLiteral("Use This Range")));
    EXPECT_EQ(LeadingNumber(Field(0)), 1);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_NE(form->LastGrid(), nullptr);
    EXPECT_GT(form->LastGrid()->settings.xSpacing, 0);
}

// Home is the main window's range as its fields give it, even where their spacing reads 0: never
// a range made up around one point.
TEST_F(ExploreTest, HomeIsTheFieldsRangeWhereTheirSpacingReadsZero) {
    Open();
    Retype(form->Text1[kXMin], "1");
    Retype(form->Text1[kXMax], "1.00001");
    ASSERT_EQ(Field(2), "0.0000");
    QTest::mouseClick(view->CmdHome, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view->Range().x.low, 1);
    EXPECT_DOUBLE_EQ(view->Range().x.high, 1.00001);
    EXPECT_EQ(view->Range().y.low, MainRange().y.low);
    EXPECT_EQ(view->Range().y.high, MainRange().y.high);
}

TEST_F(ExploreTest, FollowsTheExpressionAsItCompilesWithoutCalculate) {
    Open();
    Retype(form->TxtExpression, "x+");  // "x" compiled on the way, "x+" does not
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->Shown()->content.title == QStringLiteral("x"); }, kWaitMs));
    QTest::qWait(50);
    EXPECT_EQ(view->Shown()->content.title, QStringLiteral("x"));
    QTest::keyClicks(form->TxtExpression, QStringLiteral("y"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->Shown()->content.title == QStringLiteral("x+y"); }, kWaitMs));
    WaitForView();
    EXPECT_EQ(form->LastGrid(), nullptr) << "the main plot waits for Calculate";
    const QPoint pixel = MapPoint(0.9, 0.1);  // top right: x + y near its largest
    const QPointF at = Canvas()->ValueAt(QPointF(pixel) + QPointF(0.5, 0.5));
    EXPECT_NEAR(*view->ShownValueAt(pixel), at.x() + at.y(), 2 * (PixelWidth() + PixelHeight()));
}

// The picture's share of pixels in the map that are not its empty grey.
double PaintedShare(const QImage& image, const QRect& map) {
    const QRgb emptyMap = qRgb(0xE0, 0xE0, 0xE0);
    int painted = 0;
    for (int y = map.top(); y <= map.bottom(); ++y) {
        for (int x = map.left(); x <= map.right(); ++x) painted += image.pixel(x, y) != emptyMap;
    }
    return static_cast<double>(painted) / (map.width() * map.height());
}

double MeanLightness(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += QColor(image.pixel(x, y)).lightnessF();
    }
    return sum / (area.width() * area.height());
}

// A text that does not compile keeps the last good picture, dimmed under the refusal.
TEST_F(ExploreTest, ARefusedTextKeepsTheLastPictureMarkedOutOfDate) {
    form->TxtExpression->SetText("x");
    Open();
    const QRect lowerMap = Canvas()->MapRect().toRect().adjusted(0, 200, 0, 0);
    const double before = MeanLightness(Canvas()->grab().toImage(), lowerMap);
    EXPECT_TRUE(Canvas()->Notice().isEmpty());
    form->TxtExpression->SetText("x+");
    ASSERT_GE(Canvas()->Notice().size(), 2);
    EXPECT_EQ(Canvas()->Notice()[0], QStringLiteral("Error in expression"));
    EXPECT_TRUE(Canvas()->Notice()[1].startsWith(QStringLiteral("position 3: ")))
        << Canvas()->Notice()[1].toStdString();
    EXPECT_EQ(view->Shown()->content.title, QStringLiteral("x"));
    EXPECT_GT(MeanLightness(Canvas()->grab().toImage(), lowerMap), before + 0.1) << "dimmed";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Canvas())
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("Error in expression")));
    // A refusal's hints go to the message line.
    form->TxtExpression->SetText("sqrt(x)");
    ASSERT_EQ(Canvas()->Notice().size(), 2);
    EXPECT_FALSE(view->LblMessage->text().isEmpty());
    for (const std::string& hint : ExpressionHints("sqrt(x)")) {
        EXPECT_TRUE(view->LblMessage->text().contains(QString::fromStdString(hint))) << hint;
    }
    form->TxtExpression->SetText("x*2");
    EXPECT_TRUE(Canvas()->Notice().isEmpty());
    EXPECT_TRUE(view->LblMessage->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->Shown()->content.title == QStringLiteral("x*2"); }, kWaitMs));
    EXPECT_NEAR(MeanLightness(Canvas()->grab().toImage(), lowerMap), before, 0.02);
}

// Opened on a text that does not compile, the view names it and says why, over an empty map.
TEST_F(ExploreTest, OpenedOnARefusedTextTheViewSaysWhy) {
    form->TxtExpression->SetText("sin(x) +* 2");
    view = std::make_unique<ExploreView>(form.get(), form->ExplorerLink());
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::qWait(50);
    EXPECT_EQ(view->Shown(), nullptr);
    ASSERT_GE(Canvas()->Notice().size(), 2);
    EXPECT_EQ(Canvas()->Notice()[0], QStringLiteral("Error in expression"));
    EXPECT_TRUE(Canvas()->Notice()[1].startsWith(QStringLiteral("position ")));
    const QImage shot = Canvas()->grab().toImage();
    const QRect map = Canvas()->MapRect().toRect();
    const QRect middle(map.left(), map.center().y() - 10, map.width(), 20);
    EXPECT_GT(PaintedShare(shot, middle), 0.5) << "the refusal stands over the map";
    const QRect title(0, 0, Canvas()->width(), map.top());
    EXPECT_LT(MeanLightness(shot, title), 0.995) << "the title is written";
}

TEST_F(ExploreTest, NamesThatAreNotXOrYAreNamed) {
    form->TxtExpression->SetText("sin(x*y)*ex");
    Open();
    EXPECT_EQ(view->LblMessage->text(), QStringLiteral("ex is not x or y: it counts as 0"));
    form->TxtExpression->SetText("xy + b");
    EXPECT_EQ(view->LblMessage->text(), QStringLiteral("b and xy are not x or y: they count as 0"));
    form->TxtExpression->SetText("X * y");
    EXPECT_EQ(view->LblMessage->text(), QString());
    // A text that compiles but holds a trap gets its notes there too.
    ASSERT_FALSE(ExpressionHints("x + 1e-3").empty());
    form->TxtExpression->SetText("x + 1e-3");
    for (const std::string& note : ExpressionHints("x + 1e-3")) {
        EXPECT_TRUE(view->LblMessage->text().contains(QString::fromStdString(note))) << note;
    }
}

TEST_F(ExploreTest, FollowsTheColourSettingsAndLogScale) {
    Open();
    const QPoint pixel = MapPoint(0.5, 0.5);
    Pick(form->CmbColorSchemes, 1);
    EXPECT_EQ(view->Shown()->content.colors.levels.levelRed, form->Levels().levelRed);
    const QImage grabbed = Canvas()->grab().toImage();
    const QImage& map = view->Shown()->content.map;
    const QRectF mapRect = Canvas()->MapRect();
    const QPoint inMap((pixel.x() - mapRect.left()) * map.width() / mapRect.width(),
                       (pixel.y() - mapRect.top()) * map.height() / mapRect.height());
    EXPECT_EQ(grabbed.pixel(pixel) | 0xFF000000u, map.pixel(inMap) | 0xFF000000u);

    form->Chklogged->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->Shown()->grid->settings.logScale && !view->Evaluator().Busy(); },
        kWaitMs));
    EXPECT_TRUE(view->Shown()->content.logScale);
}

TEST_F(ExploreTest, NamedForScreenReadersAndReachedWithTab) {
    Open();
    for (auto [widget, name] : {std::pair<QWidget*, const char*>{Canvas(), "Figure"},
                                {view->CmdBack, "Back"},
                                {view->CmdHome, "Home"},
                                {view->CmdUseThisRange, "Use This Range"},
                                {view->LblReadout, "Readout"},
                                {view->LblMessage, "Messages"}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    }
    const QString description =
        QAccessible::queryAccessibleInterface(Canvas())->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(
        QStringLiteral("f(x,y) = ACOS(X*Y); x from -2 to 1.9996, y from -2 to 1.9996")))
        << description.toStdString();
    Hover(MapPoint(0.5, 0.5));
    ASSERT_FALSE(view->LblReadout->text().isEmpty());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Canvas())
                    ->text(QAccessible::Description)
                    .endsWith(view->LblReadout->text()));

    view->activateWindow();
    Canvas()->setFocus();
    Wheel(MapPoint(0.5, 0.5), 120);
    const ViewRange zoomed = view->Range();
    Wheel(MapPoint(0.5, 0.5), 120);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->CmdBack);
    QTest::keyClick(view->CmdBack, Qt::Key_Space);
    EXPECT_EQ(view->Range(), zoomed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->CmdHome);
    QTest::keyClick(view->CmdHome, Qt::Key_Return);
    EXPECT_EQ(view->Range(), MainRange());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->CmdUseThisRange);
}

// In a small window the figure's text stays readable, and the y caption sits beside its labels.
TEST_F(ExploreTest, TextStaysReadableInASmallWindowAndTheYCaptionBesideItsLabels) {
    Open();
    view->resize(420, 320);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->size() == QSize(420, 320); }, kWaitMs));
    WaitForView();
    const FigureLayout l = Canvas()->Layout();
    EXPECT_GE(l.font.pixelSize(), 12);
    ASSERT_GE(l.yTicks.labels.size(), 2u);
    const QFontMetricsF metrics(l.font);
    double widest = 0;
    for (const std::string& label : l.yTicks.labels) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(label)));
    }
    const double labelsLeft = l.map.left() - l.lineWidth - l.tickLength - l.gap - widest;
    EXPECT_GE(labelsLeft, l.yCaption.right());
    EXPECT_LE(labelsLeft - l.yCaption.right(), l.gap + 1);
}

// Pictures of the view for anyone to look at, in the build tree: a refusal over the empty map,
// a picture out of date under a refusal, the deepest zoom, a small window.
TEST_F(ExploreTest, ShotsOfTheView) {
    const auto save = [this](const char* name) {
        const QString path = QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(name);
        EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
    };
    form->TxtExpression->SetText("sqrt(x) +* 2");
    view = std::make_unique<ExploreView>(form.get(), form->ExplorerLink());
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    save("explore_refused.png");
    form->TxtExpression->SetText("sin(x*y)*ex + x");
    WaitForView();
    Hover(MapPoint(0.3, 0.4));
    save("explore_note.png");
    form->TxtExpression->SetText("sin(x*y)*ex + x +");
    save("explore_out_of_date.png");
    form->TxtExpression->SetText("ACOS(X*Y)");
    for (int k = 0; k < 300; ++k) Wheel(MapPoint(0.7, 0.4), 120);
    WaitForView();
    save("explore_deepest.png");
    QTest::keyClick(Canvas(), Qt::Key_Home);
    view->resize(420, 320);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->size() == QSize(420, 320); }, kWaitMs));
    WaitForView();
    Hover(MapPoint(0.3, 0.4));
    save("explore_small.png");
}

}  // namespace
