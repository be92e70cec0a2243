/*
 * Asks for a width and a height in a modal dialog and returns them as one size, or nothing on
 * cancel. Both boxes come from one helper with the same limits, so neither the suggestion nor
 * typed input can leave 1 to kLargestFigureSide. The dialog lives on the stack and is the parent
 * of its controls, which are deleted with it on return.
 */
#include "window/figure_size_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>

namespace {

QSpinBox* SideBox(QDialog& dialog, const char* name, int value) {
    auto* box = new QSpinBox(&dialog);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, kLargestFigureSide);
    // A suggested side of 0 or -1, as in an empty or default QSize, is offered as 1.
    box->setValue(std::clamp(value, 1, kLargestFigureSide));
    box->setSuffix(QStringLiteral(" px"));
    box->setAccelerated(true);
    return box;
}

}  // namespace

std::optional<QSize> ChooseFigureSize(QWidget* parent, QSize suggested) {
    QDialog dialog(parent);
    dialog.setObjectName(QString::fromLatin1(kFigureSizeDialogName));
    dialog.setWindowTitle(QStringLiteral("Figure Size"));
    QSpinBox* width = SideBox(dialog, kFigureWidthName, suggested.width());
    QSpinBox* height = SideBox(dialog, kFigureHeightName, suggested.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("&Width:"), width);
    layout->addRow(QStringLiteral("&Height:"), height);
    layout->addRow(buttons);
    // With the whole number selected, the first digit typed replaces the suggested width.
    width->setFocus();
    width->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // A value typed but not yet confirmed counts, as the user sees it.
    width->interpretText();
    height->interpretText();
    return QSize(width->value(), height->value());
}
