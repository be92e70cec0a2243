#pragma once
// Button and shift masks of a pointer event: left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4.
#include <QMouseEvent>
#include <functional>

inline int ButtonMask(const QMouseEvent& event) {
    const Qt::MouseButtons b = event.buttons();
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

inline int ShiftMask(const QMouseEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Handlers of pointer moves: button mask, shift mask, x, y.
using MouseMoveHandler = std::function<void(int button, int shift, float x, float y)>;
