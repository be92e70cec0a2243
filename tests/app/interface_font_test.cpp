// The face of every window's text, as the program starts its application: named, so that it does
// not hang on what the desktop's generic sans face resolves to. Run with only the Liberation fonts
// that the package depends on, as on a machine with nothing else installed.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "window/explore_view.h"
#include "window/frm_zephyl.h"

namespace {

std::string FaceOf(const QWidget& widget) {
    const QFontInfo face(widget.font());
    return face.family().toStdString() + (face.fixedPitch() ? " (monospace)" : "");
}

TEST(InterfaceFont, EveryWindowShowsItsTextInLiberationSans) {
    FrmZephyl form;
    ExploreView explorer(&form, form.ExplorerLink());
    explorer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&explorer));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zephyl"), QStringLiteral("text"));
    for (const QWidget* widget :
         {static_cast<const QWidget*>(explorer.CmdBack), static_cast<const QWidget*>(&box)}) {
        EXPECT_EQ(FaceOf(*widget), "Liberation Sans") << widget->metaObject()->className();
    }
    EXPECT_EQ(FaceOf(*form.Command1), "Liberation Sans");  // its Arial, through the alias
}

}  // namespace
