/*
 * Computes how many levels a colour scale has, fills the level tables by mixing between anchor
 * colours, and packs and unpacks colour values. FillLevelTables resolves the mode, splits the
 * packed anchors into components and cuts levels 1..n into two or four segments, each mixed
 * linearly with rounding half to even. LevelColor packs a filled level again. The tables are
 * indexed from 1, and the range checks at the public functions are what keep the helpers inside
 * them.
 */
#include "plot/color_scale.h"

#include <algorithm>
#include <optional>

#include "plot/number_reading.h"

namespace {

constexpr int16_t kMinLevels = 2;
constexpr int16_t kDefaultLevels = 100;

// Anchor entries, numbered as the scale places them.
enum Anchor { kFirst = 1, kMiddle = 2, kLast = 3, kQuarter = 4, kThreeQuarter = 5 };
using Anchors = std::array<Rgb, 6>;  // entry 0 unused

// Levels first..last run from anchor `from` towards `to`, step (k - stepBase) out of divisor.
struct Segment {
    // A segment whose last is below its first is empty and fills nothing, as happens for small n.
    int first, last;
    Anchor from, to;
    int stepBase, divisor;
};

// The product is made a double before dividing, so the fraction survives until the rounding. From
// 0 to 255, step 1 of 2 gives 127.5 and so 128.
int Mixed(int from, int to, int step, int divisor) {
    return static_cast<int>(
        RoundHalfEven(from + static_cast<double>((to - from) * step) / divisor));
}

void FillSegment(LevelTables& t, const Anchors& a, const Segment& s) {
    const Rgb& from = a[s.from];
    const Rgb& to = a[s.to];
    for (int k = s.first; k <= s.last; ++k) {
        int step = k - s.stepBase;
        t.levelRed[k] = static_cast<int16_t>(Mixed(from.red, to.red, step, s.divisor));
        t.levelGreen[k] = static_cast<int16_t>(Mixed(from.green, to.green, step, s.divisor));
        t.levelBlue[k] = static_cast<int16_t>(Mixed(from.blue, to.blue, step, s.divisor));
    }
}

Rgb Average(const Rgb& a, const Rgb& b) {
    auto half = [](int x, int y) { return static_cast<int>(RoundHalfEven((x + y) / 2.0)); };
    return {half(a.red, b.red), half(a.green, b.green), half(a.blue, b.blue)};
}

Rgb Larger(const Rgb& a, const Rgb& b) {
    return {std::max(a.red, b.red), std::max(a.green, b.green), std::max(a.blue, b.blue)};
}

void FillThreeAnchors(LevelTables& t, int n, bool twoColor, const std::array<int32_t, 5>& c) {
    Anchors a{};
    a[kFirst] = SplitColor(c[0]);
    a[kMiddle] = SplitColor(c[1]);
    a[kLast] = SplitColor(c[2]);
    // Replaces the middle anchor button's colour, which has no effect in this mode.
    if (twoColor) a[kMiddle] = Average(a[kFirst], a[kLast]);
    int h = n / 2;
    FillSegment(t, a, {1, h, kFirst, kMiddle, 1, h + 1});
    FillSegment(t, a, {h + 1, n, kMiddle, kLast, h, n - h + 1});
}

// With n = 100 the segments end at levels 25, 50, 75 and 100. With n = 2, h is 1, q is 0 and t3 is
// 1, so the first and third segments are empty; each divisor is still at least 1.
void FillFiveAnchors(LevelTables& t, int n, bool automatic, const std::array<int32_t, 5>& c) {
    Anchors a{};
    // Button k goes to entry k + 1, so buttons 3 and 4 are the quarter and three-quarter anchors,
    // although they lie between the others on the scale.
    for (int k = 0; k < 5; ++k) a[k + 1] = SplitColor(c[k]);
    if (automatic) {
        // The larger components keep the mix bright: blue and green give full cyan (0, 255, 255),
        // where an average would give (0, 128, 128).
        a[kQuarter] = Larger(a[kFirst], a[kMiddle]);
        a[kThreeQuarter] = Larger(a[kMiddle], a[kLast]);
    }
    int h = n / 2;
    int q = h / 2;
    int t3 = h + (n - h) / 2;
    FillSegment(t, a, {1, q, kFirst, kQuarter, 1, q + 1});
    FillSegment(t, a, {q + 1, h, kQuarter, kMiddle, q, h - q + 1});
    FillSegment(t, a, {h + 1, t3, kMiddle, kThreeQuarter, h, t3 - h + 1});
    FillSegment(t, a, {t3 + 1, n, kThreeQuarter, kLast, t3, n - t3 + 1});
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

LevelCountChoice ChooseLevelCount(std::string_view levelsText) {
    std::optional<double> number = ParseWholeNumber(levelsText);
    // Text that is no number and a number that CountOf turns down both end as an empty count,
    // which the next line tests before reading it.
    std::optional<int16_t> count = number ? CountOf(*number) : std::nullopt;
    if (!count || *count < kMinLevels || *count > kMaxLevels) return {kDefaultLevels, true};
    return {*count, false};
}

// The index is limited before the cast, so the result is one of the four modes and the switch in
// FillLevelTables covers them all.
std::optional<MixMode> MixModeAt(int listIndex) {
    if (listIndex < 0) return std::nullopt;
    if (listIndex > ListIndexOf(MixMode::ThreeColorManual)) return MixMode::ThreeColorManual;
    return static_cast<MixMode>(listIndex);
}

void FillLevelTables(LevelTables& tables, int16_t n, int mixListIndex,
                     const std::array<int32_t, 5>& anchorColors) {
    const std::optional<MixMode> mode = MixModeAt(mixListIndex);
    if (!mode || n < 1 || n > kMaxLevels) return;
    switch (*mode) {
        case MixMode::TwoColorLinear:
        case MixMode::ThreeColorLinear:
            FillThreeAnchors(tables, n, *mode == MixMode::TwoColorLinear, anchorColors);
            return;
        case MixMode::ThreeColorAutomatic:
        case MixMode::ThreeColorManual:
            FillFiveAnchors(tables, n, *mode == MixMode::ThreeColorAutomatic, anchorColors);
            return;
    }
}

int32_t HextoDecimal(std::string_view hexstring) {
    // Eight digits fill 32 bits exactly; a ninth would push the first one out.
    if (hexstring.empty() || hexstring.size() > 8) return 0;
    uint32_t value = 0;
    for (char c : hexstring) {
        int digit = HexDigitValue(c);
        if (digit < 0) return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Gathered unsigned, so eight digits can give a negative result: "FFFFFFFF" is -1, "1F" is 31.
    return static_cast<int32_t>(value);
}

// Shifts unsigned bits, so a negative colour splits cleanly as well; the top byte is ignored.
// 65535 gives (255, 255, 0).
Rgb SplitColor(int32_t color) {
    auto bits = static_cast<uint32_t>(color);
    return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
            static_cast<int>((bits >> 16) & 0xFF)};
}

// Without the clamp an excess would carry into the next component: a red of 300 would read back as
// 44 with green raised by 1.
int32_t MakeColor(int red, int green, int blue) {
    return std::clamp(red, 0, 255) + 256 * std::clamp(green, 0, 255) +
           65536 * std::clamp(blue, 0, 255);
}

int32_t LargerComponents(int32_t a, int32_t b) {
    Rgb larger = Larger(SplitColor(a), SplitColor(b));
    return MakeColor(larger.red, larger.green, larger.blue);
}

int32_t LevelColor(const LevelTables& t, int16_t level) {
    if (level < 1 || level > kMaxLevels) return 0;
    return MakeColor(t.levelRed[level], t.levelGreen[level], t.levelBlue[level]);
}
