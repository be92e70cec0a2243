#pragma once
// The language reference (docs/LANGUAGE.md, written from the operator rows) as a page of its own
// window, with a find field: what is typed there is marked wherever it stands and the first match
// is scrolled into view; Enter goes to the next one.
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

class LanguageReference : public QWidget {
    Q_OBJECT
  public:
    explicit LanguageReference(QWidget* owner);

    QLineEdit* TxtFind;
    QTextBrowser* Page;
    QLabel* LblFound;  // how many matches, or that there is none

    // Marks every match of the find field's text; the current one is selected.
    void Find();
    // Moves the selection to the next match, from the top after the last.
    void FindNext();
};

// The owner's reference window, made on first use, shown and brought to the front with its find
// field ready for typing.
LanguageReference* ShowLanguageReference(QWidget& owner);
