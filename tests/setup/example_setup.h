#pragma once
// A setup whose every setting differs from the window's start-up, and its file's text.
#include <string>
#include <string_view>

#include "setup/setup.h"
#include "tests/setup/setup_printer.h"

inline Setup ExampleSetup() {
    Setup setup;
    setup.expression = "sin(x*y) / (1 + x^2) + \"π\"";
    setup.gridFields = {"-2.5", "7", "0.5", "20", "-1E3", "1000", "40", "51"};
    setup.logScale = true;
    setup.holeColor = 0x804020;  // red 0x20, green 0x40, blue 0x80
    setup.levels = "37";
    setup.scheme = 2;
    setup.mix = MixMode::ThreeColorManual;
    setup.anchors = {0x800000, 0x008000, 0x00FFFF, 0x0000FF, 0x408040};
    return setup;
}

inline constexpr std::string_view kExampleSetupText = R"({
  "format": "zephyl-setup",
  "version": 1,
  "expression": "sin(x*y) / (1 + x^2) + \"π\"",
  "x": {
    "minimum": "-2.5",
    "maximum": "7",
    "spacing": "0.5",
    "lines": "20"
  },
  "y": {
    "minimum": "-1E3",
    "maximum": "1000",
    "spacing": "40",
    "lines": "51"
  },
  "logScale": true,
  "holeColor": "#204080",
  "levels": 37,
  "scheme": "Earth",
  "fromMap": false,
  "mapReversed": false,
  "mix": "3 Color Manual Mix",
  "anchors": [
    "#000080",
    "#008000",
    "#FFFF00",
    "#FF0000",
    "#408040"
  ]
}
)";

// The example's text with more members (`"key": value, ...`) after the anchors, where the
// optional keys are written.
inline std::string ExampleWithMembers(std::string_view members) {
    std::string text(kExampleSetupText);
    const std::size_t end = text.rfind("\n  ]");
    text.insert(end + 4, ",\n  " + std::string(members));
    return text;
}
