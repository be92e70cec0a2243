#include "figure/figure_layout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "figure/axis_note.h"
#include "figure/log_ticks.h"

const char* const kNoValueText = "no value";

namespace {

constexpr const char* kFontFamily = "Liberation Sans";
// The font's pixel size is this share of the area's shorter side, within the bounds.
constexpr double kFontShare = 1.0 / 40;
constexpr int kSmallestFontPixels = 8;
constexpr int kLargestFontPixels = 400;
constexpr double kTitleScale = 1.25;
// Lengths in font heights.
constexpr double kMargin = 0.6, kTick = 0.35, kGap = 0.3, kBarWidth = 1.2, kBarGap = 1.5;
constexpr double kTitleSpace = 1.2;       // between the title and the map, room for the caption
constexpr double kVerticalTickSpace = 2;  // at least this far apart along y and the bar
constexpr double kLabelSpacing = 1.5;     // x labels apart by this many of their widths
constexpr int kMostTicks = 12;
constexpr double kExtensionLength = 1.0;  // a triangle as long as the bar is wide
// The widest tick label that the tick arithmetic writes.
constexpr const char* kWidestLabel = "-8.8888888e-888";

// The fonts of the last size asked for, kept on each thread: a font made anew looks its engine
// up again when first measured, which takes longer than many a layout's arithmetic.
struct KeptFonts {
    int pixelSize = 0;
    QFont font, titleFont;
};

const KeptFonts& FontsOfSize(int pixelSize) {
    thread_local KeptFonts kept;
    if (kept.pixelSize != pixelSize) {
        kept.font = QFont(QString::fromLatin1(kFontFamily));
        kept.font.setPixelSize(pixelSize);
        kept.titleFont = kept.font;
        kept.titleFont.setPixelSize(static_cast<int>(std::lround(pixelSize * kTitleScale)));
        kept.titleFont.setBold(true);
        kept.pixelSize = pixelSize;
    }
    return kept;
}

const KeptFonts& FigureFonts(const QRectF& area, int smallestFontPixels) {
    const double side = std::min(area.width(), area.height());
    return FontsOfSize(std::max(std::clamp(static_cast<int>(std::lround(side * kFontShare)),
                                           kSmallestFontPixels, kLargestFontPixels),
                                smallestFontPixels));
}

// Tick labels (and the captions) measured once for each font: measuring one shapes its text,
// and a moving view's axes keep most of their labels from one layout to the next.
struct KnownWidths {
    QFont font;
    std::unordered_map<std::string, double> widths;
};
constexpr size_t kMostKnownWidths = 1024;

double WidthOf(const QFont& font, const QFontMetricsF& metrics, const std::string& text) {
    thread_local KnownWidths known;
    if (known.font != font || known.widths.size() > kMostKnownWidths) {
        known.font = font;
        known.widths.clear();
    }
    const auto [place, fresh] = known.widths.try_emplace(text, 0.0);
    if (fresh) place->second = metrics.horizontalAdvance(QString::fromStdString(text));
    return place->second;
}

double WidestOf(const QFont& font, const QFontMetricsF& metrics,
                const std::vector<std::string>& labels) {
    double widest = 0;
    for (const std::string& label : labels)
        widest = std::max(widest, WidthOf(font, metrics, label));
    return widest;
}

int TicksAlong(double length, double spacing) {
    return std::clamp(static_cast<int>(length / spacing), 2, kMostTicks);
}

// As many x ticks as fit without their labels touching.
AxisTicks XTicks(const AxisSpan& span, double width, const QFont& font,
                 const QFontMetricsF& metrics) {
    AxisTicks ticks;
    for (int most = TicksAlong(width, metrics.height() * 3); most >= 2; --most) {
        ticks = NiceTicks(span, most);
        const double needed = WidestOf(font, metrics, ticks.labels) * kLabelSpacing *
                              static_cast<double>(ticks.values.size());
        if (needed <= width) break;
    }
    return ticks;
}

// In halves where a span as wide as the doubles go would overflow (and only there: halves of the
// smallest doubles lose their last digit).
double Position(const AxisSpan& span, double value, double start, double length) {
    const double width = span.high - span.low, offset = value - span.low;
    if (std::isfinite(width) && std::isfinite(offset)) return start + offset / width * length;
    return start + (value / 2 - span.low / 2) / (span.high / 2 - span.low / 2) * length;
}

double Value(const AxisSpan& span, double share) {
    const double width = span.high - span.low;
    if (std::isfinite(width)) return span.low + share * width;
    return span.low + share * (span.high / 2 - span.low / 2) * 2;
}

double NoteWidthOf(const QFont& font, const AxisTicks& ticks) {
    return NoteWidth(font, NoteOf(ticks));
}

void PlaceNotes(FigureLayout& l, double left, double barCaptionWidth) {
    const double em = QFontMetricsF(l.font).height();
    const double xWidth = NoteWidthOf(l.font, l.xTicks);
    l.xNote = QRectF(l.map.right() - xWidth, l.xCaption.top(), xWidth, em);
    l.yNote = QRectF(left, l.barCaption.top(), NoteWidthOf(l.font, l.yTicks), em);
    // Beside the bar's caption; where the labels' column is kept narrow (a view that must not
    // move its map) and the note is wider, it ends at the area's edge with the caption before it,
    // over the map's top.
    const double zWidth = NoteWidthOf(l.font, l.zTicks);
    const double besideCaption = l.barCaption.left() + barCaptionWidth + em / 2;
    const double zLeft = std::min(besideCaption, l.barCaption.right() - zWidth);
    l.zNote = QRectF(zLeft, l.barCaption.top(), zWidth, em);
    if (zLeft < besideCaption) l.barCaption.setLeft(zLeft - em / 2 - barCaptionWidth);
}

// The bar gives up the room of a triangle at each end beyond which some value lies.
void ShortenForExtensions(FigureLayout& l, const FigureContent& content) {
    if (!content.extendsBelow && !content.extendsAbove) return;
    l.extension = std::round(l.colorBar.width() * kExtensionLength);
    if (content.extendsAbove) l.colorBar.setTop(l.colorBar.top() + l.extension);
    if (content.extendsBelow) l.colorBar.setBottom(l.colorBar.bottom() - l.extension);
}

}  // namespace

double WidestLabelWidth(const QRectF& area, int smallestFontPixels) {
    return QFontMetricsF(FigureFonts(area, smallestFontPixels).font)
        .horizontalAdvance(QString::fromLatin1(kWidestLabel));
}

QString BarCaption(bool logScale) {
    return logScale ? QStringLiteral("z (log scale)") : QStringLiteral("z");
}

FigureLayout LayOutFigure(const QRectF& area, const FigureContent& content,
                          const FigureOptions& options) {
    FigureLayout l;
    const KeptFonts& fonts = FigureFonts(area, options.smallestFontPixels);
    l.font = fonts.font;
    l.titleFont = fonts.titleFont;
    const QFontMetricsF metrics(l.font);
    const double em = metrics.height();
    const double margin = em * kMargin;
    l.tickLength = em * kTick;
    l.gap = em * kGap;
    l.lineWidth = std::max(1.0, std::round(l.font.pixelSize() / 14.0));
    l.x = Drawable(options.xView.value_or(content.x));
    l.y = Drawable(options.yView.value_or(content.y));
    l.showBar = content.hasValues;
    // A narrow z range is drawn as it is: widened, the bar would show levels no point has.
    l.z = content.zMin < content.zMax ? AxisSpan{content.zMin, content.zMax}
                                      : Drawable({content.zMin, content.zMax});

    const double titleHeight = QFontMetricsF(l.titleFont).height();
    l.title =
        QRectF(area.left() + margin, area.top() + margin, area.width() - 2 * margin, titleHeight);
    // An empty subtitle takes no room: the figure without parameters keeps its layout.
    l.subtitle = QRectF(l.title.left(), l.title.bottom(), l.title.width(),
                        content.subtitle.isEmpty() ? 0 : em);
    const double mapTop = std::round(l.subtitle.bottom() + em * kTitleSpace);
    const double below = l.tickLength + l.gap + em + l.gap + em;
    const double mapBottom = std::max(mapTop + 1, std::round(area.bottom() - margin - below));
    const double mapHeight = mapBottom - mapTop;

    const double swatchSpace = content.hasHoles ? em * 1.6 : 0;
    const double barHeight = std::max(1.0, mapHeight - swatchSpace);
    l.yTicks = NiceTicks(l.y, TicksAlong(mapHeight, em * kVerticalTickSpace));
    // A constant function's bar is widened to be drawn, but its one tick is its one value.
    const AxisSpan zValues{content.zMin, content.zMax};
    const auto barTicks = content.logScale ? LogTicks : NiceTicks;
    l.zTicks = l.showBar ? barTicks(content.zMin == content.zMax ? zValues : l.z,
                                    TicksAlong(barHeight, em * kVerticalTickSpace))
                         : AxisTicks{};
    const bool fixed = options.labelColumnWidth > 0;
    const double yLabels =
        fixed ? options.labelColumnWidth : WidestOf(l.font, metrics, l.yTicks.labels);
    const double zLabels =
        fixed ? options.labelColumnWidth : WidestOf(l.font, metrics, l.zTicks.labels);

    const double yCaptionWidth = WidthOf(l.font, metrics, "y");
    const double mapLeft =
        std::round(area.left() + margin + yCaptionWidth + l.gap + yLabels + l.gap + l.tickLength);
    const double barBlock = em * kBarWidth + l.tickLength + l.gap + zLabels;
    const double swatchBlock = em + l.gap + WidthOf(l.font, metrics, kNoValueText);
    const double barCaptionWidth =
        WidthOf(l.font, metrics, BarCaption(content.logScale).toStdString());
    const double captionBlock =
        fixed ? 0 : barCaptionWidth + em / 2 + NoteWidthOf(l.font, l.zTicks);
    const double rightBlock = std::max({barBlock, swatchBlock, captionBlock});
    const double mapRight =
        std::max(mapLeft + 1, std::round(area.right() - margin - rightBlock - em * kBarGap));
    l.map = QRectF(mapLeft, mapTop, mapRight - mapLeft, mapHeight);
    l.xTicks = XTicks(l.x, l.map.width(), l.font, metrics);

    const double barLeft = std::round(mapRight + em * kBarGap);
    l.colorBar = QRectF(barLeft, mapTop, std::round(em * kBarWidth), std::round(barHeight));
    ShortenForExtensions(l, content);
    l.barCaption = QRectF(barLeft, mapTop - em - l.gap, area.right() - margin - barLeft, em);
    l.swatch = QRectF(barLeft, mapBottom - std::round(em), std::round(em), std::round(em));
    l.swatchLabel = QRectF(l.swatch.right() + l.gap, l.swatch.top(),
                           area.right() - l.swatch.right() - l.gap, em);
    const double labelsBottom = mapBottom + l.tickLength + l.gap + em;
    l.xCaption = QRectF(mapLeft, labelsBottom + l.gap, l.map.width(), em);
    // Beside the widest of its tick labels, however wide a column is kept for them.
    const double yCaptionLeft =
        std::max(area.left() + margin, mapLeft - l.lineWidth - l.tickLength - l.gap -
                                           WidestOf(l.font, metrics, l.yTicks.labels) - l.gap -
                                           yCaptionWidth);
    l.yCaption = QRectF(yCaptionLeft, mapTop, yCaptionWidth, mapHeight);
    PlaceNotes(l, area.left() + margin, barCaptionWidth);
    return l;
}

double DeviceX(const FigureLayout& l, double x) {
    return Position(l.x, x, l.map.left(), l.map.width());
}
double DeviceY(const FigureLayout& l, double y) {
    return Position(l.y, y, l.map.bottom(), -l.map.height());
}
double DeviceZ(const FigureLayout& l, double z) {
    return Position(l.z, z, l.colorBar.bottom(), -l.colorBar.height());
}
double ValueX(const FigureLayout& l, double deviceX) {
    return Value(l.x, (deviceX - l.map.left()) / l.map.width());
}
double ValueY(const FigureLayout& l, double deviceY) {
    return Value(l.y, (l.map.bottom() - deviceY) / l.map.height());
}
