// What a screen reader finds in the window: names, roles, label relations and descriptions, read
// through Qt's accessibility interfaces.
#include <QAccessible>
#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "calculate_fixture.h"
#include "window/toolkit/accessibility_text.h"

namespace {

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(iface, nullptr);
    return iface;
}

std::string Text(QWidget* widget, QAccessible::Text which) {
    return Accessible(widget)->text(which).toStdString();
}

// The name a screen reader gives the control. On Linux Qt names a combo box by its current
// item and lets the label relation carry its name, so there the widget's own name is read.
std::string NameOf(QWidget* widget) {
    QAccessibleInterface* iface = Accessible(widget);
    if (iface->role() == QAccessible::ComboBox) return widget->accessibleName().toStdString();
    return iface->text(QAccessible::Name).toStdString();
}

// Looks among the control's relations for one whose other end is this very label object. Comparing
// objects rather than texts tells apart labels that happen to read the same.
bool IsLabelledBy(QWidget* widget, QWidget* label) {
    for (const auto& [other, relation] : Accessible(widget)->relations(QAccessible::Label)) {
        if (other->object() == label) return true;
    }
    return false;
}

// One row of expectations for a control. A null label means that no relation is checked, not that
// there must be none.
struct Control {
    QWidget* widget;
    const char* name;
    QAccessible::Role role;
    QWidget* label;  // the label beside it, or none
};

class AccessibilityTest : public CalculateTest {
  protected:
    // The list is built on each call because its pointers lead into the form of the running test.
    // Mind the indices: fields and labels do not run in parallel, so Text1[1] goes with Label1[4],
    // and the colour boxes from first to last are pic1[0], 3, 1, 4 and 2.
    std::vector<Control> Controls() const {
        FrmZephyl& f = *form;
        std::vector<Control> c{
            {f.TxtExpression, "f(x,y) =", QAccessible::EditableText, f.Label1[1]},
            {f.CmbEquations, "Pre-defined Equations", QAccessible::ComboBox, f.Label5},
            {f.Text1[0], "X-direction Minimum", QAccessible::EditableText, f.Label1[0]},
            {f.Text1[1], "X-direction Maximum", QAccessible::EditableText, f.Label1[4]},
            {f.Text1[2], "X-direction Spacing", QAccessible::EditableText, f.Label1[5]},
            {f.Text1[3], "X-direction # of lines", QAccessible::EditableText, f.Label1[6]},
            {f.Text1[4], "Y-direction Minimum", QAccessible::EditableText, f.Label1[2]},
            {f.Text1[5], "Y-direction Maximum", QAccessible::EditableText, nullptr},
            {f.Text1[6], "Y-direction Spacing", QAccessible::EditableText, nullptr},
            {f.Text1[7], "Y-direction # of lines", QAccessible::EditableText, nullptr},
            {f.PicHoleColor, "Hole Color", QAccessible::Button, f.Label6},
            {f.Chklogged, "Log Scale", QAccessible::CheckBox, nullptr},
            {f.CmbColorSchemes, "Color Schemes", QAccessible::ComboBox, f.Label3},
            {f.CmbMix, "Color Mixing", QAccessible::ComboBox, f.Label2[1]},
            {f.TxtLevels, "Levels", QAccessible::EditableText, f.Label4},
            {f.CmdReverse, "Reverse Colors", QAccessible::Button, nullptr},
            {f.pic1[0], "First Color", QAccessible::Button, nullptr},
            {f.pic1[3], "Quarter Color", QAccessible::Button, nullptr},
            {f.pic1[1], "Middle Color", QAccessible::Button, nullptr},
            {f.pic1[4], "Three-Quarter Color", QAccessible::Button, nullptr},
            {f.pic1[2], "Last Color", QAccessible::Button, nullptr},
            {f.Command1, "Calculate", QAccessible::Button, nullptr},
            {f.Picture1, "Plot", QAccessible::Graphic, nullptr},
            {f.Piccolor, "Color Legend", QAccessible::Graphic, nullptr},
        };
        return c;
    }

    // Every colour control's description names the colour it shows.
    void ExpectColoursDescribed() {
        // Compares with the colour the button holds now, so a description left over from an
        // earlier colour fails. Both sides depend on ColorDescription; its wording is pinned down
        // by the literal texts in the tests below.
        for (ColorButton* button : form->pic1) {
            EXPECT_EQ(Text(button, QAccessible::Description),
                      ColorDescription(button->BackColor()).toStdString())
                << NameOf(button);
        }
        EXPECT_EQ(Text(form->PicHoleColor, QAccessible::Description),
                  ColorDescription(form->PicHoleColor->BackColor()).toStdString());
    }

    std::string PlotDescription() { return Text(form->Picture1, QAccessible::Description); }
    std::string LegendDescription() { return Text(form->Piccolor, QAccessible::Description); }
    // The z range as one line: "Z Maximum = …, Z Minimum = …".
    std::string ZRangeLine() const {
        // The caption must already hold its two lines, as it does after a calculation: without a
        // CR LF, find returns npos and replace throws.
        std::string z = Zinfo();
        z.replace(z.find("\r\n"), 2, ", ");
        return z;
    }
};

TEST_F(AccessibilityTest, EveryControlHasItsNameRoleAndLabel) {
    for (const Control& c : Controls()) {
        // Adds the control's name to a failure, which would otherwise not say which row of the
        // list it came from.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(c.widget), c.name);
        EXPECT_EQ(Accessible(c.widget)->role(), c.role);
        if (c.label != nullptr) {
            EXPECT_TRUE(IsLabelledBy(c.widget, c.label));
        }
    }
    // A combo box still reads its current item as its value.
    EXPECT_EQ(Text(form->CmbEquations, QAccessible::Value), "ACOS(X*Y)");
    // The permitted range is in the description, so it reaches a screen reader without lengthening
    // the name "Levels".
    EXPECT_EQ(Text(form->TxtLevels, QAccessible::Description), "(2 - 200)");
}

TEST_F(AccessibilityTest, NamingChangesNoCaption) {
    // The visible captions keep colons and trailing spaces that the accessible names lack:
    // "Levels:" against "Levels", and "f(x,y) = " against "f(x,y) =". A caption may also be
    // shorter than the name, as with "# of lines" for "X-direction # of lines".
    const std::vector<std::pair<CaptionLabel*, std::string>> captions{
        {form->Label1[1], "f(x,y) = "},  {form->Label5, "Pre-defined Equations:"},
        {form->Label6, "Hole Color:"},   {form->Label2[1], "Color Mixing:"},
        {form->Label4, "Levels:"},       {form->Label1[0], "X-direction:"},
        {form->Label1[6], "# of lines"},
    };
    for (const auto& [label, caption] : captions) {
        // The text Qt shows and the caption the window's code reads are checked apart, as both
        // must stay unchanged.
        EXPECT_EQ(label->text().toStdString(), caption);
        EXPECT_EQ(label->Caption(), caption);
    }
}

TEST_F(AccessibilityTest, ColourDescriptionsFollowEveryChange) {
    // Starts from literal texts for the initial colours, blue first and red last, so the reversal
    // below has a visible effect.
    EXPECT_EQ(Text(form->pic1[2], QAccessible::Description), "red 255, green 0, blue 0");
    EXPECT_EQ(Text(form->pic1[0], QAccessible::Description), "red 0, green 0, blue 255");
    EXPECT_EQ(Text(form->PicHoleColor, QAccessible::Description), "red 0, green 0, blue 0");
    ExpectColoursDescribed();

    QTest::mouseClick(form->CmdReverse, Qt::LeftButton);
    // The first box now has the red that the last one had, and its description has moved with it.
    EXPECT_EQ(Text(form->pic1[0], QAccessible::Description), "red 255, green 0, blue 0");
    ExpectColoursDescribed();
    // Picking a scheme recolours the boxes from code, without a click on them, and the
    // descriptions must follow that way too.
    for (int scheme = 1; scheme < 4; ++scheme) {
        Pick(form->CmbColorSchemes, scheme);
        ExpectColoursDescribed();
    }
    Pick(form->CmbMix, 3);  // manual mix derives the quarter colours
    ExpectColoursDescribed();
}

TEST_F(AccessibilityTest, PressingTheHoleColourBoxChoosesItsColour) {
    QAccessibleActionInterface* actions = Accessible(form->PicHoleColor)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Must be queued before the press: the dialog holds up doAction until it is closed, so only a
    // timer that fires inside the dialog's own event loop can answer it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Three different components, so that a mix-up of red, green and blue would show in the
        // checks below.
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Red is in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(form->PicHoleColor->BackColor(), 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(Text(form->PicHoleColor, QAccessible::Description), "red 10, green 20, blue 30");
    // The plot and the legend are pictures, not buttons.
    EXPECT_FALSE(Accessible(form->Picture1)
                     ->actionInterface()
                     ->actionNames()
                     .contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(AccessibilityTest, PlotAndLegendAreDescribedByTheirReadoutsAndTheZRange) {
    // Before any readout, the description is the plot's tooltip: what its context menu offers.
    EXPECT_EQ(PlotDescription(), form->Picture1->toolTip().toStdString());
    EXPECT_EQ(LegendDescription(), "Click on picture boxes to customize colors");

    // With x running from -5 to 5, the expression "x" has exactly those values as its z range.
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x");
    EXPECT_EQ(ZRangeLine(), "Z Maximum = 5.0000, Z Minimum = -5.0000");
    EXPECT_EQ(PlotDescription(), ZRangeLine());
    // The plot's tooltip gives way to the z range, but the legend keeps its hint in front of it.
    EXPECT_EQ(LegendDescription(), "Click on picture boxes to customize colors; " + ZRangeLine());

    QTest::mouseMove(form->Picture1, QPoint(100, 80));
    // Makes sure there is a readout; with an empty caption the next comparison would not test one.
    ASSERT_FALSE(form->LblChart->Caption().empty());
    EXPECT_EQ(PlotDescription(), form->LblChart->Caption() + "; " + ZRangeLine());
    const QImage& legend = form->Piccolor->Image();
    // The 2 steps over the picture's border, and half the image's width then lands in the middle
    // of the legend, at level 100.
    QTest::mouseMove(form->Piccolor, QPoint(2 + legend.width() / 2, 2));
    EXPECT_EQ(LegendDescription(), "Level 100; " + ZRangeLine());

    // Leaving for the tab container clears the readout and brings back the hint.
    QTest::mouseMove(form->SSTab1, QPoint(5, 5));
    ASSERT_EQ(form->LblChart->Caption(), "");
    EXPECT_EQ(PlotDescription(), ZRangeLine());
    EXPECT_EQ(LegendDescription(), "Click on picture boxes to customize colors; " + ZRangeLine());
}

}  // namespace
