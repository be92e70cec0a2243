#pragma once
// Colours as the texts "#RRGGBB" that files and options write them in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "#RRGGBB" of a colour value (red + 256 * green + 65536 * blue), with capital hex digits.
std::string ColorText(int32_t color);

// The colour value of "#RRGGBB" (hex digits in either case); nullopt for any other text.
std::optional<int32_t> ColorFromText(std::string_view text);
