/*
 * Checks how anchors become level colours, and the helpers for level counts, hex text and packed
 * colours. FillLevelTables splits the n levels into two pieces (modes 0 and 1) or four (modes 2
 * and up) and blends between the anchors at the ends of each piece. The tables are indexed from
 * level 1 and keep whatever a call does not write, so the result of one fill can depend on an
 * earlier one.
 */
#include "plot/color_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr int32_t Color(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

struct LevelRgb {
    int level, red, green, blue;
};

// The last two anchors are 0 because modes 0 to 2 do not read them.
const std::array<int32_t, 5> kRainbow = {Color(0, 0, 255), Color(0, 255, 0), Color(255, 0, 0), 0,
                                         0};

void ExpectLevels(const LevelTables& t, const std::vector<LevelRgb>& expected) {
    for (const LevelRgb& e : expected) {
        EXPECT_EQ(t.levelRed[e.level], e.red) << "level " << e.level;
        EXPECT_EQ(t.levelGreen[e.level], e.green) << "level " << e.level;
        EXPECT_EQ(t.levelBlue[e.level], e.blue) << "level " << e.level;
    }
}

TEST(FillLevelTables, AutomaticMixOfTwentyLevels) {
    LevelTables t;
    FillLevelTables(t, 20, 2, kRainbow);
    // Each piece has 5 levels and the divisor 6. The first starts on its anchor, so level 2 is 1/6
    // along: 42.5, rounded to the even 42. The later pieces start one step in, so level 6 is
    // already 1/6 of the way from cyan to green, with blue 212.5 rounded to 212.
    ExpectLevels(t, {{1, 0, 0, 255},
                     {2, 0, 42, 255},
                     {4, 0, 128, 255},
                     {5, 0, 170, 255},
                     {6, 0, 255, 212},
                     {10, 0, 255, 42},
                     {11, 42, 255, 0},
                     {15, 212, 255, 0},
                     {16, 255, 212, 0},
                     {20, 255, 42, 0}});
}

TEST(FillLevelTables, TwoColorLinearAveragesTheMiddleAndIgnoresItsButton) {
    // The middle is the average of blue and red, (128, 0, 128) after rounding. Level 2 is 1/6 of
    // the way there, red 128 / 6 = 21; level 6 is 1/6 of the way on to red, 128 + 127 / 6 = 149.
    const std::vector<LevelRgb> expected = {
        {1, 0, 0, 255},   {2, 21, 0, 234}, {3, 43, 0, 213}, {4, 64, 0, 192}, {5, 85, 0, 170},
        {6, 149, 0, 107}, {7, 170, 0, 85}, {8, 192, 0, 64}, {9, 213, 0, 43}, {10, 234, 0, 21}};
    LevelTables t;
    FillLevelTables(t, 10, 0, kRainbow);
    ExpectLevels(t, expected);

    std::array<int32_t, 5> otherMiddle = kRainbow;
    otherMiddle[1] = Color(17, 99, 201);
    LevelTables u;
    FillLevelTables(u, 10, 0, otherMiddle);
    EXPECT_EQ(u.levelRed, t.levelRed);
    EXPECT_EQ(u.levelGreen, t.levelGreen);
    EXPECT_EQ(u.levelBlue, t.levelBlue);
}

TEST(FillLevelTables, TwoLevelsSkipTheFirstFiveAnchorSegment) {
    LevelTables t;
    FillLevelTables(t, 2, 2, kRainbow);
    // The first and third pieces are empty. Level 1 is half way from cyan to green and level 2
    // half way from yellow to red, each with 127.5 rounded to 128.
    ExpectLevels(t, {{1, 0, 255, 128}, {2, 255, 128, 0}});
}

TEST(FillLevelTables, ThreeColorLinearRunsThroughTheMiddleAnchor) {
    LevelTables t;
    FillLevelTables(t, 4, 1, kRainbow);  // H = 2: levels 1, 2 towards green, 3, 4 towards red
    // The divisor is H + 1 = 3. Level 2 is 1/3 of the way to green and level 3 already 1/3 past
    // it, so no level is pure green.
    ExpectLevels(t, {{1, 0, 0, 255}, {2, 0, 85, 170}, {3, 85, 170, 0}, {4, 170, 85, 0}});
}

TEST(FillLevelTables, ManualMixReadsAllFiveAnchors) {
    // Fiery: yellow, magenta (middle), cyan (last), red (quarter), blue (three-quarter).
    const std::array<int32_t, 5> fiery = {Color(255, 255, 0), Color(255, 0, 255),
                                          Color(0, 255, 255), Color(255, 0, 0), Color(0, 0, 255)};
    LevelTables t;
    FillLevelTables(t, 8, 3, fiery);  // H = 4, Q = 2, T = 6; every divisor 3
    // The anchors are passed in the order 0, 3, 1, 4, 2. Level 2 is 1/3 from yellow to red, green
    // 255 - 85 = 170; level 5 is 1/3 from magenta to blue.
    ExpectLevels(t, {{1, 255, 255, 0},
                     {2, 255, 170, 0},
                     {3, 255, 0, 85},
                     {4, 255, 0, 170},
                     {5, 170, 0, 255},
                     {6, 85, 0, 255},
                     {7, 0, 85, 255},
                     {8, 0, 170, 255}});
    // Any mode above 3 reads the five buttons as well.
    LevelTables u;
    FillLevelTables(u, 8, 7, fiery);
    EXPECT_EQ(u.levelGreen, t.levelGreen);
}

TEST(FillLevelTables, LeavesTablesUnchangedWithoutModeAndAboveN) {
    LevelTables t;
    FillLevelTables(t, 100, 2, kRainbow);
    LevelTables before = t;
    FillLevelTables(t, 100, -1, {Color(1, 2, 3), 0, 0, 0, 0});
    EXPECT_EQ(t.levelRed, before.levelRed);

    // A smaller count rewrites levels 1 to 20 only; those above keep the colours of the earlier
    // fill with 100.
    FillLevelTables(t, 20, 0, kRainbow);
    for (int k = 21; k <= 100; ++k) {
        EXPECT_EQ(t.levelRed[k], before.levelRed[k]) << k;
        EXPECT_EQ(t.levelBlue[k], before.levelBlue[k]) << k;
    }
    FillLevelTables(t, 201, 0, kRainbow);  // out of the tables: nothing written
    FillLevelTables(t, 0, 0, kRainbow);
    EXPECT_EQ(t.levelRed[21], before.levelRed[21]);
}

TEST(FillLevelTables, FirstLevelIsExactlyTheFirstAnchor) {
    // The middle is darker than the first anchor, so a scale starting one step in would show: in
    // mode 1 with 4 levels, red would be 10 * 2 / 3, rounded to 7.
    const std::array<int32_t, 5> dark = {Color(10, 0, 0), Color(0, 0, 0), Color(255, 255, 255), 0,
                                         0};
    for (int mode = 0; mode <= 3; ++mode) {
        for (int16_t n : {2, 3, 4, 7, 100, 200}) {
            // With 2 or 3 levels the five-anchor modes have no level on the first anchor.
            if (mode >= 2 && n < 4) continue;
            LevelTables t;
            FillLevelTables(t, n, mode, dark);
            EXPECT_EQ(LevelColor(t, 1), Color(10, 0, 0)) << mode << " " << n;
        }
    }
}

TEST(ChooseLevelCount, OutOfRangeOrNotANumberBecomesOneHundred) {
    // The number is rounded before its range is checked, halves to even: 1.5 becomes 2 and passes,
    // and 200.4 becomes 200. Spaces around it are allowed. A rounded count does not ask for the
    // text to be reset; only the fallback to 100 does.
    const struct {
        const char* text;
        int count;
        bool reset;
    } cases[] = {{"2", 2, false},      {"200", 200, false}, {"20", 20, false},
                 {" 50 ", 50, false},  {"2.5", 2, false},   {"200.4", 200, false},
                 {"1", 100, true},     {"0", 100, true},    {"-3", 100, true},
                 {"201", 100, true},   {"", 100, true},     {"abc", 100, true},
                 {"20x", 100, true},   {"1E9", 100, true},  {"1E400", 100, true},
                 {"99999", 100, true}, {"1.5", 2, false}};
    for (const auto& c : cases) {
        LevelCountChoice choice = ChooseLevelCount(c.text);
        EXPECT_EQ(choice.count, c.count) << '"' << c.text << '"';
        EXPECT_EQ(choice.resetText, c.reset) << '"' << c.text << '"';
    }
}

TEST(HextoDecimal, ReadsHexDigitsAndGivesZeroOtherwise) {
    EXPECT_EQ(HextoDecimal("FF"), 255);
    EXPECT_EQ(HextoDecimal("0a"), 10);
    EXPECT_EQ(HextoDecimal("7"), 7);
    EXPECT_EQ(HextoDecimal("00"), 0);
    // Eight digits fill all 32 bits, so the result is negative. A ninth digit makes the text
    // invalid, and that 0 looks the same as the one for "00".
    EXPECT_EQ(HextoDecimal("FFFFFFFF"), -1);
    for (const char* bad : {"", "G1", " 1", "1 ", "-1", "&H1", "123456789"}) {
        EXPECT_EQ(HextoDecimal(bad), 0) << '"' << bad << '"';
    }
}

TEST(Colors, SplitMakeAndLarger) {
    for (int32_t c : {0, Color(10, 0, 0), Color(255, 255, 255), Color(1, 2, 3), Color(0, 0, 128)}) {
        Rgb rgb = SplitColor(c);
        EXPECT_EQ(MakeColor(rgb.red, rgb.green, rgb.blue), c);
    }
    Rgb dark = SplitColor(Color(10, 0, 0));
    EXPECT_EQ(dark.red, 10);
    EXPECT_EQ(dark.green, 0);
    EXPECT_EQ(dark.blue, 0);
    EXPECT_EQ(LargerComponents(Color(0, 0, 255), Color(0, 255, 0)), Color(0, 255, 255));
    EXPECT_EQ(LargerComponents(Color(200, 10, 7), Color(100, 20, 7)), Color(200, 20, 7));
    // Components are held to 0..255 before packing; 300 packed as it is would carry 1 into green.
    EXPECT_EQ(MakeColor(300, -5, 255), Color(255, 0, 255));
}

TEST(LevelColor, ReadsTheTablesAndIsBlackOutsideThem) {
    LevelTables t;
    FillLevelTables(t, 20, 2, kRainbow);
    EXPECT_EQ(LevelColor(t, 2), Color(0, 42, 255));
    // Levels outside 1 to 200 give 0, which is also the value of a real black.
    EXPECT_EQ(LevelColor(t, 0), 0);
    EXPECT_EQ(LevelColor(t, 201), 0);
    EXPECT_EQ(LevelColor(t, -1), 0);
}

}  // namespace
