/*
 * Checks how a list of arguments becomes either a set of options or one line of error text. The
 * tests go through Parse, which gives both, or through Options, which also expects that there was
 * no error. Most refusals are compared word for word, so changing a message means changing its
 * text here too. Some tests also hold the help texts against what the parser really accepts. Names
 * such as out.png are only read as values, but names of setups are looked up: the tests need
 * /dev/zero to exist and plot.zephyl to be absent from the working directory.
 */
#include "app/command_line.h"
#include "app/frame_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "window/file_export.h"

namespace {

// Takes the vector by value so that a test can pass a braced list. The items are views, so a text
// built for a test has to live until the call is over.
ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. The error is
// dereferenced only when the check fails, which is when there is one. After a failure the test
// goes on with whatever options were read.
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

// Both spellings, "--levels 37" and "--mix=...", are mixed in one line, so a value taken from the
// wrong argument would shift those after it.
TEST(CommandLine, EveryOptionIsReadWithItsValueNextOrAfterEquals) {
    const CommandLineOptions o = Options({"--scheme",     "earth",   "--mix=3 Color Manual Mix",
                                          "--levels",     "37",      "--equation=11",
                                          "--expression", "x*y",     "--x=-2:2.5:40",
                                          "--y",          "1e-3::7", "--log",
                                          "--hole-color", "#FF8000", "--calculate",
                                          "--render",     "out.png", "--size=640x480",
                                          "--csv",        "g.csv"});
    // Names become indexes from 0, letter case aside: "earth" is the third scheme and so 2, "3
    // Color Manual Mix" is the fourth mixing mode and so 3.
    EXPECT_EQ(o.scheme, 2);
    EXPECT_EQ(o.mix, 3);
    EXPECT_EQ(o.levels, 37);
    EXPECT_EQ(o.equation, 11);
    EXPECT_EQ(o.expression, "x*y");
    ASSERT_TRUE(o.x && o.y);
    // Axis parts stay text exactly as typed, "1e-3" and not 0.001, because they go into the text
    // fields of the window as if typed there.
    EXPECT_EQ(o.x->minimum, "-2");
    EXPECT_EQ(o.x->maximum, "2.5");
    EXPECT_EQ(o.x->lines, "40");
    EXPECT_EQ(o.y->minimum, "1e-3");
    EXPECT_EQ(o.y->maximum, "");  // left as it is
    EXPECT_EQ(o.y->lines, "7");
    EXPECT_TRUE(o.logScale);
    // #FF8000 has red 255 and green 128, so the value is 255 + 256 * 128 = 33023.
    EXPECT_EQ(o.holeColor, 0xFF + 256 * 0x80);  // red + 256 * green + 65536 * blue
    EXPECT_TRUE(o.calculate);
    EXPECT_EQ(o.renderFile, "out.png");
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->width, 640);
    EXPECT_EQ(o.size->height, 480);
    EXPECT_EQ(o.csvFile, "g.csv");
    EXPECT_TRUE(o.WithoutWindow());
}

// "-x" passes as a value because x is not a known option letter. Empty text is a value for
// --expression, while the options that name a file refuse it.
TEST(CommandLine, AValueMayBeginWithADashOrBeEmptyText) {
    EXPECT_EQ(Options({"--expression", "-x"}).expression, "-x");
    EXPECT_EQ(Options({"--expression="}).expression, "");
    EXPECT_EQ(Options({"--x", "-5:-1:3"}).x->maximum, "-1");
}

TEST(CommandLine, CsvAloneAlsoRunsWithoutAWindow) {
    EXPECT_TRUE(Options({"--csv", "g.csv"}).WithoutWindow());
    EXPECT_TRUE(Options({"--save-setup", "s.zephyl"}).WithoutWindow());
    // --calculate writes no file, so it leaves the window in place.
    EXPECT_FALSE(Options({"--calculate"}).WithoutWindow());
}

// Reading stops at the first help or version, so what comes later is not checked: neither the
// unknown --bogus nor a --csv without its value. A mistake that stands before it is still
// reported, as --bogus before --help shows.
TEST(CommandLine, HelpAndVersionEndTheReading) {
    EXPECT_TRUE(Options({"--help", "--bogus"}).help);
    EXPECT_TRUE(Options({"--levels", "9", "--version", "stray"}).version);
    EXPECT_TRUE(Parse({"--bogus", "--help"}).error);
    EXPECT_TRUE(Options({"-h", "--csv"}).help);
    EXPECT_TRUE(Options({"--log", "-v", "-q"}).version);
}

// Options that need another, or that cannot go together, still let the help and the version show.
TEST(CommandLine, HelpAndVersionComeBeforeTheRulesOfCombination) {
    // Without its last argument each of these lines would be refused: --title and --size lack a
    // run, --explore cannot go with --csv, two outputs share -, and the setup file does not exist.
    // So these checks, the opening of the setup included, have to wait until the whole line is
    // read.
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
        // Replaces the last argument, so the help option must stay at the end of each line in the
        // table.
        version.back() = "--version";
        EXPECT_TRUE(Options(version).version) << arguments.front();
    }
}

// The ends of the ranges are included. The values just outside them, such as 1 and 201 levels or
// equation 12, are in the table of refusals further down.
TEST(CommandLine, TheLowestAndHighestValueOfEachRangeIsAccepted) {
    EXPECT_EQ(Options({"--equation", "0"}).equation, 0);
    EXPECT_EQ(Options({"--equation", "11"}).equation, 11);
    EXPECT_EQ(Options({"--levels", "2"}).levels, 2);
    EXPECT_EQ(Options({"--levels", "200"}).levels, 200);
    // value_or puts an empty default in place of a missing value, so the comparison fails instead
    // of dereferencing an empty optional.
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

// After a space, --log would count as an option and --csv as lacking its value. The equals sign
// settles it: the text is the file's name, and the logarithmic scale stays off.
TEST(CommandLine, AValueWrittenLikeAnOptionIsTakenOnlyAfterEquals) {
    EXPECT_EQ(Options({"--csv=--log"}).csvFile, "--log");
    EXPECT_FALSE(Options({"--csv=--log"}).logScale);
    EXPECT_EQ(Options({"--render=-h"}).renderFile, "-h");
    // A single dash with anything but a known letter is an ordinary value.
    EXPECT_EQ(Options({"--expression", "-y"}).expression, "-y");
    // A dash alone is an ordinary value here, though as an argument of its own it is refused.
    EXPECT_EQ(Options({"--csv", "-"}).csvFile, "-");
}

// A trailing -- with nothing after it is accepted. After it even --help is no option but the name
// of a setup file, hence the message that it does not exist.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    EXPECT_FALSE(Parse({"--log", "--"}).error);
    // What follows is a file's name, however it is written.
    EXPECT_EQ(Parse({"--", "--help"}).error, "'--help': No such file or directory");
}

// The values have to come out with the bytes they went in with. A conversion to Unicode on the way
// would replace \xff and \xfe, which cannot occur in UTF-8, and the name would then point to
// another file.
TEST(CommandLine, ValuesAreTakenByteForByte) {
    // Latin-1 bytes that are not UTF-8, and UTF-8 itself.
    EXPECT_EQ(Options({"--csv", "caf\xe9.csv"}).csvFile, "caf\xe9.csv");
    EXPECT_EQ(Options({"--render=\xff\xfe.png"}).renderFile, "\xff\xfe.png");
    EXPECT_EQ(Options({"--expression", "x*\xc3\xa9"}).expression, "x*\xc3\xa9");
}

TEST(CommandLine, AnImageExtensionIsOneThatAWriterTakes) {
    // Letter case does not matter, and a name without an extension is accepted. The dot in dir.d
    // belongs to the directory, and .png also passes.
    for (std::string_view name :
         {"plot.png", "plot.PNG", "plot.bmp", "plot.jpg", "plot", "-", "dir.d/plot", ".png"}) {
        EXPECT_FALSE(Parse({"--render", name}).error) << name;
    }
    // The last extension decides, so plot.png.gz counts as gz. SVG is refused here although
    // --figure writes it, because --render takes image formats alone.
    for (std::string_view name : {"plot.xyz", "plot.png.gz", "plot.svg"}) {
        const ParsedCommandLine parsed = Parse({"--render", name});
        ASSERT_TRUE(parsed.error) << name;
        // rfind with position 0 looks at the start only, so this tests for a prefix. The list that
        // follows is not compared whole, since the formats Qt can write depend on its installed
        // plugins.
        EXPECT_EQ(parsed.error->rfind("--render: no image writer for the extension of '" +
                                          std::string(name) + "'; the extensions written are ",
                                      0),
                  0u)
            << *parsed.error;
        EXPECT_NE(parsed.error->find("bmp, "), std::string::npos) << *parsed.error;
        // The commas on both sides make png a whole entry of the list rather than a part of
        // another one.
        EXPECT_NE(parsed.error->find(", png, "), std::string::npos) << *parsed.error;
    }
}

// The refusal for a name that is malformed or has no equals sign. The text in quotes is the whole
// argument.
const std::string kParamSyntax =
    "--param: expected NAME=VALUE or NAME=FIRST:LAST:FRAMES (NAME a letter, then letters, digits "
    "or _), got ";
// The refusal for a good name with a bad value. The name a is part of the text, so it fits only
// cases that set a, and the quotes hold just what follows the equals sign.
const std::string kParamValue =
    "--param: expected a number or FIRST:LAST:FRAMES (two numbers and a whole number of frames "
    "from 1 to 9999) after 'a=', got ";

// Names are compared without letter case: A=3 replaces a=2, and B is found as b. A parameter that
// runs over frames is also stored as a plain value, its first one, so t is 0 here.
TEST(CommandLine, ParametersAreReadByNameAndOneMayRunOverFrames) {
    const ParsedCommandLine parsed =
        Parse({"--figure", "f.png", "--param", "a=2", "--param=B=-0.5", "--param", "A=3", "--param",
               "t=0:1:30", "--param", "t_2=1e-3"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const CommandLineOptions& o = parsed.options;
    EXPECT_EQ(o.parameters.Find("a"), 3);  // the later value counts
    EXPECT_EQ(o.parameters.Find("b"), -0.5);
    EXPECT_EQ(o.parameters.Find("t_2"), 0.001);
    EXPECT_EQ(o.parameters.Find("t"), 0);
    ASSERT_TRUE(o.sweep);
    EXPECT_EQ(o.sweep->name, "t");
    EXPECT_EQ(o.sweep->first, 0);
    EXPECT_EQ(o.sweep->last, 1);
    EXPECT_EQ(o.sweep->frames, 30);
    // A single value given later for the same name ends its frames.
    const ParsedCommandLine single =
        Parse({"--csv", "g.csv", "--param", "t=0:1:3", "--param", "T=5"});
    ASSERT_FALSE(single.error) << *single.error;
    // T=5 names the same parameter as t=0:1:3 and comes later, so the sweep is gone and 5 is what
    // remains.
    EXPECT_FALSE(single.options.sweep);
    EXPECT_EQ(single.options.parameters.Find("t"), 5);
}

// The number is padded to three digits, or to as many as the count of frames has: frame 7 of 9 is
// 007, frame 12 of 1200 is 0012. It goes before the last extension only, so f.tar.svg keeps its
// .tar in front. A dot in a directory's name or at the start of the file's name begins no
// extension, and the number then goes at the end.
TEST(FrameFileName, NumbersBeforeTheExtensionWithAtLeastThreeDigits) {
    struct Case {
        const char* name;
        int frame, frames;
        const char* expected;
    };
    for (const Case& c :
         {Case{"frame.png", 1, 30, "frame-001.png"}, Case{"frame.png", 30, 30, "frame-030.png"},
          Case{"out", 7, 9, "out-007"}, Case{"a.b/out", 7, 9, "a.b/out-007"},
          Case{"dir/.hidden", 2, 3, "dir/.hidden-002"},
          Case{"f.tar.svg", 12, 1200, "f.tar-0012.svg"}}) {
        EXPECT_EQ(FrameFileName(c.name, c.frame, c.frames), c.expected) << c.name;
    }
}

// The errors are compared whole. In a group of letters each one has to be known: -hq is refused
// for its q although h alone would show the help, and -log fails at its l. /dev/zero never ends,
// so the reading of a setup has to stop at its size limit by itself.
TEST(CommandLine, BadOptionsGiveOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    // Errors of different kinds stand side by side here: unknown options, values missing or
    // misplaced, values out of range, and options that do not go together. A case needs just one
    // mistake, or its text depends on which check comes first.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-q"}, "unknown option '-q'"},
        {{"-hq"}, "unknown option '-q'"},
        {{"-log"}, "unknown option '-l'"},
        // An argument that is no option is a setup file to open: one, and not beside --setup.
        {{"plot.zephyl"}, "'plot.zephyl': No such file or directory"},
        {{"a.zephyl", "--log", "b.zephyl"},
         "unexpected argument 'b.zephyl': only one setup file opens at a time"},
        {{"--", "a.zephyl", "b.zephyl"},
         "unexpected argument 'b.zephyl': only one setup file opens at a time"},
        {{"a.zephyl", "--setup", "b.zephyl"},
         "'a.zephyl' and --setup cannot go together: both are setups"},
        {{"-"}, "'-' names no file to open; --setup - reads a setup from standard input"},
        {{"--log", "--", "--log"}, "'--log': No such file or directory"},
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
         "only one of --render, --csv, --figure, --surface and --save-setup can write to -"},
        {{"--figure=-", "--csv", "-"},
         "only one of --render, --csv, --figure, --surface and --save-setup can write to -"},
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
         "--scheme: expected one of Rainbow, Fiery, Earth, Marine, Viridis, Magma, Inferno, "
         "Blue-White-Red, Gray, got 'Sunset'"},
        {{"--mix", "2 colour linear"},
         "--mix: expected one of 2 Color Linear, 3 Color Linear, 3 Color Automatic Mix, 3 Color "
         "Manual Mix, got '2 colour linear'"},
        {{"--hole-color", "FF0000"}, "--hole-color: expected a colour #RRGGBB, got 'FF0000'"},
        {{"--hole-color", "#FF00"}, "--hole-color: expected a colour #RRGGBB, got '#FF00'"},
        {{"--hole-color", "#GG0000"}, "--hole-color: expected a colour #RRGGBB, got '#GG0000'"},
        {{"--render="}, "--render: expected a file name"},
        {{"--size", "640x480"}, "--size needs --render, --figure or --surface"},
        {{"--figure="}, "--figure: expected a file name"},
        {{"--title", "f"}, "--title needs --figure or --surface"},
        {{"--explore", "--figure", "f.pdf"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure, --surface or "
         "--save-setup"},
        {{"--csv", "g.csv", "--explore"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure, --surface or "
         "--save-setup"},
        {{"--explore=yes"}, "--explore takes no value"},
        {{"--render", "a.png", "--size", "0x10"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '0x10'"},
        {{"--render", "a.png", "--size", "8193x10"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '8193x10'"},
        {{"--render", "a.png", "--size", "640"},
         "--size: expected WIDTHxHEIGHT in pixels, each from 1 to 8192, got '640'"},
        {{"--csv", "g.csv", "--param", "a"}, kParamSyntax + "'a'"},
        {{"--csv", "g.csv", "--param", "=2"}, kParamSyntax + "'=2'"},
        {{"--csv", "g.csv", "--param", "2a=2"}, kParamSyntax + "'2a=2'"},
        {{"--csv", "g.csv", "--param", "a b=2"}, kParamSyntax + "'a b=2'"},
        {{"--csv", "g.csv", "--param", "Y=2"},
         "--param: 'Y' is a coordinate of the grid, not a parameter"},
        {{"--csv", "g.csv", "--param", "a=two"}, kParamValue + "'two'"},
        {{"--csv", "g.csv", "--param", "a="}, kParamValue + "''"},
        {{"--csv", "g.csv", "--param", "a=1:2"}, kParamValue + "'1:2'"},
        {{"--csv", "g.csv", "--param", "a=0:1:0"}, kParamValue + "'0:1:0'"},
        {{"--csv", "g.csv", "--param", "a=0:1:10000"}, kParamValue + "'0:1:10000'"},
        {{"--csv", "g.csv", "--param", "a=0:1:2", "--param", "b=0:1:2"},
         "--param: only one parameter can run over frames; 'a' already does"},
        {{"--param", "a=2"},
         "--param needs --render, --csv, --figure, --surface, --explore or --save-setup: the "
         "main window plots every name that is neither x nor y as 0"},
        {{"--save-setup", "s.zephyl", "--param", "a=0:1:3"},
         "--param a=FIRST:LAST:FRAMES writes frames, so it needs --render, --csv, --figure or "
         "--surface"},
        {{"--explore", "--param", "a=0:1:3"},
         "--param a=FIRST:LAST:FRAMES writes frames, so it needs --render, --csv, --figure or "
         "--surface"},
        {{"--figure", "-", "--param", "a=0:1:3"},
         "--param a=FIRST:LAST:FRAMES writes a file per frame, not to -"},
        {{"--setup="}, "--setup: expected a file name"},
        {{"--save-setup="}, "--save-setup: expected a file name"},
        {{"--setup", "/no/such/setup.zephyl"},
         "--setup: '/no/such/setup.zephyl': No such file or directory"},
        {{"--setup", "/dev/zero"},
         "--setup: '/dev/zero': larger than 1 MiB, which no setup comes near"},
        {{"--save-setup", "s.zephyl", "--explore"},
         "--explore opens a window, so it cannot go with --render, --csv, --figure, --surface or "
         "--save-setup"},
        {{"--save-setup", "-", "--csv", "-"},
         "only one of --render, --csv, --figure, --surface and --save-setup can write to -"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        // Ends the test at the first line that was wrongly accepted, since the next line
        // dereferences the error. The expected text tells which case it was.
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
    // The expected texts hold a written-out escape where the argument held the character: a line
    // feed becomes a backslash and an n, and 0x1B becomes \x1B with capital digits. Names of
    // options and files are covered as well as values.
    const Case cases[] = {
        {{"--levels", "3\nzephyl: injected"},
         "--levels: expected a whole number from 2 to 200, got '3\\nzephyl: injected'"},
        {{"--scheme", "a\tb\rc"},
         "--scheme: expected one of Rainbow, Fiery, Earth, Marine, Viridis, Magma, Inferno, "
         "Blue-White-Red, Gray, got 'a\\tb\\rc'"},
        {{"--hole-color", "#\x1b[31m"},
         "--hole-color: expected a colour #RRGGBB, got '#\\x1B[31m'"},
        {{"--x", "1:2:\x7f"},
         "--x: expected MIN:MAX:LINES (two numbers and a whole number of lines from 1 to 32767, "
         "any of them left empty), got '1:2:\\x7F'"},
        {{"--render", "a\nb.xyz"}, "--render: no image writer for the extension of 'a\\nb.xyz'"},
        {{"--bo\ngus"}, "unknown option '--bo\\ngus'"},
        {{"--bo\ngus=1"}, "unknown option '--bo\\ngus'"},
        {{"-\n"}, "unknown option '-\\n'"},
        {{"pl\x01t"}, "'pl\\x01t': No such file or directory"},
        {{"--csv", "--log\n"},
         "--csv needs a value, and '--log\\n' is an option; write --csv=--log\\n if it is the "
         "value"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.error) << c.error;
        // Only the start is compared, over the length of the expected text, because the message
        // about image extensions goes on with the list of those that can be written.
        EXPECT_EQ(parsed.error->substr(0, c.error.size()), c.error);
        // Taking the character as unsigned matters where char is signed: a byte such as 0xC3 would
        // be negative, fall below 0x20 and be counted as a control character.
        const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
        // Goes over the whole message, so the part that was not compared above is checked too.
        EXPECT_EQ(std::count_if(parsed.error->begin(), parsed.error->end(), control), 0)
            << *parsed.error;
    }
}

// The runs an option goes with that means something only beside one: a help line says "with
// --a or --b: ...", and the refusal of one given without names them.
std::set<std::string> RunsNamedIn(std::string_view text) {
    // A set, so a run named twice counts once and the order in the text does not matter.
    std::set<std::string> runs;
    for (const char* run : {"render", "csv", "figure", "surface", "explore", "save-setup"}) {
        const std::string option = "--" + std::string(run);
        for (size_t at = text.find(option); at != std::string_view::npos;
             at = text.find(option, at + 1)) {
            const size_t end = at + option.size();
            // The name has to end here, or a longer option that starts with it would count as
            // well: --explorer would not name explore. The test for the end of the text comes
            // first, so text[end] is not read past it.
            if (end == text.size() || !(std::isalnum(text[end]) || text[end] == '-'))
                runs.insert(run);
        }
    }
    return runs;
}

// The "with --a, --b or --c:" parts of a help text, where it says which runs the option needs.
std::string WithParts(std::string_view help) {
    // Collects the pieces from "with " up to the next colon. The rest of the help is left out
    // because it may mention other runs without needing them.
    std::string parts;
    for (size_t at = help.find("with "); at != std::string_view::npos;
         at = help.find("with ", at + 1)) {
        const size_t colon = help.find(':', at);
        // Skips a "with " that is the tail of a longer word, such as "herewith ", and one with no
        // colon after it. At position 0 there is no character before it to look at.
        if ((at > 0 && std::isalpha(help[at - 1])) || colon == std::string_view::npos) continue;
        // The line break keeps two pieces apart, so the last option of one cannot run into the
        // first word of the next.
        parts += std::string(help.substr(at, colon - at)) + "\n";
    }
    return parts;
}

// Holds three things to one table: the runs named in an option's help line, those named when it is
// refused alone, and those it is really accepted with. Seven options times six runs make 42
// combinations, so a rule changed in one place but not in the others fails here.
TEST(CommandLine, AnOptionThatNeedsARunGoesWithTheRunsItsHelpLineNames) {
    // The smallest valid command line for each run, under the name that RunsNamedIn gives it.
    const struct {
        std::string run;
        std::vector<std::string_view> arguments;
    } runs[] = {{"render", {"--render", "p.png"}}, {"csv", {"--csv", "g.csv"}},
                {"figure", {"--figure", "f.svg"}}, {"surface", {"--surface", "s.svg"}},
                {"explore", {"--explore"}},        {"save-setup", {"--save-setup", "s.zephyl"}}};
    // Shared by the two contour options, which go with the same runs.
    const std::set<std::string> figures = {"figure", "surface", "explore", "save-setup"};
    const struct {
        std::vector<std::string_view> arguments;
        std::set<std::string> runs;
    } options[] = {
        {{"--size", "300x200"}, {"render", "figure", "surface"}},
        {{"--title", "t"}, {"figure", "surface"}},
        {{"--view", "30:45"}, {"surface", "explore", "save-setup"}},
        {{"--contours", "5"}, figures},
        {{"--contour-labels"}, figures},
        {{"--zrange", "robust"}, {"render", "figure", "surface", "explore", "save-setup"}},
        {{"--param", "a=1"}, {"render", "csv", "figure", "surface", "explore", "save-setup"}},
    };
    for (const auto& option : options) {
        const std::string_view name = option.arguments.front();
        // The option table is searched without the two leading dashes.
        const OptionRule* rule = FindOption(name.substr(2));
        ASSERT_NE(rule, nullptr) << name;
        EXPECT_EQ(RunsNamedIn(WithParts(rule->help)), option.runs) << rule->help;
        const ParsedCommandLine alone = Parse(option.arguments);
        ASSERT_TRUE(alone.error) << name;
        EXPECT_EQ(RunsNamedIn(*alone.error), option.runs) << *alone.error;
        for (const auto& run : runs) {
            std::vector<std::string_view> arguments = run.arguments;
            arguments.insert(arguments.end(), option.arguments.begin(), option.arguments.end());
            const ParsedCommandLine parsed = Parse(arguments);
            // Acceptance has to match the table both ways: a run in the set must be taken, and one
            // outside it must be refused.
            EXPECT_EQ(!parsed.error, option.runs.contains(run.run))
                << name << " with --" << run.run << ": " << parsed.error.value_or("taken");
        }
    }
}

// The title is kept as typed, the < included. --explore opens a window of its own, so unlike
// --figure it does not count as running without one.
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

// A whole number alone is a count of levels, so a single level has to be written with a decimal
// point: "1" asks for one nice level, "2.0" is a list with the level 2. A space after a comma is
// allowed.
TEST(CommandLine, ContoursAreTheBandsEdgesACountOrAList) {
    using Kind = ContourChoice::Kind;
    const struct {
        std::string_view value;
        Kind kind;
        int count;
        std::vector<double> values;
    } cases[] = {
        {"edges", Kind::BandEdges, 0, {}},
        {"Edges", Kind::BandEdges, 0, {}},
        {"1", Kind::Nice, 1, {}},
        {"100", Kind::Nice, 100, {}},
        {"0.1,0.5,1", Kind::Given, 0, {0.1, 0.5, 1}},
        {"2.0", Kind::Given, 0, {2}},
        {"-1e3, 7", Kind::Given, 0, {-1000, 7}},
    };
    for (const auto& c : cases) {
        const std::string option = "--contours=" + std::string(c.value);
        const CommandLineOptions o = Options({option, "--figure", "f.svg"});
        ASSERT_TRUE(o.contours) << c.value;
        EXPECT_EQ(o.contours->kind, c.kind) << c.value;
        EXPECT_EQ(o.contours->count, c.count) << c.value;
        EXPECT_EQ(o.contours->values, c.values) << c.value;
        EXPECT_FALSE(o.contourLabels);
    }
    // The parser keeps the two apart: labels without --contours leave the choice of levels empty.
    // It is applying the options that then turns the lines on.
    EXPECT_TRUE(Options({"--contour-labels", "--explore"}).contourLabels);
    EXPECT_FALSE(Options({"--contour-labels", "--explore"}).contours);

    const std::string expected =
        "--contours: expected edges, a whole number from 1 to 100 or at most as many numbers "
        "between commas such as 0.1,0.5,1, got ";
    // Starts with "0" and adds 1 to 100, which makes 101 numbers, one more than allowed. The
    // refusals below hold a view of this text, so it has to outlive them.
    std::string manyLevels = "0";
    for (int k = 1; k <= 100; ++k) manyLevels += "," + std::to_string(k);
    // An empty item between commas, a number too large for a double and one level too many get the
    // same message as a plain wrong word. The later cases have a good value and fail only for the
    // run they stand beside.
    const struct {
        std::vector<std::string_view> arguments;
        std::string error;
    } refusals[] = {
        {{"--contours", "0", "--figure", "f.png"}, expected + "'0'"},
        {{"--contours", "101", "--figure", "f.png"}, expected + "'101'"},
        {{"--contours", "1,,2", "--figure", "f.png"}, expected + "'1,,2'"},
        {{"--contours", "edge", "--figure", "f.png"}, expected + "'edge'"},
        {{"--contours=", "--figure", "f.png"}, expected + "''"},
        {{"--contours", "1e999", "--figure", "f.png"}, expected + "'1e999'"},
        {{"--contours", manyLevels, "--figure", "f.png"}, expected + "'" + manyLevels + "'"},
        {{"--contours", "5"}, "--contours needs --figure, --surface, --explore or --save-setup"},
        {{"--contours", "5", "--render", "p.png"},
         "--contours needs --figure, --surface, --explore or --save-setup"},
        {{"--contour-labels", "--csv", "g.csv"},
         "--contour-labels needs --figure, --surface, --explore or --save-setup"},
        {{"--contour-labels=yes"}, "--contour-labels takes no value"},
    };
    // Neither a setup nor a surface is a --figure, yet both take contours.
    EXPECT_FALSE(Parse({"--contours", "5", "--contour-labels", "--save-setup", "s.zephyl"}).error);
    EXPECT_FALSE(Parse({"--contours", "5", "--surface", "s.svg"}).error);
    for (const auto& c : refusals) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.error) << c.error;
        EXPECT_EQ(*parsed.error, c.error);
    }
}

// The failures in turn: a part missing, one too many, no number, 0 lines, a fraction of a line,
// more than 32767 lines, a word for the lines, and a minimum beyond the range of a double.
TEST(CommandLine, AxisValuesMustBeNumbersAndAWholeCountOfLines) {
    for (std::string_view bad :
         {"1:2", "1:2:3:4", "a:2:3", "1:2:0", "1:2:2.5", "1:2:40000", "1:2:x", "1e999:2:3"}) {
        const ParsedCommandLine parsed = Parse({"--x", bad});
        ASSERT_TRUE(parsed.error) << bad;
        EXPECT_EQ(parsed.error->rfind("--x: expected MIN:MAX:LINES", 0), 0u) << *parsed.error;
    }
    // Two colons with nothing around them are valid and leave all three fields as they are.
    EXPECT_FALSE(Parse({"--y=::"}).error);
}

// The first line of the usage is compared whole, while the options are looked for anywhere after
// it, together with the form of their values. The version comes from the macro ZEPHYL_VERSION,
// joined to the text when compiling.
TEST(CommandLine, UsageNamesEveryOptionAndVersionTheProgram) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: zephyl [OPTIONS] [FILE.zephyl]\n", 0), 0u);
    for (const char* option :
         {"--equation N",         "--expression TEXT", "--x=MIN:MAX:LINES", "--y=MIN:MAX:LINES",
          "--levels N",           "--scheme NAME",     "--mix NAME",        "--log",
          "--hole-color #RRGGBB", "--calculate",       "--explore",         "--render FILE",
          "--contours LEVELS",    "--contour-labels",  "--figure FILE",     "--title TEXT",
          "--size WIDTHxHEIGHT",  "--csv FILE",        "-h, --help",        "-v, --version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(VersionText(), "zephyl " ZEPHYL_VERSION "\n");
}

// --zrange: a mode by name in any letter case, or MIN:MAX; only for files, and above 0 with --log.
TEST(CommandLine, ColourRangeModesAndRefusals) {
    // Spaces around the numbers are allowed. The 0 and 1 beside the named modes are placeholders
    // that are not compared.
    const struct {
        std::string_view value;
        ColorRangeMode mode;
        double low, high;
    } good[] = {{"auto", ColorRangeMode::Auto, 0, 1},
                {"Robust", ColorRangeMode::Robust, 0, 1},
                {"SYMMETRIC", ColorRangeMode::Symmetric, 0, 1},
                {"-1.5:2e3", ColorRangeMode::Fixed, -1.5, 2000},
                {" 0 : 1 ", ColorRangeMode::Fixed, 0, 1}};
    for (const auto& g : good) {
        // The equals form is used so that a value starting with a dash or a space is attached to
        // its option without doubt.
        const std::string argument = "--zrange=" + std::string(g.value);
        const ParsedCommandLine parsed = Parse({"--figure", "f.svg", argument});
        ASSERT_FALSE(parsed.error) << *parsed.error;
        ASSERT_TRUE(parsed.options.zrange) << g.value;
        EXPECT_EQ(parsed.options.zrange->mode, g.mode) << g.value;
        // The bounds are checked for a fixed range alone; with the other modes the range does not
        // come from them.
        if (g.mode == ColorRangeMode::Fixed) {
            EXPECT_EQ(parsed.options.zrange->low, g.low) << g.value;
            EXPECT_EQ(parsed.options.zrange->high, g.high) << g.value;
        }
    }
    // The minimum must be below the maximum, so 1:1 fails as well as 2:1. Unlike an axis, a colour
    // range may leave neither bound empty, and ":2" is refused.
    for (std::string_view bad : {"2:1", "1:1", "1", "1:2:3", "a:2", ":2", "1e999:2", "poles", ""}) {
        const std::string argument = "--zrange=" + std::string(bad);
        const ParsedCommandLine parsed = Parse({"--render", "p.png", argument});
        ASSERT_TRUE(parsed.error) << bad;
        EXPECT_EQ(parsed.error->rfind("--zrange: expected auto, robust, symmetric or MIN:MAX", 0),
                  0u)
            << *parsed.error;
    }
    // Given alone and given beside --csv, the option gets the same answer: a CSV file has no
    // colours for it to act on.
    EXPECT_EQ(Parse({"--zrange", "robust"}).error,
              "--zrange needs --render, --figure, --surface, --explore or --save-setup");
    EXPECT_EQ(Parse({"--csv", "g.csv", "--zrange", "robust"}).error,
              "--zrange needs --render, --figure, --surface, --explore or --save-setup");
    // 0 is already too low, as the logarithm needs a value above it, while 0.1 passes in the next
    // check. A named mode passes with --log because it brings no bounds of its own to check.
    EXPECT_EQ(Parse({"--figure", "f.png", "--log", "--zrange=0:10"}).error,
              "--zrange: with --log, MIN and MAX are z values and must be above 0");
    EXPECT_FALSE(Parse({"--figure", "f.png", "--log", "--zrange=0.1:10"}).error);
    EXPECT_FALSE(Parse({"--figure", "f.png", "--log", "--zrange=symmetric"}).error);
    // The exploring view and the setup hold a colour range too.
    EXPECT_FALSE(Parse({"--explore", "--zrange=-1:1"}).error);
    EXPECT_FALSE(Parse({"--save-setup", "s.zephyl", "--zrange", "robust"}).error);
}

// The zoom may be left out and is then 1.
TEST(CommandLine, SurfaceTakesAFigureFileAndViewItsAngles) {
    const CommandLineOptions o = Options({"--surface", "s.svg", "--view", "30:45"});
    EXPECT_EQ(o.surfaceFile, "s.svg");
    EXPECT_TRUE(o.WithoutWindow());
    ASSERT_TRUE(o.view);
    EXPECT_EQ(*o.view, (SurfaceAngles{30, 45, 1}));
    struct Good {
        std::string_view value;
        SurfaceAngles angles;
    };
    // The azimuth is kept as given, 400 and not 40. The elevation may reach -90 and 90 themselves.
    for (const Good& g : {Good{"-60:30", {-60, 30, 1}}, Good{"400:-90", {400, -90, 1}},
                          Good{"0:90:2.5", {0, 90, 2.5}}, Good{"1e1:0.5:0.1", {10, 0.5, 0.1}}}) {
        const std::string argument = "--view=" + std::string(g.value);
        const ParsedCommandLine parsed = Parse({"--surface", "s.pdf", argument});
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.options.view, g.angles) << g.value;
    }
    // 91 and -90.5 lie just beyond the steepest elevations. A zoom of 0 or 11 is out of range, and
    // a fourth part is refused even if the first three are good.
    for (std::string_view bad :
         {"30", "30:91", "30:-90.5", "a:b", "30:45:0", "30:45:11", "1e999:0", "30:45:1:1", ""}) {
        const std::string argument = "--view=" + std::string(bad);
        const ParsedCommandLine parsed = Parse({"--surface", "s.png", argument});
        ASSERT_TRUE(parsed.error) << bad;
        EXPECT_EQ(parsed.error->rfind("--view: expected AZ:EL or AZ:EL:ZOOM", 0), 0u)
            << *parsed.error;
    }
    // A figure is seen flat, so the angles would have no effect on it and are refused.
    EXPECT_EQ(Parse({"--figure", "f.png", "--view", "30:45"}).error,
              "--view needs --surface, --explore or --save-setup");
    EXPECT_EQ(Parse({"--surface", "s.txt"}).error->rfind("--surface: no figure writer", 0), 0u);
    EXPECT_EQ(Parse({"--surface", "-", "--csv", "-"}).error,
              "only one of --render, --csv, --figure, --surface and --save-setup can write to -");
    // The options a surface shares with the other runs, given together to show that none of them
    // excludes another.
    EXPECT_FALSE(Parse({"--surface", "s.png", "--size", "300x200", "--title", "t", "--zrange",
                        "robust", "--param", "a=1"})
                     .error);
}

}  // namespace
