/*
 * Holds the table of command line options: each row joins an option's names and help text with a
 * reader that turns one value text into a field of CommandLineOptions, or returns the words of
 * what is wrong with it. ParseCommandLine registers the rows with Qt's parser, then runs the
 * readers in the table's order, not the order typed, and stops at the first problem. A reader
 * judges its own value only; rules between options are checked after all readers have run. The
 * table is built once, on first use, and shared by every lookup.
 */
#include "app/option_table.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <cmath>
#include <vector>

#include "app/option_values.h"
#include "engine/ascii_case.h"
#include "figure/figure_output.h"
#include "plot/color_presets.h"
#include "plot/number_reading.h"
#include "rules/echoed_text.h"
#include "rules/predefined_equations.h"
#include "setup/color_text.h"
#include "window/file_export.h"

namespace {

// Checks the form of the three parts but keeps them as typed, because SetAxis puts the texts into
// the window's fields. For "0:10:" the minimum is "0", the maximum "10" and the lines text is
// empty, so SetAxis leaves that field alone. Whether the resulting grid is usable is decided later
// by GridProblem, once the fields are filled.
OptionProblem ReadAxis(std::optional<AxisFields>& target, std::string_view value) {
    const std::vector<std::string_view> parts = SplitAt(value, ':');
    // The size test must come first: it short-circuits the rest, so parts is not indexed when the
    // value has fewer than three parts.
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

// Accepts "-" like any other name; whether several outputs claim standard output is settled in
// ProblemOfCombination. An empty name, as from "--csv=", is refused here because later code only
// asks whether the optional has a value.
OptionProblem ReadFileName(std::optional<std::string>& target, std::string_view value) {
    if (value.empty()) return "expected a file name";
    target = std::string(value);
    return std::nullopt;
}

enum class Writes { Images, Figures };  // figures may also be SVG and PDF documents

// A file name whose extension names a format that is written.
OptionProblem ReadOutputFileName(std::optional<std::string>& target, std::string_view value,
                                 Writes writes) {
    // Stores the name before its extension is judged, so the refusal further down has to take it
    // back.
    if (OptionProblem problem = ReadFileName(target, value)) return problem;
    const QByteArray name(value.data(), static_cast<qsizetype>(value.size()));
    // True for the formats drawn as documents rather than as pixels.
    const bool document = FigureFormatFor(QFile::decodeName(name)) != FigureFormat::Raster;
    // A document format counts only for figures. For a plot image the same name still has to pass
    // WritableImageFormat.
    if ((writes == Writes::Figures && document) || WritableImageFormat(name)) return std::nullopt;
    target.reset();
    return std::string(writes == Writes::Figures ? "no figure" : "no image") +
           " writer for the extension of " + Quoted(value) + "; the extensions written are " +
           (writes == Writes::Figures ? "svg, pdf, " : "") + WritableImageExtensions() +
           " (a name without one is written as PNG)";
}

// "auto", "robust", "symmetric" or MIN:MAX, two numbers with MIN below MAX.
OptionProblem ReadColorRange(std::optional<ColorRange>& target, std::string_view value) {
    // The two arrays run in parallel: the position found in kModes picks the mode in kModeOf, so a
    // new name needs its mode at the same index.
    constexpr std::array<std::string_view, 3> kModes = {"auto", "robust", "symmetric"};
    constexpr std::array<ColorRangeMode, 3> kModeOf = {ColorRangeMode::Auto, ColorRangeMode::Robust,
                                                       ColorRangeMode::Symmetric};
    if (const std::optional<int> mode = IndexOfName(kModes, value)) {
        target = ColorRange{kModeOf[static_cast<size_t>(*mode)]};
        return std::nullopt;
    }
    // Reached only when the value is none of the three names, so it must be MIN:MAX. With any
    // other number of parts both ends stay empty and the message below is returned.
    const std::vector<std::string_view> parts = SplitAt(value, ':');
    const std::optional<double> low = parts.size() == 2 ? ParseWholeNumber(parts[0]) : std::nullopt;
    const std::optional<double> high =
        parts.size() == 2 ? ParseWholeNumber(parts[1]) : std::nullopt;
    // Equal ends are refused, since the range needs a width. The width itself must also be finite:
    // -1e308:1e308 has two valid ends, but their difference overflows to infinity. That the ends
    // are above 0 with --log is checked in ProblemOfCombination, as it depends on another option.
    if (low && high && *low < *high && std::isfinite(*high - *low)) {
        target = ColorRange{ColorRangeMode::Fixed, *low, *high};
        return std::nullopt;
    }
    return "expected auto, robust, symmetric or MIN:MAX (two numbers, MIN below MAX), got " +
           Quoted(value);
}

// NAME=VALUE, or NAME=FIRST:LAST:FRAMES for a frame of each file at each of FRAMES values.
OptionProblem ReadParameter(CommandLineOptions& o, std::string_view value) {
    // Only the first "=" divides the value. Without one, substr takes the whole value as the name
    // and number stays empty; the test below then refuses it.
    const size_t equals = value.find('=');
    const std::string_view name = value.substr(0, equals);
    const std::string_view number =
        equals == std::string_view::npos ? std::string_view() : value.substr(equals + 1);
    if (equals == std::string_view::npos || !IsParameterName(name)) {
        return "expected NAME=VALUE or NAME=FIRST:LAST:FRAMES (NAME a letter, then letters, "
               "digits or _), got " +
               Quoted(value);
    }
    if (IsCoordinateName(name))
        return Quoted(name) + " is a coordinate of the grid, not a parameter";
    // A single number is tried first; only a text that is not one is read as a sweep.
    if (const std::optional<double> single = ParseWholeNumber(number)) {
        o.parameters.Set(name, *single);
        // The later value wins: after a=0:1:5, a=2 drops the sweep and leaves a at 2. Names are
        // compared without regard to case, so A=2 ends a sweep of a as well.
        if (o.sweep && EqualsIgnoringAsciiCase(o.sweep->name, name)) o.sweep.reset();
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = SplitAt(number, ':');
    const std::optional<double> first =
        parts.size() == 3 ? ParseWholeNumber(parts[0]) : std::nullopt;
    const std::optional<double> last =
        parts.size() == 3 ? ParseWholeNumber(parts[1]) : std::nullopt;
    const std::optional<int> frames =
        parts.size() == 3 ? WholeNumber(parts[2], 1, kMostFrames) : std::nullopt;
    if (!first || !last || !frames) {
        return "expected a number or FIRST:LAST:FRAMES (two numbers and a whole number of frames "
               "from 1 to " +
               std::to_string(kMostFrames) + ") after " + Quoted(std::string(name) + "=") +
               ", got " + Quoted(number);
    }
    // A second sweep of the same name replaces the first, while one of another name is refused.
    // Since a plain value ends a sweep, a=0:1:5, then a=3, then b=0:1:5 is accepted.
    if (o.sweep && !EqualsIgnoringAsciiCase(o.sweep->name, name)) {
        return "only one parameter can run over frames; " + Quoted(o.sweep->name) + " already does";
    }
    // FIRST and LAST are not compared, so a sweep may run downwards (1:0:5) or stand still.
    o.sweep = ParameterSweep{std::string(name), *first, *last, *frames};
    // The swept name also gets a plain value, its first, so the parameter set is never without it:
    // a=0:1:5 sets a to 0.
    o.parameters.Set(name, *first);
    return std::nullopt;
}

// Makes the reader of an option without a value. The member pointer is captured by value, as the
// reader outlives this call. ReadValues calls it once, with an empty text, however often the flag
// was given; it can only switch the flag on.
ValueReader SetFlag(bool CommandLineOptions::*flag) {
    return [flag](CommandLineOptions& o, std::string_view) -> OptionProblem {
        o.*flag = true;
        return std::nullopt;
    };
}

// Each name starts with its own line break, so the list can follow straight after "one of:" in the
// help.
std::string MixingModeLines() {
    std::string lines;
    for (std::string_view name : MixingModeNames()) lines += "\n\"" + std::string(name) + "\"";
    return lines;
}

// The presets on the first line, the colour maps on the next.
std::string SchemeLines() {
    // The split relies on SchemeNames listing the presets before the colour maps, and on it having
    // at least as many names as there are presets.
    const std::span<const std::string_view> names = SchemeNames();
    const size_t presets = ColorPresets().size();
    return "colour scheme: " + NameList(names.first(presets)) + ",\n" +
           NameList(names.subspan(presets));
}

// An empty value name is what marks a flag: ParserOption then registers it without a value and
// ProblemOfLongOption refuses "=". A '\0' short name means there is none. Row order decides which
// of several bad values is reported: "--levels 1 --equation x" complains about --equation, whose
// row comes first.
std::vector<OptionRule> MakeOptionRules() {
    // Equations are numbered from 0, so the last index is one less than their count. The reader
    // captures it by value because it runs long after this function has returned.
    const int lastEquation = static_cast<int>(PredefinedEquations().size()) - 1;
    return {
        {"equation", '\0', "N", ValueShown::Spaced,
         "choose pre-defined equation N (0 to " + std::to_string(lastEquation) + ")",
         [lastEquation](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             // The optional serves as both result and verdict: a refused text leaves it empty, and
             // the next line tests just that. The readers below that assign and then test work the
             // same way.
             o.equation = WholeNumber(v, 0, lastEquation);
             if (o.equation) return std::nullopt;
             return "expected a whole number from 0 to " + std::to_string(lastEquation) + ", got " +
                    Quoted(v);
         }},
        {"expression", '\0', "TEXT", ValueShown::Spaced, "the function f(x,y) to plot",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             // Any text is taken, even an empty one, which then clears the field in ApplyOptions;
             // the expression is not parsed here.
             o.expression = std::string(v);
             return std::nullopt;
         }},
        {"x", '\0', "MIN:MAX:LINES", ValueShown::AfterEquals,
         "X minimum, maximum and # of lines\n(a part left empty keeps its field)",
         [](CommandLineOptions& o, std::string_view v) { return ReadAxis(o.x, v); }},
        {"y", '\0', "MIN:MAX:LINES", ValueShown::AfterEquals, "the same for Y",
         [](CommandLineOptions& o, std::string_view v) { return ReadAxis(o.y, v); }},
        {"levels", '\0', "N", ValueShown::Spaced, "number of colour levels (2 to 200)",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             o.levels = WholeNumber(v, 2, 200);
             if (o.levels) return std::nullopt;
             return "expected a whole number from 2 to 200, got " + Quoted(v);
         }},
        {"scheme", '\0', "NAME", ValueShown::Spaced, SchemeLines(),
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             // Stores the position in SchemeNames, which ApplyOptions hands to the window's list
             // as its index, so both must keep the same order.
             o.scheme = IndexOfName(SchemeNames(), v);
             if (o.scheme) return std::nullopt;
             return "expected one of " + NameList(SchemeNames()) + ", got " + Quoted(v);
         }},
        {"mix", '\0', "NAME", ValueShown::Spaced, "colour mixing, one of:" + MixingModeLines(),
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             // As with the scheme, the position is the index ApplyOptions selects in the mixing
             // list.
             o.mix = IndexOfName(MixingModeNames(), v);
             if (o.mix) return std::nullopt;
             return "expected one of " + NameList(MixingModeNames()) + ", got " + Quoted(v);
         }},
        {"log", '\0', "", ValueShown::Spaced, "tick Log Scale",
         SetFlag(&CommandLineOptions::logScale)},
        {"hole-color", '\0', "#RRGGBB", ValueShown::Spaced, "colour of the points without a value",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             o.holeColor = ColorFromText(v);
             if (o.holeColor) return std::nullopt;
             return "expected a colour #RRGGBB, got " + Quoted(v);
         }},
        {"contours", '\0', "LEVELS", ValueShown::Spaced,
         "with --figure, --surface, --explore or --save-setup:\ncontour lines over the map (on "
         "the surface and its\nfloor) at LEVELS: edges (the colour bands' edges),\nN (up to N "
         "nice values, 1 to " +
             std::to_string(kMostContourLevels) +
             ") or a list of as\nmany such as 0.1,0.5,1 (one level at a whole number\nwritten "
             "with a point: 2.0)",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             o.contours = ContourChoiceValue(v);
             if (o.contours) return std::nullopt;
             return "expected edges, a whole number from 1 to " +
                    std::to_string(kMostContourLevels) +
                    " or at most as many numbers between commas such as 0.1,0.5,1, got " +
                    Quoted(v);
         }},
        {"contour-labels", '\0', "", ValueShown::Spaced,
         "with --figure, --surface, --explore or --save-setup:\nlabel the map's contour lines "
         "with their values (at\nthe bands' edges without --contours)",
         SetFlag(&CommandLineOptions::contourLabels)},
        {"param", '\0', "NAME=VALUE", ValueShown::Spaced,
         "with --render, --csv, --figure, --surface, --explore or\n--save-setup: give the "
         "parameter NAME (a name of the\nexpression that is neither x nor y) a value;\n"
         "NAME=FIRST:LAST:FRAMES writes each file once per value,\nFILE-001.EXT to "
         "FILE-FRAMES.EXT (repeatable; a name set\ntwice keeps the later value)",
         ReadParameter},
        {"setup", '\0', "FILE", ValueShown::Spaced,
         "set everything from the setup file FILE, as\n--save-setup writes it (- for standard "
         "input), before\nthe other options, which then override it",
         [](CommandLineOptions& o, std::string_view v) { return ReadFileName(o.setupFile, v); }},
        {"save-setup", '\0', "FILE", ValueShown::Spaced,
         "write the setup the options made to FILE without\nshowing a window (- for standard "
         "output)",
         [](CommandLineOptions& o, std::string_view v) {
             // No extension is checked here, unlike for the image and figure files.
             return ReadFileName(o.saveSetupFile, v);
         }},
        {"calculate", '\0', "", ValueShown::Spaced, "press Calculate once the window is shown",
         SetFlag(&CommandLineOptions::calculate)},
        {"explore", '\0', "", ValueShown::Spaced, "open the exploring view with the window",
         SetFlag(&CommandLineOptions::explore)},
        {"render", '\0', "FILE", ValueShown::Spaced,
         "calculate without showing a window and write the plot\nimage to FILE (format from its "
         "extension, PNG without one;\n- for standard output)",
         [](CommandLineOptions& o, std::string_view v) {
             return ReadOutputFileName(o.renderFile, v, Writes::Images);
         }},
        {"figure", '\0', "FILE", ValueShown::Spaced,
         "calculate without showing a window and write the figure\n(map, axes, title, colour bar) "
         "to FILE: SVG, PDF or an\nimage format, by its extension (PNG without one;\n- for "
         "standard output)",
         [](CommandLineOptions& o, std::string_view v) {
             return ReadOutputFileName(o.figureFile, v, Writes::Figures);
         }},
        {"surface", '\0', "FILE", ValueShown::Spaced,
         "calculate without showing a window and write the surface\n(the function in 3D, its box "
         "and axes, title, colour bar)\nto FILE: SVG, PDF or an image format, as --figure",
         [](CommandLineOptions& o, std::string_view v) {
             return ReadOutputFileName(o.surfaceFile, v, Writes::Figures);
         }},
        {"view", '\0', "AZ:EL", ValueShown::Spaced,
         "with --surface, --explore or --save-setup: the surface\nseen from azimuth AZ and "
         "elevation EL (-90 to 90), in\ndegrees; AZ:EL:ZOOM magnifies too (0.1 to 10); the\n"
         "setup's, or -60:30, otherwise",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             o.view = ViewValue(v);
             if (o.view) return std::nullopt;
             return "expected AZ:EL or AZ:EL:ZOOM (degrees, EL from -90 to 90; ZOOM from 0.1 to "
                    "10), got " +
                    Quoted(v);
         }},
        {"title", '\0', "TEXT", ValueShown::Spaced,
         "with --figure or --surface: the figure's title (the\nexpression otherwise)",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             // An empty title still counts as given, so ProblemOfCombination asks for a figure or
             // surface beside it too.
             o.title = std::string(v);
             return std::nullopt;
         }},
        {"size", '\0', "WIDTHxHEIGHT", ValueShown::Spaced,
         "with --render: the plot's size in pixels; with --figure\nor --surface: the figure's "
         "(800x600 otherwise)",
         [](CommandLineOptions& o, std::string_view v) -> OptionProblem {
             o.size = SizeValue(v);
             if (o.size) return std::nullopt;
             return "expected WIDTHxHEIGHT in pixels, each from 1 to " +
                    std::to_string(kLargestFigureSide) + ", got " + Quoted(v);
         }},
        {"zrange", '\0', "RANGE", ValueShown::Spaced,
         "with --render, --figure, --surface, --explore or\n--save-setup: the z values the colours "
         "run over: auto\n(the grid's own), MIN:MAX, robust (2nd to 98th\npercentile) or "
         "symmetric (about 0); values beyond take\nthe end colours",
         [](CommandLineOptions& o, std::string_view v) { return ReadColorRange(o.zrange, v); }},
        {"csv", '\0', "FILE", ValueShown::Spaced,
         "calculate without showing a window and write the grid\nvalues to FILE as CSV (x,y,z; z "
         "empty for a hole;\n- for standard output)",
         [](CommandLineOptions& o, std::string_view v) { return ReadFileName(o.csvFile, v); }},
        {"functions", '\0', "", ValueShown::Spaced,
         "list the operators and functions of the expressions\nand exit (docs/LANGUAGE.md has "
         "more)",
         SetFlag(&CommandLineOptions::functions)},
        {"help", 'h', "", ValueShown::Spaced, "show this help and exit",
         SetFlag(&CommandLineOptions::help)},
        {"version", 'v', "", ValueShown::Spaced, "show the version and exit",
         SetFlag(&CommandLineOptions::version)},
    };
}

}  // namespace

// The static vector is built on the first call and not changed afterwards, so the span, and the
// pointers FindOption returns, stay valid until the program ends.
std::span<const OptionRule> OptionRules() {
    static const std::vector<OptionRule> rules = MakeOptionRules();
    return rules;
}

// Takes the long name without its dashes and matches it exactly, case included; abbreviations and
// one-letter names are not found. Unknown names give nullptr, which ProblemOfLongOption reports.
// The rows "help" and "version" must stay in the table, because EndsTheReading uses the result for
// both without a null test.
const OptionRule* FindOption(std::string_view name) {
    for (const OptionRule& rule : OptionRules()) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}
