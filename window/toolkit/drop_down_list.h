#pragma once
// A pick-only drop-down list. Its click handler runs when the user picks an item (also the one
// already shown) and, synchronously, whenever the code sets the list index.
#include <QComboBox>
#include <functional>
#include <string>
#include <string_view>

class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent);

    // Adding items selects nothing and raises no click.
    void AddItem(std::string_view text);
    std::string ItemText(int index) const;
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);

    std::function<void()> onClick;
};
