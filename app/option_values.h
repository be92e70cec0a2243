#pragma once
// Reading the values of the command line's options, each to what it means or nullopt.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

// An integer from low to high written in plain digits (an optional "-"), nothing else.
std::optional<int> WholeNumber(std::string_view text, int low, int high);

// The position of the name in names, letter case aside.
std::optional<int> IndexOfName(std::span<const std::string_view> names, std::string_view wanted);

// "A, B, C".
std::string NameList(std::span<const std::string_view> names);

// The parts between the separators; as many as separators plus one.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// "WIDTHxHEIGHT", each from 1 to kLargestFigureSide.
std::optional<PixelSize> SizeValue(std::string_view text);

// "AZ:EL" or "AZ:EL:ZOOM": the surface's azimuth (any number of degrees), its elevation (-90 to 90
// degrees) and zoom (kMinSurfaceZoom to kMaxSurfaceZoom, 1 when not given).
std::optional<SurfaceAngles> ViewValue(std::string_view text);

// "edges" (letter case aside): the colour bands' edges; plain digits: that many nice levels, 1 to
// kMostContourLevels; otherwise numbers between commas, the levels themselves ("0.1,0.5,1"), at
// most kMostContourLevels of them.
std::optional<ContourChoice> ContourChoiceValue(std::string_view text);
