#pragma once
// While it lives, one window takes no input: clicks, keys, wheel turns and touches addressed to it
// are dropped, not kept for later, and so are pointer moves unless let through. Esc is reported
// instead of delivered. Everything else (painting, the window system's own requests, timers) goes
// on as usual.
#include <QObject>
#include <functional>

class QWidget;

class InputGate : public QObject {
    Q_OBJECT
  public:
    InputGate(QWidget& window, std::function<void()> onEscape);
    ~InputGate() override;

    void LetPointerMovesThrough() { pointerMoves_ = true; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool AddressedToWindow(QObject* watched) const;
    bool Drops(QEvent& event);

    QWidget& window_;
    std::function<void()> onEscape_;
    bool pointerMoves_ = false;
};
