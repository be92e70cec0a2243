// The text of --help and --version.
#include <algorithm>
#include <string>

#include "app/command_line.h"
#include "app/option_table.h"
#include "app/option_values.h"

namespace {

// The width of the left column: help text starts after this many characters, unless a label is too
// long for it.
constexpr size_t kHelpColumn = 26;

// "-h, --help", "--levels N", "--x=MIN:MAX:LINES".
std::string OptionLabel(const OptionRule& rule) {
    std::string label = rule.shortName != '\0' ? std::string{'-', rule.shortName, ',', ' '} : "";
    label += "--" + std::string(rule.name);
    if (rule.valueName.empty()) return label;
    return label + (rule.shown == ValueShown::AfterEquals ? "=" : " ") +
           std::string(rule.valueName);
}

}  // namespace

// Builds the option list from the table in its row order, so a new row shows up here without a
// change. A help text without "\n", even an empty one, still gives one line.
std::string UsageText() {
    std::string text =
        "Usage: zephyl [OPTIONS] [FILE.zephyl]\n"
        "Plots a function f(x,y) as a coloured level map. The options set the window's controls;\n"
        "without --render, --csv, --figure, --surface or --save-setup the window opens with\n"
        "them. A setup FILE.zephyl opens in the window, as --setup FILE sets it, and Save\n"
        "Setup (Ctrl+S) writes to it.\n\n";
    for (const OptionRule& rule : OptionRules()) {
        std::string left = "  " + OptionLabel(rule);
        for (std::string_view line : SplitAt(rule.help, '\n')) {
            // Pads to the help column but keeps at least one space after a long label: "  --levels
            // N" grows from 12 to 26 characters, a left side of 30 to 31.
            left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
            text += left + std::string(line) + "\n";
            // Emptied so that the next line of the same help is indented by spaces alone.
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
