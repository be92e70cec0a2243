// Writing the setup file: keys in a fixed order, two-space indents, one newline at the end.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ascii_case.h"

#include "plot/color_presets.h"
#include "setup/color_text.h"
#include "setup/setup_file.h"
#include "setup/setup_keys.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
namespace keys = setup_keys;

// Out-of-list indexes (a Setup made in code) are written as the first name, so that the file
// still reads back.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int index) {
    const bool listed = index >= 0 && index < static_cast<int>(N);
    return std::string(names[listed ? index : 0]);
}

OrderedJson AxisObject(const Setup& setup, GridField first) {
    OrderedJson axis = OrderedJson::object();
    for (std::size_t k = 0; k < keys::kAxisFields.size(); ++k) {
        axis[std::string(keys::kAxisFields[k])] = setup.gridFields[first + k];
    }
    return axis;
}

// By name, letter case aside, whatever order they were set in: the same set, the same bytes.
OrderedJson ParametersObject(const ParameterSet& parameters) {
    std::vector<ParameterValue> values = parameters.Values();
    std::sort(values.begin(), values.end(), [](const ParameterValue& a, const ParameterValue& b) {
        return AsciiUpperCase(a.name) < AsciiUpperCase(b.name);
    });
    OrderedJson object = OrderedJson::object();
    for (const ParameterValue& given : values) object[given.name] = given.value;
    return object;
}

OrderedJson ContoursObject(const ContourChoice& choice, bool labels) {
    OrderedJson object = OrderedJson::object();
    const std::string levels(keys::kContourLevels);
    switch (choice.kind) {
        case ContourChoice::Kind::BandEdges:
            object[levels] = keys::kBandEdges;
            break;
        case ContourChoice::Kind::Nice:
            object[levels] = choice.count;
            break;
        case ContourChoice::Kind::Given:
            object[levels] = choice.values;
            break;
    }
    object[std::string(keys::kContourLabels)] = labels;
    return object;
}

OrderedJson ColorRangeObject(const ColorRange& range) {
    OrderedJson object = OrderedJson::object();
    object[std::string(keys::kRangeMode)] = NameAt(keys::kRangeModes, static_cast<int>(range.mode));
    if (range.mode == ColorRangeMode::Fixed) {
        object[std::string(keys::kRangeMinimum)] = range.low;
        object[std::string(keys::kRangeMaximum)] = range.high;
    }
    return object;
}

OrderedJson SurfaceObject(const SurfaceAngles& surface) {
    OrderedJson object = OrderedJson::object();
    object[std::string(keys::kAzimuth)] = surface.azimuth;
    object[std::string(keys::kElevation)] = surface.elevation;
    object[std::string(keys::kZoom)] = surface.zoom;
    return object;
}

// Each only where it differs from what its absence means, so that a setup without them is
// written as before they were.
void WriteOptionalKeys(const Setup& setup, OrderedJson& file) {
    if (!setup.parameters.Empty()) {
        file[std::string(keys::kParameters)] = ParametersObject(setup.parameters);
    }
    if (setup.figure.contours) {
        file[std::string(keys::kContours)] =
            ContoursObject(*setup.figure.contours, setup.figure.contourLabels);
    }
    if (setup.figure.colorRange.mode != ColorRangeMode::Auto) {
        file[std::string(keys::kColorRange)] = ColorRangeObject(setup.figure.colorRange);
    }
    if (const auto& view = setup.figure.viewRange) {
        file[std::string(keys::kViewRange)] = {{"x", {view->xLow, view->xHigh}},
                                               {"y", {view->yLow, view->yHigh}}};
    }
    if (setup.surface != SurfaceAngles{}) {
        file[std::string(keys::kSurface)] = SurfaceObject(setup.surface);
    }
}

}  // namespace

std::string WriteSetup(const Setup& setup) {
    OrderedJson file = OrderedJson::object();
    file[std::string(keys::kFormat)] = kSetupFormat;
    file[std::string(keys::kVersion)] = kSetupVersion;
    file[std::string(keys::kExpression)] = setup.expression;
    for (const keys::Axis& axis : keys::kAxes) {
        file[std::string(axis.key)] = AxisObject(setup, axis.first);
    }
    file[std::string(keys::kLogScale)] = setup.logScale;
    file[std::string(keys::kHoleColor)] = ColorText(setup.holeColor);
    file[std::string(keys::kLevels)] = ChooseLevelCount(setup.levels).count;
    file[std::string(keys::kScheme)] = NameAt(SchemeNames(), setup.scheme);
    // Only a map's levels come from it, so that the file reads back.
    const bool fromMap = setup.fromMap && ColorMapAt(setup.scheme) != nullptr;
    file[std::string(keys::kFromMap)] = fromMap;
    file[std::string(keys::kMapReversed)] = fromMap && setup.mapReversed;
    file[std::string(keys::kMix)] = NameAt(MixingModeNames(), ListIndexOf(setup.mix));
    OrderedJson anchors = OrderedJson::array();
    for (int32_t color : setup.anchors) anchors.push_back(ColorText(color));
    file[std::string(keys::kAnchors)] = anchors;
    WriteOptionalKeys(setup, file);
    // Texts that are no UTF-8 (only a Setup made in code holds such) get U+FFFD rather than
    // making a file that would not read back.
    return file.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}
