/*
 * Shows a box without an icon and returns only when the user has closed it.
 */
#include "window/toolkit/message_box.h"

#include <QMessageBox>

#include "window/toolkit/qt_text.h"

void ShowMessage(QWidget* owner, std::string_view text, std::string_view detail) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(kApplicationTitle), ToQString(text),
                    QMessageBox::Ok, owner);
    if (!detail.empty()) box.setInformativeText(ToQString(detail));
    box.exec();
}
