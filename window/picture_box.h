#pragma once
// A picture box: a sunken surface backed by an image, so what was drawn survives covering,
// resizing and repaints. Drawing goes through user coordinates (left, top, width, height; a
// negative height makes y grow upward); pointer moves come back in the same coordinates.
#include <QFrame>
#include <QImage>
#include <cstdint>
#include <functional>

#include "plot/raster.h"
#include "window/mouse_state.h"

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);

    int32_t BackColor() const { return backColor_; }
    // Like the classic control, a new back colour clears the surface to it.
    void SetBackColor(int32_t colorValue);

    // A zero or non-finite extent is refused and the previous one kept.
    void SetScale(double left, double top, double width, double height);
    const UserScale& Scale() const { return scale_; }

    void Clear();
    // Outline and inside in one colour; a later box covers an earlier one.
    void FillBox(double x1, double y1, double x2, double y2, int32_t colorValue);
    // The backing image's pixels, for painting many cells at once; call Refresh afterwards.
    Raster BackingRaster();
    const QImage& Image();
    void Refresh();

    MouseMoveHandler onMouseMove;
    std::function<void()> onClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // A hidden widget gets its resize events only when shown, so every drawing call checks.
    void FitImageToSurface();

    QImage image_;
    UserScale scale_;
    int32_t backColor_ = 0xFFFFFF;
    bool scaleSetByCode_ = false;
};
