/*
 * Keeps the caption twice: as given in caption_, and with CR LF turned into LF as the text the
 * label draws.
 */
#include "window/toolkit/caption_label.h"

#include "window/toolkit/qt_text.h"

CaptionLabel::CaptionLabel(QWidget* parent, std::string_view caption) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    // Keeps a caption that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetCaption(caption);
}

void CaptionLabel::SetCaption(std::string_view caption) {
    caption_ = caption;
    QString shown = ToQString(caption);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setText(shown);
    if (onCaptionChange) onCaptionChange();
}
