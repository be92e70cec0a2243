#pragma once
// The options of `zephyl`, a row each: names, value, help line and how the value is read. Adding
// an option is adding its row here and its field to CommandLineOptions.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"

// What is wrong with a value, in words that follow "--name: "; nullopt for a good value.
using OptionProblem = std::optional<std::string>;
using ValueReader = std::function<OptionProblem(CommandLineOptions&, std::string_view value)>;

// How the help text writes the value after the name.
enum class ValueShown { Spaced, AfterEquals };  // --levels N, --x=MIN:MAX:LINES

struct OptionRule {
    std::string_view name;       // without the leading "--"
    char shortName = '\0';       // a flag's one-letter name, '\0' for none
    std::string_view valueName;  // empty for a flag
    ValueShown shown = ValueShown::Spaced;
    std::string help;  // "\n" starts a new line of the help text
    ValueReader read;  // a flag's reader gets an empty value
};

std::span<const OptionRule> OptionRules();

// The option of that long name, or null.
const OptionRule* FindOption(std::string_view name);
