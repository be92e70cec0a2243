// The expression language reference opened as a user does: F1 in the window or the plot's context
// menu, then typing in its find field.
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>

#include "window/language_reference.h"
#include "window/plot_menu.h"
#include "window_fixture.h"

namespace {

class LanguageReferenceTest : public WindowTest {
  protected:
    LanguageReference* Reference() const {
        return form->findChild<LanguageReference*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Opens it with F1 from wherever the focus is in the window.
    LanguageReference* PressF1() {
        QApplication::setActiveWindow(form.get());
        form->TxtExpression->setFocus();
        QTest::keyClick(form->TxtExpression, Qt::Key_F1);
        LanguageReference* reference = Reference();
        if (reference != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(reference));
        }
        return reference;
    }
};

TEST_F(LanguageReferenceTest, F1OpensTheReferenceWithItsFindFieldReady) {
    ASSERT_EQ(Reference(), nullptr);
    LanguageReference* reference = PressF1();
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isVisible());
    EXPECT_TRUE(reference->isWindow());
    EXPECT_EQ(QApplication::focusWidget(), reference->TxtFind);
    const QString page = reference->Page->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Operators by priority")));
    EXPECT_TRUE(page.contains(QStringLiteral("SIN_D(a)")));
    // A second F1 brings the same window back rather than another one.
    reference->close();
    EXPECT_EQ(PressF1(), reference);
    EXPECT_EQ(form->findChildren<LanguageReference*>().size(), 1);
}

TEST_F(LanguageReferenceTest, TypingInTheFindFieldMarksAndSelectsTheMatches) {
    LanguageReference* reference = PressF1();
    ASSERT_NE(reference, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SQR"));
    EXPECT_EQ(reference->TxtFind->text(), QStringLiteral("SQR"));
    const QTextCursor first = reference->Page->textCursor();
    EXPECT_EQ(first.selectedText(), QStringLiteral("SQR"));
    const auto marks = reference->Page->extraSelections();
    ASSERT_GE(marks.size(), 2);  // the function's row and the traps
    EXPECT_EQ(reference->LblFound->text(), QStringLiteral("%1 found").arg(marks.size()));
    QTest::keyClick(reference->TxtFind, Qt::Key_Return);
    const QTextCursor second = reference->Page->textCursor();
    EXPECT_EQ(second.selectedText(), QStringLiteral("SQR"));
    EXPECT_GT(second.position(), first.position());
    // Found without regard to letter case; a text that stands nowhere says so.
    QTest::keyClicks(reference->TxtFind, QStringLiteral("zzq"));
    EXPECT_EQ(reference->LblFound->text(), QStringLiteral("not found"));
    EXPECT_TRUE(reference->Page->extraSelections().isEmpty());
}

TEST_F(LanguageReferenceTest, ThePlotsContextMenuOpensItToo) {
    QAction* item = form->plotMenu->MnuLanguage;
    ASSERT_TRUE(item->isEnabled());  // before any plot is drawn
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    item->trigger();
    ASSERT_NE(Reference(), nullptr);
    EXPECT_TRUE(Reference()->isVisible());
}

// The page as it is drawn, for a look.
TEST_F(LanguageReferenceTest, RendersThePage) {
    LanguageReference* reference = PressF1();
    ASSERT_NE(reference, nullptr);
    QTest::keyClicks(reference->TxtFind, QStringLiteral("SQR"));
    const QImage image = reference->grab().toImage();
    EXPECT_EQ(image.size(), reference->size() * reference->devicePixelRatio());
    image.save(QStringLiteral(ZEPHYL_SCREENSHOT_DIR "/language_reference.png"));
}

}  // namespace
