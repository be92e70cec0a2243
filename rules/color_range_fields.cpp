/*
 * Turns a mode index and two field texts into a color range, or into a problem text beside a
 * default range; the texts are parsed only for Fixed.
 */
#include "rules/color_range_fields.h"

#include <cmath>
#include <optional>

#include "plot/number_reading.h"

const std::array<std::string_view, kColorRangeModeCount>& ColorRangeModeNames() {
    static constexpr std::array<std::string_view, kColorRangeModeCount> kNames = {
        "Auto", "Fixed", "Robust (2% to 98%)", "Symmetric about 0"};
    return kNames;
}

ColorRangeChoice ReadColorRangeFields(int modeIndex, std::string_view lowText,
                                      std::string_view highText, bool logScale) {
    if (modeIndex < 0 || modeIndex >= kColorRangeModeCount) return {};
    const auto mode = static_cast<ColorRangeMode>(modeIndex);
    if (mode != ColorRangeMode::Fixed) return {{mode}, {}};
    const std::optional<double> low = ParseWholeNumber(lowText);
    const std::optional<double> high = ParseWholeNumber(highText);
    if (!low || !high) return {{}, "The fixed color range needs a number in each of its fields"};
    // The negated < refuses a NaN as well, and the difference is tested because -1e308 and 1e308
    // are both finite while their span overflows to infinity.
    if (!(*low < *high) || !std::isfinite(*high - *low)) {
        return {{}, "The fixed color range needs its minimum below its maximum"};
    }
    // Testing low is enough: high is already known to be above it.
    if (logScale && !(*low > 0)) {
        return {{}, "Under Log Scale the fixed color range needs z values above 0"};
    }
    return {{ColorRangeMode::Fixed, *low, *high}, {}};
}
