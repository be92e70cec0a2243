#include "rules/range_fields.h"

#include "rules/grid_fields.h"
#include "rules/num_string.h"

namespace {

bool SpacingReadsAboveZero(double minimum, double maximum, double lines) {
    return LeadingNumber(SpacingFieldText(minimum, maximum, lines)) > 0;
}

// The spacing shrinks as the lines grow: the largest count from 2 to `lines` that still reads
// above 0, or none.
std::optional<int> LargestLinesThatDo(double minimum, double maximum, int lines) {
    if (!SpacingReadsAboveZero(minimum, maximum, 2)) return std::nullopt;
    int enough = 2, tooMany = lines;
    while (tooMany - enough > 1) {
        const int between = enough + (tooMany - enough) / 2;
        (SpacingReadsAboveZero(minimum, maximum, between) ? enough : tooMany) = between;
    }
    return enough;
}

}  // namespace

std::string SpacingFieldText(double minimum, double maximum, double lines) {
    if (lines < 2) return "";
    // As the fields do it: the range in single precision, divided by the spaces between lines.
    const float range = static_cast<float>(maximum - minimum);
    return NumString(range / (lines - 1), 0, 0);
}

std::optional<std::string> RangeFieldsRefusal(const std::string& direction, double minimum,
                                              double maximum, double lines) {
    if (lines < 2 || maximum <= minimum || SpacingReadsAboveZero(minimum, maximum, lines)) {
        return std::nullopt;
    }
    const int count = static_cast<int>(lines);
    const std::string why = "with " + std::to_string(count) + " " + direction +
                            " lines its spacing would read as " +
                            SpacingFieldText(minimum, maximum, lines);
    if (const std::optional<int> largest = LargestLinesThatDo(minimum, maximum, count)) {
        return why + "; " + std::to_string(*largest) + " lines or fewer would do";
    }
    return why + ", even with 2 lines";
}
