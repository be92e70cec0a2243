// The exploring view reads the window's settings as a Setup: the same colours as the window's,
// and it opens with the contour lines and the colour range of the setup applied; what the user
// sets in it is part of the window's setup.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "explore_fixture.h"
#include "setup/setup_plot.h"
#include "window/explore_color_range.h"
#include "window/plot_menu.h"

namespace {

class ExploreSetupTest : public ExploreViewTest {
  protected:
    // Lines at 7 nice values with their labels, colours over -1 to 2.
    static FigureSettings Drawn() {
        return {ContourChoice{ContourChoice::Kind::Nice, 7, {}}, true,
                ColorRange{ColorRangeMode::Fixed, -1, 2}, std::nullopt};
    }
    void ExpectControlsShow(const ExploreView& shown) {
        EXPECT_TRUE(shown.ChkContours->isChecked());
        EXPECT_EQ(shown.SpnContours->value(), 7);
        EXPECT_TRUE(shown.ChkContourLabels->isChecked());
        EXPECT_EQ(shown.ColorRange->CmbColorRange->currentIndex(),
                  static_cast<int>(ColorRangeMode::Fixed));
        EXPECT_EQ(shown.ColorRange->TxtRangeMin->text(), QStringLiteral("-1"));
        EXPECT_EQ(shown.ColorRange->TxtRangeMax->text(), QStringLiteral("2"));
        EXPECT_EQ(shown.Figure(), Drawn());
    }
};

// Of the levels in use: the window's tables keep what levels beyond the count held before.
void ExpectSameLevels(const LevelTables& a, const LevelTables& b, int16_t count,
                      const std::string& where) {
    for (int16_t k = 1; k <= count; ++k) {
        EXPECT_EQ(LevelColor(a, k), LevelColor(b, k)) << where << ", level " << k;
    }
}

TEST_F(ExploreSetupTest, ASetupsColoursAreTheWindowsLevelColours) {
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        Pick(form->CmbColorSchemes, scheme);
        for (const bool reversed : {false, true}) {
            if (reversed) form->CmdReverse->click();
            ExpectSameLevels(LevelTablesOf(form->CurrentSetup()), form->Levels(), 100,
                             std::to_string(scheme));
        }
        for (int mix = 0; mix < 4; ++mix) {
            Pick(form->CmbMix, mix);
            const int16_t count = static_cast<int16_t>(3 + 20 * mix);
            Retype(form->TxtLevels, std::to_string(count));
            form->TxtLevels_LostFocus();
            ExpectSameLevels(LevelTablesOf(form->CurrentSetup()), form->Levels(), count,
                             std::to_string(scheme) + " " + std::to_string(mix));
        }
    }
    const GridSettings read = form->ReadGridSettings();
    const GridSettings ofSetup = GridSettingsOf(form->CurrentSetup());
    EXPECT_EQ(ofSetup.xLines, read.xLines);
    EXPECT_EQ(ofSetup.yMin, read.yMin);
}

TEST_F(ExploreSetupTest, OpensWithTheContoursAndTheColorRangeOfTheSetup) {
    ::Setup setup = form->CurrentSetup();
    setup.expression = "x + y";
    setup.figure = Drawn();
    form->ApplySetup(setup);
    OpenView();
    ExpectControlsShow(*view);
    const auto shown = view->Shown();
    EXPECT_FALSE(shown->content.contours.empty());
    EXPECT_TRUE(shown->content.contourLabels);
    EXPECT_EQ(shown->content.zMin, -1);
    EXPECT_EQ(shown->content.zMax, 2);
    // The main window's plot ignores them.
    form->Command1->click();
    const QImage drawn = Plot();
    setup.figure = {};
    form->ApplySetup(setup);
    form->Command1->click();
    EXPECT_EQ(Plot(), drawn);
}

TEST_F(ExploreSetupTest, WhatTheViewDrawsIsPartOfTheWindowsSetup) {
    form->plotMenu->MnuExplore_Click();
    ExploreView* open = form->plotMenu->Explorer();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(form->CurrentSetup().figure, FigureSettings{});
    open->ChkContours->click();
    EXPECT_EQ(form->CurrentSetup().figure.contours, ContourChoice{});
    open->ColorRange->CmbColorRange->setCurrentIndex(static_cast<int>(ColorRangeMode::Robust));
    EXPECT_EQ(form->CurrentSetup().figure.colorRange.mode, ColorRangeMode::Robust);
    // A setup opened while the view is open sets its controls.
    ::Setup setup = form->CurrentSetup();
    setup.figure = Drawn();
    form->ApplySetup(setup);
    ExpectControlsShow(*open);
    EXPECT_EQ(form->CurrentSetup().figure, Drawn());
    open->close();
}

TEST_F(ExploreSetupTest, OpensAtTheViewRangeOfTheSetupAndKeepsTheOneShown) {
    ::Setup setup = form->CurrentSetup();
    setup.figure.viewRange = ViewSpans{-1, 0.5, 2, 3};
    form->ApplySetup(setup);
    form->plotMenu->MnuExplore_Click();
    ExploreView* open = form->plotMenu->Explorer();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Range(), (ViewRange{{-1, 0.5}, {2, 3}}));
    EXPECT_EQ(form->CurrentSetup().figure.viewRange, setup.figure.viewRange);
    // Home is the main window's range, which the setup leaves out.
    open->GoHome();
    EXPECT_FALSE(form->CurrentSetup().figure.viewRange);
    open->SetRange({{0, 1}, {0, 1}});
    EXPECT_EQ(form->CurrentSetup().figure.viewRange, (ViewSpans{0, 1, 0, 1}));
    // A setup without one shows the main window's range.
    setup.figure.viewRange.reset();
    form->ApplySetup(setup);
    EXPECT_FALSE(form->CurrentSetup().figure.viewRange);
    open->close();
}

// A setup's parameters are kept for its next save and given to the exploring view; the plot and
// the setup it carries have none, as it plots every such name as Empty.
TEST_F(ExploreSetupTest, ASetupsParametersGoToTheViewAndBackIntoTheSetup) {
    ::Setup setup = form->CurrentSetup();
    setup.expression = "a*x + y";
    setup.parameters.Set("a", 2);
    form->ApplySetup(setup);
    EXPECT_EQ(form->CurrentSetup(), setup);
    form->Command1->click();
    ASSERT_TRUE(form->LastSetup());
    EXPECT_TRUE(form->LastSetup()->parameters.Empty());
    form->plotMenu->MnuExplore_Click();
    ExploreView* open = form->plotMenu->Explorer();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Parameters(), setup.parameters);
    ParameterSet changed;
    changed.Set("a", -1);
    open->SetParameters(changed);
    EXPECT_EQ(form->CurrentSetup().parameters, changed);
    open->close();
}

}  // namespace
