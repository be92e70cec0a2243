#pragma once
// The exploring view's colour range controls: the texts of its mode list, in list order, and the
// range its mode and two fields give.
#include <array>
#include <string>
#include <string_view>

#include "plot/color_range.h"

inline constexpr int kColorRangeModeCount = 4;

// "Auto", "Fixed", "Robust (2% to 98%)" (the 2nd to 98th percentile), "Symmetric about 0": the
// modes of ColorRangeMode in their order.
const std::array<std::string_view, kColorRangeModeCount>& ColorRangeModeNames();

// problem: why the fields give no fixed range (empty when they do, or when the mode needs none);
// the range is then the grid's own.
struct ColorRangeChoice {
    ColorRange range;
    std::string problem;
};

// The range of the mode at a list index (none selected: the grid's own) and, for Fixed, the two
// fields' numbers: z values, the first below the second, under Log Scale both above 0.
ColorRangeChoice ReadColorRangeFields(int modeIndex, std::string_view lowText,
                                      std::string_view highText, bool logScale);
