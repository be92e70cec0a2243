#include "figure/surface_svg.h"

#include <QRegularExpression>
#include <QString>

namespace {

// One group of the generator's as it writes a filled face: its fill, its stroke, the rest of its
// style and the path. A path's attributes here are the defaults or the group's own fill rule.
const QRegularExpression& FaceGroup() {
    static const QRegularExpression group(QStringLiteral(
        "<g fill=\"(#[0-9a-f]{6})\" fill-opacity=\"1\" stroke=\"(#[0-9a-f]{6})\" ([^>]*)>\n"
        "<path vector-effect=\"none\" fill-rule=\"evenodd\" d=\"([^\"]*)\"/>\n</g>\n\n"));
    return group;
}

// A face of one colour names it once, for the run's fill and stroke of the current colour.
void AppendFace(QString& out, const QRegularExpressionMatch& face) {
    out += QLatin1String("<path fill=\"");
    out += face.capturedView(1);
    out += QLatin1String("\" stroke=\"");
    out += face.capturedView(2);
    out += QLatin1String("\" d=\"");
    // A command letter needs no space before it.
    out += face.captured(4).replace(QLatin1String(" L"), QLatin1String("L"));
    out += QLatin1String("\"/>\n");
}

}  // namespace

QByteArray SharedStyleSvg(const QByteArray& svg) {
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size() / 2);
    qsizetype copied = 0;  // the text up to here is in out
    QString runStyle;      // the style of the run of faces open in out, if any
    auto faces = FaceGroup().globalMatch(text);
    while (faces.hasNext()) {
        const QRegularExpressionMatch face = faces.next();
        const bool continues = !runStyle.isEmpty() && face.capturedStart() == copied &&
                               face.capturedView(3) == runStyle;
        if (!continues) {
            if (!runStyle.isEmpty()) out += QStringLiteral("</g>\n\n");
            out += QStringView(text).mid(copied, face.capturedStart() - copied);
            runStyle = face.captured(3);
            out += QStringLiteral("<g fill-opacity=\"1\" fill-rule=\"evenodd\" ") + runStyle +
                   QStringLiteral(">\n");
        }
        AppendFace(out, face);
        copied = face.capturedEnd();
    }
    if (!runStyle.isEmpty()) out += QStringLiteral("</g>\n\n");
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}
