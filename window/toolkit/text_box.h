#pragma once
// A single-line text box whose change handler runs synchronously on every change of its text,
// typed or set by code, and never for a set to the same text.
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TextBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent);

    std::string Text() const;
    void SetText(std::string_view text);
    // Caret after that many characters.
    void SetSelStart(int position);
    // Caret before the character at a 1-based byte position of Text(), as the engine counts; at
    // the end when the position lies past it.
    void SetSelStartAtByte(int32_t position);
    // Limits what the user types, never what the code writes (0 = no limit).
    void SetMaxTypedLength(int length) { maxTypedLength_ = length; }

    std::function<void()> onChange;
    // Receives the key code; setting it to 0 discards the key.
    std::function<void(int16_t& keyAscii)> onKeyPress;
    std::function<void()> onLostFocus;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool TypingWouldExceedLimit() const;

    int maxTypedLength_ = 0;
};
