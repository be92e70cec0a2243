// The window driven from the keyboard alone: Tab through each page in reading order, set up and
// calculate a plot, and click buttons and colour boxes with Space and Enter.
#include <QCheckBox>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <vector>

#include "calculate_fixture.h"
#include "window/toolkit/color_value.h"

namespace {

class KeyboardTest : public CalculateTest {
  protected:
    void SetUp() override {
        CalculateTest::SetUp();
        StartOnThePageTabs();
    }
    // Focus on the page tabs, where a keyboard user starts. Headless there is no window manager
    // to hand the activation back after a dialog, so it is asked for here.
    void StartOnThePageTabs() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->SSTab1->TabBar()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focus(), form->SSTab1->TabBar());
    }
    // Picks a mixing mode with the arrow keys, from the list's first item.
    void ChooseMixingMode(int index) {
        ASSERT_TRUE(TabTo(form->CmbMix));
        Press(Qt::Key_Home);
        for (int i = 0; i < index; ++i) Press(Qt::Key_Down);
        ASSERT_EQ(form->CmbMix->ListIndex(), index);
        StartOnThePageTabs();
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // Keys go where the keyboard focus is, as they do for a user.
    static void Press(Qt::Key key) {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), key);
    }
    static void Type(const char* text) { QTest::keyClicks(Focus(), QString::fromLatin1(text)); }

    // The controls that Tab visits from the page tabs until it comes back to them.
    std::vector<QWidget*> TabRound() {
        std::vector<QWidget*> visited;
        for (int i = 0; i < 40; ++i) {
            Press(Qt::Key_Tab);
            if (Focus() == form->SSTab1->TabBar()) return visited;
            visited.push_back(Focus());
        }
        ADD_FAILURE() << "Tab never came back to the page tabs";
        return visited;
    }
    // Tabs forward until the control has the focus; false when it is never reached.
    bool TabTo(QWidget* control) {
        for (int i = 0; i < 40 && Focus() != control; ++i) Press(Qt::Key_Tab);
        return Focus() == control;
    }
    bool PlotDrawn() const {
        const QImage& image = form->Picture1->Image();
        return !Zinfo().empty() &&
               image.pixel(image.width() / 2, image.height() / 2) != qRgb(255, 255, 255);
    }
};

TEST_F(KeyboardTest, TabFollowsTheReadingOrderOfEachPage) {
    ChooseMixingMode(3);  // all five anchor buttons shown
    FrmZephyl& f = *form;
    EXPECT_EQ(TabRound(),
              (std::vector<QWidget*>{f.CmbColorSchemes, f.CmbMix, f.TxtLevels, f.CmdReverse,
                                     f.pic1[2], f.pic1[4], f.pic1[1], f.pic1[3], f.pic1[0],
                                     f.Piccolor, f.Command1, f.Picture1}));
    // The arrow keys on the page tabs bring the other page forward.
    Press(Qt::Key_Left);
    ASSERT_EQ(f.SSTab1->Tab(), 0);
    std::vector<QWidget*> functionPage{f.CmbEquations, f.TxtExpression};
    functionPage.insert(functionPage.end(), f.Text1.begin(), f.Text1.end());
    functionPage.insert(functionPage.end(), {f.PicHoleColor, f.Chklogged, f.Command1, f.Picture1});
    EXPECT_EQ(TabRound(), functionPage);
}

TEST_F(KeyboardTest, HiddenAnchorButtonsAreSkipped) {
    ChooseMixingMode(0);  // two colours: first and last only
    FrmZephyl& f = *form;
    EXPECT_EQ(TabRound(),
              (std::vector<QWidget*>{f.CmbColorSchemes, f.CmbMix, f.TxtLevels, f.CmdReverse,
                                     f.pic1[2], f.pic1[0], f.Piccolor, f.Command1, f.Picture1}));
}

TEST_F(KeyboardTest, TabToCalculateAndSpaceDrawsThePlot) {
    ASSERT_TRUE(TabTo(form->Command1));
    Press(Qt::Key_Space);
    EXPECT_TRUE(PlotDrawn());
    EXPECT_EQ(form->windowTitle(), "Create Grid from Math Function");
    // The next stop is the plot, which tells a screen reader the z range.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), form->Picture1);
    EXPECT_NE(form->Picture1->accessibleDescription().indexOf("Z Maximum = "), -1);
}

TEST_F(KeyboardTest, SetUpAndCalculateWithoutTheMouse) {
    Press(Qt::Key_Left);  // the "Function" page
    ASSERT_TRUE(TabTo(form->CmbEquations));
    Press(Qt::Key_Down);  // "POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", 0 to 1
    EXPECT_EQ(Field(1), "1");
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), form->TxtExpression);
    QTest::keySequence(Focus(), QKeySequence::SelectAll);
    Type("x + y");
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), form->Text1[0]);
    QTest::keySequence(Focus(), QKeySequence::SelectAll);
    Type("-1");
    ASSERT_TRUE(TabTo(form->Chklogged));
    Press(Qt::Key_Space);
    EXPECT_TRUE(form->Chklogged->isChecked());
    ASSERT_TRUE(TabTo(form->Command1));
    Press(Qt::Key_Return);
    EXPECT_TRUE(PlotDrawn());
    EXPECT_EQ(form->Picture1->Scale().left, -1.0f);
}

TEST_F(KeyboardTest, EnterInTheExpressionCalculatesAsTheButtonDoes) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x * y");
    const QImage byMouse = form->Picture1->Image().copy();
    const std::string zByMouse = Zinfo();
    form->Picture1->Clear();
    form->LblZinfo->SetCaption("");

    form->TxtExpression->setFocus(Qt::TabFocusReason);
    QTest::keySequence(Focus(), QKeySequence::SelectAll);
    Type("  x * y ");
    Press(Qt::Key_Return);
    EXPECT_EQ(form->TxtExpression->Text(), "x * y");  // trimmed, as by the button
    EXPECT_EQ(Zinfo(), zByMouse);
    EXPECT_EQ(form->Picture1->Image(), byMouse);

    // A refusal comes the same way.
    form->TxtExpression->SetText("x +");
    form->TxtExpression->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Enter);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error in expression"});
}

TEST_F(KeyboardTest, EnterElsewhereStartsNoCalculation) {
    for (TextBox* box : {form->Text1[0], form->Text1[7], form->TxtLevels}) {
        box->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return);
    }
    EXPECT_EQ(Zinfo(), "");
    EXPECT_EQ(form->windowTitle(), "Plot a Mathematical Function");
}

TEST_F(KeyboardTest, SpaceAndEnterReverseTheColours) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const int32_t first = form->pic1[0]->BackColor();
        const int32_t last = form->pic1[2]->BackColor();
        form->CmdReverse->setFocus(Qt::TabFocusReason);
        Press(key);
        EXPECT_EQ(form->pic1[0]->BackColor(), last) << key;
        EXPECT_EQ(form->pic1[2]->BackColor(), first) << key;
    }
    // A held Enter clicks once: its repeats change nothing.
    const int32_t first = form->pic1[0]->BackColor();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form->CmdReverse, &repeat);
    EXPECT_EQ(form->pic1[0]->BackColor(), first);
}

// Picks the colour in the next modal colour dialog; false in *opened when none came up.
void AnswerColorDialog(QColor choice, bool* opened) {
    *opened = false;
    QTimer::singleShot(0, [choice, opened] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        *opened = true;
        dialog->setCurrentColor(choice);
        dialog->accept();
    });
}

TEST_F(KeyboardTest, SpaceAndEnterChooseAnchorAndHoleColours) {
    Press(Qt::Key_Left);  // the hole colour box is on the "Function" page
    struct Case {
        Qt::Key key;
        QColor color;
    };
    const std::vector<Case> cases{{Qt::Key_Space, QColor(1, 2, 3)},
                                  {Qt::Key_Return, QColor(4, 5, 6)},
                                  {Qt::Key_Enter, QColor(7, 8, 9)}};
    for (const Case& c : cases) {
        bool opened = false;
        StartOnThePageTabs();
        ASSERT_TRUE(TabTo(form->PicHoleColor));
        AnswerColorDialog(c.color, &opened);
        Press(c.key);
        EXPECT_TRUE(opened) << c.key;
        EXPECT_EQ(form->PicHoleColor->BackColor(), ToColorValue(c.color)) << c.key;
    }
    form->SSTab1->SetTab(1);
    for (const Case& c : cases) {
        bool opened = false;
        StartOnThePageTabs();
        ASSERT_TRUE(TabTo(form->pic1[1]));
        AnswerColorDialog(c.color, &opened);
        Press(c.key);
        EXPECT_TRUE(opened) << c.key;
        EXPECT_EQ(form->pic1[1]->BackColor(), ToColorValue(c.color)) << c.key;
        EXPECT_EQ(form->pic1[1]->accessibleDescription(),
                  QStringLiteral("red %1, green %2, blue %3")
                      .arg(c.color.red())
                      .arg(c.color.green())
                      .arg(c.color.blue()));
    }
}

}  // namespace
