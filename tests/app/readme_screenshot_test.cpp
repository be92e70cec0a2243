// Takes the README's pictures headless, into the build tree, in the fonts the package brings: the
// window with a plot and the pointer's readout, the exploring view of the same function, and its
// surface as "Save Surface As…" writes it. When the look changes, copy them to docs/images/
// (readme_window.png, readme_explore.png, readme_surface.png).
#include <QDir>

#include "calculate_fixture.h"
#include "figure/figure_output.h"
#include "figure/surface_output.h"
#include "window/explore_canvas.h"
#include "window/explore_view.h"
#include "window/plot_menu.h"

namespace {

constexpr int kWaitMs = 60000;  // generous: the machine is shared

class ReadmePictures : public CalculateTest {};

QString ShotPath(const char* name) {
    return QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name));
}

TEST_F(ReadmePictures, ShowThePlotWithItsReadoutAndItsExploringView) {
    ShowPage(0);
    Pick(form->CmbEquations, 4);  // COS(4*(SIN(X) + COS(Y)))
    SetGrid("-3", "3", "200", "-3", "3", "200");
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_TRUE(messages.texts.empty());
    QTest::mouseMove(form->Picture1, QPoint(200, 90));
    ASSERT_FALSE(form->LblChart->Caption().empty());
    const QImage window = form->grab().toImage();
    EXPECT_TRUE(window.save(ShotPath("readme_window.png")));

    QTest::mouseDClick(form->Picture1, Qt::LeftButton, {}, form->Picture1->rect().center());
    ExploreView* view = form->plotMenu->Explorer();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(QTest::qWaitFor(
        [view] { return view->Shown() != nullptr && !view->Evaluator().Busy(); }, kWaitMs));
    // The readout of a point, sent to the canvas straight: the offscreen platform stacks both
    // windows at one place and would give the move to the main window.
    const QRectF map = view->Canvas->MapRect();
    const QPointF at(map.left() + 0.7 * map.width(), map.top() + 0.4 * map.height());
    QMouseEvent move(QEvent::MouseMove, at, view->Canvas->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->Canvas, &move);
    EXPECT_TRUE(view->grab().save(ShotPath("readme_explore.png")));
}

TEST_F(ReadmePictures, ShowTheSurfaceOfThePlot) {
    ShowPage(0);
    Pick(form->CmbEquations, 4);
    SetGrid("-3", "3", "200", "-3", "3", "200");
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_TRUE(messages.texts.empty());
    const auto surface = form->plotMenu->PlotSurface();
    ASSERT_NE(surface, nullptr);
    SurfaceOptions options = form->plotMenu->PlotSurfaceOptions();
    options.view.azimuth = -50;
    options.view.elevation = 35;
    EXPECT_TRUE(
        SurfaceImage(*surface, kDefaultFigureSize, options).save(ShotPath("readme_surface.png")));
}

}  // namespace
