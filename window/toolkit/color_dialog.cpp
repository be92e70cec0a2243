#include "window/toolkit/color_dialog.h"

#include <QColorDialog>

#include "window/toolkit/color_value.h"

void ColorDialog::ShowColor() {
    QColorDialog dialog(owner_);
    // Qt's own dialog, so that it behaves the same on every desktop and under test.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (flags & 1) dialog.setCurrentColor(ToQColor(color));
    if (dialog.exec() == QDialog::Accepted) {
        color = ToColorValue(dialog.selectedColor());
        return;
    }
    if (cancelError) throw DialogCancelled();
}
