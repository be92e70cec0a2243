// The readouts under the pointer, with the pointer moved over the plot and the legend.
#include <QCheckBox>
#include <cmath>
#include <functional>

#include "calculate_fixture.h"
#include "plot/sampling.h"
#include "rules/num_string.h"

namespace {

class ProbeTest : public CalculateTest {
  protected:
    // Half a unit per pixel in both directions: x = -5 + px / 2, y = 138 - py / 2.
    void SetHalfUnitGrid() {
        ASSERT_EQ(form->Picture1->Image().size(), QSize(309, 285));
        SetGrid("-5", "149.5", "310", "-5", "137.5", "286");
    }
    // A move to where the pointer already is brings no event, so it comes from one pixel away.
    void PointAt(double x, double y) {
        const QPoint target(2 + static_cast<int>((x + 5) * 2), 2 + static_cast<int>((138 - y) * 2));
        QTest::mouseMove(form->Picture1, target + QPoint(1, 1));
        QTest::mouseMove(form->Picture1, target);
    }
    std::string Readout() const { return form->LblChart->Caption(); }
};

TEST_F(ProbeTest, ShowsTheFunctionAtThePointer) {
    SetHalfUnitGrid();
    Calculate("sin(x)");
    PointAt(1.5, 2);
    EXPECT_EQ(Readout(), "x = 1.5, y = 2, z = 0.9975");
}

struct ReadoutCase {
    QPoint pixel;  // inside the frame
    const char* readout;
};

// The pointer's position is a single-precision number and is written as one.
TEST_F(ProbeTest, ThePositionIsWrittenInSinglePrecision) {
    ASSERT_EQ(form->Picture1->Image().size(), QSize(309, 285));
    SetGrid("0", "30.9", "310", "-5", "137.5", "286");  // x = px / 10, y = 138 - py / 2
    Calculate("x");
    const ReadoutCase cases[] = {
        {{1, 272}, "x = 0.1, y = 2, z = 0.1000"},
        {{7, 271}, "x = 0.7, y = 2.5, z = 0.7000"},
        {{33, 0}, "x = 3.3, y = 138, z = 3.3000"},
    };
    const QPoint inside = form->Picture1->contentsRect().topLeft();
    for (const ReadoutCase& c : cases) {
        QTest::mouseMove(form->Picture1, inside + c.pixel + QPoint(1, 1));
        QTest::mouseMove(form->Picture1, inside + c.pixel);
        EXPECT_EQ(Readout(), c.readout);
    }
}

TEST_F(ProbeTest, UndefinedWhereTheEngineFailsOrTheTextIsNoNumber) {
    SetHalfUnitGrid();
    Calculate("1/x");
    PointAt(0, 2);
    EXPECT_EQ(Readout(), "x = 0, y = 2, z = undefined");
    PointAt(-4.5, 2);
    EXPECT_EQ(Readout(), "x = -4.5, y = 2, z = -0.2222");
    const std::vector<std::string> undefinedTexts{"sin(", "", "99999999999", "\"abc\""};
    for (const std::string& text : undefinedTexts) {
        form->TxtExpression->SetText(text);
        PointAt(1, 1);
        EXPECT_EQ(Readout(), "x = 1, y = 1, z = undefined") << text;
    }
}

TEST_F(ProbeTest, FollowsTheTextWithoutCalculateAndIgnoresLogScale) {
    SetHalfUnitGrid();
    form->Chklogged->setChecked(true);
    Calculate("1000 * x");
    PointAt(1.5, 2);
    EXPECT_EQ(Readout(), "x = 1.5, y = 2, z = 1500");
    form->TxtExpression->SetText(" x * y ");
    PointAt(1.5, 2);
    EXPECT_EQ(Readout(), "x = 1.5, y = 2, z = 3.0000");
}

struct NamedPointCase {
    const char* expression;
    std::function<double(double x, double y)> f;
};

// A point's x goes to the variable x and its y to y, whatever variables earlier expressions left
// in the engine, and whichever of the two the expression names.
TEST_F(ProbeTest, XAndYGoToTheVariablesOfTheirNames) {
    const NamedPointCase cases[] = {
        {"y", [](double, double y) { return y; }},
        {"Y", [](double, double y) { return y; }},
        {"sin(y)", [](double, double y) { return std::sin(y); }},
        {"a*x + y", [](double, double y) { return y; }},  // a is Empty: 0
        {"y - x", [](double x, double y) { return y - x; }},
    };
    const std::vector<std::string> before{"", "x*y", "a + b + z"};
    for (const NamedPointCase& c : cases) {
        for (const std::string& earlier : before) {
            SCOPED_TRACE(std::string(c.expression) + " after \"" + earlier + "\"");
            form = std::make_unique<FrmZephyl>();  // a fresh window knows no variables
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            SetHalfUnitGrid();
            if (!earlier.empty()) {
                Calculate(earlier);
                PointAt(1, 1);
            }
            Calculate(c.expression);
            const GridResult* grid = form->LastGrid();
            ASSERT_NE(grid, nullptr);
            const GridSettings& s = grid->settings;
            for (const auto& [i, j] : {std::pair{1, 1}, std::pair{7, 280}, std::pair{200, 20}}) {
                const double x = (i - 1) * s.xSpacing + s.xMin;
                const double y = (j - 1) * s.ySpacing + s.yMin;
                const size_t index = static_cast<size_t>(i - 1) * s.yLines + (j - 1);
                EXPECT_DOUBLE_EQ(grid->gridValues[index], c.f(x, y)) << x << ", " << y;
            }
            PointAt(1.5, 12);
            EXPECT_EQ(Readout(), "x = 1.5, y = 12, z = " + NumString(c.f(1.5, 12), 0, 0));
        }
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ProbeTest, LegendReadsTheLevelFromTopToBottomEdge) {
    form->TxtLevels->SetText("20");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    const QImage& legend = form->Piccolor->Image();
    QTest::mouseMove(form->Piccolor, QPoint(2 + legend.width() / 2, 2));
    EXPECT_EQ(form->Label7->Caption(), "Level 20");
    QTest::mouseMove(form->Piccolor, QPoint(2 + legend.width() / 2, 1 + legend.height()));
    EXPECT_EQ(form->Label7->Caption(), "Level 0");
}

struct LevelCase {
    double y;  // in the legend's user coordinates
    const char* caption;
};

// The level under the pointer is its height rounded to the nearest level, a half to the even one.
TEST_F(ProbeTest, LegendRoundsTheHeightHalfToEven) {
    form->TxtLevels->SetText("7");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    const QRect inside = form->Piccolor->contentsRect();
    // 33 pixels a level: a pointer between pixels then lands on exact halves.
    ASSERT_EQ(inside.height(), 7 * 33);
    const LevelCase cases[] = {
        {4.7, "Level 5"}, {3.5, "Level 4"}, {2.5, "Level 2"},
        {6.5, "Level 6"}, {0.5, "Level 0"}, {1.2, "Level 1"},
    };
    for (const LevelCase& c : cases) {
        const QPointF at(inside.center().x(), inside.top() + (7 - c.y) * 33);
        QMouseEvent move(QEvent::MouseMove, at, form->Piccolor->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Piccolor, &move);
        EXPECT_EQ(form->Label7->Caption(), c.caption) << c.y;
    }
}

// The sunken frames are not part of the pictures: a pointer over them gets no readout (it is over
// what lies around the box), and the user coordinates begin at the first pixel inside.
TEST_F(ProbeTest, TheFramesGiveNoReadout) {
    SetHalfUnitGrid();
    Calculate("x");
    const QRect plot = form->Picture1->contentsRect();
    QTest::mouseMove(form->Picture1, plot.topLeft() + QPoint(1, 1));
    QTest::mouseMove(form->Picture1, plot.topLeft());
    EXPECT_EQ(Readout(), "x = -5, y = 138, z = -5.0000");
    const QPoint c = plot.center();
    const QPoint plotFrame[] = {{0, c.y()},
                                {plot.left() - 1, c.y()},
                                {plot.right() + 1, c.y()},
                                {form->Picture1->width() - 1, c.y()},
                                {c.x(), 0},
                                {c.x(), plot.top() - 1},
                                {c.x(), plot.bottom() + 1},
                                {c.x(), form->Picture1->height() - 1}};
    for (const QPoint& p : plotFrame) {
        PointAt(1.5, 2);
        ASSERT_NE(Readout(), "");
        QTest::mouseMove(form->Picture1, p);
        EXPECT_EQ(Readout(), "") << p.x() << ", " << p.y();
    }

    form->TxtLevels->SetText("20");
    QTest::keyClick(form->TxtLevels, Qt::Key_Return);
    const QRect legend = form->Piccolor->contentsRect();
    const int x = legend.center().x();
    for (const int y : {0, legend.top() - 1, legend.bottom() + 1, form->Piccolor->height() - 1}) {
        QTest::mouseMove(form->Piccolor, legend.center());
        ASSERT_EQ(form->Label7->Caption(), "Level 10");
        QTest::mouseMove(form->Piccolor, QPoint(x, y));
        EXPECT_EQ(form->Label7->Caption(), "Level 10") << y;  // as over the frame around it
    }
}

}  // namespace
