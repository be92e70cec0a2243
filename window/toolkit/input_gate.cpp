#include "window/toolkit/input_gate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

InputGate::InputGate(QWidget& window, std::function<void()> onEscape)
    : window_(window), onEscape_(std::move(onEscape)) {
    // Input reaches the window's native window first and then its widgets; tests and the
    // toolkit's own code may also send it straight to a widget. Only the application sees both.
    QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    return AddressedToWindow(watched) && Drops(*event);
}

bool InputGate::AddressedToWindow(QObject* watched) const {
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == &window_;
    if (auto* window = qobject_cast<QWindow*>(watched)) return window == window_.windowHandle();
    return false;
}

bool InputGate::Drops(QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<QKeyEvent&>(event);
            if (key.key() == Qt::Key_Escape && !key.isAutoRepeat() && onEscape_) onEscape_();
            return true;
        }
        case QEvent::ShortcutOverride:
            // Claimed by the window, so that no shortcut fires; the key press then comes and goes.
            event.accept();
            return true;
        case QEvent::MouseMove:
            return !pointerMoves_;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return true;
        default:
            return false;
    }
}
