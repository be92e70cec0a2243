#pragma once
// The arithmetic of the colour scale: level count, the level colour tables and colour values
// (red + 256 * green + 65536 * blue).
#include <array>
#include <cstdint>
#include <string_view>

// Entry n is level n (1..200); entry 0 unused.
struct LevelTables {
    std::array<int16_t, 201> levelRed{}, levelGreen{}, levelBlue{};
};

// resetText: the levels field must be set to "100".
struct LevelCountChoice {
    int16_t count;
    bool resetText;
};

// The whole text as a count (half to even); below 2, above 200, or not a number -> {100, true}.
LevelCountChoice ChooseLevelCount(std::string_view levelsText);

// Rewrites levels 1..n from the anchors (anchorColors[k] = colour of anchor button k) by the mixing
// mode: 0 two-colour, 1 three-colour linear, 2 automatic quarter anchors, 3 and above all five
// anchors. A negative mode (none selected), or n outside 1..200, leaves the tables unchanged.
void FillLevelTables(LevelTables& tables, int16_t n, int mixMode,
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
// 0 (black) for a level outside 1..200.
int32_t LevelColor(const LevelTables& t, int16_t level);
