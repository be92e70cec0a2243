#pragma once
// Answers the figure size dialog that "Save Figure As…" opens after its file dialog, as a user
// does: the sides typed into its spin boxes (or left as offered), then Return, or Escape.
#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <optional>

#include "window/figure_size_dialog.h"

class FigureSizeAnswerer {
  public:
    FigureSizeAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start(5);
    }
    // The sides to type into the next dialogs; nullopt leaves what it offers.
    std::optional<QSize> typed;
    bool cancel = false;
    int seen = 0;
    QSize offered;  // what the last dialog offered

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QLatin1String(kFigureSizeDialogName)) {
            answered_ = nullptr;  // the next dialog may come at the address of the last one
            return;
        }
        if (modal == answered_) return;
        answered_ = modal;
        ++seen;
        QTimer::singleShot(0, modal, [this, modal] { Answer(modal); });
    }
    void Answer(QWidget* dialog) {
        auto* width = dialog->findChild<QSpinBox*>(QString::fromLatin1(kFigureWidthName));
        auto* height = dialog->findChild<QSpinBox*>(QString::fromLatin1(kFigureHeightName));
        if (width == nullptr || height == nullptr) return static_cast<QDialog*>(dialog)->reject();
        offered = QSize(width->value(), height->value());
        if (typed && !cancel) {
            Type(width, typed->width());
            Type(height, typed->height());
        }
        QTest::keyClick(height, cancel ? Qt::Key_Escape : Qt::Key_Return);
    }
    static void Type(QSpinBox* box, int value) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(value));
    }

    QTimer poll_;
    QObject* answered_ = nullptr;
};
