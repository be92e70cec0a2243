#include "window/toolkit/drop_down_list.h"

#include <QSignalBlocker>

#include "window/toolkit/qt_text.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // activated comes for every pick by the user (mouse, keys, wheel), also of the same item.
    connect(this, &QComboBox::activated, this, [this] {
        if (onClick) onClick();
    });
}

void DropDownList::AddItem(std::string_view text) {
    const QSignalBlocker blocker(this);
    const int before = currentIndex();
    addItem(ToQString(text));
    // QComboBox selects its first item on its own; a list box starts with nothing selected.
    setCurrentIndex(before);
}

std::string DropDownList::ItemText(int index) const {
    return ToStdString(itemText(index));
}

void DropDownList::SetListIndex(int index) {
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    if (onClick) onClick();
}
