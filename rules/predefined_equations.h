#pragma once
// The ready equations of the equations list, with the grid range that choosing one writes.
#include <array>
#include <optional>
#include <string_view>

struct GridRange {
    std::string_view xMin, xMax, yMin, yMax;  // written into the fields as they stand
};

struct PredefinedEquation {
    std::string_view text;
    std::optional<GridRange> range;  // none: the default -5 to 5 in both directions stays
};

const std::array<PredefinedEquation, 12>& PredefinedEquations();
