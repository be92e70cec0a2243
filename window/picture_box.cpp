/*
 * Keeps a drawing in an off-screen image and copies it to the widget on each paint. Drawing calls
 * first fit the image to the area inside the frame, then change pixels and ask for a paint. The
 * user scale maps coordinates both for boxes drawn and for pointer moves reported, and it follows
 * the widget's size until SetScale is called.
 */
#include "window/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Until the code sets a scale the surface measures in twips, 15 to a pixel.
constexpr float kTwipsPerPixel = 15.0f;

// Tested after narrowing to float, as that is what is stored: 1e-50 is not zero as a double but
// becomes 0.0f and is refused. Negative extents pass.
bool UsableExtent(double v) {
    const auto f = static_cast<float>(v);
    return std::isfinite(f) && f != 0.0f;
}

bool UsableOrigin(double v) {
    return std::isfinite(static_cast<float>(v));
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);
    FitImageToSurface();
}

void PictureBox::SetBackColor(int32_t colorValue) {
    backColor_ = colorValue;
    Clear();
}

// Each value is judged alone, so a zero width keeps the old width while the other three still
// change. Even a call with refused values ends the automatic scale.
void PictureBox::SetScale(double left, double top, double width, double height) {
    if (UsableOrigin(left)) scale_.left = static_cast<float>(left);
    if (UsableOrigin(top)) scale_.top = static_cast<float>(top);
    if (UsableExtent(width)) scale_.width = static_cast<float>(width);
    if (UsableExtent(height)) scale_.height = static_cast<float>(height);
    scaleSetByCode_ = true;
}

void PictureBox::Clear() {
    FitImageToSurface();
    image_.fill(ToPixel(backColor_));
    update();
}

void PictureBox::FillBox(double x1, double y1, double x2, double y2, int32_t colorValue) {
    Raster raster = BackingRaster();
    ::FillBox(raster, scale_, x1, y1, x2, y2, colorValue);
    update();
}

// The row stride is given in pixels, four bytes each. The pointer goes stale once a resize
// replaces the image, so fetch a new raster for each round of drawing.
Raster PictureBox::BackingRaster() {
    FitImageToSurface();
    return Raster{reinterpret_cast<uint32_t*>(image_.bits()), image_.width(), image_.height(),
                  static_cast<int>(image_.bytesPerLine() / 4)};
}

const QImage& PictureBox::Image() {
    FitImageToSurface();
    return image_;
}

void PictureBox::Refresh() {
    repaint();
}

void PictureBox::FitImageToSurface() {
    // At least one pixel each way, so the image is never null even when the widget has no room
    // inside its frame.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(ToPixel(backColor_));
    if (!image_.isNull()) {
        QPainter painter(&resized);
        // The old picture stays unscaled at the top left; a larger surface shows the back colour
        // around it and a smaller one crops it.
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    if (!scaleSetByCode_) {
        scale_ = UserScale{0, 0, size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel};
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitImageToSurface();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (!onMouseMove) return;
    FitImageToSurface();
    // Positions count from inside the frame: with its 2-pixel border, (10, 20) on the widget is
    // (8, 18) on the image.
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    const auto [x, y] = ToUser(scale_, image_.width(), image_.height(), p.x(), p.y());
    onMouseMove(ButtonMask(*event), ShiftMask(*event), x, y);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // A release outside the box does not count, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onClick) {
        onClick();
    }
}
