/*
 * Draws into a backing image that paintEvent copies to the screen, so drawing may come before the
 * widget is shown. FitImageToSurface comes first in drawing, painting and pointer moves, so that
 * the image has the right size before its pixels are used. scale_ turns user coordinates into
 * image pixels for FillBox and back again for pointer moves. Clicks by pointer, keyboard and
 * assistive technology all meet in Click.
 */
#include "window/toolkit/picture_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "window/toolkit/accessibility_picture_box.h"
#include "window/toolkit/accessibility_text.h"
#include "window/toolkit/twips.h"

namespace {

// Tested after narrowing to float, where a double such as 1e300 becomes infinite and 1e-60 becomes
// zero.
bool UsableExtent(double v) {
    const auto f = static_cast<float>(v);
    return std::isfinite(f) && f != 0.0f;
}

// Zero is a valid origin, though not a valid extent.
bool UsableOrigin(double v) {
    return std::isfinite(static_cast<float>(v));
}

// Half-open, as pixels are: a position just past the last inside pixel is on the frame.
bool OnPicture(const QRect& inside, QPointF p) {
    // With left 2 and width 100, x = 101.9 is on the picture and x = 102 is not.
    return p.x() >= inside.left() && p.x() < inside.left() + inside.width() &&
           p.y() >= inside.top() && p.y() < inside.top() + inside.height();
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    InstallPictureBoxAccessibility();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    FitImageToSurface();
}

void PictureBox::SetBackColor(int32_t colorValue) {
    backColor_ = colorValue;
    if (colorBox_) DescribeColor();
    Clear();
}

void PictureBox::SetScale(double left, double top, double width, double height) {
    // Each part is judged on its own: a refused width keeps the old width while the other parts
    // still change.
    if (UsableOrigin(left)) scale_.left = static_cast<float>(left);
    if (UsableOrigin(top)) scale_.top = static_cast<float>(top);
    if (UsableExtent(width)) scale_.width = static_cast<float>(width);
    if (UsableExtent(height)) scale_.height = static_cast<float>(height);
    // From now on a resize leaves the scale alone instead of setting it back to twips.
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

// The raster points into image_'s own memory, so it must not be used after a call that replaces
// the image, such as one following a resize. The last field is the row length in pixels: RGB32
// takes four bytes for each.
Raster PictureBox::BackingRaster() {
    FitImageToSurface();
    return Raster{reinterpret_cast<uint32_t*>(image_.bits()), image_.width(), image_.height(),
                  static_cast<int>(image_.bytesPerLine() / 4)};
}

const QImage& PictureBox::Image() {
    FitImageToSurface();
    return image_;
}

// Unlike update, repaint paints before it returns, so drawing shows even while the event loop is
// busy.
void PictureBox::Refresh() {
    repaint();
}

void PictureBox::FixImageSize(QSize pixels) {
    fixedImageSize_ = pixels;
    FitImageToSurface();
}

void PictureBox::MakeColorBox() {
    colorBox_ = true;
    // Tab only: a pointer click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    DescribeColor();
}

void PictureBox::Click() {
    if (onClick) onClick();
}

void PictureBox::DescribeColor() {
    setAccessibleDescription(ColorDescription(backColor_));
}

void PictureBox::FitImageToSurface() {
    const QSize logical = contentsRect().size().expandedTo(QSize(1, 1));
    const bool fixed = !fixedImageSize_.isEmpty();
    // A fixed image counts pixels one to one. Otherwise a 300 by 200 surface at ratio 1.5 gets a
    // 450 by 300 image.
    const qreal ratio = fixed ? 1.0 : devicePixelRatioF();
    const QSize device =
        fixed ? fixedImageSize_ : (QSizeF(logical) * ratio).toSize().expandedTo(QSize(1, 1));
    // Size and ratio are both compared, as a move to another screen can change the ratio alone.
    if (image_.size() == device && image_.devicePixelRatio() == ratio) return;
    QImage resized(device, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    resized.fill(ToPixel(backColor_));
    // The old picture keeps its place at the top left and its size in widget pixels; added area
    // shows the back colour, and what no longer fits is cut off.
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(resized);
    if (!scaleSetByCode_) {
        // Until the code sets a scale the surface measures in twips.
        scale_ = UserScale{0, 0, static_cast<float>(logical.width() * kTwipsPerPixel),
                           static_cast<float>(logical.height() * kTwipsPerPixel)};
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitImageToSurface();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    FitImageToSurface();
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
    }
}

// The frame is not part of the picture: a move over it goes on to the parent, as one beside the
// box would.
void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (!OnPicture(contentsRect(), event->position())) {
        event->ignore();
        return;
    }
    if (!onMouseMove) return;
    FitImageToSurface();
    // The position is taken from the picture's corner and turned into image pixels, to match the
    // image size given to ToUser: 10 widget pixels at ratio 1.5 become 15.
    const QPointF p =
        (event->position() - QPointF(contentsRect().topLeft())) * image_.devicePixelRatio();
    const auto [x, y] = ToUser(scale_, image_.width(), image_.height(), p.x(), p.y());
    onMouseMove(ButtonMask(*event), ShiftMask(*event), x, y);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Letting go outside the box cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Click();
    }
}

// Space clicks on release and Enter on press, as with a push button.
void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (!colorBox_) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceDown_ = true;
    } else if (IsEnter(*event)) {
        if (!event->isAutoRepeat()) Click();
    } else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PictureBox::keyReleaseEvent(QKeyEvent* event) {
    // spaceDown_ makes sure the press came here as well; a Space pressed in another widget before
    // the focus moved clicks nothing.
    if (colorBox_ && event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceDown_) {
        spaceDown_ = false;
        event->accept();
        Click();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    // The release of a held Space may now go to another widget, so the pending click is dropped.
    spaceDown_ = false;
    QFrame::focusOutEvent(event);
}
