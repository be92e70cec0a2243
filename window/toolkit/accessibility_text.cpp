#include "window/toolkit/accessibility_text.h"

#include <QStringList>

#include "window/toolkit/qt_text.h"

namespace {

QString AsOneLine(std::string_view caption) {
    QString text = ToQString(caption);
    text.replace(QLatin1String("\r\n"), QLatin1String(", "));
    return text;
}

}  // namespace

QString ColorDescription(int32_t colorValue) {
    return QStringLiteral("red %1, green %2, blue %3")
        .arg(colorValue & 0xFF)
        .arg((colorValue >> 8) & 0xFF)
        .arg((colorValue >> 16) & 0xFF);
}

QString ReadoutDescription(std::string_view readout, std::string_view zRange) {
    QStringList parts;
    if (!readout.empty()) parts << AsOneLine(readout);
    if (!zRange.empty()) parts << AsOneLine(zRange);
    return parts.join(QLatin1String("; "));
}
