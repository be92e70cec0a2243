/*
 * Turns colour values and captions into text for speech: a colour is split into its three
 * channels, and captions are flattened to one line each before they are joined.
 */
#include "window/toolkit/accessibility_text.h"

#include <QStringList>

#include "plot/color_scale.h"
#include "window/toolkit/qt_text.h"

namespace {

QString AsOneLine(std::string_view caption) {
    QString text = ToQString(caption);
    text.replace(QLatin1String("\r\n"), QLatin1String(", "));
    return text;
}

}  // namespace

// For example, 65280 is 256 * 255 and gives "red 0, green 255, blue 0".
QString ColorDescription(int32_t colorValue) {
    const Rgb c = SplitColor(colorValue);
    return QStringLiteral("red %1, green %2, blue %3").arg(c.red).arg(c.green).arg(c.blue);
}

QString ReadoutDescription(std::string_view readout, std::string_view zRange) {
    QStringList parts;
    if (!readout.empty()) parts << AsOneLine(readout);
    if (!zRange.empty()) parts << AsOneLine(zRange);
    return parts.join(QLatin1String("; "));
}
