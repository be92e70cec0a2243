// The colour page: schemes, mixing modes, reversal, the anchor and hole colour dialogs, and the
// legend as painted.
#include <QColorDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "plot/color_maps.h"
#include "window_fixture.h"

namespace {

// Works the colour page by mouse, keys and list picks, and compares three views of one scale: the
// colours on the five anchor buttons, the level tables built from them or from a map, and the
// painted legend. Buttons 0, 1 and 2 are the start, middle and end of the scale, 3 and 4 the
// quarter points between them. Button colours are integers with red in the lowest byte, whereas
// the tables hold the three parts separately, indexed by level from 1. Expected scales are either
// worked numbers or tables filled from the anchors or the map by the plot functions.
struct Rgb3 {
    int r, g, b;
    bool operator==(const Rgb3&) const = default;
};

Rgb3 LevelOf(const FrmZephyl& f, int k) {
    const LevelTables& t = f.Levels();
    return {t.levelRed[k], t.levelGreen[k], t.levelBlue[k]};
}

// Visibility is asked relative to the frame, so the answer does not depend on whether the page
// holding it is on show.
std::vector<bool> Visibility(const FrmZephyl& f) {
    std::vector<bool> shown;
    for (ColorButton* b : f.pic1) shown.push_back(b->isVisibleTo(f.Frame2));
    return shown;
}

// The legend pixel in the middle of level k's band, of n bands.
QRgb LegendBand(FrmZephyl& f, int k, int n) {
    const QImage& legend = f.Piccolor->Image();
    // Level n is at the top and level 1 at the bottom. With 20 levels on a legend 200 pixels high,
    // level 1 is read at 19.5 * 10 = 195 and level 20 at 5.
    const int y = static_cast<int>((n - k + 0.5) * legend.height() / n);
    return legend.pixel(legend.width() / 2, y);
}

TEST_F(WindowTest, RainbowWithTwentyLevelsGivesTheWorkedTable) {
    Retype(form->TxtLevels, "20");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    // Blue, cyan, green, yellow and red bound four segments of 5 levels, each level a sixth of the
    // way on, or 42.5. Level 1 is the anchor itself, while level 6 is already one step past cyan:
    // 255 - 42.5 = 212.5. Halves go to the even number, so 42.5 gives 42 and 127.5 gives 128.
    const std::vector<std::pair<int, Rgb3>> expected{
        {1, {0, 0, 255}},    {2, {0, 42, 255}},  {4, {0, 128, 255}}, {5, {0, 170, 255}},
        {6, {0, 255, 212}},  {10, {0, 255, 42}}, {11, {42, 255, 0}}, {15, {212, 255, 0}},
        {16, {255, 212, 0}}, {20, {255, 42, 0}},
    };
    for (const auto& [k, rgb] : expected) {
        EXPECT_EQ(LevelOf(*form, k), rgb) << "level " << k;
        EXPECT_EQ(LegendBand(*form, k, 20), qRgb(rgb.r, rgb.g, rgb.b)) << "legend band " << k;
    }
    const QImage& legend = form->Piccolor->Image();
    EXPECT_EQ(legend.pixel(0, legend.height() - 1), qRgb(0, 0, 255));  // bottom edge: level 1
    EXPECT_EQ(legend.pixel(legend.width() - 1, 0), qRgb(255, 42, 0));  // top edge: level 20
}

// What picking the scheme at this index must leave behind; mixMode is the index then chosen in the
// mix list.
struct PresetCase {
    int index;
    int mixMode;
    std::vector<bool> shown;
    std::array<int32_t, 5> anchors;
};

TEST_F(WindowTest, EachSchemeSetsItsModeButtonsAndColours) {
    // The order of the rows matters: the last two schemes use three anchors and leave buttons 3
    // and 4 as the scheme before them set them.
    const PresetCase cases[] = {
        {1, 3, {true, true, true, true, true}, {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0000FF, 0xFF0000}},
        {2, 3, {true, true, true, true, true}, {0x800000, 0x008000, 0x00FFFF, 0xFFFF00, 0x404080}},
        {3,
         1,
         {true, true, true, false, false},
         {0xFF8080, 0x646400, 0x80FFFF, 0xFFFF00, 0x404080}},  // 3 and 4 kept from Earth
        {0,
         2,
         {true, true, true, false, false},
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x404080}},
    };
    for (const PresetCase& c : cases) {
        // A count other than 100 is typed first, so that the 100 found below was written by the
        // scheme.
        Retype(form->TxtLevels, "33");
        Pick(form->CmbColorSchemes, c.index);
        SCOPED_TRACE(form->CmbColorSchemes->ItemText(c.index));
        EXPECT_EQ(form->TxtLevels->Text(), "100");
        EXPECT_EQ(form->CmbMix->ListIndex(), c.mixMode);
        EXPECT_EQ(Visibility(*form), c.shown);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(form->pic1[k]->BackColor(), c.anchors[k]) << k;
    }
}

// Along the scale the buttons come in the order 0, 3, 1, 4, 2, which is why the presets list
// magenta second though red is passed before it.
TEST_F(WindowTest, FieryRunsFromYellowThroughRedMagentaBlueToCyan) {
    Pick(form->CmbColorSchemes, 1);
    // Each segment starts one step past its anchor: 100 levels, segments of 25 steps over 26.
    EXPECT_EQ(LevelOf(*form, 1), (Rgb3{255, 255, 0}));
    // One step is 255 / 26 = 9.8, so blue has just begun to rise at 10.
    EXPECT_EQ(LevelOf(*form, 26), (Rgb3{255, 0, 10}));
    EXPECT_EQ(LevelOf(*form, 51), (Rgb3{245, 0, 255}));
    EXPECT_EQ(LevelOf(*form, 76), (Rgb3{0, 10, 255}));
    // The scale ends one step short of pure cyan: 255 * 25 / 26 = 245.2.
    EXPECT_EQ(LevelOf(*form, 100), (Rgb3{0, 245, 255}));
    EXPECT_EQ(LegendBand(*form, 100, 100), qRgb(0, 245, 255));
}

// The quarter anchors are the full cyan and yellow that the rainbow passes through, not the duller
// averages of their neighbours, such as half blue with half green.
TEST_F(WindowTest, ManualMixDerivesTheQuarterAnchorsFromTheRainbow) {
    Pick(form->CmbMix, 3);
    EXPECT_EQ(form->pic1[3]->BackColor(), 0xFFFF00);  // 0, 255, 255
    EXPECT_EQ(form->pic1[4]->BackColor(), 0x00FFFF);  // 255, 255, 0
    EXPECT_EQ(Visibility(*form), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(WindowTest, TwoColourLinearHidesAndIgnoresTheMiddle) {
    Retype(form->TxtLevels, "10");
    Pick(form->CmbMix, 0);
    EXPECT_EQ(Visibility(*form), (std::vector<bool>{true, false, true, false, false}));
    const LevelTables before = form->Levels();
    form->pic1[1]->SetBackColor(0x123456);
    // The mode already chosen is picked again to have the levels rebuilt with the altered middle
    // colour in place.
    Pick(form->CmbMix, 0);
    EXPECT_EQ(form->Levels().levelRed, before.levelRed);
    // The numbers agree with a step of a sixth from the halfway colour (128, 0, 128) towards red:
    // 128 + 127 / 6 = 149.2 and 128 - 128 / 6 = 106.7.
    EXPECT_EQ(LevelOf(*form, 6), (Rgb3{149, 0, 107}));
}

// The manual mix comes first because it puts all five anchors to use. Reversing swaps 0 with 2 and
// 3 with 4, while the middle stays.
TEST_F(WindowTest, ReversingTwiceGivesBackTheColours) {
    Pick(form->CmbMix, 3);
    std::array<int32_t, 5> start{};
    for (int k = 0; k < 5; ++k) start[k] = form->pic1[k]->BackColor();
    const LevelTables tables = form->Levels();
    QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
    EXPECT_EQ(form->pic1[0]->BackColor(), start[2]);
    EXPECT_EQ(form->pic1[2]->BackColor(), start[0]);
    EXPECT_EQ(form->pic1[3]->BackColor(), start[4]);
    EXPECT_EQ(form->pic1[4]->BackColor(), start[3]);
    EXPECT_EQ(form->pic1[1]->BackColor(), start[1]);
    EXPECT_EQ(LevelOf(*form, 1), (Rgb3{255, 0, 0}));
    QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(form->pic1[k]->BackColor(), start[k]);
    EXPECT_EQ(form->Levels().levelGreen, tables.levelGreen);
}

// Answers the next modal colour dialog from the event loop it runs.
void AnswerColorDialog(std::optional<QColor> choice, bool* seen) {
    // Call this before the click that opens the dialog, since the click returns only once the
    // dialog is closed. No colour means cancel. The flag must outlive the timer, and it stays
    // false if the active modal window is no colour dialog.
    QTimer::singleShot(0, [choice, seen] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        *seen = true;
        if (choice) {
            dialog->setCurrentColor(*choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST_F(WindowTest, ConfirmedAnchorColourRebuildsTheScale) {
    bool seen = false;
    AnswerColorDialog(QColor(10, 0, 0), &seen);
    QTest::mouseClick(form->pic1[0], Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(form->pic1[0]->BackColor(), 10);
    // Level 1 is exactly the first anchor, with no step taken yet, so the chosen colour must
    // appear there unchanged.
    EXPECT_EQ(LevelOf(*form, 1), (Rgb3{10, 0, 0}));
    EXPECT_EQ(LegendBand(*form, 1, 100), qRgb(10, 0, 0));
}

TEST_F(WindowTest, CancelledAnchorColourChangesNothing) {
    const QImage legend = form->Piccolor->Image().copy();
    const LevelTables tables = form->Levels();
    bool seen = false;
    AnswerColorDialog(std::nullopt, &seen);
    QTest::mouseClick(form->pic1[2], Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(form->pic1[2]->BackColor(), 0x0000FF);
    EXPECT_EQ(form->Levels().levelRed, tables.levelRed);
    EXPECT_EQ(form->Piccolor->Image(), legend);
}

TEST_F(WindowTest, HoleColourIsChosenButTheScaleStays) {
    ShowPage(0);
    const LevelTables tables = form->Levels();
    bool seen = false;
    AnswerColorDialog(QColor(0, 128, 255), &seen);
    QTest::mouseClick(form->PicHoleColor, Qt::LeftButton);
    EXPECT_TRUE(seen);
    // Red is the lowest byte, then green, then blue: the sum is 0xFF8000.
    EXPECT_EQ(form->PicHoleColor->BackColor(), 0 + 128 * 256 + 255 * 65536);
    EXPECT_EQ(form->Levels().levelBlue, tables.levelBlue);

    // Reset so that the second dialog has to prove for itself that it opened; cancelling it must
    // keep the colour chosen in the first.
    seen = false;
    AnswerColorDialog(std::nullopt, &seen);
    QTest::mouseClick(form->PicHoleColor, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(form->PicHoleColor->BackColor(), 0 + 128 * 256 + 255 * 65536);
}

// A rebuild writes only the levels up to the count and leaves the rest of the tables as they were,
// so entries above the count are stale and must not be taken for part of the scale.
TEST_F(WindowTest, LoweringTheLevelsKeepsTheUpperEntries) {
    const Rgb3 level50 = LevelOf(*form, 50);
    Retype(form->TxtLevels, "20");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    EXPECT_EQ(LevelOf(*form, 50), level50);
}

TEST_F(WindowTest, LevelsTextThatIsNoNumberBecomesAHundred) {
    // Numbers count as unusable too when out of range: 1 and 201 are replaced, 200 is accepted
    // below.
    for (const char* text : {"abc", "", "1", "201", "99999999"}) {
        form->TxtLevels->SetText(text);
        // Setting the text alone is not what corrects it; the reversal rebuilds the scale and with
        // that reads the box.
        QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
        EXPECT_EQ(form->TxtLevels->Text(), "100") << text;
    }
    form->TxtLevels->SetText("200");
    QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
    EXPECT_EQ(form->TxtLevels->Text(), "200");
}

const int kViridis = 4;  // the first map, after the four presets

// Colours in button order, the form in which the fill functions take them, and not in the order
// along the scale.
std::array<int32_t, 5> Anchors(const FrmZephyl& f) {
    std::array<int32_t, 5> anchors{};
    for (size_t k = 0; k < anchors.size(); ++k) anchors[k] = f.pic1[k]->BackColor();
    return anchors;
}

// Levels 1..n of the window as in the tables; those above n are kept from before.
void ExpectLevels(const FrmZephyl& f, const LevelTables& expected, int n) {
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(LevelOf(f, k),
                  (Rgb3{expected.levelRed[k], expected.levelGreen[k], expected.levelBlue[k]}))
            << "level " << k;
    }
}

LevelTables MapTables(int16_t n, bool reversed) {
    LevelTables t;
    FillLevelTablesFromMap(t, n, ColorMaps()[0], reversed);
    return t;
}

TEST_F(WindowTest, AMapFillsTheLevelsAndItsButtonsShowIt) {
    Retype(form->TxtLevels, "33");
    Pick(form->CmbColorSchemes, kViridis);
    EXPECT_EQ(form->CmbColorSchemes->ItemText(kViridis), "Viridis");
    EXPECT_EQ(form->TxtLevels->Text(), "100");
    EXPECT_EQ(form->CmbMix->ListIndex(), 3);
    EXPECT_EQ(Visibility(*form), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(Anchors(*form), MapAnchors(ColorMaps()[0]));
    ExpectLevels(*form, MapTables(100, false), 100);
    // A map puts its first and last colours right on levels 1 and 100, unlike the anchor mixes,
    // which stop a step short of the last one.
    EXPECT_EQ(LegendBand(*form, 1, 100), qRgb(0x44, 0x01, 0x54));
    EXPECT_EQ(LegendBand(*form, 100, 100), qRgb(0xFD, 0xE7, 0x25));

    // The map follows the level count and is reversed with the buttons.
    Retype(form->TxtLevels, "20");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    ExpectLevels(*form, MapTables(20, false), 20);
    QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
    ExpectLevels(*form, MapTables(20, true), 20);
    // Position 1 is the far end of the map, so after the reversal the first button and level 1
    // both carry its last colour.
    EXPECT_EQ(form->pic1[0]->BackColor(), MapColor(ColorMaps()[0], 1));
    EXPECT_EQ(LegendBand(*form, 1, 20), qRgb(0xFD, 0xE7, 0x25));
}

// A mix chosen or an anchor colour confirmed gives the levels back to the anchors, from the
// map's colours on the buttons.
TEST_F(WindowTest, ChangingTheMixOrAnAnchorEndsTheMap) {
    Pick(form->CmbColorSchemes, kViridis);
    Pick(form->CmbMix, 1);
    LevelTables expected;
    // The anchors are read after the pick, so the expected scale starts from the colours the map
    // left on the buttons.
    FillLevelTables(expected, 100, 1, Anchors(*form));
    ExpectLevels(*form, expected, 100);
    // Guards the check above: if anchors and map gave the same blues, it could not tell which of
    // them filled the levels.
    EXPECT_NE(form->Levels().levelBlue, MapTables(100, false).levelBlue);

    // The mix has ended the map, so it is picked again to test the second way out of it.
    Pick(form->CmbColorSchemes, kViridis);
    bool seen = false;
    AnswerColorDialog(QColor(10, 0, 0), &seen);
    QTest::mouseClick(form->pic1[0], Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(LevelOf(*form, 1), (Rgb3{10, 0, 0}));
    // Mode 3 is the one the map itself selected; confirming a colour does not change it.
    FillLevelTables(expected, 100, 3, Anchors(*form));
    ExpectLevels(*form, expected, 100);
}

// After a map, each preset gives the scale it gives from the start.
TEST_F(WindowTest, PresetsAfterAMapAreThemselves) {
    for (int preset = 0; preset < 4; ++preset) {
        Pick(form->CmbColorSchemes, kViridis);
        Pick(form->CmbColorSchemes, preset);
        SCOPED_TRACE(form->CmbColorSchemes->ItemText(preset));
        LevelTables expected;
        // Filled from the window's own mode and buttons, so a map still in force would show as a
        // difference.
        FillLevelTables(expected, 100, form->CmbMix->ListIndex(), Anchors(*form));
        EXPECT_EQ(form->CmbMix->ListIndex(), ColorPresets()[preset].mixMode);
        ExpectLevels(*form, expected, 100);
    }
}

}  // namespace
