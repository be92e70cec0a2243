// The way from the plot to its figure: a double click on the plot opens the exploring view at the
// plot's range, and the plot's tooltip names what its context menu offers.
#include <QTest>

#include "calculate_fixture.h"
#include "figure/view_range.h"
#include "window/explore_view.h"
#include "window/plot_menu.h"

namespace {

class PlotExploreTest : public CalculateTest {
  protected:
    void DoubleClickThePlot() {
        QTest::mouseDClick(form->Picture1, Qt::LeftButton, {}, form->Picture1->rect().center());
    }
    ExploreView* Explorer() const { return form->plotMenu->Explorer(); }
};

TEST_F(PlotExploreTest, BeforeAPlotADoubleClickOpensNothing) {
    DoubleClickThePlot();
    EXPECT_EQ(Explorer(), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PlotExploreTest, ADoubleClickOpensTheViewAtThePlotsRangeNotTheFields) {
    SetGrid("-5", "5", "21", "0", "2", "11");
    Calculate("x*y");
    ASSERT_TRUE(messages.texts.empty());
    const ViewRange plotRange{{-5, 5}, {0, 2}};
    // Fields changed after the plot no longer describe it.
    ShowPage(0);
    Retype(form->Text1[0], "1");
    DoubleClickThePlot();
    ASSERT_NE(Explorer(), nullptr);
    EXPECT_TRUE(Explorer()->isVisible());
    EXPECT_EQ(Explorer()->Range(), plotRange);
}

TEST_F(PlotExploreTest, ADoubleClickBringsAnOpenViewBackToThePlotAndBackUndoesIt) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x*y");
    const ViewRange plotRange{{-5, 5}, {-5, 5}};
    DoubleClickThePlot();
    ASSERT_NE(Explorer(), nullptr);
    ASSERT_EQ(Explorer()->Range(), plotRange);
    const ViewRange zoomed{{-1, 1}, {-1, 1}};
    Explorer()->SetRange(zoomed);
    DoubleClickThePlot();
    EXPECT_EQ(Explorer()->Range(), plotRange);
    Explorer()->GoBack();
    EXPECT_EQ(Explorer()->Range(), zoomed);
    // Already at the plot's range: Back is not made to step through it twice.
    DoubleClickThePlot();
    DoubleClickThePlot();
    Explorer()->GoBack();
    EXPECT_EQ(Explorer()->Range(), zoomed);
}

TEST_F(PlotExploreTest, TheTooltipNamesTheMenusOffersAndTheDoubleClick) {
    const QString tip = form->Picture1->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Right-click: "))) << tip.toStdString();
    for (const char* offer :
         {"copy", "save", "export", "figure", "explore", "expression language"}) {
        EXPECT_TRUE(tip.contains(QLatin1String(offer))) << offer;
    }
    EXPECT_TRUE(tip.contains(QStringLiteral("double-click: explore")));
}

}  // namespace
