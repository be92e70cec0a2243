/*
 * Turns the multiplier and offset shared by an axis's labels into three strings, then measures or
 * draws them from left to right. NoteWidth and DrawNote advance over the same pieces in the same
 * fonts, so a change to one needs the other to follow, or the measured width no longer fits.
 */
#include "figure/axis_note.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double kPowerScale = 0.75;
constexpr double kPowerRaise = 0.4;  // of the base font's ascent

// The font must be sized in pixels: 12 gives 9, but one sized in points reports -1 and comes out
// at 1.
QFont PowerFont(const QFont& font) {
    QFont smaller = font;
    smaller.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pixelSize() * kPowerScale))));
    return smaller;
}

QString Spaced(const AxisNote& note) {
    return note.base.isEmpty() || note.offset.isEmpty() ? note.offset
                                                        : QStringLiteral(" ") + note.offset;
}

}  // namespace

AxisNote NoteOf(const AxisTicks& ticks) {
    AxisNote note;
    // The power is set only together with the base, which lets IsEmpty leave it unchecked.
    if (ticks.scaled) {
        note.base = QStringLiteral("\u00D710");
        note.power = QString::number(ticks.multiplier);
    }
    note.offset = QString::fromStdString(ticks.offset);
    return note;
}

double NoteWidth(const QFont& font, const AxisNote& note) {
    // Without measuring: the smaller font of the power would be looked up for nothing.
    if (note.IsEmpty()) return 0;
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(note.base) +
           QFontMetricsF(PowerFont(font)).horizontalAdvance(note.power) +
           metrics.horizontalAdvance(Spaced(note));
}

void DrawNote(QPainter& painter, const QRectF& rect, const QFont& font, const AxisNote& note) {
    if (note.IsEmpty()) return;
    const QFontMetricsF metrics(font);
    const double baseline = rect.top() + metrics.ascent();
    double x = rect.left();
    painter.save();
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), note.base);
    x += metrics.horizontalAdvance(note.base);
    const QFont powerFont = PowerFont(font);
    painter.setFont(powerFont);
    // Device y grows downwards, so subtracting raises the power: by 4 pixels for an ascent of 10.
    painter.drawText(QPointF(x, baseline - metrics.ascent() * kPowerRaise), note.power);
    x += QFontMetricsF(powerFont).horizontalAdvance(note.power);
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), Spaced(note));
    painter.restore();
}
