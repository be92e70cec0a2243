#include "app/command_line.h"

#include <functional>
#include <vector>

#include "app/option_values.h"
#include "plot/color_presets.h"
#include "plot/number_reading.h"
#include "rules/predefined_equations.h"

namespace {

using Problem = std::optional<std::string>;
using ValueReader = std::function<Problem(CommandLineOptions&, std::string_view value)>;

struct OptionRule {
    std::string_view name;
    bool takesValue;
    ValueReader read;  // for a flag, called with an empty value
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

Problem ReadAxis(std::optional<AxisFields>& target, std::string_view value) {
    const std::vector<std::string_view> parts = SplitAt(value, ':');
    const bool numbers = parts.size() == 3 && (parts[0].empty() || ParseWholeNumber(parts[0])) &&
                         (parts[1].empty() || ParseWholeNumber(parts[1])) &&
                         (parts[2].empty() || WholeNumber(parts[2], 1, INT16_MAX));
    if (!numbers) {
        return "expected MIN:MAX:LINES (two numbers and a whole number of lines from 1 to 32767, "
               "any of them left empty), got " +
               Quoted(value);
    }
    target = AxisFields{std::string(parts[0]), std::string(parts[1]), std::string(parts[2])};
    return std::nullopt;
}

Problem ReadFileName(std::optional<std::string>& target, std::string_view value) {
    if (value.empty()) return "expected a file name";
    target = std::string(value);
    return std::nullopt;
}

const std::vector<OptionRule>& OptionRules() {
    static const std::vector<OptionRule> rules{
        {"scheme", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.scheme = IndexOfName(SchemeNames(), v);
             if (o.scheme) return std::nullopt;
             return "expected one of " + NameList(SchemeNames()) + ", got " + Quoted(v);
         }},
        {"mix", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.mix = IndexOfName(MixingModeNames(), v);
             if (o.mix) return std::nullopt;
             return "expected one of " + NameList(MixingModeNames()) + ", got " + Quoted(v);
         }},
        {"levels", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.levels = WholeNumber(v, 2, 200);
             if (o.levels) return std::nullopt;
             return "expected a whole number from 2 to 200, got " + Quoted(v);
         }},
        {"equation", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             const int last = static_cast<int>(PredefinedEquations().size()) - 1;
             o.equation = WholeNumber(v, 0, last);
             if (o.equation) return std::nullopt;
             return "expected a whole number from 0 to " + std::to_string(last) + ", got " +
                    Quoted(v);
         }},
        {"expression", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.expression = std::string(v);
             return std::nullopt;
         }},
        {"x", true, [](CommandLineOptions& o, std::string_view v) { return ReadAxis(o.x, v); }},
        {"y", true, [](CommandLineOptions& o, std::string_view v) { return ReadAxis(o.y, v); }},
        {"log", false,
         [](CommandLineOptions& o, std::string_view) -> Problem {
             o.logScale = true;
             return std::nullopt;
         }},
        {"hole-color", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.holeColor = ColorValue(v);
             if (o.holeColor) return std::nullopt;
             return "expected a colour #RRGGBB, got " + Quoted(v);
         }},
        {"calculate", false,
         [](CommandLineOptions& o, std::string_view) -> Problem {
             o.calculate = true;
             return std::nullopt;
         }},
        {"render", true,
         [](CommandLineOptions& o, std::string_view v) { return ReadFileName(o.renderFile, v); }},
        {"size", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.size = SizeValue(v);
             if (o.size) return std::nullopt;
             return "expected WIDTHxHEIGHT in pixels, each from 1 to " +
                    std::to_string(kMaxRenderSide) + ", got " + Quoted(v);
         }},
        {"csv", true,
         [](CommandLineOptions& o, std::string_view v) { return ReadFileName(o.csvFile, v); }},
        {"figure", true,
         [](CommandLineOptions& o, std::string_view v) { return ReadFileName(o.figureFile, v); }},
        {"title", true,
         [](CommandLineOptions& o, std::string_view v) -> Problem {
             o.title = std::string(v);
             return std::nullopt;
         }},
        {"explore", false,
         [](CommandLineOptions& o, std::string_view) -> Problem {
             o.explore = true;
             return std::nullopt;
         }},
        {"help", false,
         [](CommandLineOptions& o, std::string_view) -> Problem {
             o.help = true;
             return std::nullopt;
         }},
        {"version", false,
         [](CommandLineOptions& o, std::string_view) -> Problem {
             o.version = true;
             return std::nullopt;
         }},
    };
    return rules;
}

const OptionRule* FindRule(std::string_view name) {
    for (const OptionRule& rule : OptionRules()) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    ParsedCommandLine parsed;
    CommandLineOptions& o = parsed.options;
    for (size_t k = 0; k < arguments.size(); ++k) {
        const std::string_view argument = arguments[k];
        if (!argument.starts_with("--") || argument.size() == 2) {
            parsed.error = "unexpected argument " + Quoted(argument);
            return parsed;
        }
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(2, equals - 2);
        const OptionRule* rule = FindRule(name);
        const std::string option = "--" + std::string(name);
        if (rule == nullptr) {
            parsed.error = "unknown option " + Quoted(option);
            return parsed;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!rule->takesValue) {
                parsed.error = option + " takes no value";
                return parsed;
            }
            value = argument.substr(equals + 1);
        } else if (rule->takesValue) {
            if (k + 1 == arguments.size()) {
                parsed.error = option + " needs a value";
                return parsed;
            }
            value = arguments[++k];
        }
        if (Problem problem = rule->read(o, value)) {
            parsed.error = option + ": " + *problem;
            return parsed;
        }
        if (o.help || o.version) return parsed;
    }
    if (o.size && !o.renderFile && !o.figureFile)
        parsed.error = "--size needs --render or --figure";
    if (o.title && !o.figureFile) parsed.error = "--title needs --figure";
    if (o.explore && o.WithoutWindow()) {
        parsed.error = "--explore opens a window, so it cannot go with --render, --csv or --figure";
    }
    return parsed;
}
