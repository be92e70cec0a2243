// The exploring view's contour lines, driven as a user does: the toggle, the count and the labels
// box change the lines over the map on show; the main window's plot has none.
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <QTest>

#include "explore_fixture.h"
#include "plot/contours.h"
#include "window/explore_canvas.h"
#include "window/explore_view.h"
#include "window/toolkit/picture_box.h"

namespace {

// Drives the contour controls of an open view with synthesized clicks and keys, then reads the
// outcome from the figure on show. The expression is set before the view opens, so the first
// picture is already of x*x + y*y. Evaluation runs apart from the controls, so a test calls
// WaitForView after a change before it looks at the levels.
class ExploreContoursTest : public ExploreViewTest {
  protected:
    void SetUp() override {
        ExploreViewTest::SetUp();
        form->TxtExpression->SetText("x*x + y*y");
        OpenView();
    }
    // Looked up afresh on each call, because a finished evaluation puts another result on show;
    // don't hold the reference across a change.
    const FigureContent& Shown() const { return view->Shown()->content; }
    std::vector<double> ShownLevels() const {
        std::vector<double> levels;
        for (const ContourSet& set : Shown().contours) levels.push_back(set.level);
        return levels;
    }
    void TypeCount(const char* count) {
        // Selecting everything first lets the digits replace whatever the box shows, be it a
        // number or a word such as "edges"; Enter then commits them.
        view->SpnContours->selectAll();
        QTest::keyClicks(view->SpnContours, count);
        QTest::keyClick(view->SpnContours, Qt::Key_Enter);
    }
};

TEST_F(ExploreContoursTest, TheToggleAndTheCountChooseTheLines) {
    EXPECT_TRUE(Shown().contours.empty());
    EXPECT_FALSE(view->SpnContours->isEnabled());
    EXPECT_FALSE(view->ChkContourLabels->isEnabled());
    QTest::mouseClick(view->ChkContours, Qt::LeftButton);
    ASSERT_TRUE(view->ChkContours->isChecked());
    WaitForView();
    // At the bands' edges by default: the count shows "edges".
    EXPECT_EQ(view->SpnContours->text(), QStringLiteral("edges"));
    // The expected levels come from the shown figure's own range and colour bands, so the check
    // doesn't depend on the map's size in pixels.
    EXPECT_EQ(ShownLevels(), BandEdgeLevels(Shown().zMin, Shown().zMax, Shown().colors.levelCount,
                                            kMostBandEdgeContours));
    EXPECT_FALSE(Shown().contours.front().lines.empty());
    EXPECT_FALSE(Shown().contourLabels);
    TypeCount("4");
    WaitForView();
    EXPECT_EQ(ShownLevels(), NiceLevels(Shown().zMin, Shown().zMax, 4));
    QTest::mouseClick(view->ChkContourLabels, Qt::LeftButton);
    WaitForView();
    EXPECT_TRUE(Shown().contourLabels);
    // A zoom keeps the choice for the new map.
    view->SetRange({{0.5, 1.5}, {0.5, 1.5}});
    WaitForView();
    // On 0.5..1.5 both ways the function runs from 0.5 to 4.5, so a count of 4 has to give levels
    // chosen anew for that range.
    EXPECT_EQ(ShownLevels(), NiceLevels(Shown().zMin, Shown().zMax, 4));
    QTest::mouseClick(view->ChkContours, Qt::LeftButton);
    WaitForView();
    EXPECT_TRUE(Shown().contours.empty());
    EXPECT_FALSE(Shown().contourLabels);
}

TEST_F(ExploreContoursTest, LevelsFromTheCommandLineHoldUntilTheCountChanges) {
    view->SetContours(ContourChoice{ContourChoice::Kind::Given, 0, {0.5, 1, 2}}, true);
    WaitForView();
    EXPECT_TRUE(view->ChkContours->isChecked() && view->ChkContourLabels->isChecked());
    EXPECT_EQ(view->SpnContours->text(), QStringLiteral("listed"));
    EXPECT_EQ(ShownLevels(), (std::vector<double>{0.5, 1, 2}));
    TypeCount("3");
    WaitForView();
    EXPECT_EQ(ShownLevels(), NiceLevels(Shown().zMin, Shown().zMax, 3));
    // Zero is the count that stands for the bands' edges, so the box goes back to its word.
    TypeCount("0");
    WaitForView();
    EXPECT_EQ(view->SpnContours->text(), QStringLiteral("edges"));
}

TEST_F(ExploreContoursTest, TheMainWindowsPlotHasNoLines) {
    Calculate("x*x + y*y");
    const QImage before = form->Picture1->Image();
    QTest::mouseClick(view->ChkContours, Qt::LeftButton);
    WaitForView();
    // Without lines in the view, the comparison of the two plots below would prove nothing.
    ASSERT_FALSE(Shown().contours.empty());
    Calculate("x*x + y*y");
    EXPECT_EQ(form->Picture1->Image(), before);
}

TEST_F(ExploreContoursTest, ReachedWithTabAfterTheButtonsAndNamed) {
    // QApplication::focusWidget reports focus only within the active window.
    view->activateWindow();
    view->CmdUseThisRange->setFocus();
    QTest::keyClick(view->CmdUseThisRange, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->ChkContours);
    // The count is disabled while contours are off, and Tab passes over disabled widgets, so the
    // box must be ticked first.
    QTest::keyClick(view->ChkContours, Qt::Key_Space);
    ASSERT_TRUE(view->ChkContours->isChecked());
    QTest::keyClick(view->ChkContours, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->SpnContours);
    // One step up from "edges", which is 0, gives a count of 1.
    QTest::keyClick(view->SpnContours, Qt::Key_Up);
    WaitForView();
    EXPECT_EQ(ShownLevels(), NiceLevels(Shown().zMin, Shown().zMax, 1));
    QTest::keyClick(view->SpnContours, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->ChkContourLabels);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->SpnContours)
                  ->text(QAccessible::Name)
                  .toStdString(),
              "Contour count");
}

TEST_F(ExploreContoursTest, ShotOfTheViewWithLabelledContours) {
    view->SetContours(ContourChoice{ContourChoice::Kind::Nice, 6, {}}, true);
    WaitForView();
    const QString path =
        QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath("explore_contours.png");
    // Saving doesn't create the directory, so this fails if it is absent.
    EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
}

}  // namespace
