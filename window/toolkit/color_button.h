#pragma once
// A graphical button that shows its back colour over its whole face. It works from the keyboard
// like a push button (Space and Enter click it), and its accessible description names its colour.
#include <QAbstractButton>
#include <cstdint>

class ColorButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ColorButton(QWidget* parent);

    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t colorValue);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int32_t backColor_ = 0;
};
