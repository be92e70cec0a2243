#pragma once
// A widget's picture kept between paints in device pixels, for what is too costly to paint on
// every paint (a figure under a hovering pointer).
#include <QPainter>
#include <QPixmap>
#include <QWidget>

// The kept picture, painted anew by paint(painter) when it is null or no longer fits the widget's
// size and pixel ratio; the painter starts as one on the widget itself does.
template <typename Paint>
const QPixmap& KeptPicture(QPixmap& kept, const QWidget& widget, const Paint& paint) {
    const double ratio = widget.devicePixelRatioF();
    const QSize pixels = widget.size() * ratio;
    if (kept.size() == pixels && kept.devicePixelRatio() == ratio) return kept;
    kept = QPixmap(pixels);
    kept.setDevicePixelRatio(ratio);
    QPainter painter(&kept);
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(widget.foregroundRole()));
    painter.setBackground(widget.palette().brush(widget.backgroundRole()));
    paint(painter);
    return kept;
}
