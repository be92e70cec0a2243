#pragma once
// A picture box: a sunken surface backed by an image, so what was drawn survives covering,
// resizing and repaints. Drawing goes through user coordinates (left, top, width, height; a
// negative height makes y grow upward); pointer moves come back in the same coordinates.
// The image has the screen's device pixels, so on a scaled screen boxes keep sharp edges.
#include <QFrame>
#include <QImage>
#include <cstdint>
#include <functional>

#include "plot/raster.h"
#include "window/toolkit/mouse_state.h"

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);

    int32_t BackColor() const { return backColor_; }
    // A new back colour also clears the surface to it.
    void SetBackColor(int32_t colorValue);

    // A zero or non-finite extent is refused and the previous one kept.
    void SetScale(double left, double top, double width, double height);
    const UserScale& Scale() const { return scale_; }

    void Clear();
    // Outline and inside in one colour; a later box covers an earlier one.
    void FillBox(double x1, double y1, double x2, double y2, int32_t colorValue);
    // The backing image's device pixels, for painting many cells at once; call Refresh
    // afterwards.
    Raster BackingRaster();
    // The backing image at full device resolution; its device pixel ratio says how many image
    // pixels make one pixel of the widget.
    const QImage& Image();
    void Refresh();
    // Keeps the backing image at exactly this many pixels, whatever the widget's size and screen:
    // a plot drawn for a file, not for the screen. An empty size follows the widget again.
    void FixImageSize(QSize pixels);

    // A box the user clicks to choose its colour: the Tab key reaches it, Space and Enter click
    // it, and its accessible description names its back colour.
    void MakeColorBox();
    bool IsColorBox() const { return colorBox_; }
    // Runs the click handler, as a pointer click does.
    void Click();

    MouseMoveHandler onMouseMove;
    std::function<void()> onClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // A hidden widget gets its resize events only when shown, and a window moved to another
    // screen may change its pixel ratio, so every drawing call checks.
    void FitImageToSurface();
    void DescribeColor();

    QImage image_;
    UserScale scale_;
    int32_t backColor_ = 0xFFFFFF;
    bool scaleSetByCode_ = false;
    QSize fixedImageSize_;
    bool colorBox_ = false;
    bool spaceDown_ = false;
};
