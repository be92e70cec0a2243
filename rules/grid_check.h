#pragma once
// Whether a grid can be sampled as its fields describe it: the one check that both the Calculate
// command and the command line apply before sampling.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One direction of the grid as Calculate reads it, beside the texts of the fields it comes from.
struct AxisReading {
    int16_t lines = 0;
    double minimum = 0, spacing = 0;
    std::string minimumText, maximumText, spacingText;
};

// What makes one direction unusable, as one line that begins with `name` ("--x", "X-direction");
// nullopt for a usable direction. The spacing is read back from its field, which shows 4
// decimals: more than one line with a spacing that reads as 0 puts every line at the minimum.
std::optional<std::string> AxisProblem(std::string_view name, const AxisReading& axis);
