#pragma once
// The arithmetic of the colour scale: level count, the level colour tables and colour values
// (red + 256 * green + 65536 * blue).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The most colour levels a scale has; the tables hold one entry per level.
inline constexpr int16_t kMaxLevels = 200;

// Entry n is level n (1..kMaxLevels); entry 0 unused.
struct LevelTables {
    std::array<int16_t, kMaxLevels + 1> levelRed{}, levelGreen{}, levelBlue{};
};

// The mixing modes, in the order of their list; a mode's value is its index in that list.
enum class MixMode : int16_t {
    TwoColorLinear = 0,       // first and last anchor, the middle their average
    ThreeColorLinear = 1,     // first, middle and last anchor
    ThreeColorAutomatic = 2,  // quarter anchors derived from their neighbours
    ThreeColorManual = 3,     // all five anchors as set
};

// The mode of a list index: none for -1 (nothing selected) or below; every index past the list
// reads all five anchors, as the manual mode does.
std::optional<MixMode> MixModeAt(int listIndex);
constexpr int16_t ListIndexOf(MixMode mode) {
    return static_cast<int16_t>(mode);
}

// resetText: the levels field must be set to "100".
struct LevelCountChoice {
    int16_t count;
    bool resetText;
};

// The whole text as a count (half to even); below 2, above 200, or not a number -> {100, true}.
LevelCountChoice ChooseLevelCount(std::string_view levelsText);

// Rewrites levels 1..n from the anchors (anchorColors[k] = colour of anchor button k) by the mixing
// mode at mixListIndex (see MixModeAt). No mode (nothing selected), or n outside 1..kMaxLevels,
// leaves the tables unchanged.
void FillLevelTables(LevelTables& tables, int16_t n, int mixListIndex,
                     const std::array<int32_t, 5>& anchorColors);

// The value of the hexadecimal digits (at most 8) of hexstring, or 0 when they are not one.
int32_t HextoDecimal(std::string_view hexstring);

struct Rgb {
    int red, green, blue;
};
Rgb SplitColor(int32_t color);
// Components are clamped to 0..255.
int32_t MakeColor(int red, int green, int blue);
// Per component maximum.
int32_t LargerComponents(int32_t a, int32_t b);
// 0 (black) for a level outside 1..kMaxLevels.
int32_t LevelColor(const LevelTables& t, int16_t level);
