// The text of --help and --version.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/option_values.h"
#include "plot/color_presets.h"
#include "rules/predefined_equations.h"

std::string UsageText() {
    const std::string last = std::to_string(PredefinedEquations().size() - 1);
    std::string mixes;
    for (std::string_view name : MixingModeNames()) mixes += "\n\"" + std::string(name) + "\"";
    const std::array<std::pair<std::string_view, std::string>, 18> rows{{
        {"--equation N", "choose pre-defined equation N (0 to " + last + ")"},
        {"--expression TEXT", "the function f(x,y) to plot"},
        {"--x=MIN:MAX:LINES",
         "X minimum, maximum and # of lines\n(a part left empty keeps its field)"},
        {"--y=MIN:MAX:LINES", "the same for Y"},
        {"--levels N", "number of colour levels (2 to 200)"},
        {"--scheme NAME", "colour scheme: " + NameList(SchemeNames())},
        {"--mix NAME", "colour mixing, one of:" + mixes},
        {"--log", "tick Log Scale"},
        {"--hole-color #RRGGBB", "colour of the points without a value"},
        {"--calculate", "press Calculate once the window is shown"},
        {"--explore", "open the exploring view with the window"},
        {"--render FILE",
         "calculate without showing a window and write the plot\nimage to FILE (format from its "
         "extension, PNG otherwise)"},
        {"--figure FILE",
         "calculate without showing a window and write the figure\n(map, axes, title, colour bar) "
         "to FILE: SVG, PDF or an\nimage format, by its extension (PNG otherwise)"},
        {"--title TEXT", "with --figure: the figure's title (the expression\notherwise)"},
        {"--size WIDTHxHEIGHT",
         "with --render: the plot's size in pixels; with --figure:\nthe figure's (800x600 "
         "otherwise)"},
        {"--csv FILE",
         "calculate without showing a window and write the grid\nvalues to FILE as CSV (x,y,z; z "
         "empty for a hole)"},
        {"--help", "show this help and exit"},
        {"--version", "show the version and exit"},
    }};
    std::string text =
        "Usage: zephyl [OPTIONS]\n"
        "Plots a function f(x,y) as a coloured level map. The options set the window's controls;\n"
        "without --render, --csv or --figure the window opens with them.\n\n";
    constexpr size_t kTextColumn = 26;
    for (const auto& [option, description] : rows) {
        std::string left = "  " + std::string(option);
        for (std::string_view line : SplitAt(description, '\n')) {
            left.resize(std::max(left.size() + 1, kTextColumn), ' ');
            text += left + std::string(line) + "\n";
            left.clear();
        }
    }
    return text +
           "\nExit status: 0 on success, 1 when Calculate refuses or a file cannot be written,\n"
           "2 for a bad option.\n";
}

std::string VersionText() {
    return "zephyl " ZEPHYL_VERSION "\n";
}
