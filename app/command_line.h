#pragma once
// The options of `zephyl [OPTIONS]`: what they ask for, read from the arguments without touching
// the window, so that a bad option is reported before any window exists.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/color_range.h"
#include "plot/contours.h"
#include "plot/parameters.h"
#include "setup/setup.h"

// The texts for one direction's Minimum, Maximum and # of lines fields; an empty text leaves that
// field as it is.
struct AxisFields {
    std::string minimum, maximum, lines;
};

struct PixelSize {
    int width = 0, height = 0;
};

struct CommandLineOptions {
    std::optional<int> scheme;  // index in the colour scheme list
    std::optional<int> mix;     // index in the mixing mode list
    std::optional<int> levels;
    std::optional<int> equation;
    std::optional<std::string> expression;
    std::optional<AxisFields> x, y;
    bool logScale = false;
    std::optional<int32_t> holeColor;  // colour value: red + 256 * green + 65536 * blue
    bool calculate = false;
    std::optional<std::string> renderFile, csvFile, figureFile;
    std::optional<std::string> surfaceFile;  // the surface figure
    std::optional<SurfaceAngles> view;       // its angles; the setup's otherwise
    std::optional<PixelSize> size;
    std::optional<std::string> title;       // of the figure; the expression when not given
    std::optional<ColorRange> zrange;       // what the levels of a figure or plot file run over
    bool explore = false;                   // open the exploring view with the window
    std::optional<ContourChoice> contours;  // in the figure and the exploring view
    bool contourLabels = false;
    ParameterSet parameters;              // for the file runs and the exploring view
    std::optional<ParameterSweep> sweep;  // a frame of each file for each value

    std::optional<std::string> setupFile;  // applied before the other options
    bool setupFileOpened = false;  // setupFile was named alone: the window works on it (Save Setup)
    std::optional<::Setup> setup;  // read from setupFile by ParseCommandLine
    std::vector<std::string> setupNotes;       // what was left out of it
    std::optional<std::string> saveSetupFile;  // where the setup the options made goes

    bool help = false, version = false;
    bool functions = false;  // list the language's operators and functions

    // The program calculates, writes its files and ends without showing a window.
    bool WithoutWindow() const {
        return renderFile.has_value() || csvFile.has_value() || figureFile.has_value() ||
               surfaceFile.has_value() || saveSetupFile.has_value();
    }
};

struct ParsedCommandLine {
    CommandLineOptions options;
    std::optional<std::string> error;  // one line, without the program's name
};

// The arguments after the program's name, by the usual conventions (one argument that is no
// option names a setup file to open): a value as the next argument
// or after "=" (--levels 20, --levels=20), "-h" for --help, "--" ending the options. A value
// written like an option must follow "=" (--csv=--log). --help and --version end the reading.
// Values are taken byte for byte, whatever their encoding. The file of --setup is read here too,
// so that a bad one is reported before any window exists.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

std::string UsageText();
std::string VersionText();
