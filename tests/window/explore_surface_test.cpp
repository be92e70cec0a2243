// The exploring view's surface driven as a user does: the "Map | Surface" switch by click and by
// key, a drag that turns the surface, the wheel, Home, the readout under the pointer, and the map
// left as it was.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QWheelEvent>
#include <cmath>

#include "explore_fixture.h"
#include "figure/axis_ticks.h"
#include "figure/surface_contours.h"
#include "figure/surface_mesh.h"
#include "figure/view_readout.h"
#include "window/explore_canvas.h"
#include "window/explore_surface.h"
#include "window/explore_surface_switch.h"
#include "window/explore_surface_turn.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"

namespace {

// Drives the surface of an exploring view with real widget events, then checks its angles, its
// mesh, its readout and the pixels it paints. The tests set the main window's text first, open the
// view, switch to the surface and wait for a mesh; reading the surface's content before that wait
// would find none. Sampling runs apart from the events, so a test waits again after a change of
// function, range or parameters, while turns, zooms and colours are checked at once. Pictures are
// compared whole, so they are grabbed without focus frame or pointer, and at rest where they must
// be equal.
class ExploreSurfaceTest : public ExploreViewTest {
  protected:
    ExploreSurface* Surface() const { return view->Surface; }
    // The view opened on the text, switched to its surface, once the surface's mesh is on show.
    void OpenSurface(const std::string& expression) {
        form->TxtExpression->SetText(expression);
        OpenView();
        QTest::mouseClick(view->Switch->CmdSurface, Qt::LeftButton);
        WaitForSurface();
    }
    // Both conditions are needed: content alone would be the old mesh while a new one is being
    // sampled, and idleness alone would also hold before the first request. After a change the
    // wait relies on the request being put in before the changing call returns; otherwise it would
    // end at once on the old mesh.
    void WaitForSurface() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return Surface()->Content() != nullptr && !Surface()->Evaluator().Busy(); },
            kWaitMs));
    }
    // Takes fractions of the widget's size, not of the drawn box: 0.5, 0.5 is the middle whatever
    // the window's size, and the result is cut to whole pixels.
    QPoint At(double fx, double fy) const {
        return QPoint(static_cast<int>(Surface()->width() * fx),
                      static_cast<int>(Surface()->height() * fy));
    }
    // Sent straight to the surface: the offscreen platform stacks both windows at one place.
    void Hover(QPoint at) {
        const QPointF local(at);
        QMouseEvent move(QEvent::MouseMove, local, Surface()->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &move);
    }
    // The delta is in Qt's units, 120 to a notch: 120 is one notch forward, -240 two notches back.
    // It goes in as the angle delta, with the pixel delta left null.
    void Wheel(QPoint at, int delta) {
        const QPointF local(at);
        QWheelEvent event(local, Surface()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(), &event);
    }
    // Moves in two steps, so a drag also tests that the parts add up to the whole: over 60, 30 the
    // surface gets 30, 15 twice.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Surface(), (from + to) / 2);
        QTest::mouseMove(Surface(), to);
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);
    }
    // What a widget shows, without the focus frame and with the pointer gone: the picture alone.
    QImage Bare(QWidget* widget) const {
        // The focus has to go to a widget outside the picture: map and surface take it on a
        // switch, and a focus frame would make two otherwise equal pictures differ.
        view->CmdBack->setFocus();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        return widget->grab().toImage();
    }
    QImage Picture() const { return Bare(Surface()); }
    std::string ReadoutShown() const { return view->LblReadout->text().toStdString(); }
};

// Compares field by field, so that a failure tells which of the angles or the zoom is off. The
// comparison allows a few units in the last place, as the angles come out of sums.
void ExpectView(const SurfaceView& view, const SurfaceView& expected) {
    EXPECT_DOUBLE_EQ(view.azimuth, expected.azimuth);
    EXPECT_DOUBLE_EQ(view.elevation, expected.elevation);
    EXPECT_DOUBLE_EQ(view.zoom, expected.zoom);
}

TEST_F(ExploreSurfaceTest, SwitchShowsTheSurfaceOfTheViewsFunctionAndRangeAndBack) {
    form->TxtExpression->SetText("x*y");
    OpenView();
    EXPECT_TRUE(view->Switch->CmdMap->isChecked());
    EXPECT_TRUE(view->Canvas->isVisible());
    EXPECT_FALSE(Surface()->isVisible());
    // Latest() goes up with the requests made, so 0 proves that none was made, not just that none
    // has finished.
    EXPECT_EQ(Surface()->Evaluator().Latest(), 0u) << "no mesh is sampled for the map alone";
    QTest::mouseClick(view->Switch->CmdSurface, Qt::LeftButton);
    EXPECT_TRUE(view->Switch->CmdSurface->isChecked());
    EXPECT_FALSE(view->Switch->CmdMap->isChecked());
    EXPECT_TRUE(Surface()->isVisible());
    EXPECT_FALSE(view->Canvas->isVisible());
    WaitForSurface();
    // The mesh: its own resolution over the view's range, ends included.
    const GridSettings& mesh = Surface()->Content()->mesh.settings;
    EXPECT_EQ(mesh.xLines, kDefaultSurfaceLines);
    EXPECT_EQ(mesh.yLines, kDefaultSurfaceLines);
    EXPECT_DOUBLE_EQ(mesh.xMin, view->Range().x.low);
    EXPECT_DOUBLE_EQ(mesh.yMin, view->Range().y.low);
    // The last of n lines lies n - 1 spacings from the first. The product is rounded, hence a
    // tolerance here where the lower ends are compared as doubles.
    EXPECT_NEAR(mesh.xMin + (mesh.xLines - 1) * mesh.xSpacing, view->Range().x.high, 1e-12);
    EXPECT_EQ(Surface()->Content()->figure.title, QStringLiteral("x*y"));
    // The view's Home button and its range reach the surface.
    const ViewRange home = view->Range();
    view->SetRange({{0, 1}, {0, 2}});
    WaitForSurface();
    EXPECT_DOUBLE_EQ(Surface()->Content()->mesh.settings.xMin, 0);
    // A y range of 0 to 2 is cut into one gap fewer than there are lines.
    EXPECT_NEAR(Surface()->Content()->mesh.settings.ySpacing, 2.0 / (kDefaultSurfaceLines - 1),
                1e-15);
    // The button sets back the range for map and surface alike; the Home key pressed on the
    // surface sets back its angles instead.
    QTest::mouseClick(view->CmdHome, Qt::LeftButton);
    WaitForSurface();
    EXPECT_DOUBLE_EQ(Surface()->Content()->mesh.settings.xMin, home.x.low);
    QTest::mouseClick(view->Switch->CmdMap, Qt::LeftButton);
    EXPECT_TRUE(view->Canvas->isVisible());
    EXPECT_FALSE(Surface()->isVisible());
}

TEST_F(ExploreSurfaceTest, KeysSwitchFromAnywhereInTheViewAndTheTooltipsNameThem) {
    form->TxtExpression->SetText("x+y");
    OpenView();
    // Qt gives a widget the keyboard focus only in the active window, so without this the
    // hasFocus() checks below could fail although the switch works.
    view->activateWindow();
    view->Canvas->setFocus();
    QTest::keyClick(view->Canvas, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(Surface()->isVisible());
    EXPECT_TRUE(Surface()->hasFocus()) << "the focus goes with the picture";
    QTest::keyClick(Surface(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(view->Canvas->isVisible());
    EXPECT_TRUE(view->Canvas->hasFocus());
    EXPECT_TRUE(view->Switch->CmdMap->toolTip().contains(QStringLiteral("Ctrl+1")));
    EXPECT_TRUE(view->Switch->CmdSurface->toolTip().contains(QStringLiteral("Ctrl+2")));
}

TEST_F(ExploreSurfaceTest, DragTurnsTheSurfaceAndHomeTurnsItBack) {
    OpenSurface("sin(x)*cos(y)");
    ExpectView(Surface()->View(), DefaultSurfaceView());
    const QImage before = Picture();
    const QPoint from = At(0.5, 0.5), to = from + QPoint(60, 30);
    Drag(from, to);
    // At half a degree a pixel, 60 to the right takes the azimuth from -60 to -90 and 30 down
    // takes the elevation from 30 to 45, the numbers the description must hold below.
    ExpectView(Surface()->View(), TurnedByDrag(DefaultSurfaceView(), 60, 30));
    EXPECT_NE(Picture(), before) << "the picture turns with the angles";
    // A screen reader is told the angles too.
    const QString description =
        QAccessible::queryAccessibleInterface(Surface())->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("azimuth -90 degrees, elevation 45 degrees")))
        << description.toStdString();
    // Home sets back the angles, not the range.
    const ViewRange range = view->Range();
    QTest::keyClick(Surface(), Qt::Key_Home);
    ExpectView(Surface()->View(), DefaultSurfaceView());
    EXPECT_EQ(view->Range(), range);
    // The coarse mesh may still be on show after the drag, so the picture can equal the first one
    // only once the turn has ended.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Surface()->Turning(); }, kWaitMs));
    EXPECT_EQ(Picture(), before);
}

TEST_F(ExploreSurfaceTest, ATurnDrawsTheCoarseMeshUntilThePointerRests) {
    OpenSurface("sin(x)*cos(y)");
    EXPECT_FALSE(Surface()->Turning());
    const QImage rested = Picture();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(0.5, 0.5));
    // Out by 20 pixels and back: the azimuth goes from -60 to -70 and returns. With equal angles,
    // a difference between the pictures can come only from the mesh drawn.
    QTest::mouseMove(Surface(), At(0.5, 0.5) + QPoint(20, 0));
    QTest::mouseMove(Surface(), At(0.5, 0.5));
    EXPECT_TRUE(Surface()->Turning());
    // Back at the angles it started from, but of fewer faces while it turns.
    ExpectView(Surface()->View(), DefaultSurfaceView());
    // Grabbed with the button still down; the leave event that Picture() sends must not bring the
    // full mesh back.
    EXPECT_NE(Picture(), rested);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(0.5, 0.5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Surface()->Turning(); }, kWaitMs));
    EXPECT_EQ(Picture(), rested);
}

TEST_F(ExploreSurfaceTest, CursorIsAnOpenHandAndClosesWhileTurning) {
    OpenSurface("x*y");
    // Reads the cursor afresh at each call, as it changes with the press and the release.
    const auto shape = [this] { return Surface()->cursor().shape(); };
    EXPECT_EQ(shape(), Qt::OpenHandCursor);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(0.5, 0.5));
    EXPECT_EQ(shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(Surface(), At(0.6, 0.5));
    EXPECT_EQ(shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(0.6, 0.5));
    EXPECT_EQ(shape(), Qt::OpenHandCursor);
}

TEST_F(ExploreSurfaceTest, WheelAndKeysZoomAndTurn) {
    OpenSurface("x*y");
    const QImage before = Picture();
    Wheel(At(0.5, 0.5), 120);
    EXPECT_DOUBLE_EQ(Surface()->View().zoom, kSurfaceWheelZoom);
    Wheel(At(0.5, 0.5), -240);
    // One notch in and two out leave one notch out: 1.25 / 1.25 / 1.25 = 0.8. The plus key below
    // is worth one notch in and brings the zoom back to exactly 1, which the default view compared
    // further down needs.
    EXPECT_DOUBLE_EQ(Surface()->View().zoom, 1 / kSurfaceWheelZoom);
    QTest::keyClick(Surface(), Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Surface()->View().zoom, 1);
    QTest::keyClick(Surface(), Qt::Key_Left);
    QTest::keyClick(Surface(), Qt::Key_Down);
    // Left adds to the azimuth and Down to the elevation, 10 degrees each: -60, 30 becomes -50,
    // 40.
    ExpectView(Surface()->View(), TurnedBy(DefaultSurfaceView(), kKeyTurnDegrees, kKeyTurnDegrees));
    EXPECT_NE(Picture(), before);
    // The map's range keys are not the surface's: the range stays.
    const ViewRange range = view->Range();
    QTest::keyClick(Surface(), Qt::Key_Right);
    EXPECT_EQ(view->Range(), range);
}

TEST_F(ExploreSurfaceTest, ReadoutShowsTheMeshPointUnderThePointerOrNothingOffTheSurface) {
    // A function whose value at each point is known.
    OpenSurface("x + 10*y");
    // Three places near the middle, where the surface is sure to be hit at the default angles. The
    // factor 10 on y gives x and y different weights, so swapping them would show in the value.
    for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, std::pair{0.45, 0.6}, std::pair{0.55, 0.4}}) {
        SCOPED_TRACE(testing::Message() << fx << ", " << fy);
        const QPoint at = At(fx, fy);
        Hover(at);
        const std::optional<SurfacePick> pick = Surface()->PickAt(at);
        ASSERT_TRUE(pick.has_value()) << "the middle of the widget is on the surface";
        const GridSettings& mesh = Surface()->Content()->mesh.settings;
        EXPECT_DOUBLE_EQ(pick->x, GridCoordinate(pick->i + 1, mesh.xSpacing, mesh.xMin));
        const double f = pick->x + 10 * pick->y;
        const FigureContent& c = Surface()->Content()->figure;
        // A quarter of the spacing leaves enough digits to tell neighbouring mesh points apart;
        // the value's tolerance follows from the colour levels and from the value itself.
        const ReadoutTolerance tolerance{
            mesh.xSpacing / 4, mesh.ySpacing / 4,
            LevelTolerance(c.zMin, c.zMax, c.colors.levelCount, c.logScale, f)};
        EXPECT_EQ(ReadoutShown(), ViewReadoutText(pick->x, pick->y, f, tolerance));
    }
    // A corner of the widget lies beside the box.
    Hover(QPoint(2, 2));
    EXPECT_EQ(ReadoutShown(), "");
    // Zoomed in, the same place shows another point: the readout follows the picture.
    Hover(At(0.5, 0.5));
    const std::string middle = ReadoutShown();
    // An empty readout here would let the last comparison pass without a point having been read at
    // all.
    ASSERT_FALSE(middle.empty());
    // The key turns the surface under a pointer that does not move, so the view has to work out
    // the readout again from the place it last knew.
    QTest::keyClick(Surface(), Qt::Key_Left);
    EXPECT_NE(ReadoutShown(), middle);
}

TEST_F(ExploreSurfaceTest, MapIsLeftAsItWas) {
    form->TxtExpression->SetText("x*y");
    OpenView();
    // Holding the result keeps it alive, so an equal pointer later means the very same object and
    // not a new one at a reused address.
    const std::shared_ptr<const ExploreResult> map = view->Shown();
    const QImage picture = Bare(view->Canvas);
    const ViewRange range = view->Range();
    QTest::mouseClick(view->Switch->CmdSurface, Qt::LeftButton);
    WaitForSurface();
    Drag(At(0.5, 0.5), At(0.6, 0.4));
    Wheel(At(0.5, 0.5), 120);
    QTest::mouseClick(view->Switch->CmdMap, Qt::LeftButton);
    WaitForView();
    EXPECT_EQ(view->Shown(), map) << "the same grid: nothing sampled afresh";
    EXPECT_EQ(view->Range(), range);
    EXPECT_EQ(Bare(view->Canvas), picture);
    // A function typed while the surface is on show is on the map when it comes back.
    QTest::keyClick(view->Canvas, Qt::Key_2, Qt::ControlModifier);
    form->TxtExpression->SetText("x-y");
    WaitForSurface();
    EXPECT_EQ(Surface()->Content()->figure.title, QStringLiteral("x-y"));
    // The surface has its new mesh by now, yet the map still holds the old result: its evaluation
    // starts only with the switch back, which is why WaitForView() follows that.
    EXPECT_EQ(view->Shown(), map) << "the hidden map waits";
    QTest::keyClick(Surface(), Qt::Key_1, Qt::ControlModifier);
    WaitForView();
    EXPECT_EQ(view->Shown()->content.title, QStringLiteral("x-y"));
}

TEST_F(ExploreSurfaceTest, NewColoursRecolourTheSurfaceWithoutSamplingAgain) {
    OpenSurface("x*y");
    const uint64_t requests = Surface()->Evaluator().Latest();
    const QImage before = Picture();
    form->CmbColorSchemes->SetListIndex(1);
    // An unchanged count shows that the mesh was reused. There is no wait before the picture is
    // taken, so the new colours must be in place when the list's change returns.
    EXPECT_EQ(Surface()->Evaluator().Latest(), requests);
    EXPECT_NE(Picture(), before);
}

TEST_F(ExploreSurfaceTest, OnlyTheNewestFunctionIsShown) {
    OpenSurface("x");
    // The texts follow each other without a return to the event loop, so results of the earlier
    // ones can arrive only after the last request, when they are already stale.
    for (const char* text : {"x+1", "x+2", "x+3", "y*7"}) form->TxtExpression->SetText(text);
    WaitForSurface();
    EXPECT_EQ(Surface()->Content()->figure.title, QStringLiteral("y*7"));
    EXPECT_EQ(Surface()->Shown()->expression, "y*7");
}

TEST_F(ExploreSurfaceTest, TheSurfaceAndItsReadoutTakeTheParametersValues) {
    OpenSurface("a*x + y");
    const GridResult& unset = Surface()->Content()->mesh;
    // The last value belongs to the last x line and the last y line, so the test does not depend
    // on which of the two runs faster in the array. The index stays good for the second mesh,
    // which has as many lines.
    const size_t last = unset.gridValues.size() - 1;
    // a counts as 0 while unset: the mesh's last point is its y.
    EXPECT_DOUBLE_EQ(unset.gridValues[last], view->Range().y.high);
    ParameterSet values;
    values.Set("a", 3);
    view->SetParameters(values);
    WaitForSurface();
    // Fetched anew: new values bring new content, and the earlier reference must not be read after
    // that.
    const GridResult& mesh = Surface()->Content()->mesh;
    const double x =
        GridCoordinate(mesh.settings.xLines, mesh.settings.xSpacing, mesh.settings.xMin);
    const double y =
        GridCoordinate(mesh.settings.yLines, mesh.settings.ySpacing, mesh.settings.yMin);
    EXPECT_DOUBLE_EQ(mesh.gridValues[last], 3 * x + y);
    Hover(At(0.5, 0.5));
    const std::optional<SurfacePick> pick = Surface()->PickAt(At(0.5, 0.5));
    ASSERT_TRUE(pick.has_value());
    const FigureContent& c = Surface()->Content()->figure;
    const double f = 3 * pick->x + pick->y;
    EXPECT_EQ(
        ReadoutShown(),
        ViewReadoutText(pick->x, pick->y, f,
                        {mesh.settings.xSpacing / 4, mesh.settings.ySpacing / 4,
                         LevelTolerance(c.zMin, c.zMax, c.colors.levelCount, c.logScale, f)}));
}

TEST_F(ExploreSurfaceTest, ARefusedTextDimsTheSurfaceAndTheMessageLineSaysWhy) {
    OpenSurface("x*y");
    const QImage good = Picture();
    form->TxtExpression->SetText("x*");
    EXPECT_TRUE(Surface()->OutOfDate());
    EXPECT_NE(Picture(), good);
    // Guards the two checks that follow: every text starts with an empty one, and front() needs an
    // element.
    ASSERT_FALSE(view->Canvas->Notice().isEmpty());
    // Only the start is compared, as hints may follow the refusal on the message line.
    EXPECT_TRUE(view->LblMessage->text().startsWith(view->Canvas->Notice().join(QLatin1Char('\n'))))
        << view->LblMessage->text().toStdString();
    EXPECT_EQ(Surface()->Content()->figure.title, QStringLiteral("x*y")) << "the last good one";
    // On the map the notice stands over the map, not on the message line.
    QTest::keyClick(Surface(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(view->LblMessage->text().contains(view->Canvas->Notice().front()));
    QTest::keyClick(view->Canvas, Qt::Key_2, Qt::ControlModifier);
    form->TxtExpression->SetText("x*y");
    EXPECT_FALSE(Surface()->OutOfDate());
    // The text is again the one the mesh on show was sampled from, so the undimmed picture is back
    // without a wait.
    EXPECT_EQ(Picture(), good);
}

TEST_F(ExploreSurfaceTest, AnglesArePartOfTheWindowsSetup) {
    // A setup applied before the view opens: the surface opens at its angles.
    ::Setup setup = form->CurrentSetup();
    EXPECT_EQ(setup.surface, SurfaceAngles{});
    setup.surface = {30, 60, 2};
    form->ApplySetup(setup);
    EXPECT_EQ(form->CurrentSetup().surface, setup.surface);
    // Opened through the menu's handler, as this view takes its angles from the window's setup. It
    // belongs to the menu and not to the fixture, so the helpers that go through the fixture's
    // view cannot be used here.
    form->plotMenu->MnuExplore_Click();
    ExploreView* open = form->plotMenu->Explorer();
    ASSERT_NE(open, nullptr);
    ExpectView(open->Surface->View(), {30, 60, 2});
    // A turn is in the setup at once.
    QTest::keyClick(open->Surface, Qt::Key_Left);
    // Only the azimuth moves, by one key step from 30 to 40; the setup is read with no wait in
    // between.
    EXPECT_EQ(form->CurrentSetup().surface, (SurfaceAngles{40, 60, 2}));
    // A setup applied while the view is open turns its surface.
    setup.surface = {-120, -10, 0.5};
    form->ApplySetup(setup);
    ExpectView(open->Surface->View(), {-120, -10, 0.5});
    QTest::keyClick(open->Surface, Qt::Key_Home);
    EXPECT_EQ(form->CurrentSetup().surface, SurfaceAngles{});
    open->close();
}

TEST_F(ExploreSurfaceTest, Screenshot) {
    form->TxtExpression->SetText("sin(x)*cos(y)");
    // Fields 0 and 1 are the ends of x, 4 and 5 those of y. They are set before the view opens,
    // since it starts at the main window's range.
    form->Text1[0]->SetText("-3");
    form->Text1[1]->SetText("3");
    form->Text1[4]->SetText("-3");
    form->Text1[5]->SetText("3");
    OpenView();
    QTest::mouseClick(view->Switch->CmdSurface, Qt::LeftButton);
    WaitForSurface();
    Hover(At(0.5, 0.55));
    const auto save = [this](const char* name) {
        const QString path = QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(name);
        EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
    };
    save("explore_surface.png");
    // Turned to be seen from below the floor, in the middle of the drag: the coarser mesh.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(0.5, 0.5));
    // 150 pixels up lower the elevation by 75 degrees, from 30 to -45, and 100 to the left bring
    // the azimuth from -60 to -10. The button stays down until the picture is saved.
    QTest::mouseMove(Surface(), At(0.5, 0.5) + QPoint(-100, -150));
    save("explore_surface_turning.png");
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(0.5, 0.5) + QPoint(-100, -150));
    // With the view's contour lines, on the surface and its floor.
    QTest::keyClick(Surface(), Qt::Key_Home);
    view->ChkContours->click();
    // Checked straight after the click: the lines are added to the mesh already there, with no
    // wait for a new one.
    ASSERT_FALSE(Surface()->Content()->figure.contours.empty());
    // Cut by cell once for all the frames of the turns to come.
    ASSERT_TRUE(Surface()->Content()->contourPieces);
    EXPECT_FALSE(Surface()->Content()->contourPieces->pieces.empty());
    // Ends the turn at once instead of waiting for it to run out, so that the picture saved is of
    // the full mesh.
    Surface()->Settle();
    save("explore_surface_contours.png");
}

}  // namespace
