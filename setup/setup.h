#pragma once
// Setup: every setting that decides a plot, as one plain value. The texts are held as the user
// typed them, so that a setup put back into the window gives its fields exactly their old texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "plot/color_range.h"
#include "plot/color_scale.h"
#include "plot/contour_levels.h"
#include "plot/parameters.h"
#include "rules/grid_fields.h"

inline constexpr int kAnchorCount = 5;
// The longest text a field of the window holds, in UTF-16 units (QLineEdit's limit): a longer one
// would be cut when the setup is applied.
inline constexpr std::size_t kMaxSetupTextLength = 32767;

// How a surface view looks at the function, in degrees: turned about the vertical axis by
// azimuth, lifted by elevation (-90 to 90), and magnified by zoom (0.1 to 10).
struct SurfaceAngles {
    double azimuth = -60;
    double elevation = 30;
    double zoom = 1;

    bool operator==(const SurfaceAngles&) const = default;
};
inline constexpr double kMinElevation = -90;
inline constexpr double kMaxElevation = 90;
inline constexpr double kMinSurfaceZoom = 0.1;
inline constexpr double kMaxSurfaceZoom = 10;

// The x and y values a view shows, each low below high.
struct ViewSpans {
    double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;

    bool operator==(const ViewSpans&) const = default;
};

// What the figures and the exploring view draw beyond the main window's plot, which ignores them.
struct FigureSettings {
    std::optional<ContourChoice> contours;  // none: no contour lines
    bool contourLabels = false;             // of the contour lines, when there are some
    ColorRange colorRange;                  // what the levels run over; Auto: the grid's range
    std::optional<ViewSpans> viewRange;     // of the exploring view; none: the grid's range

    bool operator==(const FigureSettings&) const = default;
};

struct Setup {
    std::string expression;
    // The eight grid fields' texts, by GridField.
    std::array<std::string, kGridFieldCount> gridFields;
    bool logScale = false;
    // Colour values, red + 256 * green + 65536 * blue.
    int32_t holeColor = 0;
    // The Levels field's text; the window reads it with ChooseLevelCount.
    std::string levels = "100";
    // Index in SchemeNames(), the scheme list: the presets, then the colour maps.
    int scheme = 0;
    // The levels are the scheme's colour map (from choosing it until the mix or an anchor is
    // changed), run from its top down when reversed; false for a preset.
    bool fromMap = false;
    bool mapReversed = false;
    MixMode mix = MixMode::ThreeColorAutomatic;
    // Of the anchor buttons pic1(0) to pic1(4): first, middle, last, then the two quarters.
    std::array<int32_t, kAnchorCount> anchors{};
    // The values of the expression's parameters (its names that are neither x nor y), for the
    // exploring view and the file runs; the main window plots every such name as Empty.
    ParameterSet parameters;
    FigureSettings figure;
    SurfaceAngles surface;

    bool operator==(const Setup&) const = default;
};
