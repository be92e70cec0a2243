#pragma once
// The keys of the setup file, shared by its reader and its writer.
#include <array>
#include <string_view>

#include "rules/grid_fields.h"

namespace setup_keys {

inline constexpr std::string_view kFormat = "format";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kExpression = "expression";
inline constexpr std::string_view kLogScale = "logScale";
inline constexpr std::string_view kHoleColor = "holeColor";
inline constexpr std::string_view kLevels = "levels";
inline constexpr std::string_view kScheme = "scheme";
inline constexpr std::string_view kFromMap = "fromMap";
inline constexpr std::string_view kMapReversed = "mapReversed";
inline constexpr std::string_view kMix = "mix";
inline constexpr std::string_view kAnchors = "anchors";
// Optional keys: left out, their settings keep their defaults.
inline constexpr std::string_view kParameters = "parameters";
inline constexpr std::string_view kContours = "contours";
inline constexpr std::string_view kContourLevels = "levels";
inline constexpr std::string_view kContourLabels = "labels";
inline constexpr std::string_view kBandEdges = "edges";  // the levels at the colour bands' edges
inline constexpr std::string_view kColorRange = "colorRange";
inline constexpr std::string_view kRangeMode = "mode";
inline constexpr std::string_view kRangeMinimum = "minimum";
inline constexpr std::string_view kRangeMaximum = "maximum";
// The modes of ColorRangeMode in its order, as --zrange names them.
inline constexpr std::array<std::string_view, 4> kRangeModes = {"auto", "fixed", "robust",
                                                                "symmetric"};
inline constexpr std::string_view kViewRange = "viewRange";  // its spans are "x" and "y"
inline constexpr std::string_view kSurface = "surface";
inline constexpr std::string_view kAzimuth = "azimuth";
inline constexpr std::string_view kElevation = "elevation";
inline constexpr std::string_view kZoom = "zoom";

// One direction's object ("x", "y") and the GridField of its first field, the minimum.
struct Axis {
    std::string_view key;
    GridField first;
};
inline constexpr std::array<Axis, 2> kAxes = {{{"x", kXMin}, {"y", kYMin}}};
// The keys of a direction's fields, in GridField order from its minimum.
inline constexpr std::array<std::string_view, 4> kAxisFields = {"minimum", "maximum", "spacing",
                                                                "lines"};

}  // namespace setup_keys
