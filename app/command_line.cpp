#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <vector>

#include "plot/color_presets.h"
#include "plot/number_reading.h"
#include "window/predefined_equations.h"

namespace {

using Problem = std::optional<std::string>;
using ValueReader = std::function<Problem(CommandLineOptions&, std::string_view value)>;

struct OptionSpec {
    std::string_view name;
    bool takesValue;
    ValueReader read;  // for a flag, called with an empty value
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

template <typename Names>
std::optional<int> IndexOfName(const Names& names, std::string_view wanted) {
    for (size_t k = 0; k < names.size(); ++k) {
        if (SameLetters(names[k], wanted)) return static_cast<int>(k);
    }
    return std::nullopt;
}

template <typename Names>
std::string NameList(const Names& names) {
    std::string list;
    for (size_t k = 0; k < names.size(); ++k) {
        if (k > 0) list += ", ";
        list += std::string(names[k]);
    }
    return list;
}

std::array<std::string_view, 4> SchemeNames() {
    std::array<std::string_view, 4> names{};
    for (size_t k = 0; k < names.size(); ++k) names[k] = ColorPresets()[k].name;
    return names;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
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

std::optional<int32_t> ColorValue(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (error != std::errc() || end != text.data() + 7) return std::nullopt;
    const int32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red + 256 * green + 65536 * blue;
}

std::optional<PixelSize> SizeValue(std::string_view text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber(text.substr(0, cross), 1, kMaxRenderSide);
    const auto height = WholeNumber(text.substr(cross + 1), 1, kMaxRenderSide);
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

Problem ReadFileName(std::optional<std::string>& target, std::string_view value) {
    if (value.empty()) return "expected a file name";
    target = std::string(value);
    return std::nullopt;
}

const std::vector<OptionSpec>& OptionSpecs() {
    static const std::vector<OptionSpec> specs{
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
    return specs;
}

const OptionSpec* FindSpec(std::string_view name) {
    for (const OptionSpec& spec : OptionSpecs()) {
        if (spec.name == name) return &spec;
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
        const OptionSpec* spec = FindSpec(name);
        const std::string option = "--" + std::string(name);
        if (spec == nullptr) {
            parsed.error = "unknown option " + Quoted(option);
            return parsed;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!spec->takesValue) {
                parsed.error = option + " takes no value";
                return parsed;
            }
            value = argument.substr(equals + 1);
        } else if (spec->takesValue) {
            if (k + 1 == arguments.size()) {
                parsed.error = option + " needs a value";
                return parsed;
            }
            value = arguments[++k];
        }
        if (Problem problem = spec->read(o, value)) {
            parsed.error = option + ": " + *problem;
            return parsed;
        }
        if (o.help || o.version) return parsed;
    }
    if (o.size && !o.renderFile) parsed.error = "--size needs --render";
    return parsed;
}

std::string UsageText() {
    const std::string last = std::to_string(PredefinedEquations().size() - 1);
    std::string mixes;
    for (std::string_view name : MixingModeNames()) mixes += "\n\"" + std::string(name) + "\"";
    const std::array<std::pair<std::string_view, std::string>, 15> rows{{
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
        {"--render FILE",
         "calculate without showing a window and write the plot\nimage to FILE (format from its "
         "extension, PNG otherwise)"},
        {"--size WIDTHxHEIGHT", "with --render: the plot's size in pixels"},
        {"--csv FILE",
         "calculate without showing a window and write the grid\nvalues to FILE as CSV (x,y,z; z "
         "empty for a hole)"},
        {"--help", "show this help and exit"},
        {"--version", "show the version and exit"},
    }};
    std::string text =
        "Usage: zephyl [OPTIONS]\n"
        "Plots a function f(x,y) as a coloured level map. The options set the window's controls;\n"
        "without --render or --csv the window opens with them.\n\n";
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
