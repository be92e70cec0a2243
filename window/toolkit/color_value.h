#pragma once
// Colour values (red + 256 * green + 65536 * blue) to and from Qt colours.
#include <QColor>
#include <cstdint>

inline QColor ToQColor(int32_t colorValue) {
    return QColor(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF);
}

inline int32_t ToColorValue(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}
