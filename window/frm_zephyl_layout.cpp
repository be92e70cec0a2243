// The window's controls, places and initial texts.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "window/accessibility.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/tab_container.h"
#include "window/toolkit/text_box.h"
#include "window/toolkit/twips.h"

namespace {

// Counts characters, not a numeric range; CreateGridInfoFrame applies it to the grid boxes, and
// the longest starting text there, "0.5", is well under it.
constexpr int kTypedFieldLimit = 12;

// The four numbers are left, top, width and height in twips, measured from the parent's corner, so
// moving a control to another parent means working them out again.
CaptionLabel* NewLabel(QWidget* parent, const char* caption, int l, int t, int w, int h) {
    auto* label = new CaptionLabel(parent, caption);
    PlaceInTwips(label, l, t, w, h);
    return label;
}

TextBox* NewTextBox(QWidget* parent, const char* text, int l, int t, int w, int h) {
    auto* box = new TextBox(parent);
    box->SetText(text);
    PlaceInTwips(box, l, t, w, h);
    return box;
}

DropDownList* NewList(QWidget* parent, int l, int t, int w, int h) {
    auto* list = new DropDownList(parent);
    PlaceInTwips(list, l, t, w, h);
    return list;
}

// The caption is read as Latin-1, so a character outside that set would show wrongly. ClickOnEnter
// is applied here, and a button made without this helper would miss it.
QPushButton* NewButton(QWidget* parent, const char* caption, int l, int t, int w, int h) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    ClickOnEnter(button);
    PlaceInTwips(button, l, t, w, h);
    return button;
}

}  // namespace

// The order matters: the tab container has to exist before its pages can be filled, and the two
// calls at the end take the whole window, so they come after the controls are made. Places are
// fixed numbers and no layout manager is used, which is why the window's size is fixed too.
void FrmZephyl::CreateWindowControls() {
    ShowIdleCaption(QStringLiteral("Plot a Mathematical Function"));
    setAcceptDrops(true);  // a setup file dropped on the window opens
    // CustomizeWindowHint drops the default title bar hints, so the hints listed here decide what
    // the bar has: a title, a system menu and a close button, but no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(10755), TwipsToPixels(5205));
    // Linux has no MS Sans Serif; its metric neighbour keeps every caption inside its control.
    setFont(Arial825());
    // Without tracking, Qt sends move events to the form only while a mouse button is held down.
    setMouseTracking(true);

    SSTab1 = new TabContainer(this, {QStringLiteral("Function"), QStringLiteral("Colors")});
    PlaceInTwips(SSTab1, 0, 60, 5715, 4575);
    Command1 = NewButton(this, "Calculate", 120, 4740, 1365, 345);
    Picture1 = new PictureBox(this);
    // Reached with Tab, so that a screen reader reads its description; a click leaves the focus.
    Picture1->setFocusPolicy(Qt::TabFocus);
    // The plot starts 165 twips right of the tabs, which end at 5715, and ends at 5880 + 4695 =
    // 10575, inside the window's 10755. Its bottom, 360 + 4335 = 4695, leaves 105 twips above
    // LblChart.
    PlaceInTwips(Picture1, 5880, 360, 4695, 4335);
    LblChart = NewLabel(this, "", 5880, 4800, 4635, 255);

    CreateFunctionPage(SSTab1->Page(0));
    CreateColorsPage(SSTab1->Page(1));
    SSTab1->SetTab(1);
    NameControls(*this);
    SetReadingOrder(*this);
}

// Label1 and Label2 are filled piecemeal across the page methods, and their indexes do not follow
// the order on screen, so look up an index before reusing it.
void FrmZephyl::CreateFunctionPage(QWidget* page) {
    Label2[0] = NewLabel(
        page, "Enter an equation that is a function of x and y, or choose a pre-defined equation",
        180, 540, 5460, 525);
    Label1[1] = NewLabel(page, "f(x,y) = ", 195, 1860, 645, 330);
    TxtExpression = NewTextBox(page, "sin(x^2+y^2)/(x^2+y^2)", 825, 1860, 4575, 345);
    TxtExpression->setFont(Arial825());
    Label5 = NewLabel(page, "Pre-defined Equations:", 180, 1260, 1695, 255);
    CmbEquations = NewList(page, 1980, 1200, 3435, 315);
    Frame1 = new QGroupBox(QStringLiteral("Grid Info"), page);
    // The frame has to be made before CreateGridInfoFrame runs, since that method uses it as
    // parent and places its controls from the frame's own corner, not the page's.
    PlaceInTwips(Frame1, 120, 2400, 5415, 1560);
    CreateGridInfoFrame();
    // Made after Frame1, so it is stacked above it where the two overlap. The lower fields end at
    // 975 + 315 = 1290 in the frame, which is 3690 on the page, 210 twips below this label's top;
    // that difference is the margin set next.
    LblZinfo = NewLabel(page, "", 2940, 3480, 2595, 975);
    // The label's top reaches into the Y-direction fields of the frame beside it; its text starts
    // below them so that neither hides the other.
    LblZinfo->setContentsMargins(0, TwipsToPixels(2400 + 1290 - 3480), 0, 0);
    Label6 = NewLabel(page, "Hole Color:", 240, 4140, 1035, 255);
    PicHoleColor = new PictureBox(page);
    PicHoleColor->MakeColorBox();
    PlaceInTwips(PicHoleColor, 1200, 4140, 1335, 255);
    PicHoleColor->SetBackColor(0x000000);
    Chklogged = new QCheckBox(QStringLiteral("Log Scale"), page);
    PlaceInTwips(Chklogged, 4140, 4080, 1455, 375);
}

void FrmZephyl::CreateGridInfoFrame() {
    struct Field {
        const char* text;
        int left, top, width, height;
    };
    // Entries 0 to 3 are the X row and 4 to 7 the Y row, each as minimum, maximum, spacing and
    // number of lines. The starting values agree with one another: from -5 to 5 in steps of 0.5 is
    // 10 / 0.5 + 1 = 21 lines, so a change to one calls for a change to its neighbours. A table
    // shorter than kGridFieldCount would still compile, leaving rows with a null text and no size.
    static constexpr std::array<Field, kGridFieldCount> fields{{
        {"-5", 1035, 555, 855, 285},
        {"5", 2055, 555, 855, 315},
        {"0.5", 3075, 555, 1035, 315},
        {"21", 4275, 555, 855, 315},
        {"-5", 1050, 975, 855, 285},
        {"5", 2070, 975, 855, 315},
        {"0.5", 3090, 975, 1035, 315},
        {"21", 4275, 975, 855, 315},
    }};
    Frame1->setFont(Arial825());
    Label1[3] = NewLabel(Frame1, "Minimum", 1095, 270, 915, 315);
    Label1[4] = NewLabel(Frame1, "Maximum", 2055, 270, 1035, 315);
    Label1[5] = NewLabel(Frame1, "Spacing", 3135, 270, 795, 315);
    Label1[6] = NewLabel(Frame1, "# of lines", 4275, 270, 900, 315);
    Label1[0] = NewLabel(Frame1, "X-direction:", 90, 585, 1035, 255);
    Label1[2] = NewLabel(Frame1, "Y-direction:", 90, 1035, 1035, 315);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        // The index in Text1 is the row in the table, and ConnectGridFields hands the same index
        // to the handlers, so reordering the rows changes which field a handler is told about.
        Text1[i] = NewTextBox(Frame1, f.text, f.left, f.top, f.width, f.height);
        Text1[i]->SetMaxTypedLength(kTypedFieldLimit);
    }
}

void FrmZephyl::CreateColorsPage(QWidget* page) {
    Label3 = NewLabel(page, "Color Schemes", 180, 660, 1995, 255);
    CmbColorSchemes = NewList(page, 180, 1020, 2415, 315);
    Label2[1] = NewLabel(page, "Color Mixing:", 120, 1620, 1410, 240);
    CmbMix = NewList(page, 120, 1920, 2460, 315);
    Label4 = NewLabel(page, "Levels:", 180, 2640, 675, 315);
    // The starting 20 lies within the 2 to 200 that the label beside it announces; nothing in this
    // method enforces that range.
    TxtLevels = NewTextBox(page, "20", 840, 2580, 675, 315);
    Label2[4] = NewLabel(page, "(2 - 200)", 1740, 2640, 690, 240);
    CmdReverse = NewButton(page, "Reverse Colors", 120, 3300, 2475, 375);
    Label7 = NewLabel(page, "Click on picture boxes to customize colors", 180, 3960, 2655, 435);
    Frame2 = new QGroupBox(page);
    PlaceInTwips(Frame2, 3360, 480, 2085, 4050);
    Piccolor = new PictureBox(Frame2);
    Piccolor->setFocusPolicy(Qt::TabFocus);
    PlaceInTwips(Piccolor, 900, 300, 1000, 3525);

    // The colour has red in its lowest byte and blue in its highest, so 0xFF0000 is blue and
    // 0x0000FF is red, the reverse of the usual web notation.
    struct Anchor {
        int left, top;
        int32_t color;
    };
    // The array order is not the order on screen: by their tops the buttons run red, yellow,
    // green, cyan, blue from 300 to 3585. With a height of 240 the last ends at 3825, level with
    // the bottom of Piccolor (300 + 3525), so the buttons span the same height as the box beside
    // them.
    static constexpr std::array<Anchor, 5> anchors{{
        {180, 3585, 0xFF0000},  // blue
        {135, 1935, 0x00FF00},  // green
        {135, 300, 0x0000FF},   // red
        {135, 2760, 0xFFFF00},  // cyan
        {135, 1125, 0x00FFFF},  // yellow
    }};
    for (size_t k = 0; k < anchors.size(); ++k) {
        pic1[k] = new ColorButton(Frame2);
        PlaceInTwips(pic1[k], anchors[k].left, anchors[k].top, 555, 240);
        pic1[k]->SetBackColor(anchors[k].color);
    }
}
