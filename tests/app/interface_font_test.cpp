// The face of every window's text, as the program starts its application: named, so that it does
// not hang on what the desktop's generic sans face resolves to. Run with only the Liberation fonts
// that the package depends on, as on a machine with nothing else installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"

namespace {

std::string FaceOf(const QWidget& widget) {
    const QFontInfo face(widget.font());
    return face.family().toStdString() + (face.fixedPitch() ? " (monospace)" : "");
}

TEST(InterfaceFont, EveryWindowShowsItsTextInLiberationSans) {
    FrmZephyl form;
    ExploreView explorer(form);
    explorer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&explorer));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zephyl"), QStringLiteral("text"));
    for (const QWidget* widget :
         {static_cast<const QWidget*>(explorer.CmdBack), static_cast<const QWidget*>(&box)}) {
        EXPECT_EQ(FaceOf(*widget), "Liberation Sans") << widget->metaObject()->className();
    }
    EXPECT_EQ(FaceOf(*form.Command1), "Liberation Sans");  // its Arial, through the alias
    // For anyone to look at: the view's buttons and the window's captions in these fonts.
    const QDir shots(QStringLiteral(ZEPHYL_SCREENSHOT_DIR));
    EXPECT_TRUE(explorer.grab().save(shots.filePath(QStringLiteral("explore_liberation.png"))));
    form.show();
    EXPECT_TRUE(form.grab().save(shots.filePath(QStringLiteral("window_liberation.png"))));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QApplication> application = StartApplication(argv[0], true);
    return RUN_ALL_TESTS();
}
