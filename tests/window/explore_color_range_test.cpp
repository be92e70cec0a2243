// The exploring view's colour range, chosen as a user does: the mode from its list, a fixed range
// typed into its fields. The main window's plot and figure keep the grid's own range.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "explore_fixture.h"
#include "window/explore_canvas.h"
#include "window/explore_color_range.h"
#include "window/explore_view.h"
#include "window/plot_menu.h"

namespace {

class ExploreColorRangeTest : public ExploreViewTest {
  protected:
    void SetUp() override {
        ExploreViewTest::SetUp();
        form->TxtExpression->SetText("TAN(X)*Y");  // poles at x = +-pi/2 in the grid's -2..2
        OpenView();
    }
    ExploreColorRange& Controls() const { return *view->ColorRange; }
    const FigureContent& Shown() const { return view->Shown()->content; }
    ColorSpan SpanOfShown(const ColorRange& range) const {
        return ColorSpanOf(*view->Shown()->grid, range);
    }
    void PickMode(ColorRangeMode mode) {
        QComboBox* list = Controls().CmbColorRange;
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(static_cast<int>(mode), 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
    }
};

TEST_F(ExploreColorRangeTest, RobustLeavesThePolesOutOfTheBar) {
    EXPECT_EQ(Controls().CmbColorRange->currentText(), QStringLiteral("Auto"));
    EXPECT_FALSE(Controls().TxtRangeMin->isEnabled());
    const double poles = view->Shown()->grid->zMax;
    EXPECT_EQ(Shown().zMax, poles);
    EXPECT_FALSE(Shown().extendsAbove);

    PickMode(ColorRangeMode::Robust);
    const ColorSpan robust = SpanOfShown({ColorRangeMode::Robust});
    EXPECT_EQ(Shown().zMin, robust.low);
    EXPECT_EQ(Shown().zMax, robust.high);
    EXPECT_LT(Shown().zMax, poles / 10);
    EXPECT_TRUE(Shown().extendsBelow && Shown().extendsAbove);
    // For anyone to look at.
    EXPECT_TRUE(view->grab().save(
        QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath("zephyl_explore_robust.png")));
    view->resize(420, 320);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->size() == QSize(420, 320); }, kWaitMs));
    EXPECT_TRUE(view->grab().save(
        QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath("zephyl_explore_robust_small.png")));
    // A new evaluation keeps the mode: after a resize, the new grid's robust range.
    view->resize(view->width() + 60, view->height());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return view->Shown()->grid->settings.xLines ==
                       std::lround(view->Canvas->MapRect().width()) &&
                   !view->Evaluator().Busy();
        },
        kWaitMs));
    EXPECT_EQ(Shown().zMax, SpanOfShown({ColorRangeMode::Robust}).high);

    PickMode(ColorRangeMode::Symmetric);
    EXPECT_EQ(Shown().zMin, -Shown().zMax);
    EXPECT_FALSE(Shown().extendsBelow || Shown().extendsAbove);
    PickMode(ColorRangeMode::Auto);
    EXPECT_EQ(Shown().zMax, view->Shown()->grid->zMax);
}

TEST_F(ExploreColorRangeTest, FixedRangeFromItsFieldsOrWhyNot) {
    PickMode(ColorRangeMode::Fixed);
    ASSERT_TRUE(Controls().TxtRangeMin->isEnabled() && Controls().TxtRangeMax->isEnabled());
    EXPECT_TRUE(
        view->LblMessage->text().contains(QStringLiteral("needs a number in each of its fields")));
    EXPECT_EQ(Shown().zMax, view->Shown()->grid->zMax);  // the grid's own until then

    Type(Controls().TxtRangeMin, QStringLiteral("-1"));
    Type(Controls().TxtRangeMax, QStringLiteral("1.5"));
    EXPECT_EQ(Shown().zMin, -1);
    EXPECT_EQ(Shown().zMax, 1.5);
    EXPECT_TRUE(Shown().extendsBelow && Shown().extendsAbove);
    EXPECT_FALSE(view->LblMessage->text().contains(QStringLiteral("color range")));

    Type(Controls().TxtRangeMax, QStringLiteral("-3"));
    EXPECT_TRUE(view->LblMessage->text().contains(
        QStringLiteral("The fixed color range needs its minimum below its maximum")));
    EXPECT_EQ(Shown().zMax, view->Shown()->grid->zMax);
    EXPECT_FALSE(Shown().extendsAbove);
}

// Whatever the view's range, the main window's plot and its figure are of the grid's own.
TEST_F(ExploreColorRangeTest, TheMainWindowKeepsItsOwnRange) {
    PickMode(ColorRangeMode::Robust);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    const auto figure = form->plotMenu->PlotFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->zMax, form->LastGrid()->zMax);
    EXPECT_FALSE(figure->extendsAbove || figure->extendsBelow);
    EXPECT_TRUE(Shown().extendsAbove);
}

}  // namespace
