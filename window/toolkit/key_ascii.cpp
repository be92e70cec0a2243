/*
 * Finds the code in steps, the first match winning: keys with a fixed code, the platform's
 * clipboard shortcuts, Ctrl with a letter, and last the text the event carries.
 */
#include "window/toolkit/key_ascii.h"

#include <QKeyEvent>

namespace {

constexpr int16_t kCtrlC = 3;
constexpr int16_t kCtrlV = 22;
constexpr int16_t kCtrlX = 24;

}  // namespace

std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    if (event.matches(QKeySequence::Copy)) return kCtrlC;
    if (event.matches(QKeySequence::Paste)) return kCtrlV;
    if (event.matches(QKeySequence::Cut)) return kCtrlX;
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt numbers its letter keys in sequence, so Ctrl+B gives 1 + 1 = 2.
        return static_cast<int16_t>(key - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    // A text of several UTF-16 units yields just its first.
    const char16_t code = text.at(0).unicode();
    if (code == 0x7F) return std::nullopt;  // Delete edits, it types nothing
    return static_cast<int16_t>(code);
}
