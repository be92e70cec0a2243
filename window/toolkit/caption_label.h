#pragma once
// A label: a caption whose CR LF pairs break lines. Like a windowless label it lets pointer
// moves through to the control it sits on.
#include <QLabel>
#include <functional>
#include <string>
#include <string_view>

class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(QWidget* parent, std::string_view caption);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);

    // Runs after every SetCaption, for what mirrors the caption elsewhere.
    std::function<void()> onCaptionChange;

  private:
    std::string caption_;
};
