#pragma once
// Places and sizes in twips: 15 to a device-independent pixel, so the layout follows the
// screen's scale as Qt applies it.
#include <QFont>
#include <QWidget>

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                        TwipsToPixels(height));
}

// Arial 8.25; on Linux fontconfig maps it to the metric-compatible Liberation Sans.
inline QFont Arial825() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}
