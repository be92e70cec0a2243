#include "figure/surface_svg.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// A group as the generator writes it: its style, then what it draws, one element a line.
const QRegularExpression& GeneratorGroup() {
    static const QRegularExpression group(
        QStringLiteral("<g ([^>]*)>\n((?:<(?:path|polyline) [^\n]*\n)+)</g>\n\n"));
    return group;
}

// Names and values, seen in the document's text, which outlives them.
using Attributes = std::vector<std::pair<QStringView, QStringView>>;

void AppendAttribute(QString& out, QStringView name, QStringView value) {
    out += name;
    out += QLatin1String("=\"");
    out += value;
    out += QLatin1Char('"');
}

bool IsColour(QStringView name) {
    return name == QLatin1String("fill") || name == QLatin1String("stroke");
}

// Read by hand: a pattern's matching, for each of the thousands of groups, took most of the time.
Attributes AttributesOf(QStringView text) {
    Attributes result;
    qsizetype at = 0;
    for (;;) {
        const qsizetype equals = text.indexOf(QLatin1String("=\""), at);
        if (equals < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('"'), equals + 2);
        if (close < 0) break;
        const QStringView name = text.mid(at, equals - at).trimmed();
        result.emplace_back(name, text.mid(equals + 2, close - equals - 2));
        at = close + 1;
    }
    return result;
}

// Groups can share an outer one's style when they set the same attributes, and the same
// transform: a nested one would compose with it, where the rest are inherited and overridden.
bool CanShare(const Attributes& base, const Attributes& group) {
    if (base.empty() || base.size() != group.size()) return false;
    for (size_t k = 0; k < base.size(); ++k) {
        if (base[k].first != group[k].first) return false;
        if (base[k].first == QLatin1String("transform") && base[k].second != group[k].second)
            return false;
    }
    return true;
}

// The attributes of the group that differ from the outer one's, but those the element sets
// itself, which win over what it inherits.
QString DifferencesFor(const Attributes& base, const Attributes& group, QStringView element) {
    QString out;
    for (size_t k = 0; k < base.size(); ++k) {
        const auto& [name, value] = group[k];
        if (value == base[k].second) continue;
        QString own = QStringLiteral(" ");
        own += name;
        own += QLatin1Char('=');
        if (element.contains(own)) continue;
        AppendAttribute(out, name, value);
        out += QLatin1Char(' ');
    }
    return out;
}

// The shared groups say fill-rule="evenodd", the faces' rule, for the paths that say it; a path
// that said none keeps the default it had.
QString WithEvenOddInherited(const QString& body) {
    static const QLatin1String evenOdd(" fill-rule=\"evenodd\"");
    QString out;
    for (QStringView line : QStringView(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString element = line.toString();
        if (element.startsWith(QLatin1String("<path "))) {
            if (element.contains(evenOdd)) {
                element.remove(evenOdd);
            } else if (!element.contains(QLatin1String(" fill-rule="))) {
                element.insert(5, QLatin1String(" fill-rule=\"nonzero\""));
            }
        }
        out += element + QLatin1Char('\n');
    }
    return out;
}

// The drawing of one group inside the shared one: its one element given the group's own style,
// or its elements in a group of just that style.
void AppendShared(QString& out, const Attributes& base, const Attributes& group, QString body) {
    body.replace(QLatin1String(" vector-effect=\"none\""), QLatin1String(""));
    body = WithEvenOddInherited(body);
    // A command letter needs no space before it.
    body.replace(QLatin1String(" L"), QLatin1String("L"));
    const bool single = body.indexOf(QLatin1Char('\n')) == body.size() - 1;
    const QString differences = DifferencesFor(base, group, single ? body : QString());
    if (differences.isEmpty()) {
        out += body;
    } else if (single) {
        const qsizetype name = body.indexOf(QLatin1Char(' '));
        out += body.left(name + 1) + differences.trimmed() + body.mid(name);
    } else {
        out += QStringLiteral("<g ") + differences.trimmed() + QStringLiteral(">\n") + body +
               QStringLiteral("</g>\n");
    }
}

// The style most groups share but for their colours: the faces'.
Attributes MostCommonStyle(const std::vector<Attributes>& styles) {
    std::map<QString, std::pair<int, size_t>> counts;  // by style: how many, and the first
    for (size_t g = 0; g < styles.size(); ++g) {
        QString key;
        for (const auto& [name, value] : styles[g]) {
            if (!IsColour(name)) AppendAttribute(key, name, value);
        }
        auto& [count, first] = counts.try_emplace(key, 0, g).first->second;
        ++count;
    }
    const auto most = std::max_element(
        counts.begin(), counts.end(),
        [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    return most == counts.end() ? Attributes{} : styles[most->second.second];
}

// The shared style in the colours of the run's first group.
Attributes StyleOfRun(Attributes shared, const Attributes& first) {
    for (size_t k = 0; k < shared.size(); ++k) {
        if (IsColour(shared[k].first)) shared[k].second = first[k].second;
    }
    return shared;
}

QString Written(const Attributes& style) {
    QString out;
    for (const auto& [name, value] : style) {
        if (!out.isEmpty()) out += QLatin1Char(' ');
        AppendAttribute(out, name, value);
    }
    return out;
}

}  // namespace

QByteArray SharedStyleSvg(const QByteArray& svg) {
    const QString text = QString::fromUtf8(svg);
    std::vector<QRegularExpressionMatch> groups;
    std::vector<Attributes> styles;
    auto found = GeneratorGroup().globalMatch(text);
    while (found.hasNext()) {
        groups.push_back(found.next());
        styles.push_back(AttributesOf(groups.back().capturedView(1)));
    }
    const Attributes shared = MostCommonStyle(styles);
    QString out;
    out.reserve(text.size() / 2);
    qsizetype copied = 0;  // the text up to here is in out
    bool open = false;     // a shared group is open in out
    Attributes base;       // its style
    for (size_t g = 0; g < groups.size(); ++g) {
        const QRegularExpressionMatch& group = groups[g];
        if (!CanShare(shared, styles[g])) continue;
        if (!open || group.capturedStart() != copied) {
            if (open) out += QStringLiteral("</g>\n\n");
            out += QStringView(text).mid(copied, group.capturedStart() - copied);
            base = StyleOfRun(shared, styles[g]);
            out +=
                QStringLiteral("<g ") + Written(base) + QStringLiteral(" fill-rule=\"evenodd\">\n");
            open = true;
        }
        AppendShared(out, base, styles[g], group.captured(2));
        copied = group.capturedEnd();
    }
    if (open) out += QStringLiteral("</g>\n\n");
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}
