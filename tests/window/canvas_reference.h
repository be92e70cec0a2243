#pragma once
// The exploring view's figure painted straight onto a fresh pixmap, in the canvas's device pixels,
// as the canvas would paint it without keeping a picture of it: what its grab must show.
#include <QPainter>
#include <QPixmap>

#include "figure/figure_painter.h"
#include "window/explore_canvas.h"
#include "window/explore_evaluator.h"

inline QImage FigurePaintedStraight(const ExploreCanvas& canvas, const QString& title,
                                    bool quickContours = false) {
    const double ratio = canvas.devicePixelRatioF();
    QPixmap pixmap(canvas.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    // A clip that cuts nothing: the map goes in by QPainter's own drawImage, not by rows copied
    // on threads, which the canvas's pixels are thus checked against.
    painter.setClipRect(canvas.rect());
    FigureContent empty;
    empty.title = title;
    FigureOptions options = canvas.Options();
    options.quickContours = quickContours;
    PaintFigure(painter, QRectF(canvas.rect()), canvas.Shown() ? canvas.Shown()->content : empty,
                options);
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage Grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
