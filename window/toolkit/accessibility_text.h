#pragma once
// What a screen reader hears for the controls whose meaning is a picture: colours and readouts.
#include <QString>
#include <cstdint>
#include <string_view>

// "red 255, green 0, blue 0" for a colour value.
QString ColorDescription(int32_t colorValue);

// A readout caption, then the z range; line breaks inside a caption are read as commas, and an
// empty caption is left out.
QString ReadoutDescription(std::string_view readout, std::string_view zRange);
