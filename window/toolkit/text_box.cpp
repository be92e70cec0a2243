/*
 * Adapts a Qt line edit to plain callbacks and standard strings. A key press goes through the key
 * handler, then the length limit, and only then reaches QLineEdit, whose textChanged signal runs
 * the change handler. Callbacks are optional and are tested before each call.
 */
#include "window/toolkit/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "window/toolkit/key_ascii.h"
#include "window/toolkit/qt_text.h"

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit emits textChanged inside setText and only when the text really changes, which
    // is exactly the change event the linked fields rely on.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange) onChange();
    });
}

std::string TextBox::Text() const {
    return ToStdString(text());
}

void TextBox::SetText(std::string_view text) {
    setText(ToQString(text));
}

void TextBox::SetSelStart(int position) {
    setCursorPosition(position);
}

void TextBox::SetSelStartAtByte(int32_t position) {
    const std::string text = Text();
    // Position 3 in "abcd" leaves 2 bytes before the caret; 0 or less gives none.
    const size_t before = std::min(static_cast<size_t>(std::max(position - 1, 0)), text.size());
    // Converting the prefix turns a byte count into the QString units that setCursorPosition
    // expects.
    setCursorPosition(static_cast<int>(ToQString(std::string_view(text).substr(0, before)).size()));
}

bool TextBox::TypingWouldExceedLimit() const {
    if (maxTypedLength_ <= 0) return false;
    // Typing replaces the selection: with limit 5, five characters and two selected, 3 >= 5 fails
    // and the key passes.
    return text().size() - selectedText().size() >= maxTypedLength_;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const std::optional<int16_t> code = KeyAsciiOf(*event);
    if (!code) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int16_t keyAscii = *code;
    if (onKeyPress) onKeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    const bool printable = keyAscii >= 32;
    if (printable && TypingWouldExceedLimit()) {
        event->accept();
        return;
    }
    // The event still carries the original character, so a replacement must be inserted here.
    if (keyAscii != *code && printable) {
        insert(QString(QChar(static_cast<char16_t>(keyAscii))));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another application or opening a menu does not leave the control.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (onLostFocus) onLostFocus();
}
