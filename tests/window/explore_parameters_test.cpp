// The exploring view's parameter rows driven as a user does: a value typed, a slider dragged, a
// range edited, a play through the range; each change evaluates the view afresh with the value.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <vector>

#include "explore_fixture.h"
#include "window/explore_canvas.h"
#include "window/explore_parameters.h"
#include "window/explore_view.h"

namespace {

class ExploreParametersTest : public ExploreViewTest {
  protected:
    void Open(const char* text) {
        form->TxtExpression->SetText(text);
        OpenView();
    }
    const ParameterRow& Row(size_t k) const { return view->ParameterRows->Rows().at(k); }
    // The value the grid on show was sampled with.
    std::optional<double> ShownValue(const char* name) const {
        return view->Shown()->parameters.Find(name);
    }
};

TEST(SliderValue, RunsOverTheRangeInShortNumbers) {
    EXPECT_EQ(SliderValue(-10, 10, 0), -10);
    EXPECT_EQ(SliderValue(-10, 10, kSliderSteps), 10);
    EXPECT_EQ(SliderValue(-10, 10, kSliderSteps / 2), 0);
    EXPECT_EQ(SliderValue(0, 1, 1), 0.001);
    EXPECT_EQ(SliderValue(0, 1, 3), 0.003);  // not 0.0030000000000000001
    EXPECT_EQ(SliderValue(0.1, 0.3, 500), 0.2);
    for (int position : {0, 1, 250, 333, 999, 1000}) {
        EXPECT_EQ(SliderPosition(-10, 10, SliderValue(-10, 10, position)), position);
    }
    EXPECT_EQ(SliderPosition(0, 1, 7), kSliderSteps);
    EXPECT_EQ(SliderPosition(0, 1, -7), 0);
}

TEST_F(ExploreParametersTest, ARowPerParameterInTheEnginesOrderEachNotSetAtFirst) {
    Open("b*x + a*y + x");
    ASSERT_EQ(view->ParameterRows->Rows().size(), 2u);
    EXPECT_TRUE(view->ParameterRows->isVisible());
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(Row(k).name, k == 0 ? "a" : "b");
        EXPECT_EQ(Row(k).value->text(), QString());
        EXPECT_EQ(Row(k).value->placeholderText(), QStringLiteral("not set"));
        EXPECT_EQ(Row(k).low->text(), QStringLiteral("-10"));
        EXPECT_EQ(Row(k).high->text(), QStringLiteral("10"));
    }
    EXPECT_EQ(view->LblMessage->text(), QStringLiteral("a and b are not x or y: they count as 0"));
    // Unset, they count as 0 as in the main window: the picture is that of x alone (the same
    // rows and notes keep the map's size).
    const GridValues unset = view->Shown()->grid->gridValues;
    form->TxtExpression->SetText("x + 0*(a + b)");
    WaitForView();
    EXPECT_EQ(view->Shown()->grid->gridValues, unset);
    form->TxtExpression->SetText("x*y");
    EXPECT_TRUE(view->ParameterRows->Rows().empty());
    EXPECT_FALSE(view->ParameterRows->isVisible());
}

TEST_F(ExploreParametersTest, ATypedValueEvaluatesTheViewAndAnEmptyFieldUnsetsIt) {
    Open("a + b + 0*x");
    Type(Row(0).value, QStringLiteral("2.5"));
    EXPECT_EQ(view->Parameters().Find("a"), 2.5);
    WaitForView();
    EXPECT_EQ(ShownValue("a"), 2.5);
    EXPECT_EQ(view->Shown()->grid->zMax, 2.5);
    EXPECT_EQ(view->Shown()->content.subtitle, QStringLiteral("a = 2.5"));
    EXPECT_EQ(view->LblMessage->text(), QStringLiteral("b is not x or y: it counts as 0"));
    // The readout is of the function with the value too.
    const QPointF centre = view->Canvas->MapRect().center();
    QMouseEvent move(QEvent::MouseMove, centre, view->Canvas->mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->Canvas, &move);
    EXPECT_TRUE(view->LblReadout->text().endsWith(QStringLiteral("z = 2.5")))
        << view->LblReadout->text().toStdString();
    // A text that is no number is undone; an empty one unsets.
    Type(Row(0).value, QStringLiteral("two"));
    EXPECT_EQ(Row(0).value->text(), QStringLiteral("2.5"));
    Type(Row(0).value, QString());
    EXPECT_FALSE(view->Parameters().Find("a"));
    WaitForView();
    EXPECT_EQ(view->Shown()->grid->zMax, 0);
    // Values are kept while the text changes, for the names it keeps.
    Type(Row(1).value, QStringLiteral("-1"));
    form->TxtExpression->SetText("b*2 + c + 0*x");
    ASSERT_EQ(view->ParameterRows->Rows().size(), 2u);
    EXPECT_EQ(Row(0).value->text(), QStringLiteral("-1"));
    WaitForView();
    EXPECT_EQ(view->Shown()->grid->zMax, -2);
}

TEST_F(ExploreParametersTest, DraggingTheSliderChangesTheViewLive) {
    Open("a + 0*x");
    QSlider* slider = Row(0).slider;
    const QPoint middle = slider->rect().center();
    const QPoint end(slider->rect().right() - 1, middle.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, middle);
    QTest::mouseMove(slider, (middle + end) / 2);
    const std::optional<double> halfway = view->Parameters().Find("a");
    ASSERT_TRUE(halfway);
    EXPECT_GT(*halfway, 0);
    QTest::mouseMove(slider, end);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
    const double value = *view->Parameters().Find("a");
    EXPECT_GT(value, *halfway);
    EXPECT_EQ(Row(0).value->text(), QString::number(value));
    WaitForView();
    EXPECT_EQ(ShownValue("a"), value);
    EXPECT_EQ(view->Shown()->grid->zMax, value);
    // The keys move it too.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(view->Parameters().Find("a"), -10);
    WaitForView();
    EXPECT_EQ(view->Shown()->grid->zMax, -10);
}

TEST_F(ExploreParametersTest, TheRangeIsEditableAndABadOneIsUndone) {
    Open("a + 0*x");
    Type(Row(0).low, QStringLiteral("0"));
    Type(Row(0).high, QStringLiteral("1"));
    Row(0).slider->setFocus();
    QTest::keyClick(Row(0).slider, Qt::Key_End);
    EXPECT_EQ(view->Parameters().Find("a"), 1);
    QTest::keyClick(Row(0).slider, Qt::Key_PageDown);
    EXPECT_EQ(view->Parameters().Find("a"), 0.9);
    Type(Row(0).high, QStringLiteral("-5"));  // below the low end
    EXPECT_EQ(Row(0).high->text(), QStringLiteral("1"));
}

TEST_F(ExploreParametersTest, PlaySweepsTheRangeShowingEveryStep) {
    Open("a + 0*x");
    Type(Row(0).low, QStringLiteral("0"));
    Type(Row(0).high, QStringLiteral("1"));
    std::vector<double> shown;
    QObject::connect(&view->Evaluator(), &ExploreEvaluator::Finished,
                     [&](const std::shared_ptr<const ExploreResult>& result) {
                         shown.push_back(result->grid->zMax);
                     });
    QTest::mouseClick(Row(0).play, Qt::LeftButton);
    EXPECT_EQ(Row(0).play->text(), QStringLiteral("Stop"));
    EXPECT_EQ(view->ParameterRows->Playing(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->ParameterRows->Playing() < 0; }, kWaitMs));
    WaitForView();
    EXPECT_EQ(Row(0).play->text(), QStringLiteral("Play"));
    EXPECT_EQ(view->Parameters().Find("a"), 1);
    // From the middle of the range (where an unset slider rests) to its end, each step drawn.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 1);
    EXPECT_EQ(shown.size(), 51u);
    for (size_t k = 1; k < shown.size(); ++k) EXPECT_GT(shown[k], shown[k - 1]) << k;
    // Played again from its end, it starts over; Stop stops it.
    QTest::mouseClick(Row(0).play, Qt::LeftButton);
    EXPECT_EQ(view->Parameters().Find("a"), 0);
    QTest::mouseClick(Row(0).play, Qt::LeftButton);
    EXPECT_LT(view->ParameterRows->Playing(), 0);
    const std::optional<double> stopped = view->Parameters().Find("a");
    QTest::qWait(3 * ExploreParameters::kPlayMilliseconds);
    EXPECT_EQ(view->Parameters().Find("a"), stopped);
}

TEST_F(ExploreParametersTest, ShotOfTheViewWithTwoParameters) {
    Open("SIN(a*x)*COS(b*y) + c");
    Type(Row(0).value, QStringLiteral("3"));
    Type(Row(1).value, QStringLiteral("0.5"));
    WaitForView();
    const auto save = [this](const char* name) {
        const QString path = QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(name);
        EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
    };
    save("explore_parameters.png");
    // Small, the rows give way to the map down to one row, the others a scroll away.
    view->resize(420, 340);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->size() == QSize(420, 340); }, kWaitMs));
    WaitForView();
    save("explore_parameters_small.png");
}

// With two parameters the view still fits a 420 x 320 window: the rows give way to the map, the
// second a scroll away, and every control keeps its room.
TEST_F(ExploreParametersTest, TwoParametersStillFitASmallWindow) {
    Open("SIN(a*x)*COS(b*y)");
    ASSERT_EQ(view->ParameterRows->Rows().size(), 2u);
    const QSize least = view->minimumSizeHint();
    EXPECT_LE(least.width(), 420);
    EXPECT_LE(least.height(), 320);
    view->resize(420, 320);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->size() == QSize(420, 320); }, kWaitMs));
    WaitForView();
    EXPECT_GE(view->Canvas->height(), view->Canvas->minimumHeight());
    EXPECT_GT(view->ParameterRows->height(), 0);
    EXPECT_TRUE(Row(0).slider->isVisible());
    const QString path =
        QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath("explore_two_parameters_small.png");
    EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
}

}  // namespace
