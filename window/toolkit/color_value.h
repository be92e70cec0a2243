#pragma once
// Colour values (red + 256 * green + 65536 * blue) to and from Qt colours.
#include <QColor>
#include <cstdint>

#include "plot/color_scale.h"

inline QColor ToQColor(int32_t colorValue) {
    const Rgb c = SplitColor(colorValue);
    return QColor(c.red, c.green, c.blue);
}

inline int32_t ToColorValue(const QColor& color) {
    return MakeColor(color.red(), color.green(), color.blue());
}
