/*
 * Fills setup.figure from three optional objects of the setup file; when one is absent, its part
 * of the figure keeps the values it came with. The readers follow one path: open the object, check
 * its values, store them, then pass the keys that were not known on to notes. A value that breaks
 * a rule goes to Refuse under its own key, and the code after such a call relies on Refuse not
 * returning. The colour range also depends on setup.logScale, which is taken as already set.
 */
#include "setup/setup_read_figure.h"

#include <cmath>
#include <string>
#include <utility>

#include "plot/parameters.h"
#include "setup/setup_keys.h"

namespace {

namespace keys = setup_keys;

const std::string kMostLevels = std::to_string(kMostContourLevels);

// Order and repeats are kept as given: [2, 1, 1] becomes 2, 1, 1. The size is checked before the
// items, so an oversized list is refused without being copied.
std::vector<double> LevelList(JsonFields& contours, const Json& list) {
    const std::string key(keys::kContourLevels);
    if (list.empty()) contours.Refuse(key, "an empty list; give at least one level");
    if (list.size() > static_cast<std::size_t>(kMostContourLevels)) {
        contours.Refuse(key, "a list of " + std::to_string(list.size()) + ", more than " +
                                 kMostLevels + " levels");
    }
    std::vector<double> values;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Json& item = list[k];
        // The parser refuses numbers beyond the doubles' range, so every number is finite.
        if (!item.is_number()) {
            // Items count from 0, so the second one is named with [1].
            contours.Refuse(key + "[" + std::to_string(k) + "]", Shown(item) + " is not a number");
        }
        values.push_back(item.get<double>());
    }
    return values;
}

// "edges", a count of nice values, or a list of the levels themselves, as --contours takes them.
ContourChoice ReadLevels(JsonFields& contours) {
    const Json& levels = contours.Value(keys::kContourLevels);
    // The type test comes first because get<std::string> throws on other JSON types.
    if (levels.is_string() && levels.get<std::string>() == keys::kBandEdges) return {};
    // 5 is a count, but 5.0 is no integer to the JSON library and ends at the refusal below.
    if (levels.is_number_integer()) {
        const auto count = contours.Whole(keys::kContourLevels, 1, kMostContourLevels);
        return {ContourChoice::Kind::Nice, static_cast<int>(count), {}};
    }
    if (levels.is_array()) return {ContourChoice::Kind::Given, 0, LevelList(contours, levels)};
    contours.Refuse(keys::kContourLevels, Shown(levels) + " is not \"edges\", a count from 1 to " +
                                              kMostLevels + " or a list of numbers");
}

void ReadContours(JsonFields& file, FigureSettings& figure, std::vector<std::string>& notes) {
    if (!file.Has(keys::kContours)) return;
    JsonFields contours = file.Object(keys::kContours);
    figure.contours = ReadLevels(contours);
    figure.contourLabels = contours.Flag(keys::kContourLabels);
    contours.NoteUnknownKeys(notes);
}

void ReadFixedRange(JsonFields& range, ColorRange& read, bool logScale) {
    read.low = range.Number(keys::kRangeMinimum);
    read.high = range.Number(keys::kRangeMaximum);
    // Written as a negation so that a NaN fails too. With logScale, 0 is refused and 0.1 passes.
    if (logScale && !(read.low > 0)) {
        range.Refuse(keys::kRangeMinimum,
                     ShortestNumberText(read.low) + " is not above 0, as Log Scale needs");
    }
    // The difference must be finite as well: -1e308 to 1e308 has ordered ends, but its width
    // overflows to infinity.
    if (!(read.low < read.high) || !std::isfinite(read.high - read.low)) {
        range.Refuse(keys::kRangeMaximum, ShortestNumberText(read.high) +
                                              " is not above the minimum " +
                                              ShortestNumberText(read.low));
    }
}

void ReadColorRange(JsonFields& file, FigureSettings& figure, bool logScale,
                    std::vector<std::string>& notes) {
    if (!file.Has(keys::kColorRange)) return;
    JsonFields range = file.Object(keys::kColorRange);
    ColorRange read;
    // Choice's result is cast straight to the enum, so kRangeModes must list its names in the
    // order of ColorRangeMode. Writing the setup relies on the same order.
    read.mode = static_cast<ColorRangeMode>(range.Choice(keys::kRangeMode, keys::kRangeModes));
    if (read.mode == ColorRangeMode::Fixed) {
        ReadFixedRange(range, read, logScale);
    } else {
        // A bound beside another mode is refused rather than dropped silently.
        for (const std::string_view bound : {keys::kRangeMinimum, keys::kRangeMaximum}) {
            if (range.Has(bound)) range.Refuse(bound, "only a fixed range has one");
        }
    }
    figure.colorRange = read;
    range.NoteUnknownKeys(notes);
}

// [low, high], two numbers, low below high by a difference a double holds.
std::pair<double, double> ReadSpan(JsonFields& range, std::string_view key) {
    const Json& span = range.Value(key);
    // The size test guards span[0] and span[1], since indexing a const array past its end is
    // undefined.
    if (!span.is_array() || span.size() != 2 || !span[0].is_number() || !span[1].is_number()) {
        range.Refuse(key, Shown(span) + " is not a span [low, high] of two numbers");
    }
    const double low = span[0].get<double>(), high = span[1].get<double>();
    if (!(low < high) || !std::isfinite(high - low)) {
        range.Refuse(key, Shown(span) + " does not run from low to high");
    }
    return {low, high};
}

void ReadViewRange(JsonFields& file, FigureSettings& figure, std::vector<std::string>& notes) {
    if (!file.Has(keys::kViewRange)) return;
    JsonFields range = file.Object(keys::kViewRange);
    const auto [xLow, xHigh] = ReadSpan(range, "x");
    const auto [yLow, yHigh] = ReadSpan(range, "y");
    figure.viewRange = ViewSpans{xLow, xHigh, yLow, yHigh};
    range.NoteUnknownKeys(notes);
}

}  // namespace

void ReadFigureSettings(JsonFields& file, Setup& setup, std::vector<std::string>& notes) {
    ReadContours(file, setup.figure, notes);
    ReadColorRange(file, setup.figure, setup.logScale, notes);
    ReadViewRange(file, setup.figure, notes);
}
