// Each fault of a setup file refuses the whole file with one line naming the key and the reason.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_file.h"
#include "tests/setup/example_setup.h"

namespace {

// The example's text with its first `from` replaced by `to`.
std::string ExampleWith(std::string_view from, std::string_view to) {
    // Only the first match changes, so a key that both x and y have, such as "minimum", is changed
    // in the one that comes first in the text.
    std::string text(kExampleSetupText);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A `from` that is not found has already failed the test; without this guard, replace at npos
    // would also throw out_of_range and end the test before the remaining rows run.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Checks a refusal as a whole: no setup is handed out, the problem matches to the letter, and no
// notes come with it.
void ExpectRefused(const std::string& text, std::string_view message) {
    const SetupReading reading = ReadSetup(text);
    EXPECT_FALSE(reading.setup) << message;
    EXPECT_EQ(reading.problem, message);
    EXPECT_TRUE(reading.notes.empty()) << message;
}

struct Change {
    const char* from;
    const char* to;
    const char* message;
};

TEST(SetupRefusals, NameTheKeyAndTheReason) {
    // Rows are applied one at a time to a fresh copy of the example. The big numbers probe the
    // edges of 64 bits: -9223372036854775808 still fits a signed integer and gets the range
    // message, while 18446744073709551615 does not and is "too large". Rows that change the type
    // of "x" or "anchors" give the old contents to a new key, "z" or "b", so the text stays valid
    // JSON and only the intended fault is left. Values are quoted as JSON, so a text keeps its
    // quotes in the message.
    const Change changes[] = {
        {"\"levels\": 37", "\"levels\": 500", "levels: 500 is not from 2 to 200"},
        {"\"levels\": 37", "\"levels\": 1", "levels: 1 is not from 2 to 200"},
        {"\"levels\": 37", "\"levels\": -9223372036854775808",
         "levels: -9223372036854775808 is not from 2 to 200"},
        {"\"levels\": 37", "\"levels\": 18446744073709551615",
         "levels: 18446744073709551615 is too large"},
        {"\"levels\": 37", "\"levels\": 37.0", "levels: 37.0 is not a whole number"},
        {"\"levels\": 37", "\"levels\": \"37\"", "levels: \"37\" is not a whole number"},
        {"\"levels\": 37", "\"levels\": null", "levels: null is not a whole number"},
        {"\"levels\": 37,", "", "levels: missing"},
        {"\"format\": \"zephyl-setup\"", "\"format\": \"zephyl\"",
         "format: \"zephyl\" is not \"zephyl-setup\""},
        {"\"format\": \"zephyl-setup\",", "", "format: missing"},
        {"\"version\": 1", "\"version\": 2", "version: 2 is newer than this program reads (1)"},
        {"\"version\": 1", "\"version\": 0", "version: 0 is no version"},
        {"\"version\": 1", "\"version\": \"1\"", "version: \"1\" is not a whole number"},
        {"\"version\": 1,", "", "version: missing"},
        {"\"expression\": \"sin", "\"expression\": \"\\nsin",
         "expression: \"\\nsin(x*y) / (1 + x^2) + \\\"π\\\"\" holds a control character"},
        {"\"expression\": \"sin", "\"expression\": \"\\u007fsin",
         "expression: \"\\x7Fsin(x*y) / (1 + x^2) + \\\"π\\\"\" holds a control character"},
        {"\"expression\": \"sin(x*y) / (1 + x^2) + \\\"π\\\"\"", "\"expression\": 12",
         "expression: 12 is not a text"},
        {"\"minimum\": \"-2.5\"", "\"minimum\": -2.5", "x.minimum: -2.5 is not a text"},
        {"\"lines\": \"51\"", "\"lines\": 51", "y.lines: 51 is not a text"},
        {"\"spacing\": \"0.5\",", "", "x.spacing: missing"},
        {"\"x\": {", "\"x\": [], \"z\": {", "x: [] is not an object {...}"},
        {"\"logScale\": true", "\"logScale\": 1", "logScale: 1 is not true or false"},
        {"\"holeColor\": \"#204080\"", "\"holeColor\": \"#20408\"",
         "holeColor: \"#20408\" is not a colour #RRGGBB"},
        {"\"holeColor\": \"#204080\"", "\"holeColor\": \"#20408G\"",
         "holeColor: \"#20408G\" is not a colour #RRGGBB"},
        {"\"holeColor\": \"#204080\"", "\"holeColor\": 2113664",
         "holeColor: 2113664 is not a colour #RRGGBB"},
        {"\"scheme\": \"Earth\"", "\"scheme\": \"earth\"",
         "scheme: \"earth\" is not one of \"Rainbow\", \"Fiery\", \"Earth\", \"Marine\", "
         "\"Viridis\", \"Magma\", \"Inferno\", \"Blue-White-Red\" or \"Gray\""},
        {"\"fromMap\": false", "\"fromMap\": true",
         "fromMap: true, but \"Earth\" is a preset, not a colour map"},
        {"\"mapReversed\": false", "\"mapReversed\": true",
         "mapReversed: true, but the levels do not come from a map"},
        {"\"fromMap\": false,", "", "fromMap: missing"},
        {"\"mapReversed\": false", "\"mapReversed\": 0", "mapReversed: 0 is not true or false"},
        {"\"mix\": \"3 Color Manual Mix\"", "\"mix\": 3",
         "mix: 3 is not one of \"2 Color Linear\", \"3 Color Linear\", \"3 Color Automatic "
         "Mix\" or \"3 Color Manual Mix\""},
        {"\"#408040\"\n", "\"#408040\", \"#000000\"\n",
         "anchors: a list of 6, not of 5 colours #RRGGBB"},
        {"\"#000080\",", "", "anchors: a list of 4, not of 5 colours #RRGGBB"},
        {"\"#FF0000\"", "\"#FF00\"", "anchors[3]: \"#FF00\" is not a colour #RRGGBB"},
        {"\"anchors\": [", "\"anchors\": {\"a\": 1}, \"b\": [",
         "anchors: {\"a\":1} is not a list of 5 colours #RRGGBB"},
        {"\"minimum\": \"-2.5\",", "\"minimum\": \"-2.5\", \"minimum\": \"3\",",
         "x.minimum: appears twice"},
        {"\"levels\": 37", "\"levels\": 37, \"levels\": 37", "levels: appears twice"},
        {"\"levels\": 37", "\"levels\": 37,", "not JSON: syntax error"},
    };
    for (const Change& c : changes) {
        const std::string text = ExampleWith(c.from, c.to);
        // Wrapped in a string_view because comparing two const char* would compare addresses. The
        // row behind this is "37," in place of "37": a comma already follows, so the text gets
        // ",,". What comes after "not JSON: " is not pinned down, so only the prefix is checked.
        if (std::string_view(c.message) == "not JSON: syntax error") {
            EXPECT_TRUE(ReadSetup(text).problem.starts_with("not JSON: ")) << c.to;
            continue;
        }
        ExpectRefused(text, c.message);
    }
}

// The text holds two faults, levels 500 and version 7, and just the version is reported. Checking
// levels first, or joining the problems, would fail here.
TEST(SetupRefusals, FirstFaultFromTheTopIsTheOneNamed) {
    std::string text = ExampleWith("\"levels\": 37", "\"levels\": 500");
    // 12 is the length of "version": 1 with its quotes, colon, space and digit, so exactly that
    // member is replaced.
    text.replace(text.find("\"version\": 1"), 12, "\"version\": 7");
    ExpectRefused(text, "version: 7 is newer than this program reads (1)");
}

TEST(SetupRefusals, WhatIsNotASetupObject) {
    // The messages show the value written anew without spaces, so "[1, 2]" comes back as "[1,2]".
    // An empty object lacks format first, and one with format alone lacks version, which fixes the
    // order of those two checks. Twenty nested lists are also no setup object, but the depth limit
    // of 16 is what gets reported.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"[1, 2]", "[1,2] is not a setup object {...}"},
        {"\"zephyl-setup\"", "\"zephyl-setup\" is not a setup object {...}"},
        {"{}", "format: missing"},
        {"{\"format\": \"zephyl-setup\"}", "version: missing"},
        {std::string(20, '[') + std::string(20, ']'), "values nested deeper than 16 levels"},
    };
    for (const auto& c : cases) ExpectRefused(c.text, c.message);
}

TEST(SetupRefusals, TextThatIsNoJson) {
    // Beyond plain syntax errors this covers text after the closing brace, a comment, a byte that
    // is not valid UTF-8 and a number too large for a double. The last text needs its length of 17
    // given, because a std::string made from the bare literal would stop at the NUL after 13
    // characters.
    const std::string texts[] = {
        "",
        "{",
        "{\"format\": \"zephyl-setup\"} x",
        "// a comment\n{}",
        "{\"format\": \"zephyl-\xff\"}",
        "{\"levels\": 1e999}",
        std::string("{\"format\": \"a\0b\"}", 17),  // a raw NUL in a string
    };
    for (const std::string& text : texts) {
        const SetupReading reading = ReadSetup(text);
        EXPECT_FALSE(reading.setup) << text;
        // Only the prefix is fixed; the checks below bound the rest of the message to one line of
        // at most 220 bytes, whatever the bad text was.
        EXPECT_TRUE(reading.problem.starts_with("not JSON: ")) << reading.problem;
        EXPECT_EQ(reading.problem.find('\n'), std::string::npos) << reading.problem;
        EXPECT_LE(reading.problem.size(), 220u) << reading.problem;
    }
}

TEST(SetupRefusals, LongValuesAreCutShortInTheMessage) {
    // 5000 characters is far below the limit for a text, so the refusal is about the unknown
    // scheme and only the quoting of the value is cut.
    const std::string longName(5000, 'n');
    // The quoted value is cut to 40 bytes: the opening quote and 39 letters. The closing quote
    // falls away with the rest.
    ExpectRefused(ExampleWith("\"Earth\"", "\"" + longName + "\""),
                  "scheme: \"" + std::string(39, 'n') +
                      "... is not one of \"Rainbow\", \"Fiery\", \"Earth\", \"Marine\", "
                      "\"Viridis\", \"Magma\", \"Inferno\", \"Blue-White-Red\" or \"Gray\"");
    // Cut at a character's boundary: no half of a "π" (two bytes) is left.
    const std::string pis = [] {
        std::string text;
        for (int k = 0; k < 100; ++k) text += "π";
        return text;
    }();
    const SetupReading reading = ReadSetup(ExampleWith("\"Earth\"", "\"" + pis + "\""));
    // The opening quote and 19 "π" make 1 + 38 = 39 bytes. A twentieth would end at byte 41, past
    // the 40 allowed, so it is dropped whole. Hence substr(0, 38), which counts bytes.
    EXPECT_NE(reading.problem.find("\"" + pis.substr(0, 38) + "..."), std::string::npos)
        << reading.problem;
}

TEST(SetupRefusals, TextsNoLongerThanAFieldHolds) {
    const std::string longest(kMaxSetupTextLength, 'x');
    // The limit itself is still accepted: 32767 characters pass, and the one more added below is
    // refused.
    EXPECT_TRUE(ReadSetup(ExampleWith("\"-2.5\"", "\"" + longest + "\"")).setup);
    ExpectRefused(ExampleWith("\"-2.5\"", "\"" + longest + "x\""),
                  "x.minimum: a text of 32768 characters, more than a field holds (32767)");
    // A character beyond U+FFFF takes two of a field's places: 16383 of them and one more.
    std::string faces;
    // These come to 16383 * 2 = 32766 places. One "x" fills the field to 32767 and is accepted,
    // although the text is 65533 bytes long in UTF-8.
    for (int k = 0; k < 16383; ++k) faces += "\U0001F600";
    EXPECT_TRUE(ReadSetup(ExampleWith("\"-2.5\"", "\"" + faces + "x\"")).setup);
    // Two "é" make 32766 + 2 = 32768 places. Each is two bytes in UTF-8 but takes one place, so
    // counting bytes would give a different number in the message.
    ExpectRefused(ExampleWith("\"-2.5\"", "\"" + faces + "\u00e9\u00e9\""),
                  "x.minimum: a text of 32768 characters, more than a field holds (32767)");
}

TEST(SetupRefusals, RefusesMoreThanTheLimitUnparsed) {
    std::string text(kExampleSetupText);
    // Pads the example to one byte over the limit. Spaces after the closing brace are valid JSON,
    // so the size is the only thing left to refuse.
    text.append(kMaxSetupBytes + 1 - text.size(), ' ');
    ExpectRefused(text, "larger than 1 MiB, which no setup comes near");
}

}  // namespace
