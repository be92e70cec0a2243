// A setup taken from the window and put back into a fresh one, through its file's text, gives
// the same controls, the same colour tables and the same plot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

#include "setup/setup.h"
#include "setup/setup_file.h"
#include "tests/setup/setup_printer.h"
#include "window/toolkit/caption_label.h"
#include "window_fixture.h"

namespace {

// Everything of the controls that a setup decides.
struct Controls {
    std::string expression, levels;
    std::array<std::string, kGridFieldCount> fields;
    int scheme, mix;
    std::array<int32_t, 5> anchors;
    std::array<bool, 5> anchorShown;
    int32_t holeColor;
    bool logScale;
    bool operator==(const Controls&) const = default;
};

Controls ControlsOf(const FrmZephyl& f) {
    Controls c{f.TxtExpression->Text(),
               f.TxtLevels->Text(),
               {},
               f.CmbColorSchemes->ListIndex(),
               f.CmbMix->ListIndex(),
               {},
               {},
               f.PicHoleColor->BackColor(),
               f.Chklogged->isChecked()};
    for (int i = 0; i < kGridFieldCount; ++i) c.fields[i] = f.Text1[i]->Text();
    for (int k = 0; k < 5; ++k) {
        c.anchors[k] = f.pic1[k]->BackColor();
        c.anchorShown[k] = f.pic1[k]->isVisibleTo(f.Frame2);
    }
    return c;
}

void PrintTo(const Controls& c, std::ostream* out) {
    *out << c.expression << " | levels " << c.levels << " | fields";
    for (const std::string& field : c.fields) *out << " '" << field << "'";
    *out << " | scheme " << c.scheme << " mix " << c.mix << " | anchors";
    for (int k = 0; k < 5; ++k) *out << ' ' << c.anchors[k] << (c.anchorShown[k] ? "" : "(h)");
    *out << " | hole " << c.holeColor << " log " << c.logScale;
}

// Answers the next modal colour dialog with the colour.
void AnswerColorDialog(QColor choice) {
    QTimer::singleShot(0, [choice] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        }
    });
}

class SetupWindowTest : public WindowTest {
  protected:
    // The window's setup, written to a file's text and read back.
    ::Setup ThroughTheFile() const {
        const SetupReading reading = ReadSetup(WriteSetup(form->CurrentSetup()));
        EXPECT_TRUE(reading.setup) << reading.problem;
        return reading.setup.value_or(::Setup{});
    }
    // A fresh window, never shown (as the command line's), with the setup applied.
    static std::unique_ptr<FrmZephyl> Reopened(const ::Setup& setup) {
        auto fresh = std::make_unique<FrmZephyl>();
        fresh->ApplySetup(setup);
        return fresh;
    }
};

TEST_F(SetupWindowTest, WhatAUserSetComesBackInAFreshWindow) {
    ShowPage(1);
    Pick(form->CmbColorSchemes, 2);  // Earth
    Pick(form->CmbMix, 1);           // 3 Color Linear: two anchors hidden, still held
    AnswerColorDialog(QColor(10, 20, 30));
    QTest::mouseClick(form->pic1[1], Qt::LeftButton);
    Retype(form->TxtLevels, "37");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);  // rebuilds the scale
    ShowPage(0);
    form->TxtExpression->SetText("sin(x*y)+\"π\"");  // pasted: QTest types only ASCII
    Retype(form->Text1[kXMin], "-2.5");
    Retype(form->Text1[kXMax], "7");
    Retype(form->Text1[kXLines], "12");
    Retype(form->Text1[kYMin], "-1E3");
    Retype(form->Text1[kYSpacing], "130");  // the # of lines follows from it
    QTest::mouseClick(form->Chklogged, Qt::LeftButton);
    AnswerColorDialog(QColor(0, 128, 255));
    QTest::mouseClick(form->PicHoleColor, Qt::LeftButton);
    const Controls before = ControlsOf(*form);
    ASSERT_EQ(before.levels, "37");
    ASSERT_EQ(before.anchors[1], 10 + 20 * 256 + 30 * 65536);
    ASSERT_TRUE(before.logScale);

    const std::unique_ptr<FrmZephyl> fresh = Reopened(ThroughTheFile());
    EXPECT_EQ(ControlsOf(*fresh), before);
    EXPECT_EQ(fresh->Levels().levelRed, form->Levels().levelRed);
    EXPECT_EQ(fresh->Levels().levelGreen, form->Levels().levelGreen);
    EXPECT_EQ(fresh->Levels().levelBlue, form->Levels().levelBlue);
    EXPECT_EQ(fresh->LastGrid(), nullptr);  // opening a setup calculates nothing
}

TEST_F(SetupWindowTest, TheReopenedWindowDrawsTheSamePlot) {
    Retype(form->TxtExpression, "x*y-sqr(x+1)");
    Retype(form->Text1[kXLines], "17");
    Retype(form->Text1[kYSpacing], "0.7");
    ShowPage(1);
    Pick(form->CmbColorSchemes, 1);  // Fiery
    Retype(form->TxtLevels, "12");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);  // rebuilds the scale
    const std::unique_ptr<FrmZephyl> fresh = Reopened(ThroughTheFile());
    form->Command1->click();
    fresh->Command1->click();
    ASSERT_NE(form->LastGrid(), nullptr);
    ASSERT_NE(fresh->LastGrid(), nullptr);
    EXPECT_EQ(fresh->LblZinfo->Caption(), form->LblZinfo->Caption());
    EXPECT_EQ(fresh->Picture1->Image(), form->Picture1->Image());
}

// Whichever field of a direction the user typed last, the reopened fields read the same: a
// spacing typed (the # of lines follows), a # of lines typed (the spacing follows, shown to 4
// decimals), a spacing too fine for a count that fits (the # of lines stays as it was), a range
// that leaves no spacing.
TEST_F(SetupWindowTest, EveryWayOfTypingTheGridComesBackAsTyped) {
    using Typing = std::vector<std::pair<GridField, const char*>>;
    const Typing typings[] = {
        {{kXLines, "1000"}, {kYLines, "1000"}},
        {{kXSpacing, "0.3"}, {kYSpacing, "0.3"}},
        {{kXSpacing, "3"}, {kYSpacing, "0.0001"}},
        {{kXLines, "50"}, {kXSpacing, "0.0001"}, {kYLines, "7"}, {kYSpacing, "0.00001"}},
        {{kXLines, "7"}, {kXMax, "2E1"}},
        {{kXLines, "1"}, {kYLines, ""}},
        {{kXMin, "5"}, {kYSpacing, "-1"}},
    };
    for (const Typing& typing : typings) {
        form = std::make_unique<FrmZephyl>();
        for (const auto& [field, text] : typing) form->Text1[field]->SetText(text);
        const Controls before = ControlsOf(*form);
        EXPECT_EQ(ControlsOf(*Reopened(ThroughTheFile())), before) << typing[0].second;
    }
}

TEST_F(SetupWindowTest, AHandMadeSetupGivesTheFieldsExactlyItsTexts) {
    ::Setup setup = form->CurrentSetup();
    setup.gridFields = {"-5", "5", "0.5", "50", "0", "1", "", "abc"};  // no field follows another
    const std::unique_ptr<FrmZephyl> fresh = Reopened(setup);
    for (int i = 0; i < kGridFieldCount; ++i) {
        EXPECT_EQ(fresh->Text1[i]->Text(), setup.gridFields[i]) << i;
    }
    EXPECT_EQ(fresh->CurrentSetup(), setup);
}

TEST_F(SetupWindowTest, ASetupsAnchorsWinOverItsSchemesPreset) {
    ::Setup setup = form->CurrentSetup();
    setup.scheme = 0;  // Rainbow, which sets three anchors and its own mode
    setup.mix = MixMode::TwoColorLinear;
    setup.anchors = {1, 2, 3, 4, 5};
    setup.levels = "7";
    const std::unique_ptr<FrmZephyl> fresh = Reopened(setup);
    EXPECT_EQ(fresh->CurrentSetup(), setup);
    EXPECT_EQ(fresh->CmbMix->ListIndex(), 0);
    EXPECT_FALSE(fresh->pic1[1]->isVisibleTo(fresh->Frame2));
}

// A map's levels are not the anchors' mix: the reopened window must take them from the map too,
// turned as "Reverse Colors" turned them; once the mix is changed they come from the anchors.
TEST_F(SetupWindowTest, AColourMapComesBackAsTheLevelsWereMade) {
    const auto levelsOf = [](const FrmZephyl& f) {
        return std::array{f.Levels().levelRed, f.Levels().levelGreen, f.Levels().levelBlue};
    };
    const struct {
        const char* name;
        int map;
        bool reverse, changeMix;
    } cases[] = {{"Viridis", 4, false, false},
                 {"Magma reversed", 5, true, false},
                 {"Gray reversed twice", 8, true, false},
                 {"Inferno, then 3 Color Linear", 6, false, true}};
    for (const auto& c : cases) {
        form = std::make_unique<FrmZephyl>();
        form->CmbColorSchemes->SetListIndex(c.map);
        if (c.reverse) form->CmdReverse->click();
        if (std::string_view(c.name).ends_with("twice")) form->CmdReverse->click();
        if (c.changeMix) form->CmbMix->SetListIndex(1);
        form->TxtLevels->SetText("37");
        form->TxtLevels_LostFocus();
        const ::Setup setup = ThroughTheFile();
        EXPECT_EQ(setup.fromMap, !c.changeMix) << c.name;
        const std::unique_ptr<FrmZephyl> fresh = Reopened(setup);
        EXPECT_EQ(ControlsOf(*fresh), ControlsOf(*form)) << c.name;
        EXPECT_EQ(levelsOf(*fresh), levelsOf(*form)) << c.name;
        EXPECT_EQ(fresh->CurrentSetup(), setup) << c.name;
    }
}

}  // namespace
