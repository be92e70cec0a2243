#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "window/file_export.h"

namespace {

ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

CommandLineOptions Options(std::vector<std::string_view> arguments) {
    const ParsedCommandLine parsed = Parse(arguments);
    EXPECT_FALSE(parsed.error) << *parsed.error;
    return parsed.options;
}

TEST(CommandLine, NoArgumentsAskForTheWindowAlone) {
    const CommandLineOptions o = Options({});
    EXPECT_FALSE(o.scheme || o.mix || o.levels || o.equation || o.expression || o.x || o.y);
    EXPECT_FALSE(o.logScale || o.holeColor || o.calculate || o.WithoutWindow());
}

TEST(CommandLine, EveryOptionIsReadWithItsValueNextOrAfterEquals) {
    const CommandLineOptions o = Options({"--scheme",     "earth",   "--mix=3 Color Manual Mix",
                                          "--levels",     "37",      "--equation=11",
                                          "--expression", "x*y",     "--x=-2:2.5:40",
                                          "--y",          "1e-3::7", "--log",
                                          "--hole-color", "#FF8000", "--calculate",
                                          "--render",     "out.png", "--size=640x480",
                                          "--csv",        "g.csv"});
    EXPECT_EQ(o.scheme, 2);
    EXPECT_EQ(o.mix, 3);
    EXPECT_EQ(o.levels, 37);
    EXPECT_EQ(o.equation, 11);
    EXPECT_EQ(o.expression, "x*y");
    ASSERT_TRUE(o.x && o.y);
    EXPECT_EQ(o.x->minimum, "-2");
    EXPECT_EQ(o.x->maximum, "2.5");
    EXPECT_EQ(o.x->lines, "40");
    EXPECT_EQ(o.y->minimum, "1e-3");
    EXPECT_EQ(o.y->maximum, "");  // left as it is
    EXPECT_EQ(o.y->lines, "7");
    EXPECT_TRUE(o.logScale);
    EXPECT_EQ(o.holeColor, 0xFF + 256 * 0x80);  // red + 256 * green + 65536 * blue
    EXPECT_TRUE(o.calculate);
    EXPECT_EQ(o.renderFile, "out.png");
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->width, 640);
    EXPECT_EQ(o.size->height, 480);
    EXPECT_EQ(o.csvFile, "g.csv");
    EXPECT_TRUE(o.WithoutWindow());
}

TEST(CommandLine, AValueMayBeginWithADashOrBeEmptyText) {
    EXPECT_EQ(Options({"--expression", "-x"}).expression, "-x");
    EXPECT_EQ(Options({"--expression="}).expression, "");
    EXPECT_EQ(Options({"--x", "-5:-1:3"}).x->maximum, "-1");
}

TEST(CommandLine, CsvAloneAlsoRunsWithoutAWindow) {
    EXPECT_TRUE(Options({"--csv", "g.csv"}).WithoutWindow());
    EXPECT_TRUE(Options({"--save-setup", "s.zephyl"}).WithoutWindow());
    EXPECT_FALSE(Options({"--calculate"}).WithoutWindow());
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
    EXPECT_TRUE(Options({"--help", "--bogus"}).help);
    EXPECT_TRUE(Options({"--levels", "9", "--version", "stray"}).version);
    EXPECT_TRUE(Parse({"--bogus", "--help"}).error);
    EXPECT_TRUE(Options({"-h", "--csv"}).help);
    EXPECT_TRUE(Options({"--log", "-v", "-q"}).version);
}

// Options that need another, or that cannot go together, still let the help and the version show.
TEST(CommandLine, HelpAndVersionComeBeforeTheRulesOfCombination) {
    const std::vector<std::vector<std::string_view>> lines = {
        {"--title", "t", "--help"},
        {"--title=t", "-h"},
        {"--size", "640x480", "--help"},
        {"--explore", "--csv", "g.csv", "--help"},
        {"--render", "-", "--csv", "-", "--help"},
        {"--setup", "/no/such/setup.zephyl", "--help"},
    };
    for (const std::vector<std::string_view>& arguments : lines) {
        EXPECT_TRUE(Options(arguments).help) << arguments.front();
        std::vector<std::string_view> version = arguments;
        version.back() = "--version";
        EXPECT_TRUE(Options(version).version) << arguments.front();
    }
}

TEST(CommandLine, TheLowestAndHighestValueOfEachRangeIsAccepted) {
    EXPECT_EQ(Options({"--equation", "0"}).equation, 0);
    EXPECT_EQ(Options({"--equation", "11"}).equation, 11);
    EXPECT_EQ(Options({"--levels", "2"}).levels, 2);
    EXPECT_EQ(Options({"--levels", "200"}).levels, 200);
    EXPECT_EQ(Options({"--x=::1"}).x.value_or(AxisFields{}).lines, "1");
    EXPECT_EQ(Options({"--y=::32767"}).y.value_or(AxisFields{}).lines, "32767");
    const PixelSize smallest =
        Options({"--render", "a.png", "--size", "1x1"}).size.value_or(PixelSize{});
    EXPECT_EQ(smallest.width, 1);
    EXPECT_EQ(smallest.height, 1);
    EXPECT_EQ(
        Options({"--render", "a.png", "--size", "8192x8192"}).size.value_or(PixelSize{}).width,
        8192);
}

TEST(CommandLine, AValueWrittenLikeAnOptionIsTakenOnlyAfterEquals) {
    EXPECT_EQ(Options({"--csv=--log"}).csvFile, "--log");
    EXPECT_FALSE(Options({"--csv=--log"}).logScale);
    EXPECT_EQ(Options({"--render=-h"}).renderFile, "-h");
    // A single dash with anything but a known letter is an ordinary value.
    EXPECT_EQ(Options({"--expression", "-y"}).expression, "-y");
    EXPECT_EQ(Options({"--csv", "-"}).csvFile, "-");
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
    EXPECT_FALSE(Parse({"--log", "--"}).error);
    EXPECT_EQ(Parse({"--", "--help"}).error, "unexpected argument '--help'");
}

TEST(CommandLine, ValuesAreTakenByteForByte) {
    // Latin-1 bytes that are not UTF-8, and UTF-8 itself.
    EXPECT_EQ(Options({"--csv", "caf\xe9.csv"}).csvFile, "caf\xe9.csv");
    EXPECT_EQ(Options({"--render=\xff\xfe.png"}).renderFile, "\xff\xfe.png");
    EXPECT_EQ(Options({"--expression", "x*\xc3\xa9"}).expression, "x*\xc3\xa9");
}

TEST(CommandLine, AnImageExtensionIsOneThatAWriterTakes) {
    for (std::string_view name :
         {"plot.png", "plot.PNG", "plot.bmp", "plot.jpg", "plot", "-", "dir.d/plot", ".png"}) {
        EXPECT_FALSE(Parse({"--render", name}).error) << name;
    }
    for (std::string_view name : {"plot.xyz", "plot.png.gz", "plot.svg"}) {
        const ParsedCommandLine parsed = Parse({"--render", name});
        ASSERT_TRUE(parsed.error) << name;
        EXPECT_EQ(parsed.error->rfind("--render: no image writer for the extension of '" +
                                          std::string(name) + "'; the extensions written are ",
                                      0),
                  0u)
            << *parsed.error;
        EXPECT_NE(parsed.error->find("bmp, "), std::string::npos) << *parsed.error;
        EXPECT_NE(parsed.error->find(", png, "), std::string::npos) << *parsed.error;
    }
}

TEST(CommandLine, BadOptionsGiveOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-q"}, "unknown option '-q'"},
        {{"-hq"}, "unknown option '-q'"},
        {{"-log"}, "unknown option '-l'"},
        {{"plot.png"}, "unexpected argument 'plot.png'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--log", "--", "--log"}, "unexpected argument '--log'"},
        {{"--levels"}, "--levels needs a value"},
        {{"--log=yes"}, "--log takes no value"},
        {{"--csv", "--log"},
         "--csv needs a value, and '--log' is an option; write --csv=--log if it is the value"},
        {{"--render", "-h", "x.png"},
         "--render needs a value, and '-h' is an option; write --render=-h if it is the value"},
        {{"--expression", "--x=1:2:3"},
         "--expression needs a value, and '--x=1:2:3' is an option; write --expression=--x=1:2:3 "
         "if it is the value"},
        {{"--render", "-", "--csv", "-"},
         "only one of --render, --csv, --figure and --save-setup can write to -"},
        {{"--figure=-", "--csv", "-"},
         "only one of --render, --csv, --figure and --save-setup can write to -"},
        {{"--figure", "plot.xyz"},
         "--figure: no figure writer for the extension of 'plot.xyz'; the extensions written are "
         "svg, pdf, " +
             WritableImageExtensions() + " (a name without one is written as PNG)"},
        {{"--levels", "1"}, "--levels: expected a whole number from 2 to 200, got '1'"},
        {{"--levels", "201"}, "--levels: expected a whole number from 2 to 200, got '201'"},
        {{"--levels", "20.5"}, "--levels: expected a whole number from 2 to 200, got '20.5'"},
        {{"--equation", "12"}, "--equation: expected a whole number from 0 to 11, got '12'"},
        {{"--equation", "-1"}, "--equation: expected a whole number from 0 to 11, got '-1'"},
        {{"--scheme", "Sunset"},
         "--scheme: expected one of Rainbow, Fiery, Earth, Marine, got 'Sunset'"},
        {{"--mix", "2 colour linear"},
         "--mix: expected one of 2 Color Linear, 3 Color Linear, 3 Color Automatic Mix, 3 Color "
         "Manual Mix, got '2 colour linear'"},
        {{"--hole-color", "FF0000"}, "--hole-color: expected a colour #RRGGBB, got 'FF0000'"},
        {{"--hole-color", "#FF00"}, "--hole-color: expected a colour #RRGGBB, got '#FF00'"},
        {{"--hole-color", "#GG0000"}, "--hole-color: expected a colour #RRGGBB, got '#GG0000'"},
        {{"--render="}, "--render: expected a file name"},
        {{"--size", "640x480"}, "--size needs --render or --figure"},
        {{"--figure="}, "--figure: expected a file name"},
        {{"--title", "f"}, "--title needs --figure"},
        {{"--explore", "--figure", "f.pdf"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure or "
         "--save-setup"},
        {{"--csv", "g.csv", "--explore"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure or "
         "--save-setup"},
        {{"--explore=yes"}, "--explore takes no value"},
        {{"--render", "a.png", "--size", "0x10"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '0x10'"},
        {{"--render", "a.png", "--size", "8193x10"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '8193x10'"},
        {{"--render", "a.png", "--size", "640"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '640'"},
        {{"--setup="}, "--setup: expected a file name"},
        {{"--save-setup="}, "--save-setup: expected a file name"},
        {{"--setup", "/no/such/setup.zephyl"},
         "--setup: '/no/such/setup.zephyl': No such file or directory"},
        {{"--setup", "/dev/zero"},
         "--setup: '/dev/zero': larger than 1 MiB, which no setup comes near"},
        {{"--save-setup", "s.zephyl", "--explore"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure or "
         "--save-setup"},
        {{"--save-setup", "-", "--csv", "-"},
         "only one of --render, --csv, --figure and --save-setup can write to -"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.error) << c.error;
        EXPECT_EQ(*parsed.error, c.error);
    }
}

// A value is echoed with its control characters escaped, so that it cannot break the line or
// pass for a message of its own.
TEST(CommandLine, AValueEchoedInAMessageCannotBreakItsLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--levels", "3\nzephyl: injected"},
         "--levels: expected a whole number from 2 to 200, got '3\\nzephyl: injected'"},
        {{"--scheme", "a\tb\rc"},
         "--scheme: expected one of Rainbow, Fiery, Earth, Marine, got 'a\\tb\\rc'"},
        {{"--hole-color", "#\x1b[31m"},
         "--hole-color: expected a colour #RRGGBB, got '#\\x1B[31m'"},
        {{"--x", "1:2:\x7f"},
         "--x: expected MIN:MAX:LINES (two numbers and a whole number of lines from 1 to 32767, "
         "any of them left empty), got '1:2:\\x7F'"},
        {{"--render", "a\nb.xyz"}, "--render: no image writer for the extension of 'a\\nb.xyz'"},
        {{"--bo\ngus"}, "unknown option '--bo\\ngus'"},
        {{"--bo\ngus=1"}, "unknown option '--bo\\ngus'"},
        {{"-\n"}, "unknown option '-\\n'"},
        {{"pl\x01t"}, "unexpected argument 'pl\\x01t'"},
        {{"--csv", "--log\n"},
         "--csv needs a value, and '--log\\n' is an option; write --csv=--log\\n if it is the "
         "value"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.error) << c.error;
        EXPECT_EQ(parsed.error->substr(0, c.error.size()), c.error);
        const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
        EXPECT_EQ(std::count_if(parsed.error->begin(), parsed.error->end(), control), 0)
            << *parsed.error;
    }
}

TEST(CommandLine, FigureTitleSizeAndExploreAreRead) {
    const ParsedCommandLine figure =
        Parse({"--figure", "plot.pdf", "--title=A < B", "--size", "1024x768"});
    ASSERT_FALSE(figure.error) << *figure.error;
    EXPECT_EQ(figure.options.figureFile, "plot.pdf");
    EXPECT_EQ(figure.options.title, "A < B");
    EXPECT_EQ(figure.options.size->width, 1024);
    EXPECT_TRUE(figure.options.WithoutWindow());
    const ParsedCommandLine explore = Parse({"--explore", "--equation", "4"});
    ASSERT_FALSE(explore.error) << *explore.error;
    EXPECT_TRUE(explore.options.explore);
    EXPECT_FALSE(explore.options.WithoutWindow());
}

TEST(CommandLine, AxisValuesMustBeNumbersAndAWholeCountOfLines) {
    for (std::string_view bad :
         {"1:2", "1:2:3:4", "a:2:3", "1:2:0", "1:2:2.5", "1:2:40000", "1:2:x", "1e999:2:3"}) {
        const ParsedCommandLine parsed = Parse({"--x", bad});
        ASSERT_TRUE(parsed.error) << bad;
        EXPECT_EQ(parsed.error->rfind("--x: expected MIN:MAX:LINES", 0), 0u) << *parsed.error;
    }
    EXPECT_FALSE(Parse({"--y=::"}).error);
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionTheProgram) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: zephyl [OPTIONS]\n", 0), 0u);
    for (const char* option :
         {"--equation N", "--expression TEXT", "--x=MIN:MAX:LINES", "--y=MIN:MAX:LINES",
          "--levels N", "--scheme NAME", "--mix NAME", "--log", "--hole-color #RRGGBB",
          "--calculate", "--explore", "--render FILE", "--figure FILE", "--title TEXT",
          "--size WIDTHxHEIGHT", "--csv FILE", "-h, --help", "-v, --version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(VersionText(), "zephyl " ZEPHYL_VERSION "\n");
}

}  // namespace
