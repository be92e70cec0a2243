/*
 * Paints its whole face in backColor_ and rewrites the accessible description whenever that colour
 * is set, so that both tell the same; clicking itself is left to QAbstractButton.
 */
#include "window/toolkit/color_button.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QPainter>

#include "window/toolkit/accessibility_text.h"
#include "window/toolkit/color_value.h"

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Needed here too, as a new button has a colour, 0, before any SetBackColor.
    setAccessibleDescription(ColorDescription(backColor_));
}

void ColorButton::SetBackColor(int32_t colorValue) {
    backColor_ = colorValue;
    setAccessibleDescription(ColorDescription(colorValue));
    update();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush face(ToQColor(backColor_));
    qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's size, so -4 leaves the same
        // 3-pixel gap as on the left and top.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// The base class clicks on Space; Enter does the same here, as on a push button.
void ColorButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
