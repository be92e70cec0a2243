/*
 * Builds a searchable help window from Markdown text and shows it on request. A change in the find
 * field runs a search of the whole document, which renews the highlights, the count and the page's
 * text cursor. That cursor is the state the two searches share: Enter continues from wherever it
 * stands, including a place the reader clicked. The window is a child of its owner and is looked
 * up there, so later requests reuse it.
 */
#include "window/language_reference.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "engine/language_reference.h"
#include "window/toolkit/qt_text.h"

namespace {

// Each search resumes at the end of the previous match, so matches do not overlap: "aa" is found
// twice in "aaaa", not three times. Case is ignored, as no find flags are given.
QList<QTextEdit::ExtraSelection> MarksOf(QTextDocument* document, const QString& text) {
    QList<QTextEdit::ExtraSelection> marks;
    if (text.isEmpty()) return marks;
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 230, 120));
    for (QTextCursor found = document->find(text); !found.isNull();
         found = document->find(text, found)) {
        marks.append({found, marked});
    }
    return marks;
}

}  // namespace

LanguageReference::LanguageReference(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("LanguageReference"));
    setWindowTitle(QStringLiteral("Zephyl – Expression Language"));
    TxtFind = new QLineEdit(this);
    TxtFind->setPlaceholderText(QStringLiteral("Find (Enter for the next)"));
    TxtFind->setClearButtonEnabled(true);
    TxtFind->setAccessibleName(QStringLiteral("Find in the language reference"));
    LblFound = new QLabel(this);
    // Reserves room for a three-digit count, so the find field does not change width as the
    // message changes.
    LblFound->setMinimumWidth(
        LblFound->fontMetrics().horizontalAdvance(QStringLiteral("999 found")));
    Page = new QTextBrowser(this);
    Page->setOpenExternalLinks(false);
    Page->setMarkdown(ToQString(LanguageReferenceMarkdown()));
    Page->setAccessibleName(QStringLiteral("Expression language reference"));
    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    findLabel->setBuddy(TxtFind);
    findRow->addWidget(findLabel);
    findRow->addWidget(TxtFind, 1);
    findRow->addWidget(LblFound);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(Page, 1);
    connect(TxtFind, &QLineEdit::textChanged, this, &LanguageReference::Find);
    connect(TxtFind, &QLineEdit::returnPressed, this, &LanguageReference::FindNext);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Closing merely hides the window, as it is not set to be deleted on close; the text sought is
    // still there next time.
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(780, 640);
}

void LanguageReference::Find() {
    const QList<QTextEdit::ExtraSelection> marks = MarksOf(Page->document(), TxtFind->text());
    // Replaces the former highlights, so it must come before the early return: an empty field
    // gives an empty list, which removes the old marks.
    Page->setExtraSelections(marks);
    if (TxtFind->text().isEmpty()) {
        LblFound->clear();
        return;
    }
    LblFound->setText(marks.isEmpty() ? QStringLiteral("not found")
                                      : QStringLiteral("%1 found").arg(marks.size()));
    if (marks.isEmpty()) return;
    // Puts the cursor on the first match, so the next Enter goes to the second. With no match the
    // cursor stays where it was.
    Page->setTextCursor(marks.first().cursor);
    Page->ensureCursorVisible();
}

void LanguageReference::FindNext() {
    const QString text = TxtFind->text();
    if (text.isEmpty()) return;
    // The search starts after the current selection; with a single match it wraps round and
    // selects the same one again.
    QTextCursor next = Page->document()->find(text, Page->textCursor());
    if (next.isNull()) next = Page->document()->find(text);  // from the top again
    if (next.isNull()) return;
    Page->setTextCursor(next);
    Page->ensureCursorVisible();
}

LanguageReference* ShowLanguageReference(QWidget& owner) {
    // The empty name matches a child of any name, so the type alone decides; the search stays with
    // direct children.
    auto* reference = owner.findChild<LanguageReference*>(QString(), Qt::FindDirectChildrenOnly);
    if (reference == nullptr) reference = new LanguageReference(&owner);
    reference->show();
    reference->raise();
    reference->activateWindow();
    reference->TxtFind->setFocus();
    // Selects the previous search text so that typing replaces it.
    reference->TxtFind->selectAll();
    return reference;
}
