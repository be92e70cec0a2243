// Saves pictures of the whole window into the build tree, for anyone to look at, and checks that
// each file shows the page it is named after.
#include <QDir>
#include <QImage>
#include <QPushButton>

#include "window_fixture.h"

namespace {

class ScreenshotTest : public WindowTest {
  protected:
    // The window as saved to the file, read back.
    QImage Save(const char* name) {
        const QString path = QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(name);
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // What the shot shows inside the box, where its backing image is drawn.
    QImage ShownIn(const QImage& shot, PictureBox* box) const {
        const QRect contents = box->contentsRect();
        return shot.copy(contents.translated(box->mapTo(form.get(), QPoint(0, 0))));
    }

    static QImage Painted(PictureBox* box) {
        return box->Image().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ScreenshotTest, EachShotShowsItsPage) {
    const QImage colors = Save("zephyl_window_colors.png");
    ASSERT_EQ(colors.size(), form->size());
    EXPECT_EQ(ShownIn(colors, form->Piccolor), Painted(form->Piccolor));

    ShowPage(0);
    const QImage function = Save("zephyl_window_function.png");
    EXPECT_NE(function, colors);

    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QTest::mouseMove(form->Picture1, QPoint(100, 80));
    const QImage plot = Save("zephyl_window_plot.png");
    EXPECT_EQ(ShownIn(plot, form->Picture1), Painted(form->Picture1));
    EXPECT_NE(ShownIn(plot, form->Picture1), ShownIn(function, form->Picture1));
}

// The colour page with a colour map chosen: its legend, and its colours on the anchor buttons.
TEST_F(ScreenshotTest, ColourMapShotShowsTheMapsLegend) {
    Pick(form->CmbColorSchemes, 4);
    const QImage colors = Save("zephyl_window_viridis.png");
    EXPECT_EQ(ShownIn(colors, form->Piccolor), Painted(form->Piccolor));
    EXPECT_EQ(Painted(form->Piccolor).pixel(0, 0), qRgb(0xFD, 0xE7, 0x25));
}

}  // namespace
