// Saves pictures of the whole window into the build tree, for anyone to look at.
#include <QDir>
#include <QPushButton>

#include "window_fixture.h"

namespace {

void Save(QWidget* window, const char* name) {
    const QString path = QDir(QStringLiteral(ZEPHYL_SCREENSHOT_DIR)).filePath(name);
    ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
}

TEST_F(WindowTest, ScreenshotsOfBothPages) {
    Save(form.get(), "zephyl_window_colors.png");
    ShowPage(0);
    Save(form.get(), "zephyl_window_function.png");
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QTest::mouseMove(form->Picture1, QPoint(100, 80));
    Save(form.get(), "zephyl_window_plot.png");
}

}  // namespace
