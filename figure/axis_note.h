#pragma once
// The note an axis or bar carries when its labels share a multiplier or an offset: "×10" with the
// power raised, then the offset ("×10⁻⁴ +1e6"), measured and drawn in a figure's font. The power
// is drawn raised in a smaller size rather than in superscript characters, which the figure's font
// does not have.
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "figure/axis_ticks.h"

struct AxisNote {
    QString base, power, offset;  // "×10", "-4", "+1e6"; all empty for no note

    bool IsEmpty() const { return base.isEmpty() && offset.isEmpty(); }
};

AxisNote NoteOf(const AxisTicks& ticks);

double NoteWidth(const QFont& font, const AxisNote& note);

// Drawn from the left edge of the rectangle, on the baseline of a line of text at its top.
void DrawNote(QPainter& painter, const QRectF& rect, const QFont& font, const AxisNote& note);
