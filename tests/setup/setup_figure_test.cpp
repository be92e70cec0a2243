// The contour lines and the colour range in the setup file: left out when off and automatic,
// read back exactly, refused with the key named.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_file.h"
#include "tests/setup/example_setup.h"

namespace {

TEST(SetupFigure, LeftOutWhenOffAndAbsentGivesNoneAndTheGridsRange) {
    // The example leaves its figure settings untouched, so none of their optional keys may appear
    // in the text.
    EXPECT_EQ(WriteSetup(ExampleSetup()), kExampleSetupText);
    const SetupReading reading = ReadSetup(kExampleSetupText);
    // Must be an ASSERT: the lines below reach into the optional, which has to hold a setup by
    // then.
    ASSERT_TRUE(reading.setup);
    EXPECT_FALSE(reading.setup->figure.contours);
    EXPECT_FALSE(reading.setup->figure.contourLabels);
    EXPECT_EQ(reading.setup->figure.colorRange.mode, ColorRangeMode::Auto);
}

TEST(SetupFigure, EachKindOfLevelsAndRangeIsWrittenAndReadBack) {
    struct Case {
        ContourChoice contours;
        bool labels;
        ColorRange range;
        // The exact text expected after the anchors, indents and line breaks included, since the
        // whole file is compared byte for byte.
        const char* members;
    };
    // A default ContourChoice is written as "edges", a Nice one as its count and a Given one as a
    // list in the order given, unsorted. The bounds 0 and 1 of the first two ranges are not
    // written, so a range read without bounds must still compare equal to them. Level values and
    // bounds are floating-point and keep a decimal point, as in -2.0, while the count 12 has none.
    const Case cases[] = {
        {{},
         false,
         {ColorRangeMode::Robust, 0, 1},
         "\"contours\": {\n    \"levels\": \"edges\",\n    \"labels\": false\n  },\n"
         "  \"colorRange\": {\n    \"mode\": \"robust\"\n  }"},
        {{ContourChoice::Kind::Nice, 12, {}},
         true,
         {ColorRangeMode::Symmetric, 0, 1},
         "\"contours\": {\n    \"levels\": 12,\n    \"labels\": true\n  },\n"
         "  \"colorRange\": {\n    \"mode\": \"symmetric\"\n  }"},
        {{ContourChoice::Kind::Given, 0, {0.1, -2, 1e-300}},
         false,
         {ColorRangeMode::Fixed, 0.25, 1e3},
         "\"contours\": {\n    \"levels\": [\n      0.1,\n      -2.0,\n      1e-300\n    ],\n"
         "    \"labels\": false\n  },\n"
         "  \"colorRange\": {\n    \"mode\": \"fixed\",\n    \"minimum\": 0.25,\n"
         "    \"maximum\": 1000.0\n  }"},
    };
    for (const Case& c : cases) {
        auto setup = ExampleSetup();
        // The last member is the view range, left unset here because it has a test of its own.
        setup.figure = {c.contours, c.labels, c.range, std::nullopt};
        const std::string text = WriteSetup(setup);
        EXPECT_EQ(text, ExampleWithMembers(c.members));
        const SetupReading reading = ReadSetup(text);
        ASSERT_TRUE(reading.setup) << reading.problem;
        // Compares the whole setup, so the added keys must not disturb any other setting either.
        EXPECT_EQ(*reading.setup, setup);
        EXPECT_TRUE(reading.notes.empty());
    }
}

TEST(SetupFigure, AFixedRangeUnderLogScaleIsOfValuesAboveZero) {
    // The example is under Log Scale.
    const SetupReading positive = ReadSetup(
        ExampleWithMembers(R"("colorRange": {"mode": "fixed", "minimum": 0.5, "maximum": 9})"));
    // The problem text is printed on failure, which tells why the reader refused the text.
    ASSERT_TRUE(positive.setup) << positive.problem;
    EXPECT_EQ(positive.setup->figure.colorRange, (ColorRange{ColorRangeMode::Fixed, 0.5, 9}));
    const SetupReading zero = ReadSetup(
        ExampleWithMembers(R"("colorRange": {"mode": "fixed", "minimum": 0, "maximum": 9})"));
    // Only the minimum needs this check: a fixed range's maximum must lie above its minimum, so a
    // minimum above 0 keeps the whole range above 0.
    EXPECT_EQ(zero.problem, "colorRange.minimum: 0 is not above 0, as Log Scale needs");
}

TEST(SetupFigure, RefusalsNameTheKeyAndTheReason) {
    struct Case {
        // Added to an otherwise valid example, so the refusal can come only from these members.
        const char* members;
        const char* message;
    };
    // The levels may be a word, a count or a list. 2.5 fits none of these and gets the message
    // listing all three, while 0 and 101 are counts and fail on their range. List entries are
    // numbered from 0, so the "2" in [1, "2"] is levels[1]. Equal bounds are refused, and a
    // maximum beside the robust mode is an error, not an unknown key to be noted and dropped.
    const Case cases[] = {
        {R"("contours": true)", "contours: true is not an object {...}"},
        {R"("contours": {"labels": true})", "contours.levels: missing"},
        {R"("contours": {"levels": "edges"})", "contours.labels: missing"},
        {R"("contours": {"levels": "Edges", "labels": true})",
         "contours.levels: \"Edges\" is not \"edges\", a count from 1 to 100 or a list of "
         "numbers"},
        {R"("contours": {"levels": 2.5, "labels": true})",
         "contours.levels: 2.5 is not \"edges\", a count from 1 to 100 or a list of numbers"},
        {R"("contours": {"levels": 0, "labels": true})", "contours.levels: 0 is not from 1 to 100"},
        {R"("contours": {"levels": 101, "labels": true})",
         "contours.levels: 101 is not from 1 to 100"},
        {R"("contours": {"levels": [], "labels": true})",
         "contours.levels: an empty list; give at least one level"},
        {R"("contours": {"levels": [1, "2"], "labels": true})",
         "contours.levels[1]: \"2\" is not a number"},
        {R"("contours": {"levels": [1], "labels": 1})", "contours.labels: 1 is not true or false"},
        {R"("colorRange": "robust")", "colorRange: \"robust\" is not an object {...}"},
        {R"("colorRange": {})", "colorRange.mode: missing"},
        {R"("colorRange": {"mode": "Robust"})",
         "colorRange.mode: \"Robust\" is not one of \"auto\", \"fixed\", \"robust\" or "
         "\"symmetric\""},
        {R"("colorRange": {"mode": "fixed", "minimum": 1})", "colorRange.maximum: missing"},
        {R"("colorRange": {"mode": "fixed", "minimum": 2, "maximum": 2})",
         "colorRange.maximum: 2 is not above the minimum 2"},
        {R"("colorRange": {"mode": "fixed", "minimum": 1, "maximum": "3"})",
         "colorRange.maximum: \"3\" is not a number"},
        {R"("colorRange": {"mode": "robust", "maximum": 3})",
         "colorRange.maximum: only a fixed range has one"},
    };
    for (const Case& c : cases) {
        const SetupReading reading = ReadSetup(ExampleWithMembers(c.members));
        EXPECT_FALSE(reading.setup) << c.members;
        EXPECT_EQ(reading.problem, c.message) << c.members;
    }
    // A list of more levels than are drawn.
    std::string many = R"("contours": {"labels": false, "levels": [0)";
    // The list already holds 0, so adding 1 to 100 makes 101 levels, one more than allowed. The
    // closing brackets are added where the text is read.
    for (int k = 1; k <= 100; ++k) many += ", " + std::to_string(k);
    EXPECT_EQ(ReadSetup(ExampleWithMembers(many + "]}")).problem,
              "contours.levels: a list of 101, more than 100 levels");
}

TEST(SetupFigure, TheViewRangeIsWrittenAfterTheColorRangeAndReadBack) {
    auto setup = ExampleSetup();
    // The order is x low, x high, y low, y high, as the two spans in the expected text show.
    setup.figure.viewRange = ViewSpans{-0.5, 1e-3, 2, 2.25};
    const std::string text = WriteSetup(setup);
    // Each span is written as a list with one number to a line, and 2 gains a decimal point as
    // 2.0.
    EXPECT_EQ(text, ExampleWithMembers("\"viewRange\": {\n    \"x\": [\n      -0.5,\n      0.001\n"
                                       "    ],\n    \"y\": [\n      2.0,\n      2.25\n    ]\n  }"));
    const SetupReading reading = ReadSetup(text);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, setup);
    // Both spans are required and each needs exactly two numbers, the second above the first. The
    // last case does rise, but its width of 3.4e308 is beyond the largest double, about 1.8e308,
    // and it is refused with the same message as a falling span.
    const struct {
        const char* members;
        const char* message;
    } refusals[] = {
        {R"("viewRange": [0, 1])", "viewRange: [0,1] is not an object {...}"},
        {R"("viewRange": {"x": [0, 1]})", "viewRange.y: missing"},
        {R"("viewRange": {"x": [0, 1, 2], "y": [0, 1]})",
         "viewRange.x: [0,1,2] is not a span [low, high] of two numbers"},
        {R"("viewRange": {"x": [0, "1"], "y": [0, 1]})",
         "viewRange.x: [0,\"1\"] is not a span [low, high] of two numbers"},
        {R"("viewRange": {"x": [0, 1], "y": [1, 1]})",
         "viewRange.y: [1,1] does not run from low to high"},
        {R"("viewRange": {"x": [2, 1], "y": [0, 1]})",
         "viewRange.x: [2,1] does not run from low to high"},
        {R"("viewRange": {"x": [-1.7e308, 1.7e308], "y": [0, 1]})",
         "viewRange.x: [-1.7e+308,1.7e+308] does not run from low to high"},
    };
    for (const auto& c : refusals) {
        // Every entry is valid JSON, so the message must come from the check of the view range and
        // not from the parser.
        EXPECT_EQ(ReadSetup(ExampleWithMembers(c.members)).problem, c.message) << c.members;
    }
}

TEST(SetupFigure, UnknownKeysInsideAreNotedAndLeftOut) {
    const SetupReading reading = ReadSetup(ExampleWithMembers(
        R"("contours": {"levels": 3, "labels": false, "width": 2}, "colorRange": {"mode": "auto", "gamma": 1})"));
    ASSERT_TRUE(reading.setup) << reading.problem;
    // The unknown width must not spoil its neighbours: the count 3 is still read as a Nice choice.
    EXPECT_EQ(reading.setup->figure.contours, (ContourChoice{ContourChoice::Kind::Nice, 3, {}}));
    // The count is asserted first because the two notes are then read by index.
    ASSERT_EQ(reading.notes.size(), 2u);
    EXPECT_EQ(reading.notes[0], "contours.width: not a setting of version 1; left out");
    EXPECT_EQ(reading.notes[1], "colorRange.gamma: not a setting of version 1; left out");
}

}  // namespace
