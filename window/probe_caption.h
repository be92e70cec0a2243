#pragma once
// The text of a readout under the pointer: x, y and the function's value there.
#include <optional>
#include <string>

// "x = 1.5, y = 2, z = 0.9975" with z through NumString, or "..., z = undefined" without a value.
std::string ProbeCaption(float X, float Y, std::optional<double> z);
