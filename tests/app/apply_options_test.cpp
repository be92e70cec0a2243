// The options set the controls through their handlers, in the order a user would, so the
// linkage between controls applies: a scheme resets the levels, an equation writes the ranges,
// a range or a # of lines rewrites the spacing.
#include "app/apply_options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ascii_case.h"
#include "plot/color_presets.h"
#include "plot/color_scale.h"
#include "rules/num_string.h"
#include "rules/predefined_equations.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// Each test starts with a new form, but several Apply calls within one test act on the same form,
// so what an earlier call set stays unless a later one overwrites it.
class ApplyOptionsTest : public ::testing::Test {
  protected:
    // ASSERT_FALSE leaves this function alone, not the calling test, and needs the void return
    // type. After a parse error the form stays as it was and the test goes on.
    void Apply(std::vector<std::string_view> arguments) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        ApplyOptions(*form, parsed.options);
    }
    // Text1 holds both axes: 0 to 3 are the minimum, maximum, spacing and number of lines of x,
    // and 4 to 7 are the same for y.
    std::string Field(int i) const { return form->Text1[i]->Text(); }

    // Never shown, as on the command line without a window.
    std::unique_ptr<FrmZephyl> form = std::make_unique<FrmZephyl>();
};

TEST_F(ApplyOptionsTest, NoOptionsLeaveTheStartUpAlone) {
    Apply({});
    EXPECT_EQ(form->TxtExpression->Text(), "ACOS(X*Y)");
    EXPECT_EQ(form->CmbColorSchemes->ListIndex(), 0);
    EXPECT_EQ(form->TxtLevels->Text(), "100");
    EXPECT_EQ(Field(3), "100");
    EXPECT_FALSE(form->Chklogged->isChecked());
    EXPECT_EQ(form->PicHoleColor->BackColor(), 0x000000);
}

TEST_F(ApplyOptionsTest, SchemeSetsItsModeAndAnchorsThenTheLevelsStay) {
    Apply({"--scheme", "Marine", "--levels", "30"});
    // Marine is the fourth scheme, hence index 3 both here and in the list.
    const ColorPreset& marine = ColorPresets()[3];
    EXPECT_EQ(form->CmbColorSchemes->ListIndex(), 3);
    EXPECT_EQ(form->CmbMix->ListIndex(), marine.mixMode);
    for (int k = 0; k < 5; ++k) {
        // A preset may leave some anchors alone, and those have no expected colour of their own
        // here.
        if (marine.setsAnchor[k]) {
            EXPECT_EQ(form->pic1[k]->BackColor(), marine.anchors[k]) << k;
        }
    }
    EXPECT_EQ(form->TxtLevels->Text(), "30");  // the scheme's reset to 100 came first
    // The expected tables are mixed from the colours on the buttons, so they also hold for anchors
    // that the preset did not set.
    const std::array<int32_t, 5> anchors{form->pic1[0]->BackColor(), form->pic1[1]->BackColor(),
                                         form->pic1[2]->BackColor(), form->pic1[3]->BackColor(),
                                         form->pic1[4]->BackColor()};
    LevelTables expected;
    FillLevelTables(expected, 30, marine.mixMode, anchors);
    for (int level = 1; level <= 30; ++level) {
        EXPECT_EQ(form->Levels().levelRed[level], expected.levelRed[level]) << level;
        EXPECT_EQ(form->Levels().levelGreen[level], expected.levelGreen[level]) << level;
        EXPECT_EQ(form->Levels().levelBlue[level], expected.levelBlue[level]) << level;
    }
}

// A map by its name in any letter case; a mix given with it mixes the map's colours on the buttons.
TEST_F(ApplyOptionsTest, SchemeNamesAColourMap) {
    // The form is kept between the rounds, so each map also has to replace the one before it.
    for (const char* name : {"viridis", "Blue-White-Red", "GRAY"}) {
        Apply({"--scheme", name, "--levels", "40"});
        SCOPED_TRACE(name);
        const ColorMap* map = ColorMapAt(form->CmbColorSchemes->ListIndex());
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(EqualsIgnoringAsciiCase(map->name, name));
        LevelTables expected;
        FillLevelTablesFromMap(expected, 40, *map, false);
        for (int16_t level = 1; level <= 40; ++level) {
            EXPECT_EQ(LevelColor(form->Levels(), level), LevelColor(expected, level)) << level;
        }
    }
    // No --levels here: the scheme resets the 40 levels left by the loop to 100. Mode 1 is "3
    // Color Linear", the second mixing mode, and ColorMaps()[1] is Magma.
    Apply({"--scheme", "magma", "--mix", "3 Color Linear"});
    const std::array<int32_t, 5> magma = MapAnchors(ColorMaps()[1]);
    LevelTables expected;
    FillLevelTables(expected, 100, 1, magma);
    for (int16_t level = 1; level <= 100; ++level) {
        EXPECT_EQ(LevelColor(form->Levels(), level), LevelColor(expected, level)) << level;
    }
}

// Button 3 lies between anchors 0 and 1, and button 4 between 1 and 2. Each takes the larger of
// its two neighbours' colour components.
TEST_F(ApplyOptionsTest, ManualMixDerivesTheQuarterAnchors) {
    Apply({"--mix", "3 color manual mix"});
    EXPECT_EQ(form->CmbMix->ListIndex(), 3);
    EXPECT_EQ(form->pic1[3]->BackColor(),
              LargerComponents(form->pic1[0]->BackColor(), form->pic1[1]->BackColor()));
    EXPECT_EQ(form->pic1[4]->BackColor(),
              LargerComponents(form->pic1[1]->BackColor(), form->pic1[2]->BackColor()));
}

// Equation 1 runs x from 1 to 3, and 100 lines leave 99 gaps, so the spacing is 2/99. In the
// second call the equation writes its own text first; applied the other way round it would
// overwrite "x - y".
TEST_F(ApplyOptionsTest, EquationWritesItsRangesAndTheExpressionComesAfterIt) {
    Apply({"--equation", "1"});
    EXPECT_EQ(form->TxtExpression->Text(), PredefinedEquations()[1].text);
    EXPECT_EQ(Field(0), "1");
    EXPECT_EQ(Field(1), "3");
    EXPECT_EQ(Field(2), NumString(2.0 / 99, 0, 0));  // 100 lines from start-up
    Apply({"--equation", "1", "--expression", "x - y"});
    EXPECT_EQ(form->TxtExpression->Text(), "x - y");
    EXPECT_EQ(Field(4), "1");
}

// Eleven lines from 0 to 10 leave ten gaps of 1. The empty parts of ::31 keep the equation's y
// range of 1 to 4, so its spacing is 3/30 = 0.1.
TEST_F(ApplyOptionsTest, AxisFieldsOverrideTheEquationAndTheSpacingFollows) {
    Apply({"--equation", "5", "--x=0:10:11", "--y=::31"});
    EXPECT_EQ(Field(0), "0");
    EXPECT_EQ(Field(1), "10");
    EXPECT_EQ(Field(3), "11");
    EXPECT_EQ(Field(2), NumString(1, 0, 0));
    EXPECT_EQ(Field(4), "1");  // equation 5's Y range stays
    EXPECT_EQ(Field(5), "4");
    EXPECT_EQ(Field(7), "31");
    EXPECT_EQ(Field(6), NumString(3.0 / 30, 0, 0));
}

TEST_F(ApplyOptionsTest, AnExponentIsTakenAsTypedIntoTheField) {
    Apply({"--x=-2E-1:5e-1:8"});
    EXPECT_EQ(Field(0), "-2E-1");  // the field keeps what was typed, upper case
    EXPECT_EQ(Field(1), "5E-1");
    // The width from -0.2 to 0.5 is expected in single precision and then widened, so the digits
    // shown are those of 0.7f / 7 and not of the double 0.7 / 7.
    EXPECT_EQ(Field(2), NumString(static_cast<double>(0.7f) / 7, 0, 0));
}

TEST_F(ApplyOptionsTest, LogScaleAndHoleColour) {
    Apply({"--log", "--hole-color", "#102030"});
    EXPECT_TRUE(form->Chklogged->isChecked());
    // Red is the lowest byte, so #102030 becomes 0x302010.
    EXPECT_EQ(form->PicHoleColor->BackColor(), 0x10 + 256 * 0x20 + 65536 * 0x30);
}

// The spacing is judged as the field shows it. 30000 lines from 0 to 1 are 1/29999, about 0.00003,
// which shows as 0.0000, while 20001 lines give 0.00005, which still shows. The width of -3E38 to
// 3E38 fits a double but not a float, and it too shows as inf. A single line needs no spacing, so
// 0:0:1 passes.
TEST_F(ApplyOptionsTest, AGridWhoseSpacingReadsAsZeroOrIsNotFiniteIsAProblem) {
    const std::string tooWide =
        "is too wide to space its lines (the spacing shows 'inf'); use a "
        "narrower range";
    const std::string atTheMinimum =
        "which puts every line at the minimum; use fewer lines or a wider range";
    struct Case {
        std::vector<std::string_view> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{"--x=0:1:30000"},
         "--x: 30000 lines from 0 to 1 have a spacing that reads back as 0 ('0.0000'), " +
             atTheMinimum},
        {{"--x=0:1e-300:10"},
         "--x: 10 lines from 0 to 1E-300 have a spacing that reads back as 0 ('0.000'), " +
             atTheMinimum},
        {{"--y=2:2:3"},
         "--y: 3 lines from 2 to 2 have a spacing that reads back as 0 ('0.000'), " + atTheMinimum},
        {{"--x=-1e308:1e308:10"}, "--x: the range from -1E308 to 1E308 " + tooWide},
        {{"--y=-3e38:3e38:3"}, "--y: the range from -3E38 to 3E38 " + tooWide},
        // Usable: the start-up grid, a spacing that still shows, one line, no line at all.
        {{}, ""},
        {{"--equation", "6"}, ""},
        {{"--x=0:1:20001"}, ""},
        {{"--x=0:1e30:3"}, ""},
        {{"--x=0:0:1"}, ""},
        {{"--x=5:1:3"}, ""},
    };
    for (const Case& c : cases) {
        // A new form for each case, since the ranges of the case before would otherwise remain
        // wherever the next one leaves a field empty.
        form = std::make_unique<FrmZephyl>();
        Apply(c.arguments);
        // No problem compares as empty text. The start-up case has no arguments, so arguments[0]
        // is read only after the test for empty.
        EXPECT_EQ(GridProblem(*form).value_or(""), c.problem)
            << (c.arguments.empty() ? "start-up" : c.arguments[0]);
    }
}

}  // namespace

namespace {

// The contour and colour range options go into the window's setup, over those of --setup, which
// keep what the options do not set.
TEST_F(ApplyOptionsTest, FigureOptionsOverrideTheSetupsFigureSettings) {
    // Labels alone also switch the lines on, with the default choice of levels. --save-setup is
    // there because the parser refuses --contour-labels without a run that can use it.
    Apply({"--contour-labels", "--save-setup", "s.zephyl"});
    EXPECT_EQ(form->CurrentSetup().figure,
              (FigureSettings{ContourChoice{}, true, ColorRange{}, std::nullopt}));

    ParsedCommandLine parsed = ParseCommandLine(
        std::vector<std::string_view>{"--zrange", "robust", "--save-setup", "s.zephyl"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ::Setup setup = form->CurrentSetup();
    // The setup is put into the options by hand, which spares the test a setup file. Its values
    // differ from the defaults, so a setting lost on the way would show.
    setup.figure = {ContourChoice{ContourChoice::Kind::Nice, 4, {}}, false,
                    ColorRange{ColorRangeMode::Fixed, 1, 2}, ViewSpans{0, 1, 2, 3}};
    parsed.options.setup = setup;
    // The first form already has labels switched on, so a new one is used to show what comes from
    // this setup alone.
    auto fresh = std::make_unique<FrmZephyl>();
    ApplyOptions(*fresh, parsed.options);
    FigureSettings expected = setup.figure;
    // The whole range is replaced and not just its mode: the fixed bounds 1 and 2 are not expected
    // to survive.
    expected.colorRange = ColorRange{ColorRangeMode::Robust};
    EXPECT_EQ(fresh->CurrentSetup().figure, expected);
}

// --view turns the setup's surface, over the angles of --setup, and the exploring view opens
// with it.
TEST_F(ApplyOptionsTest, ViewSetsTheSurfaceAnglesOfTheSetupAndTheExploringView) {
    ParsedCommandLine parsed = ParseCommandLine(
        std::vector<std::string_view>{"--view", "30:45:2", "--save-setup", "s.zephyl"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ::Setup setup = form->CurrentSetup();
    // All three numbers differ from those of --view, so any one left over from the setup would
    // show.
    setup.surface = SurfaceAngles{10, 20, 0.5};
    parsed.options.setup = setup;
    ApplyOptions(*form, parsed.options);
    EXPECT_EQ(form->CurrentSetup().surface, (SurfaceAngles{30, 45, 2}));

    auto fresh = std::make_unique<FrmZephyl>();
    // The zoom is left out here and becomes 1.
    parsed = ParseCommandLine(std::vector<std::string_view>{"--explore", "--view", "-20:60"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ApplyOptions(*fresh, parsed.options);
    fresh->plotMenu->MnuExplore_Click();
    // Stops the test if no exploring view was opened, as the next line dereferences it.
    ASSERT_NE(fresh->plotMenu->Explorer(), nullptr);
    EXPECT_EQ(fresh->plotMenu->Explorer()->Angles(), (SurfaceAngles{-20, 60, 1}));
}

}  // namespace
