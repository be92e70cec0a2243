#pragma once
// The colour dialog: set its colour, show it modally, read the chosen colour. With cancelError
// on, cancelling throws DialogCancelled, which the caller catches to end its handler.
#include <cstdint>
#include <stdexcept>

class QWidget;

struct DialogCancelled : std::runtime_error {
    DialogCancelled() : std::runtime_error("Cancel was selected.") {}
};

class ColorDialog {
  public:
    explicit ColorDialog(QWidget* owner) : owner_(owner) {}

    bool cancelError = false;
    int32_t color = 0;
    // 1: start from color; 2: open with the custom-colour part (Qt's dialog always shows it).
    int flags = 0;

    void ShowColor();

  private:
    QWidget* owner_;
};
