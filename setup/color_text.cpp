/*
 * Converts colour values to "#RRGGBB" and back, using the colour scale's own splitting and joining
 * of the parts.
 */
#include "setup/color_text.h"

#include <algorithm>
#include <cstdio>

#include "plot/color_scale.h"

std::string ColorText(int32_t color) {
    const Rgb rgb = SplitColor(color);
    // Room for "#", six digits and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

std::optional<int32_t> ColorFromText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // HextoDecimal reads a pair that is no hexadecimal number as 0, so the digits are checked
    // first.
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit)) return std::nullopt;
    // "#FF8000" gives red 255, green 128 and blue 0, so the value is 255 + 256 * 128 = 33023.
    return MakeColor(HextoDecimal(digits.substr(0, 2)), HextoDecimal(digits.substr(2, 2)),
                     HextoDecimal(digits.substr(4, 2)));
}
