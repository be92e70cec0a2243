#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include "app/option_table.h"
#include "app/setup_option.h"
#include "rules/echoed_text.h"

namespace {

// One character per byte, so that every value (a file name in any encoding) comes back out of
// the parser byte for byte; the option names themselves are plain ASCII.
QString ParserText(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& parserText) {
    return parserText.toLatin1().toStdString();
}

QCommandLineOption ParserOption(const OptionRule& rule) {
    QStringList names;
    if (rule.shortName != '\0') names << QString(QLatin1Char(rule.shortName));
    names << ParserText(rule.name);
    QCommandLineOption option(names);
    if (!rule.valueName.empty()) option.setValueName(ParserText(rule.valueName));
    return option;
}

bool IsShortOption(std::string_view argument) {
    if (argument.size() != 2 || argument[0] != '-') return false;
    for (const OptionRule& rule : OptionRules()) {
        if (rule.shortName == argument[1]) return true;
    }
    return false;
}

bool EndsTheReading(std::string_view argument) {
    for (const OptionRule* rule : {FindOption("help"), FindOption("version")}) {
        if (argument == "--" + std::string(rule->name) ||
            argument == std::string{'-', rule->shortName}) {
            return true;
        }
    }
    return false;
}

// A value given as the next argument that is itself written like an option is taken for a
// forgotten value (--csv --log): it must be joined with "=" to be meant (--csv=--log).
bool LooksLikeAnOption(std::string_view value) {
    return value.starts_with("--") || IsShortOption(value);
}

struct ArgumentScan {
    size_t count = 0;  // the arguments to read: up to the first --help or --version
    std::optional<std::string> error;
};

// What is wrong with a "-abc" group of one-letter flags.
std::optional<std::string> ProblemOfShortFlags(std::string_view argument) {
    for (const char letter : argument.substr(1)) {
        const std::string flag{'-', letter};
        if (!IsShortOption(flag)) return "unknown option " + Quoted(flag);
    }
    return std::nullopt;
}

// What is wrong with "--name" or "--name=value"; a value the option takes from the next argument
// is checked too, and then `next` is moved past it.
std::optional<std::string> ProblemOfLongOption(std::span<const std::string_view> arguments,
                                               size_t& next) {
    const std::string_view argument = arguments[next - 1];
    const size_t equals = argument.find('=');
    const std::string option(argument.substr(0, equals));
    const OptionRule* rule = FindOption(option.substr(2));
    if (rule == nullptr) return "unknown option " + Quoted(option);
    const bool takesValue = !rule->valueName.empty();
    if (equals != std::string_view::npos) {
        if (!takesValue) return option + " takes no value";
        return std::nullopt;
    }
    if (!takesValue) return std::nullopt;
    if (next == arguments.size()) return option + " needs a value";
    const std::string value(arguments[next++]);
    if (!LooksLikeAnOption(value)) return std::nullopt;
    return option + " needs a value, and " + Quoted(value) + " is an option; write " + option +
           "=" + Escaped(value) + " if it is the value";
}

// A second file to open, which the window cannot take.
std::string ProblemOfAnotherFile(std::string_view argument) {
    return "unexpected argument " + Quoted(argument) + ": only one setup file opens at a time";
}

// Checks the arguments in order, as the parser will read them, for what the parser cannot
// report itself or reports less plainly.
ArgumentScan ScanArguments(std::span<const std::string_view> arguments) {
    ArgumentScan scan{arguments.size(), std::nullopt};
    int files = 0;
    for (size_t next = 0; next < arguments.size() && !scan.error;) {
        const std::string_view argument = arguments[next++];
        if (argument == "--") break;
        if (EndsTheReading(argument)) {
            scan.count = next;
            break;
        }
        if (argument.starts_with("--")) {
            scan.error = ProblemOfLongOption(arguments, next);
        } else if (argument.starts_with("-") && argument.size() > 1) {
            scan.error = ProblemOfShortFlags(argument);
        } else if (++files > 1) {
            scan.error = ProblemOfAnotherFile(argument);
        }
    }
    return scan;
}

// Runs each option's reader on each of its values, in the table's order.
std::optional<std::string> ReadValues(const QCommandLineParser& parser, CommandLineOptions& o) {
    for (const OptionRule& rule : OptionRules()) {
        const QString name = ParserText(rule.name);
        QStringList values = parser.values(name);
        if (rule.valueName.empty()) values = parser.isSet(name) ? QStringList{QString()} : values;
        for (const QString& value : values) {
            if (OptionProblem problem = rule.read(o, Bytes(value))) {
                return "--" + std::string(rule.name) + ": " + *problem;
            }
        }
    }
    return std::nullopt;
}

// Options that only mean something beside another, or that cannot go together.
std::optional<std::string> ProblemOfCombination(const CommandLineOptions& o) {
    const bool figures = o.figureFile || o.surfaceFile;
    if (o.size && !o.renderFile && !figures) return "--size needs --render, --figure or --surface";
    if (o.title && !figures) return "--title needs --figure or --surface";
    // The exploring view and the setup hold a surface's angles too.
    if (o.view && !o.surfaceFile && !o.explore && !o.saveSetupFile) {
        return "--view needs --surface, --explore or --save-setup";
    }
    // Also for --save-setup: the setup holds them for the figures and the exploring view.
    if ((o.contours || o.contourLabels) && !figures && !o.explore && !o.saveSetupFile) {
        return std::string(o.contours ? "--contours" : "--contour-labels") +
               " needs --figure, --surface, --explore or --save-setup";
    }
    if (o.explore && o.WithoutWindow()) {
        return "--explore opens a window, so it cannot go with --render, --csv, --figure, "
               "--surface or --save-setup";
    }
    const int toStandardOutput = (o.renderFile == "-") + (o.csvFile == "-") +
                                 (o.figureFile == "-") + (o.surfaceFile == "-") +
                                 (o.saveSetupFile == "-");
    if (toStandardOutput > 1) {
        return "only one of --render, --csv, --figure, --surface and --save-setup can write to -";
    }
    if (o.zrange && !o.renderFile && !figures && !o.explore && !o.saveSetupFile) {
        return "--zrange needs --render, --figure, --surface, --explore or --save-setup";
    }
    if (o.zrange && o.logScale && o.zrange->mode == ColorRangeMode::Fixed && !(o.zrange->low > 0)) {
        return "--zrange: with --log, MIN and MAX are z values and must be above 0";
    }
    const bool parameters = !o.parameters.Empty();
    const bool plotsToFiles = o.renderFile || o.csvFile || figures;
    if (parameters && !plotsToFiles && !o.explore && !o.saveSetupFile) {
        return "--param needs --render, --csv, --figure, --surface, --explore or --save-setup: "
               "the main window plots every name that is neither x nor y as 0";
    }
    if (o.sweep && !plotsToFiles) {
        return "--param " + o.sweep->name +
               "=FIRST:LAST:FRAMES writes frames, so it needs --render, "
               "--csv, --figure or --surface";
    }
    if (o.sweep &&
        (o.renderFile == "-" || o.csvFile == "-" || o.figureFile == "-" || o.surfaceFile == "-")) {
        return "--param " + o.sweep->name + "=FIRST:LAST:FRAMES writes a file per frame, not to -";
    }
    return std::nullopt;
}

// The file named without an option: a setup file, opened in the window (or read, as --setup's,
// by a run without one).
std::optional<std::string> TakeFileToOpen(const std::string& name, CommandLineOptions& o) {
    if (name == "-")
        return "'-' names no file to open; --setup - reads a setup from standard input";
    if (o.setupFile) return Quoted(name) + " and --setup cannot go together: both are setups";
    o.setupFile = name;
    o.setupFileOpened = true;
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    ParsedCommandLine parsed;
    const ArgumentScan scan = ScanArguments(arguments);
    if (scan.error) {
        parsed.error = scan.error;
        return parsed;
    }
    QCommandLineParser parser;
    for (const OptionRule& rule : OptionRules()) parser.addOption(ParserOption(rule));
    QStringList parserArguments{QStringLiteral("zephyl")};
    for (size_t k = 0; k < scan.count; ++k) parserArguments << ParserText(arguments[k]);
    if (!parser.parse(parserArguments)) {
        parsed.error = Escaped(Bytes(parser.errorText()));
        return parsed;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        parsed.error = ProblemOfAnotherFile(Bytes(files[1]));
        return parsed;
    }
    CommandLineOptions& o = parsed.options;
    parsed.error = ReadValues(parser, o);
    if (parsed.error || o.help || o.version) return parsed;
    if (!files.isEmpty()) parsed.error = TakeFileToOpen(Bytes(files[0]), o);
    if (!parsed.error) parsed.error = ProblemOfCombination(o);
    if (!parsed.error) parsed.error = ReadSetupOption(o);
    return parsed;
}
