/*
 * Paints a push button whose whole face is one stored colour, which SetBackColor replaces and
 * schedules for repainting.
 */
#include "window/color_button.h"

#include <qdrawutil.h>
#include <QPainter>

#include "window/color_value.h"

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ColorButton::SetBackColor(int32_t colorValue) {
    backColor_ = colorValue;
    update();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush face(ToQColor(backColor_));
    qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // drawRect reaches one pixel past the rectangle's width and height, so -4 leaves the same
        // three-pixel margin as 3 does.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
