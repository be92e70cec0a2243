#pragma once
// The colour-scheme presets and the mixing modes of the colour page, in list order.
#include <array>
#include <cstdint>
#include <string_view>

#include "plot/color_maps.h"
#include "plot/color_scale.h"

// anchors[k] is the colour of anchor button k, applied only where setsAnchor[k]; mixMode is the
// list index of the mixing mode the preset selects.
struct ColorPreset {
    std::string_view name;
    int16_t mixMode;
    std::array<int32_t, 5> anchors;
    std::array<bool, 5> setsAnchor;
};

// Rainbow, Fiery, Earth, Marine.
const std::array<ColorPreset, 4>& ColorPresets();

// The scheme list: the presets' names, then the colour maps'.
inline constexpr int kSchemeCount = 4 + kColorMapCount;
const std::array<std::string_view, kSchemeCount>& SchemeNames();

// The colour map at a list index of the scheme list; null where the index names a preset or
// nothing.
const ColorMap* ColorMapAt(int schemeListIndex);

// What the anchor buttons show while a map is chosen: its bottom, middle, top, quarter and
// three-quarter colours, so that the manual mix of them, once the user changes one, starts near the
// map.
std::array<int32_t, 5> MapAnchors(const ColorMap& map);

// "2 Color Linear", "3 Color Linear", "3 Color Automatic Mix", "3 Color Manual Mix".
const std::array<std::string_view, 4>& MixingModeNames();

// Shown/hidden of anchor buttons 0..4 for the mixing mode at a list index. For an index outside the
// list: buttons 0..2 shown, 3 and 4 reported hidden (the handler leaves those two as they are).
std::array<bool, 5> AnchorVisibility(int mixListIndex);
