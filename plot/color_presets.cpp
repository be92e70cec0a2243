/*
 * Holds the tables behind the colour page's lists and translates list indices into what they
 * select. The scheme list is the presets followed by the colour maps, so ColorMapAt subtracts the
 * number of presets to find a map. Anchors are ordered first, middle, last, quarter, three-quarter
 * throughout, and the presets, MapAnchors and AnchorVisibility all depend on that order.
 */
#include "plot/color_presets.h"

namespace {

// Packs as MakeColor does but at compile time and without clamping, so the components must already
// be within 0..255. Color(128, 64, 64) is 128 + 16384 + 4194304 = 4210816.
constexpr int32_t Color(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

constexpr std::array<bool, 5> kFirstThree = {true, true, true, false, false};
constexpr std::array<bool, 5> kAllFive = {true, true, true, true, true};

}  // namespace

// Where a preset sets just the first three anchors, its last two entries are 0 only to fill the
// array, and setsAnchor masks them.
const std::array<ColorPreset, 4>& ColorPresets() {
    static constexpr std::array<ColorPreset, 4> kPresets = {{
        {"Rainbow",
         ListIndexOf(MixMode::ThreeColorAutomatic),
         {Color(0, 0, 255), Color(0, 255, 0), Color(255, 0, 0), 0, 0},
         kFirstThree},
        {"Fiery",
         ListIndexOf(MixMode::ThreeColorManual),
         {Color(255, 255, 0), Color(255, 0, 255), Color(0, 255, 255), Color(255, 0, 0),
          Color(0, 0, 255)},
         kAllFive},
        {"Earth",
         ListIndexOf(MixMode::ThreeColorManual),
         {Color(0, 0, 128), Color(0, 128, 0), Color(255, 255, 0), Color(0, 255, 255),
          Color(128, 64, 64)},
         kAllFive},
        {"Marine",
         ListIndexOf(MixMode::ThreeColorLinear),
         {Color(128, 128, 255), Color(0, 100, 100), Color(255, 255, 128), 0, 0},
         kFirstThree},
    }};
    return kPresets;
}

// Filled once, on the first call. kSchemeCount must equal the presets and maps together: a preset
// added without raising it would write past the end of names.
const std::array<std::string_view, kSchemeCount>& SchemeNames() {
    static const std::array<std::string_view, kSchemeCount> kNames = [] {
        std::array<std::string_view, kSchemeCount> names{};
        size_t k = 0;
        for (const ColorPreset& preset : ColorPresets()) names[k++] = preset.name;
        for (const ColorMap& map : ColorMaps()) names[k++] = map.name;
        return names;
    }();
    return kNames;
}

// The size is cast to int so that the difference can go negative. With four presets, index 4 is
// Viridis, 8 is Gray, and 3, 9 and -1 give null.
const ColorMap* ColorMapAt(int schemeListIndex) {
    const int mapIndex = schemeListIndex - static_cast<int>(ColorPresets().size());
    if (mapIndex < 0 || mapIndex >= kColorMapCount) return nullptr;
    return &ColorMaps()[static_cast<size_t>(mapIndex)];
}

std::array<int32_t, 5> MapAnchors(const ColorMap& map) {
    return {MapColor(map, 0), MapColor(map, 0.5), MapColor(map, 1), MapColor(map, 0.25),
            MapColor(map, 0.75)};
}

// Indexed by the value of MixMode, so the names must keep the order of that enum.
const std::array<std::string_view, 4>& MixingModeNames() {
    static constexpr std::array<std::string_view, 4> kNames = {
        "2 Color Linear", "3 Color Linear", "3 Color Automatic Mix", "3 Color Manual Mix"};
    return kNames;
}

std::array<bool, 5> AnchorVisibility(int mixListIndex) {
    // Checked before the cast, so the switch sees only values that MixMode names; -1, nothing
    // selected, ends here too.
    if (mixListIndex < 0 || mixListIndex >= static_cast<int>(MixingModeNames().size())) {
        return kFirstThree;
    }
    switch (static_cast<MixMode>(mixListIndex)) {
        case MixMode::TwoColorLinear:
            // The middle anchor is hidden because this mode computes it as the average of the
            // first and last.
            return {true, false, true, false, false};
        case MixMode::ThreeColorManual:
            return kAllFive;
        case MixMode::ThreeColorLinear:
        case MixMode::ThreeColorAutomatic:
            break;
    }
    return kFirstThree;
}
