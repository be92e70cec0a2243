// The window as it opens: layout, start-up state, and the pointer resets.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <vector>

#include "window/toolkit/caption_label.h"
#include "window_fixture.h"

namespace {

// Rounds twips to the nearest pixel at 15 twips a pixel, which is 96 pixels an inch. Adding 7
// before the integer division rounds a remainder of 8 or more up: 1000 gives 1007 / 15 = 67, while
// 5715 divides evenly to 381. This holds for zero and positive lengths only, since division of a
// negative int truncates towards zero.
int Px(int twips) {
    return (twips + 7) / 15;
}

// Position and size are rounded separately, so the right and bottom edges come from the rounded
// parts and not from rounding l + w or t + h.
QRect Twips(int l, int t, int w, int h) {
    return QRect(Px(l), Px(t), Px(w), Px(h));
}

// Relies on the fixture's window being untouched: a click, a typed key or a page change before
// these checks would alter what they read.
TEST_F(WindowTest, StartUpShowsTheArcCosineOnTheColoursPage) {
    EXPECT_EQ(form->TxtExpression->Text(), "ACOS(X*Y)");
    // Four texts for x, then the same four for y: minimum, maximum, spacing, number of lines. 100
    // lines leave 99 gaps, so the spacing is 4 / 99 = 0.040404..., shown to four decimals as
    // 0.0404.
    const std::vector<std::string> fields{"-2", "2", "0.0404", "100", "-2", "2", "0.0404", "100"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Field(i), fields[i]) << "Text1(" << i << ")";
    EXPECT_EQ(form->TxtLevels->Text(), "100");
    EXPECT_EQ(form->CmbEquations->ListIndex(), 6);
    EXPECT_EQ(form->CmbColorSchemes->ListIndex(), 0);
    EXPECT_EQ(form->CmbColorSchemes->ItemText(0), "Rainbow");
    EXPECT_EQ(form->CmbMix->ListIndex(), 2);
    EXPECT_EQ(form->SSTab1->Tab(), 1);
    EXPECT_EQ(form->SSTab1->TabBar()->tabText(0), "Function");
    EXPECT_EQ(form->SSTab1->TabBar()->tabText(1), "Colors");
    // Page 1 is in front, so a control there is visible and one on page 0 is not, though both
    // exist from the start.
    EXPECT_TRUE(form->Piccolor->isVisible());
    EXPECT_FALSE(form->TxtExpression->isVisible());
    EXPECT_EQ(form->LblChart->Caption(), "");
    EXPECT_EQ(form->LblZinfo->Caption(), "");
    EXPECT_EQ(form->Label7->Caption(), "Click on picture boxes to customize colors");
    EXPECT_FALSE(form->Chklogged->isChecked());
    EXPECT_EQ(form->PicHoleColor->BackColor(), 0);
    // Colours are held as red + green * 256 + blue * 65536, so 0xFF0000 is blue and 0x0000FF is
    // red, the reverse of the order qRgb() packs them in.
    EXPECT_EQ(form->pic1[0]->BackColor(), 0xFF0000);
    EXPECT_EQ(form->pic1[1]->BackColor(), 0x00FF00);
    EXPECT_EQ(form->pic1[2]->BackColor(), 0x0000FF);
    EXPECT_EQ(form->pic1[3]->BackColor(), 0xFFFF00);
    EXPECT_EQ(form->pic1[4]->BackColor(), 0x00FFFF);
    EXPECT_EQ(form->Levels().levelBlue[1], 255);  // level 1 is the blue of pic1(0)
    // The legend, painted before the window was first shown, fills the whole box.
    const QImage& legend = form->Piccolor->Image();
    EXPECT_EQ(legend.size(), form->Piccolor->contentsRect().size());
    // Image rows count from the top while levels count from the bottom: the last row is level 1
    // and row 0 is level 100.
    EXPECT_EQ(legend.pixel(legend.width() / 2, legend.height() - 1), qRgb(0, 0, 255));
    EXPECT_EQ(legend.pixel(legend.width() / 2, 0), ToPixel(LevelColor(form->Levels(), 100)));
    // Checks the widget as drawn, not just its backing image. The grab takes in the box's frame,
    // which shifts the image down, so row legend.height() still falls in the blue at the bottom.
    EXPECT_EQ(form->Piccolor->grab().toImage().pixel(legend.width() / 2, legend.height()),
              qRgb(0, 0, 255));
}

TEST_F(WindowTest, WindowIsFixedWithoutMinimizeOrMaximize) {
    EXPECT_EQ(form->windowTitle(), "Plot a Mathematical Function");
    // 10755 x 5205 twips is 717 x 347 pixels. Equal minimum and maximum sizes are what keep the
    // user from resizing the window.
    EXPECT_EQ(form->size(), QSize(Px(10755), Px(5205)));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(WindowTest, EveryControlSitsWhereTheLayoutPutsIt) {
    struct Place {
        const char* name;
        QWidget* widget;
        // Already in pixels, since Twips() converts the layout's numbers as the table is built.
        QRect twips;
    };
    FrmZephyl& f = *form;
    // Each position counts from the control's container: the window, the tab container or a frame.
    // A control moved to another container needs new numbers even if it stays at the same spot on
    // the screen.
    const std::vector<Place> places{
        {"SSTab1", f.SSTab1, Twips(0, 60, 5715, 4575)},
        {"Command1", f.Command1, Twips(120, 4740, 1365, 345)},
        {"Picture1", f.Picture1, Twips(5880, 360, 4695, 4335)},
        {"LblChart", f.LblChart, Twips(5880, 4800, 4635, 255)},
        {"Label2(0)", f.Label2[0], Twips(180, 540, 5460, 525)},
        {"Label1(1)", f.Label1[1], Twips(195, 1860, 645, 330)},
        {"TxtExpression", f.TxtExpression, Twips(825, 1860, 4575, 345)},
        {"Label5", f.Label5, Twips(180, 1260, 1695, 255)},
        {"CmbEquations", f.CmbEquations, Twips(1980, 1200, 3435, 315)},
        {"Frame1", f.Frame1, Twips(120, 2400, 5415, 1560)},
        {"LblZinfo", f.LblZinfo, Twips(2940, 3480, 2595, 975)},
        {"Label6", f.Label6, Twips(240, 4140, 1035, 255)},
        {"PicHoleColor", f.PicHoleColor, Twips(1200, 4140, 1335, 255)},
        {"Chklogged", f.Chklogged, Twips(4140, 4080, 1455, 375)},
        {"Label1(3)", f.Label1[3], Twips(1095, 270, 915, 315)},
        {"Label1(4)", f.Label1[4], Twips(2055, 270, 1035, 315)},
        {"Label1(5)", f.Label1[5], Twips(3135, 270, 795, 315)},
        {"Label1(6)", f.Label1[6], Twips(4275, 270, 900, 315)},
        {"Label1(0)", f.Label1[0], Twips(90, 585, 1035, 255)},
        {"Text1(0)", f.Text1[0], Twips(1035, 555, 855, 285)},
        {"Text1(1)", f.Text1[1], Twips(2055, 555, 855, 315)},
        {"Text1(2)", f.Text1[2], Twips(3075, 555, 1035, 315)},
        {"Text1(3)", f.Text1[3], Twips(4275, 555, 855, 315)},
        {"Label1(2)", f.Label1[2], Twips(90, 1035, 1035, 315)},
        {"Text1(4)", f.Text1[4], Twips(1050, 975, 855, 285)},
        {"Text1(5)", f.Text1[5], Twips(2070, 975, 855, 315)},
        {"Text1(6)", f.Text1[6], Twips(3090, 975, 1035, 315)},
        {"Text1(7)", f.Text1[7], Twips(4275, 975, 855, 315)},
        {"Label3", f.Label3, Twips(180, 660, 1995, 255)},
        {"CmbColorSchemes", f.CmbColorSchemes, Twips(180, 1020, 2415, 315)},
        {"Label2(1)", f.Label2[1], Twips(120, 1620, 1410, 240)},
        {"CmbMix", f.CmbMix, Twips(120, 1920, 2460, 315)},
        {"Label4", f.Label4, Twips(180, 2640, 675, 315)},
        {"TxtLevels", f.TxtLevels, Twips(840, 2580, 675, 315)},
        {"Label2(4)", f.Label2[4], Twips(1740, 2640, 690, 240)},
        {"CmdReverse", f.CmdReverse, Twips(120, 3300, 2475, 375)},
        {"Label7", f.Label7, Twips(180, 3960, 2655, 435)},
        {"Frame2", f.Frame2, Twips(3360, 480, 2085, 4050)},
        {"Piccolor", f.Piccolor, Twips(900, 300, 1000, 3525)},
        {"pic1(2)", f.pic1[2], Twips(135, 300, 555, 240)},
        {"pic1(4)", f.pic1[4], Twips(135, 1125, 555, 240)},
        {"pic1(1)", f.pic1[1], Twips(135, 1935, 555, 240)},
        {"pic1(3)", f.pic1[3], Twips(135, 2760, 555, 240)},
        {"pic1(0)", f.pic1[0], Twips(180, 3585, 555, 240)},
    };
    for (const Place& p : places) {
        // The loop reads geometry and not pixels, so the controls of the page that is not in front
        // are checked too.
        QWidget* container = p.widget->parentWidget();
        // Page controls are placed from the tab container's corner, like the container itself.
        if (container->parentWidget() == form->SSTab1) container = form->SSTab1;
        // mapTo() needs an ancestor of the widget, which SSTab1 is for page controls. geometry()
        // would count from the page itself and miss the page's offset inside the tab container.
        // Controls within a frame still count from the frame, because its parent is the page and
        // not SSTab1.
        const QRect shown(p.widget->mapTo(container, QPoint(0, 0)), p.widget->size());
        EXPECT_EQ(shown, p.twips) << p.name;
    }
}

TEST_F(WindowTest, CaptionsAndFontsReadAsLaidOut) {
    FrmZephyl& f = *form;
    EXPECT_EQ(f.Command1->text(), "Calculate");
    EXPECT_EQ(f.CmdReverse->text(), "Reverse Colors");
    EXPECT_EQ(f.Frame1->title(), "Grid Info");
    EXPECT_EQ(f.Frame2->title(), "");
    EXPECT_EQ(f.Chklogged->text(), "Log Scale");
    EXPECT_EQ(f.Label1[1]->Caption(), "f(x,y) = ");
    EXPECT_EQ(f.Label1[6]->Caption(), "# of lines");
    EXPECT_EQ(f.Label2[4]->Caption(), "(2 - 200)");
    // The element type is spelled out because the controls are of different classes, from which a
    // plain braced list could not deduce one.
    for (QWidget* w : std::vector<QWidget*>{f.TxtExpression, f.Text1[0], f.Text1[7], f.Label1[3]}) {
        EXPECT_EQ(w->font().family(), "Arial");
        // pointSizeF() keeps the fraction; pointSize() returns an int and could not show 8.25.
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 8.25);
    }
}

TEST_F(WindowTest, PointerOverTheWindowEmptiesTheReadout) {
    // The readout is empty at start-up, so it gets a text first; otherwise the check below would
    // pass without any pointer handling.
    form->LblChart->SetCaption("x = 1, y = 2, z = 3");
    // The point is (200, 327) in pixels. The tabs end at 4635 twips, pixel 309, and Command1 ends
    // at x = 1485 twips, so the window itself gets the move and no child control does.
    QTest::mouseMove(form.get(), QPoint(Px(3000), Px(4900)));  // below the tabs, left of the plot
    EXPECT_EQ(form->LblChart->Caption(), "");
}

TEST_F(WindowTest, PointerOverTheTabSurfaceRestoresTheHint) {
    form->LblChart->SetCaption("x = 1, y = 2, z = 3");
    // Label7 starts with the hint, so it too needs another text before its return can be seen.
    form->Label7->SetCaption("Level 7");
    // The point has to miss the page's controls, or one of them would get the move. At this height
    // the left column ends at 2595 twips and Frame2 starts at 3360, counted from the tab
    // container's corner.
    QTest::mouseMove(form->SSTab1->Page(1), QPoint(Px(2800), Px(2200)));
    EXPECT_EQ(form->LblChart->Caption(), "");
    EXPECT_EQ(form->Label7->Caption(), "Click on picture boxes to customize colors");
}

TEST_F(WindowTest, LevelsFieldRebuildsTheScaleOnEnterAndOnLeaving) {
    // 250 is above the upper limit of 200 that Label2(4) shows, so Enter must not keep it: the
    // field reads 100 again.
    Retype(form->TxtLevels, "250");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    EXPECT_EQ(form->TxtLevels->Text(), "100");

    // No Enter this time, so the rebuild can come only from the focus moving to CmbMix.
    Retype(form->TxtLevels, "2");
    form->CmbMix->setFocus();  // leaving the field
    // Two levels: the upper band of the legend is level 2, between green and red.
    const QImage& legend = form->Piccolor->Image();
    // A row near the top and one just above the middle have the same colour, so a level is a flat
    // band and not a gradient.
    EXPECT_EQ(legend.pixel(10, 5), legend.pixel(10, legend.height() / 2 - 2));
    EXPECT_EQ(legend.pixel(10, 5), qRgb(255, 128, 0));
    // The lower half is level 1, between blue and green. With 100 levels the same level was pure
    // blue, so the number of levels changes the colours themselves and not just the height of the
    // bands.
    EXPECT_EQ(legend.pixel(10, legend.height() - 5), qRgb(0, 255, 128));
}

}  // namespace
