/*
 * Turns the text of command-line values into numbers, sizes, angles and contour choices, with
 * nullopt for text that does not fit as a whole. The compound readers cut their text at separators
 * and pass each piece to a number reader, and one bad piece refuses the whole value. No state is
 * kept between calls, and a refusal carries no reason.
 */
#include "app/option_values.h"

#include <charconv>
#include <cmath>

#include "engine/ascii_case.h"
#include "figure/figure_output.h"
#include "plot/color_scale.h"
#include "plot/number_reading.h"

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on a leading number and stops there, so "12a" is refused only because
    // end falls short of the text's end. Empty text, a leading space or "+", and a value too large
    // for int give an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<int> IndexOfName(std::span<const std::string_view> names, std::string_view wanted) {
    for (size_t k = 0; k < names.size(); ++k) {
        if (EqualsIgnoringAsciiCase(names[k], wanted)) return static_cast<int>(k);
    }
    return std::nullopt;
}

std::string NameList(std::span<const std::string_view> names) {
    std::string list;
    for (size_t k = 0; k < names.size(); ++k) {
        if (k > 0) list += ", ";
        list += std::string(names[k]);
    }
    return list;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the huge count to what remains. "a,,b"
        // gives "a", "" and "b"; empty text gives one empty part. The parts are views into text,
        // whose characters must outlive them.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<PixelSize> SizeValue(std::string_view text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber(text.substr(0, cross), 1, kLargestFigureSide);
    // A second "x" stays in this half and is refused there: "800x600x2" leaves "600x2".
    const auto height = WholeNumber(text.substr(cross + 1), 1, kLargestFigureSide);
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

std::optional<SurfaceAngles> ViewValue(std::string_view text) {
    const std::vector<std::string_view> parts = SplitAt(text, ':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const std::optional<double> azimuth = ParseWholeNumber(parts[0]);
    const std::optional<double> elevation = ParseWholeNumber(parts[1]);
    const std::optional<double> zoom =
        parts.size() == 3 ? ParseWholeNumber(parts[2]) : std::optional<double>(1);
    // The azimuth has no range check below that would stop an infinite value.
    if (!azimuth || !elevation || !zoom || !std::isfinite(*azimuth)) return std::nullopt;
    if (*elevation < kMinElevation || *elevation > kMaxElevation) return std::nullopt;
    if (*zoom < kMinSurfaceZoom || *zoom > kMaxSurfaceZoom) return std::nullopt;
    return SurfaceAngles{*azimuth, *elevation, *zoom};
}

std::optional<ContourChoice> ContourChoiceValue(std::string_view text) {
    if (EqualsIgnoringAsciiCase(text, "edges")) return ContourChoice{};
    // "5" asks for five nice levels, while "5.0" and "-5" hold a non-digit and become a list of
    // one level. "0" counts as digits, so the range refuses it.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        const std::optional<int> count = WholeNumber(text, 1, kMostContourLevels);
        if (!count) return std::nullopt;
        return ContourChoice{ContourChoice::Kind::Nice, *count, {}};
    }
    ContourChoice given{ContourChoice::Kind::Given, 0, {}};
    for (std::string_view part : SplitAt(text, ',')) {
        const std::optional<double> value = ParseWholeNumber(part);
        if (!value) return std::nullopt;
        given.values.push_back(*value);
    }
    if (given.values.size() > static_cast<size_t>(kMostContourLevels)) return std::nullopt;
    return given;
}
