// The Calculate command pressed as a user does: refusals, sampling, painting and the z range.
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "calculate_fixture.h"

namespace {

// Drives the Calculate command through the form's own controls and checks what the user would see:
// the message, the caption, the Z range, the legend and single pixels of the plot. A case
// typically sets the grid, writes the other fields, runs the command by the fixture's Calculate or
// a click on Command1, then reads the form. The messages object gathers the boxes shown, so loops
// that expect one empty its texts between cases. The two tables of refusals draw a valid plot
// first, because only then can they show that it stays.
TEST_F(CalculateTest, TrimsTheExpressionAndEndsWithTheFinalCaption) {
    Calculate("  sin(x)  ");
    EXPECT_EQ(form->TxtExpression->Text(), "sin(x)");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(form->windowTitle(), "Create Grid from Math Function");
    EXPECT_NE(Zinfo(), "");
}

// One input that Calculate must refuse, with the box it must show. The line counts are text, just
// as they stand in the fields, so a row could also hold something that is no number.
struct Refusal {
    const char* name;
    std::string expression;
    const char* xLines;
    const char* yLines;
    std::string message;
    // True only where the refusal comes after the legend has been painted with the new level
    // count.
    bool legendRedrawn;
    // Second text of the box; a row that leaves it out expects none.
    std::string detail = "";
};

// Appends part to head the given number of times, so that a row can sit exactly at or just past a
// length limit: "x+100" with 98 times "+1" makes 5 + 196 = 201 characters, one too many.
std::string Repeated(const std::string& head, const char* part, int times) {
    std::string text = head;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

TEST_F(CalculateTest, RefusalsShowTheirMessageAndLeaveThePlotAlone) {
    const std::string tooMany =
        "too many data points.  The total number of points cannot exceed 1,000,000 points.  "
        "Please reduce the number of rows or columns.";
    const std::vector<Refusal> refusals{
        {"201 characters", Repeated("x+100", "+1", 98), "100", "100",
         "Expression cannot have more than 200 characters", false},
        {"syntax error", "sin(", "100", "100", "Error in expression", false,
         "position 5: Syntax Error: unexpected end of expression"},
        {"unknown operator", "x y", "100", "100", "Error in expression", false,
         "position 3: Unknown operator"},
        {"literal out of range", "99999999999 * x", "100", "100", "Error in expression", false,
         "a number in it is out of range\n\n\u2022 99999999999 is a whole number (no decimal "
         "point), and "
         "whole numbers end at 2147483647; write 99999999999.0 for a double"},
        {"a function of another language", "sqrt(x) + sni(y)", "100", "100", "Error in expression",
         false,
         "position 5: Unknown operator\n\n\u2022 there is no function SQRT; SQR is the square "
         "root\n\u2022 there is no function SNI; did you mean SIN?"},
        {"nested too deeply", Repeated("", "(", 30) + "x" + Repeated("", ")", 30), "100", "100",
         "Error in expression", false, "it is too long or nested too deeply"},
        {"empty", "   ", "100", "100", "Error in expression", false,
         "position 1: Syntax Error: unexpected end of expression"},
        {"1001 x 1000 points", "x", "1001", "1000", tooMany, true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh, valid plot of x*y with 100 levels, so a row cannot pass on
        // what an earlier refusal left behind.
        SetGrid("-5", "5", "21", "-5", "5", "21");
        form->TxtLevels->SetText("100");
        Calculate("x*y");
        ASSERT_TRUE(messages.texts.empty());
        const QImage plot = form->Picture1->Image().copy();
        const std::string zinfo = Zinfo();
        const QImage legend = form->Piccolor->Image().copy();
        // Three levels instead of a hundred make a repainted legend differ from the saved one;
        // with the count unchanged a repaint could not be seen.
        form->TxtLevels->SetText("3");
        form->Text1[3]->SetText(r.xLines);
        form->Text1[7]->SetText(r.yLines);
        Calculate(r.expression);
        // This has to be an ASSERT, since the next lines read element 0, which does not exist if
        // no box was shown.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], r.message);
        EXPECT_EQ(messages.details[0], r.detail);
        EXPECT_EQ(messages.titles[0], "Zephyl");
        EXPECT_EQ(messages.buttonCounts[0], 1);
        EXPECT_EQ(form->Picture1->Image(), plot);
        EXPECT_EQ(Zinfo(), zinfo);
        // Faults in the expression are found before the legend is painted, so it keeps its 100
        // levels. The number of points is checked later: 1001 x 1000 = 1,001,000 is refused with
        // the legend already showing 3 levels.
        EXPECT_EQ(form->Piccolor->Image() != legend, r.legendRedrawn);
        messages.texts.clear();
        messages.details.clear();
    }
}

// Only the fields listed in typed differ from the valid grid set before. Fields 0 to 3 hold the X
// minimum, maximum, spacing and line count, fields 4 to 7 the same for Y.
struct GridRefusal {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;  // field index and the text typed into it
    std::string detail;
};

// A grid whose lines would all fall on the minimum is refused with the reason, as the command line
// refuses it, instead of drawing a blank plot; the plot on show stays.
TEST_F(CalculateTest, AGridThatCannotBeSampledIsRefusedAndLeavesThePlotAlone) {
    // The spacing is the range over one less than the line count, read back from its four
    // decimals: 1 / 29999 is about 0.000033, shows as 0.0000 and reads as 0.
    const std::string atTheMinimum =
        "which puts every line at the minimum; use fewer lines or a wider range";
    // The first row asks for 2 Y lines, so its 60,000 points stay well below the limit and the
    // spacing alone is the ground for refusal. The last row overflows instead: 3E38 - (-3E38) =
    // 6E38 lies above the largest float, about 3.4E38.
    const std::vector<GridRefusal> refusals{
        {"spacing shown as 0",
         {{0, "0"}, {1, "1"}, {3, "30000"}, {7, "2"}},
         "X-direction: 30000 lines from 0 to 1 have a spacing that reads back as 0 ('0.0000'), " +
             atTheMinimum},
        {"maximum equal to the minimum",
         {{4, "2"}, {5, "2"}},
         "Y-direction: 21 lines from 2 to 2 have a spacing that reads back as 0 (the field is "
         "empty), " +
             atTheMinimum},
        {"range beyond single precision",
         {{0, "-3E38"}, {1, "3E38"}},
         "X-direction: the range from -3E38 to 3E38 is too wide to space its lines (the spacing "
         "shows 'inf'); use a narrower range"},
    };
    ShowPage(0);
    for (const GridRefusal& r : refusals) {
        SCOPED_TRACE(r.name);
        SetGrid("-5", "5", "21", "-5", "5", "21");
        Calculate("x*y");
        ASSERT_TRUE(messages.texts.empty());
        const QImage plot = form->Picture1->Image().copy();
        const std::string zinfo = Zinfo();
        // Only the address is kept, to show afterwards that the refused run put no other result in
        // its place.
        const GridResult* grid = form->LastGrid();
        // The spacing quoted in the message is not among the typed fields; it comes from the form
        // itself.
        for (const auto& [field, text] : r.typed) Retype(form->Text1[field], text);
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        ASSERT_EQ(messages.texts, std::vector<std::string>{"The grid cannot be sampled"});
        EXPECT_EQ(messages.details[0], r.detail);
        EXPECT_EQ(form->Picture1->Image(), plot);
        EXPECT_EQ(Zinfo(), zinfo);
        EXPECT_EQ(form->LastGrid(), grid);
        messages.texts.clear();
        messages.details.clear();
    }
}

TEST_F(CalculateTest, BeforeAnyPlotARefusedGridDrawsNothing) {
    ShowPage(0);
    // The first element names the pair type, and the bare braces after it are converted to that
    // type.
    for (const auto& [field, text] : {std::pair{0, "0"}, {1, "1"}, {3, "30000"}, {7, "2"}}) {
        Retype(form->Text1[field], text);
    }
    const QImage blank = form->Picture1->Image().copy();
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_EQ(messages.texts, std::vector<std::string>{"The grid cannot be sampled"});
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(messages.details[0].rfind("X-direction: 30000 lines from 0 to 1 ", 0), 0u);
    EXPECT_EQ(form->LastGrid(), nullptr);
    EXPECT_EQ(form->Picture1->Image(), blank);
    EXPECT_EQ(Zinfo(), "");
}

// The caret counts characters from 0, the message counts bytes from 1: "sin(" is reported at
// position 5 and puts the caret at 4. In the row with the accented letter 7 bytes but 6 characters
// stand before the bracket, as that letter takes two bytes in UTF-8.
struct CaretCase {
    std::string expression;
    int caret;  // characters before the caret once the message is closed
};

// Once the message is closed, the caret stands where the engine found the fault, ready to mend.
TEST_F(CalculateTest, TheCaretGoesWhereTheEngineFoundTheFault) {
    const CaretCase cases[] = {
        {"sin(", 4},            // the end: the fault is that the text ends
        {"1 + ) * x", 4},       // before the ")"
        {" x y", 2},            // counted in the trimmed text, before the "y"
        {"'\xc3\xa9' + )", 6},  // the engine counts bytes, the box characters
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // The focus starts on the button, so finding it in the expression box afterwards means the
        // refusal moved it there.
        form->Command1->setFocus();
        Calculate(c.expression);
        ASSERT_EQ(messages.texts, std::vector<std::string>{"Error in expression"});
        EXPECT_EQ(form->focusWidget(), form->TxtExpression);
        EXPECT_EQ(form->TxtExpression->cursorPosition(), c.caret);
        messages.texts.clear();
    }
}

// Both limits are inclusive: 4 + 98 * 2 = 200 characters and 1000 x 1000 = 1,000,000 points must
// still run. The expression adds up to x + 108, so x from -5 to 5 gives 103 to 113.
TEST_F(CalculateTest, TwoHundredCharactersAndAMillionPointsAreAccepted) {
    const std::string expression = Repeated("x+10", "+1", 98);
    ASSERT_EQ(expression.size(), 200u);
    SetGrid("-5", "5", "1000", "-5", "5", "1000");
    Calculate(expression);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Zinfo(), "Z Maximum = 113\r\nZ Minimum = 103");
}

// Sampling and drawing each report once for an X line, which makes 2 * 21 captions between the
// opening and the closing one. With only 3 Y lines, a caption for each Y line or each point would
// give another count.
TEST_F(CalculateTest, ProgressCaptionsComeOncePerXLine) {
    std::vector<std::string> captions;
    struct Recorder : QObject {
        std::vector<std::string>* captions;
        QWidget* window;
        // Qt stores the new title before it sends this event, and sends it at once, so reading the
        // title here catches each caption in turn without an event loop.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::WindowTitleChange) {
                captions->push_back(window->windowTitle().toStdString());
            }
            // False lets the event go on to the window; the recorder only listens.
            return false;
        }
    } recorder;
    recorder.captions = &captions;
    recorder.window = form.get();
    SetGrid("-5", "5", "21", "-5", "5", "3");
    form->installEventFilter(&recorder);
    Calculate("x");
    form->removeEventFilter(&recorder);
    // Line k of 21 shows 100 * k / 21 rounded to a whole number: 4.76 gives 5, 9.52 gives 10 and
    // 14.29 gives 14.
    const int percents[] = {5,  10, 14, 19, 24, 29, 33, 38, 43, 48, 52,
                            57, 62, 67, 71, 76, 81, 86, 90, 95, 100};
    std::vector<std::string> expected{"Calculating Grid..."};
    for (int p : percents)
        expected.push_back("Calculating Grid... " + std::to_string(p) + " % Done");
    for (int p : percents) expected.push_back("Drawing plot... " + std::to_string(p) + " % Done");
    expected.push_back("Create Grid from Math Function");
    EXPECT_EQ(captions, expected);
}

// With 21 lines from -5 to 5 the spacing is 0.5. The top lies one spacing above the Y maximum, at
// 5.5, and the height is negative because Y grows upwards, which puts the bottom edge at 5.5 - 10
// = -4.5.
TEST_F(CalculateTest, UserScaleOfTheWorkedExample) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x");
    const UserScale& s = form->Picture1->Scale();
    EXPECT_FLOAT_EQ(s.left, -5);
    EXPECT_FLOAT_EQ(s.width, 10);
    EXPECT_FLOAT_EQ(s.top, 5.5);
    EXPECT_FLOAT_EQ(s.height, -10);
}

TEST_F(CalculateTest, CellsTakeTheColourOfTheirLevel) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    form->TxtLevels->SetText("20");
    Calculate("x");
    EXPECT_EQ(Zinfo(), "Z Maximum = 5.0000\r\nZ Minimum = -5.0000");
    // The expected levels agree with round((z - min) / (max - min) * 20), raised to 1 where that
    // gives 0: -5 gives 0 and so level 1, -4 gives 2, 2.5 gives 15.
    const struct {
        double x;
        int16_t level;
    } cells[] = {{-5, 1}, {-4.5, 1}, {-4, 2}, {0, 10}, {2.5, 15}, {4.5, 19}};
    for (const auto& c : cells) {
        EXPECT_EQ(CellPixel(c.x, 0, 0.5, 0.5), LevelPixel(c.level)) << "x = " << c.x;
    }
    // What was painted is what the screen shows, also after a repaint.
    form->Picture1->repaint();
    const QImage shown = form->Picture1->grab().toImage();
    const QImage& image = form->Picture1->Image();
    // The grabbed widget shows the image 2 pixels in from its left and top edges, hence the offset
    // on this side only.
    EXPECT_EQ(shown.pixel(2 + image.width() / 2, 2 + image.height() / 2),
              image.pixel(image.width() / 2, image.height() / 2));
}

// Maximum and minimum coincide, so there is no range to divide by and the level cannot come from
// the usual proportion. Two cells far apart stand for the whole plot.
TEST_F(CalculateTest, ConstantFunctionIsLevelOneEverywhere) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("5");
    EXPECT_EQ(Zinfo(), "Z Maximum = 5.0000\r\nZ Minimum = 5.0000");
    EXPECT_EQ(CellPixel(-2, 3, 0.5, 0.5), LevelPixel(1));
    EXPECT_EQ(CellPixel(4, -4, 0.5, 0.5), LevelPixel(1));
}

TEST_F(CalculateTest, FailedPointsAreHolesInTheHoleColourAndOutsideTheRange) {
    // The answer must be queued before the click, which opens a modal dialog and does not return
    // until that is closed.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            d->setCurrentColor(QColor(0, 200, 0));
            d->accept();
        }
    });
    QTest::mouseClick(form->PicHoleColor, Qt::LeftButton);
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("1/x");
    // 1/x fails at x = 0 only, and its neighbours at -0.5 and 0.5 give -2 and 2. The failed point
    // adds nothing to the range, so those neighbours take the lowest and the highest of the 100
    // levels.
    EXPECT_EQ(Zinfo(), "Z Maximum = 2.0000\r\nZ Minimum = -2.0000");
    EXPECT_EQ(CellPixel(0, 1, 0.5, 0.5), qRgb(0, 200, 0));
    EXPECT_EQ(CellPixel(0.5, 1, 0.5, 0.5), LevelPixel(100));
    EXPECT_EQ(CellPixel(-0.5, 1, 0.5, 0.5), LevelPixel(1));
}

// At the edges the function reaches 5E25 either way, and both the maximum and the minimum stop at
// 1E20 in size.
TEST_F(CalculateTest, ValuesBeyondTheBoundAreClamped) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("10^25 * x");
    EXPECT_EQ(Zinfo(), "Z Maximum = 1.00E+20\r\nZ Minimum = -1.00E+20");
}

TEST_F(CalculateTest, LogScaleMakesNonPositiveValuesHoles) {
    SetGrid("-5", "5", "11", "-5", "5", "11");
    form->Chklogged->setChecked(true);
    Calculate("1000 * x");
    EXPECT_EQ(Zinfo(), "Z Maximum = 3.6990\r\nZ Minimum = 3.0000");
    EXPECT_EQ(CellPixel(-1, 0, 1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(CellPixel(0, 0, 1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(CellPixel(1, 0, 1, 1), LevelPixel(1));
    // The factor 1000 cancels out of the proportion, leaving log10(4) / log10(5) = 0.861, which is
    // level 86 of 100.
    EXPECT_EQ(CellPixel(4, 0, 1, 1),
              LevelPixel(round(std::log10(4.0 / 1) / std::log10(5.0) * 100)));
}

struct RangeCase {
    const char* expression;
    const char* xLines;
    bool logScale;
    const char* zinfo;
};

// No range is shown when there is none: every point a hole, or no point at all.
TEST_F(CalculateTest, APlotWithoutAValueSaysSoInsteadOfARange) {
    const char* none = "No point has a value";
    const RangeCase cases[] = {
        {"1/0", "21", false, none},
        {"ln(-1-x*x)", "21", false, none},
        {"-1", "21", true, none},
        {"x", "0", false, none},
        {"x", "-3", false, none},
        {"x", "40000", false, none},  // a count that does not fit samples nothing
        {"x + 1/x", "21", false, "Z Maximum = 5.2000\r\nZ Minimum = -5.2000"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " over " + c.xLines + " lines");
        SetGrid("-5", "5", "21", "-5", "5", "21");
        // This follows SetGrid, which writes the same field and would put the 21 back.
        form->Text1[3]->SetText(c.xLines);
        form->Chklogged->setChecked(c.logScale);
        Calculate(c.expression);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(Zinfo(), c.zinfo);
        EXPECT_EQ(form->windowTitle(), "Create Grid from Math Function");
    }
    // The last row left the log scale off, so the holes below come from the division by zero.
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("1/0");
    EXPECT_EQ(CellPixel(1, 1, 0.5, 0.5), qRgb(0, 0, 0));  // the holes are drawn all the same
}

// A normal plot comes first, so that the background colour in the middle shows the old picture was
// wiped.
TEST_F(CalculateTest, NoLinesGiveAnEmptyPlot) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x");
    form->Text1[3]->SetText("0");
    Calculate("x");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Zinfo(), "No point has a value");
    const QImage& image = form->Picture1->Image();
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2),
              ToPixel(form->Picture1->BackColor()));
}

TEST_F(CalculateTest, BadInputsGiveOnlyTheKnownMessages) {
    const std::vector<std::string> bad{
        std::string(300, '9'),
        "",
        "abc",
        "1E308",
        "-32769",
        "-1",
        "1E",
        "-",
        ".",
        "1,5",
        "\xc3\xa9\xe2\x82\xac",
        "()",
        "99999999999",
        "0.0000001",
    };
    const std::vector<std::string> allowed{
        "Expression cannot have more than 200 characters",
        "Error in expression",
        "too many data points.  The total number of points cannot exceed 1,000,000 points.  "
        "Please reduce the number of rows or columns.",
        "The grid cannot be sampled",
    };
    // Every text goes into every box, the two spacing fields included, once set directly and once
    // typed.
    std::vector<TextBox*> boxes(form->Text1.begin(), form->Text1.end());
    boxes.push_back(form->TxtLevels);
    boxes.push_back(form->TxtExpression);
    for (const bool typed : {false, true}) {
        for (TextBox* box : boxes) {
            for (const std::string& text : bad) {
                // All boxes get valid contents again, so that only the one under test is bad; 40 x
                // 40 points keep the many runs short.
                SetGrid("-5", "5", "40", "-5", "5", "40");
                form->TxtLevels->SetText("100");
                form->TxtExpression->SetText("x*y");
                // Typed keys meet the key filter; a paste or a code write does not.
                const bool ascii =
                    std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
                if (typed && !ascii) continue;  // QTest types Latin-1 keys only
                if (typed) {
                    Retype(box, text);
                } else {
                    box->SetText(text);
                }
                // The run before may have left the final caption, which would make a refused run
                // look like a finished one.
                form->setWindowTitle("before");
                QTest::mouseClick(form->Command1, Qt::LeftButton);
                // Either the run ends normally or it is refused with one message.
                const bool ran = form->windowTitle() == "Create Grid from Math Function";
                // Exactly one of the two must hold; a run that neither finishes nor shows its one
                // message fails here.
                EXPECT_NE(ran, messages.texts.size() == 1) << box->Text();
                for (const std::string& m : messages.texts) {
                    EXPECT_NE(std::find(allowed.begin(), allowed.end(), m), allowed.end()) << m;
                }
                messages.texts.clear();
            }
        }
    }
}

}  // namespace

namespace {

// The legend's yield inside Calculate runs queued events: a close (which releases the engine) or
// a second Calculate must leave the running one intact.
TEST_F(CalculateTest, EventsRunAtTheYieldLeaveTheRunningCalculateIntact) {
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "window closed" : "second Calculate");
        SetGrid("-5", "5", "21", "-5", "5", "21");
        form->TxtExpression->SetText("x");
        // Nothing else runs the event loop between this line and the call below, so the queued
        // event waits for the yield inside that call.
        QTimer::singleShot(0, form.get(), [this, close] {
            if (close) {
                form->close();
            } else {
                form->Command1_Click();
            }
        });
        form->Command1_Click();
        EXPECT_EQ(Zinfo(), "Z Maximum = 5.0000\r\nZ Minimum = -5.0000");
        EXPECT_EQ(form->windowTitle(), "Create Grid from Math Function");
        // Without this the second pass could find the range left by the first and pass without
        // having computed its own.
        form->LblZinfo->SetCaption("");
    }
}

}  // namespace
