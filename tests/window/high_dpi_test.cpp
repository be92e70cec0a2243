// The window on a screen scaled by 2: the same layout at twice the pixels, and the plot and the
// legend painted in device pixels, so cell edges stay sharp and the pointer still reads right.
#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>

#include "calculate_fixture.h"
#include "canvas_reference.h"
#include "window/explore_view.h"
#include "window/toolkit/twips.h"

namespace {

constexpr qreal kScale = 2;

// QTest's pointer positions land a pixel off on a scaled offscreen screen, so the move is sent
// as the window system delivers it, with the fractional position a scaled screen can give.
void MoveTo(QWidget* widget, QPointF position) {
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Rows (or columns) where the colour changes from the one before, along the image's middle.
std::vector<int> Edges(const QImage& image, bool rows) {
    std::vector<int> edges;
    const int n = rows ? image.height() : image.width();
    const auto at = [&](int i) {
        return rows ? image.pixel(image.width() / 2, i) : image.pixel(i, image.height() / 2);
    };
    for (int i = 1; i < n; ++i) {
        if (at(i) != at(i - 1)) edges.push_back(i);
    }
    return edges;
}

bool AnyOdd(const std::vector<int>& v) {
    return std::any_of(v.begin(), v.end(), [](int i) { return i % 2 == 1; });
}

// What the picture box shows, in device pixels, inside its 2-pixel border.
QImage ShownContents(PictureBox* box) {
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int border = static_cast<int>(2 * kScale);
    return shown.copy(border, border, box->Image().width(), box->Image().height());
}

class HighDpiTest : public CalculateTest {
  protected:
    void SetUp() override {
        CalculateTest::SetUp();
        ASSERT_EQ(form->devicePixelRatioF(), kScale) << "run with QT_SCALE_FACTOR=2";
    }
    // The pixel of the window's grab at the centre of a control.
    static QRgb GrabbedCentre(const QImage& grab, QWidget* window, QWidget* control) {
        const QPointF centre =
            QRectF(control->mapTo(window, QPoint(0, 0)), control->size()).center();
        return grab.pixel((centre * kScale).toPoint());
    }
};

TEST_F(HighDpiTest, WindowGrabIsTwiceTheSizeWithTheSameLayout) {
    const QPixmap grab = form->grab();
    EXPECT_EQ(grab.size(), QSize(TwipsToPixels(10755), TwipsToPixels(5205)) * 2);
    EXPECT_EQ(grab.devicePixelRatio(), kScale);

    const std::vector<std::pair<QWidget*, QRect>> places{
        {form->SSTab1, TwipsRect(0, 60, 5715, 4575)},
        {form->Command1, TwipsRect(120, 4740, 1365, 345)},
        {form->Picture1, TwipsRect(5880, 360, 4695, 4335)},
        {form->LblChart, TwipsRect(5880, 4800, 4635, 255)},
        {form->Frame2, TwipsRect(3360, 480, 2085, 4050)},
        {form->Piccolor, TwipsRect(900, 300, 1000, 3525)},
        {form->pic1[2], TwipsRect(135, 300, 555, 240)},
        {form->TxtLevels, TwipsRect(840, 2580, 675, 315)},
    };
    for (const auto& [control, place] : places) {
        EXPECT_EQ(control->geometry(), place) << control->accessibleName().toStdString();
    }

    const QImage shown = grab.toImage();
    for (ColorButton* anchor : form->pic1) {
        if (!anchor->isVisible()) continue;
        EXPECT_EQ(GrabbedCentre(shown, form.get(), anchor), ToPixel(anchor->BackColor()));
    }
    const QImage& legend = form->Piccolor->Image();
    EXPECT_EQ(GrabbedCentre(shown, form.get(), form->Piccolor),
              legend.pixel(legend.width() / 2, legend.height() / 2));
}

TEST_F(HighDpiTest, PlotAndLegendArePaintedInDevicePixels) {
    form->TxtLevels->SetText("20");
    form->ColorScale();
    SetGrid("-5", "5", "7", "-5", "5", "7");
    Calculate("x");
    for (PictureBox* box : {form->Picture1, form->Piccolor}) {
        const QImage& image = box->Image();
        EXPECT_EQ(image.size(), box->contentsRect().size() * 2);
        EXPECT_EQ(image.devicePixelRatio(), kScale);
        // Shown pixel for pixel, not scaled up from a smaller picture.
        EXPECT_EQ(ShownContents(box), image);
    }
    // On the screen some edge falls between the two device pixels of one layout pixel, which
    // only painting in device pixels can give.
    EXPECT_TRUE(AnyOdd(Edges(ShownContents(form->Piccolor), true)));
    EXPECT_TRUE(AnyOdd(Edges(ShownContents(form->Picture1), false)));
}

TEST_F(HighDpiTest, PointerReadoutsMapDevicePixels) {
    ASSERT_EQ(form->Picture1->contentsRect().size(), QSize(309, 285));
    // Half a unit per layout pixel, a quarter per device pixel: x = -5 + px / 2, y = 138 - py / 2.
    SetGrid("-5", "149.5", "310", "-5", "137.5", "286");
    Calculate("x - y");
    MoveTo(form->Picture1, QPointF(2 + 13.5, 2 + 271.5));
    EXPECT_EQ(form->LblChart->Caption(), "x = 1.75, y = 2.25, z = -0.5000");

    form->TxtLevels->SetText("20");
    form->ColorScale();
    const QSize legend = form->Piccolor->contentsRect().size();
    MoveTo(form->Piccolor, QPointF(2 + legend.width() / 2.0, 2));
    EXPECT_EQ(form->Label7->Caption(), "Level 20");
    // The last device pixel row inside the frame.
    MoveTo(form->Piccolor, QPointF(2 + legend.width() / 2.0, 2 + legend.height() - 0.5));
    EXPECT_EQ(form->Label7->Caption(), "Level 0");
}

TEST_F(HighDpiTest, ExploringFigureIsPaintedInDevicePixels) {
    form->TxtExpression->SetText("x*x + y*y");
    ExploreView view(form.get(), form->ExplorerLink());
    view.SetContours(ContourChoice{}, true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Shown() && !view.Evaluator().Busy(); }, 60000));
    ExploreCanvas& canvas = *view.Canvas;
    canvas.clearFocus();
    const QImage shown = Grabbed(canvas);
    EXPECT_EQ(shown.size(), canvas.size() * 2);
    // Pixel for pixel what painting the figure afresh at twice the pixels gives, not a picture
    // kept at the layout's size and scaled up.
    EXPECT_EQ(shown, FigurePaintedStraight(canvas, QStringLiteral("x*x + y*y")));
}

TEST(HighDpiPictureBoxTest, BoxEdgesAndPointerFallOnDevicePixels) {
    QWidget host;
    host.resize(200, 200);
    auto* box = new PictureBox(&host);
    box->setGeometry(10, 10, 104, 54);  // 100 x 50 inside the border, 200 x 100 device pixels
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    box->SetBackColor(0xFFFFFF);
    box->SetScale(0, 0, 200, 100);  // one unit per device pixel
    box->FillBox(0, 0, 20, 100, 0x0000FF);
    const QImage shown = ShownContents(box);
    EXPECT_EQ(shown.pixel(20, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(21, 50), qRgb(255, 255, 255));

    float seenX = -1;
    box->onMouseMove = [&](int, int, float x, float) { seenX = x; };
    MoveTo(box, QPointF(2 + 10.5, 2 + 25));
    EXPECT_FLOAT_EQ(seenX, 21.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
