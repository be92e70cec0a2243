/*
 * Checks the continuous colour maps and what is built from them: level tables, the list of scheme
 * names and the five anchors. Expected colours are hex text that Hex packs through MakeColor, so
 * they compare with results as plain integers. Levels count from 1 and are read back with
 * LevelColor after FillLevelTablesFromMap has filled the tables. The two Lightness overloads put
 * the unrounded curve and the rounded levels on one scale.
 */
#include "plot/color_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plot/color_presets.h"

namespace {

// "#RRGGBB" as a colour value.
int32_t Hex(const std::string& text) {
    // The + 1 steps over the #. The text must hold six hex digits, since red is taken by a bare
    // shift without a mask.
    const long rgb = std::strtol(text.c_str() + 1, nullptr, 16);
    return MakeColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF));
}

const ColorMap& Map(std::string_view name) {
    for (const ColorMap& map : ColorMaps()) {
        if (map.name == name) return map;
    }
    // ADD_FAILURE fails the test but lets it run on, so a reference must still be returned; the
    // first map stands in.
    ADD_FAILURE() << "no map " << name;
    return ColorMaps()[0];
}

// CIE L* of sRGB components from 0 to 1.
double Lightness(const MapRgb& c) {
    const auto linear = [](double s) {
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    // The two pieces meet at L* = 8: y = 216 / 24389 has the cube root 6 / 29, and 116 * 6 / 29 -
    // 16 = 8. White, with y = 1, gives 100.
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : 24389.0 / 27 * y;
}

double Lightness(int32_t color) {
    const Rgb c = SplitColor(color);
    return Lightness(MapRgb{c.red / 255.0, c.green / 255.0, c.blue / 255.0});
}

int LargestDifference(int32_t a, int32_t b) {
    const Rgb x = SplitColor(a), y = SplitColor(b);
    return std::max(
        {std::abs(x.red - y.red), std::abs(x.green - y.green), std::abs(x.blue - y.blue)});
}

// The published colours at 0, 1/4, 1/2, 3/4 and 1; the ends are the tables' own.
struct PublishedMap {
    std::string_view name;
    std::array<std::string, 5> colors;
};
const PublishedMap kPublished[] = {
    {"Viridis", {"#440154", "#3B528B", "#21908C", "#5DC863", "#FDE725"}},
    {"Magma", {"#000004", "#51127C", "#B63679", "#FB8861", "#FCFDBF"}},
    {"Inferno", {"#000004", "#56106E", "#BB3754", "#F98C0A", "#FCFFA4"}},
};

TEST(ColorMaps, EndsAreThePublishedOnesAndTheQuartilesNearThem) {
    for (const PublishedMap& published : kPublished) {
        SCOPED_TRACE(std::string(published.name));
        const ColorMap& map = Map(published.name);
        EXPECT_EQ(MapColor(map, 0), Hex(published.colors[0]));
        EXPECT_EQ(MapColor(map, 1), Hex(published.colors[4]));
        for (int q = 1; q <= 3; ++q) {
            // A quartile may be off by up to 7 of 255 in its worst component, while the ends above
            // must match exactly.
            EXPECT_LE(LargestDifference(MapColor(map, q / 4.0), Hex(published.colors[q])), 7)
                << "quartile " << q;
        }
    }
}

TEST(ColorMaps, DivergingAndGrayEndsAndMiddles) {
    const ColorMap& diverging = Map("Blue-White-Red");
    EXPECT_EQ(MapColor(diverging, 0), Hex("#053061"));
    EXPECT_EQ(MapColor(diverging, 0.5), Hex("#F7F7F7"));
    EXPECT_EQ(MapColor(diverging, 1), Hex("#67001F"));
    EXPECT_EQ(MapColor(diverging, 0.1), Hex("#2166AC"));  // the second of its 11 colours
    const ColorMap& gray = Map("Gray");
    EXPECT_EQ(MapColor(gray, 0), Hex("#000000"));
    EXPECT_EQ(MapColor(gray, 0.5), Hex("#808080"));  // 127.5 rounds to the even 128
    EXPECT_EQ(MapColor(gray, 1), Hex("#FFFFFF"));
    // Outside 0..1 a map keeps its end colours.
    EXPECT_EQ(MapColor(gray, -3), Hex("#000000"));
    EXPECT_EQ(MapColor(gray, 7), Hex("#FFFFFF"));
}

// The perceptually uniform maps and gray get lighter all along the curve, and so do their 100
// levels, rounded to whole components; the diverging one up to its white middle, then darker.
TEST(ColorMaps, LightnessRisesAlongEachMap) {
    for (std::string_view name : {"Viridis", "Magma", "Inferno", "Gray"}) {
        const ColorMap& map = Map(name);
        for (int k = 1; k <= 1000; ++k) {
            EXPECT_LT(Lightness(map.at((k - 1) / 1000.0)), Lightness(map.at(k / 1000.0)))
                << name << " at " << k / 1000.0;
        }
        // Rounding to whole components can make neighbouring levels equal, which the strict
        // comparison rejects, so the table is checked apart from the curve.
        LevelTables t;
        FillLevelTablesFromMap(t, 100, map, false);
        for (int16_t k = 2; k <= 100; ++k) {
            EXPECT_LT(Lightness(LevelColor(t, static_cast<int16_t>(k - 1))),
                      Lightness(LevelColor(t, k)))
                << name << " level " << k;
        }
    }
    const ColorMap& diverging = Map("Blue-White-Red");
    for (int k = 1; k <= 1000; ++k) {
        const double before = Lightness(diverging.at((k - 1) / 1000.0));
        const double now = Lightness(diverging.at(k / 1000.0));
        // Step k runs from (k - 1) / 1000 to k / 1000: step 500 ends at the middle, 0.5, and step
        // 501 is the first to leave it.
        if (k <= 500) {
            EXPECT_LT(before, now) << "at " << k / 1000.0;
        } else {
            EXPECT_GT(before, now) << "at " << k / 1000.0;
        }
    }
}

TEST(FillLevelTablesFromMap, EndsOfTheScaleAreTheEndsOfTheMap) {
    const ColorMap& viridis = Map("Viridis");
    for (int16_t n : {2, 20, 100, 200}) {
        LevelTables t;
        FillLevelTablesFromMap(t, n, viridis, false);
        EXPECT_EQ(LevelColor(t, 1), Hex("#440154")) << n;
        EXPECT_EQ(LevelColor(t, n), Hex("#FDE725")) << n;
        LevelTables reversed;
        FillLevelTablesFromMap(reversed, n, viridis, true);
        for (int16_t k = 1; k <= n; ++k) {
            // Reversing mirrors the levels: of 20, reversed level 1 is level 20 and reversed level
            // 2 is level 19.
            EXPECT_EQ(LevelColor(reversed, k), LevelColor(t, static_cast<int16_t>(n + 1 - k)))
                << n << " level " << k;
        }
    }
    // Level k of n takes the map at (k - 1) / (n - 1).
    LevelTables t;
    // Gray is taken at 0, 0.25, 0.5, 0.75 and 1: 63.75 rounds to 64 (0x40) and 191.25 to 191
    // (0xBF).
    FillLevelTablesFromMap(t, 5, Map("Gray"), false);
    const std::vector<int32_t> grays = {Hex("#000000"), Hex("#404040"), Hex("#808080"),
                                        Hex("#BFBFBF"), Hex("#FFFFFF")};
    for (int16_t k = 1; k <= 5; ++k) EXPECT_EQ(LevelColor(t, k), grays[k - 1]) << k;
}

TEST(FillLevelTablesFromMap, CountsOutsideTheTablesChangeNothing) {
    LevelTables t;
    // Gray has 0 at level 1, so a 7 that is still there shows that the refused counts did not
    // write it.
    t.levelRed[1] = 7;
    for (int16_t n : {0, -1, 201}) FillLevelTablesFromMap(t, n, Map("Gray"), false);
    EXPECT_EQ(t.levelRed[1], 7);
    FillLevelTablesFromMap(t, 1, Map("Gray"), true);  // a single level is the map's start
    // For n = 1 the rule (k - 1) / (n - 1) would be 0 / 0, so this count is a case of its own. The
    // reversed Gray starts at white.
    EXPECT_EQ(LevelColor(t, 1), Hex("#FFFFFF"));
}

TEST(SchemeNames, ThePresetsKeepTheirPlacesAndTheMapsFollow) {
    const auto& names = SchemeNames();
    const std::vector<std::string_view> expected = {"Rainbow", "Fiery",          "Earth",
                                                    "Marine",  "Viridis",        "Magma",
                                                    "Inferno", "Blue-White-Red", "Gray"};
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
    for (int index : {-1, 0, 3, 9}) EXPECT_EQ(ColorMapAt(index), nullptr) << index;
    // The four presets take indices 0 to 3, so the maps start at 4. Addresses are compared:
    // ColorMapAt must give the element of ColorMaps() itself, not a copy.
    for (int k = 0; k < kColorMapCount; ++k) EXPECT_EQ(ColorMapAt(4 + k), &ColorMaps()[k]);
}

TEST(MapAnchors, BottomMiddleTopThenTheQuarters) {
    const ColorMap& gray = Map("Gray");
    // The places run 0, 0.5, 1, 0.25, 0.75, the same order as the anchors of a preset.
    const std::array<int32_t, 5> expected = {Hex("#000000"), Hex("#808080"), Hex("#FFFFFF"),
                                             Hex("#404040"), Hex("#BFBFBF")};
    EXPECT_EQ(MapAnchors(gray), expected);
}

}  // namespace
