/*
 * Pins the built-in presets, the names of the mixing modes and which anchors each mode shows. A
 * preset is a mixing mode and five anchors in the order bottom, middle, top, quarter,
 * three-quarter; FillLevelTables turns the two into level colours, which the scale test reads
 * back. The mode number is also the index into the list of names.
 */
#include "plot/color_presets.h"

#include <gtest/gtest.h>

#include "plot/color_scale.h"

namespace {

constexpr int32_t Color(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

TEST(ColorPresets, ListOrderModesAndAnchors) {
    const auto& p = ColorPresets();
    EXPECT_EQ(p[0].name, "Rainbow");
    EXPECT_EQ(p[0].mixMode, 2);
    EXPECT_EQ(p[0].anchors[0], Color(0, 0, 255));
    EXPECT_EQ(p[0].anchors[1], Color(0, 255, 0));
    EXPECT_EQ(p[0].anchors[2], Color(255, 0, 0));
    // Mode 2 works out its quarter colours from the three main anchors, so the preset leaves the
    // last two unset.
    EXPECT_FALSE(p[0].setsAnchor[3] || p[0].setsAnchor[4]);

    EXPECT_EQ(p[1].name, "Fiery");
    EXPECT_EQ(p[1].mixMode, 3);
    const std::array<int32_t, 5> fiery = {Color(255, 255, 0), Color(255, 0, 255),
                                          Color(0, 255, 255), Color(255, 0, 0), Color(0, 0, 255)};
    EXPECT_EQ(p[1].anchors, fiery);

    EXPECT_EQ(p[2].name, "Earth");
    EXPECT_EQ(p[2].mixMode, 3);
    const std::array<int32_t, 5> earth = {Color(0, 0, 128), Color(0, 128, 0), Color(255, 255, 0),
                                          Color(0, 255, 255), Color(128, 64, 64)};
    EXPECT_EQ(p[2].anchors, earth);

    EXPECT_EQ(p[3].name, "Marine");
    EXPECT_EQ(p[3].mixMode, 1);
    EXPECT_EQ(p[3].anchors[0], Color(128, 128, 255));
    EXPECT_EQ(p[3].anchors[1], Color(0, 100, 100));
    EXPECT_EQ(p[3].anchors[2], Color(255, 255, 128));
    EXPECT_FALSE(p[3].setsAnchor[3] || p[3].setsAnchor[4]);

    for (const ColorPreset& preset : p) {
        EXPECT_TRUE(preset.setsAnchor[0] && preset.setsAnchor[1] && preset.setsAnchor[2]);
        EXPECT_EQ(preset.setsAnchor[3], preset.mixMode == 3) << preset.name;
    }
}

// The legend of each preset at 100 levels: bottom, the middle level and the top.
TEST(ColorPresets, ScalesOfEachPreset) {
    // The rows follow the order of ColorPresets(), so a new preset needs a row here. The scales
    // stop short of the middle and top anchors: Rainbow's level 50 lies 25/26 of the way from cyan
    // to green, which leaves blue at 255 / 26, rounded to 10.
    const struct {
        int bottom, middle, top;
    } expected[] = {
        {Color(0, 0, 255), Color(0, 255, 10), Color(255, 10, 0)},          // Rainbow
        {Color(255, 255, 0), Color(255, 0, 245), Color(0, 245, 255)},      // Fiery
        {Color(0, 0, 128), Color(0, 133, 10), Color(250, 248, 2)},         // Earth
        {Color(128, 128, 255), Color(5, 101, 106), Color(250, 252, 127)},  // Marine
    };
    for (size_t i = 0; i < ColorPresets().size(); ++i) {
        const ColorPreset& preset = ColorPresets()[i];
        LevelTables t;
        FillLevelTables(t, 100, preset.mixMode, preset.anchors);
        EXPECT_EQ(LevelColor(t, 1), expected[i].bottom) << preset.name;
        EXPECT_EQ(LevelColor(t, 50), expected[i].middle) << preset.name;
        EXPECT_EQ(LevelColor(t, 100), expected[i].top) << preset.name;
    }
}

TEST(MixingModeNames, InListOrder) {
    const auto& names = MixingModeNames();
    EXPECT_EQ(names[0], "2 Color Linear");
    EXPECT_EQ(names[1], "3 Color Linear");
    EXPECT_EQ(names[2], "3 Color Automatic Mix");
    EXPECT_EQ(names[3], "3 Color Manual Mix");
}

TEST(AnchorVisibility, ByMode) {
    using V = std::array<bool, 5>;
    EXPECT_EQ(AnchorVisibility(0), (V{true, false, true, false, false}));
    EXPECT_EQ(AnchorVisibility(1), (V{true, true, true, false, false}));
    EXPECT_EQ(AnchorVisibility(2), (V{true, true, true, false, false}));
    EXPECT_EQ(AnchorVisibility(3), (V{true, true, true, true, true}));
    // Modes outside 0 to 3 show three anchors. FillLevelTables treats them differently: it writes
    // nothing for -1 and reads all five anchors for a mode above 3.
    EXPECT_EQ(AnchorVisibility(-1), (V{true, true, true, false, false}));
    EXPECT_EQ(AnchorVisibility(9), (V{true, true, true, false, false}));
}

}  // namespace
