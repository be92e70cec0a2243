// A surface view's angles in the setup file: left out at their defaults, read back exactly,
// refused out of range with the key named.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_file.h"
#include "tests/setup/example_setup.h"

namespace {

// Adds a "surface" member to the example. The object is pasted in as raw JSON text, which lets the
// tests pass values of the wrong type or with members left out.
std::string ExampleWithSurface(std::string_view object) {
    return ExampleWithMembers("\"surface\": " + std::string(object));
}

TEST(SetupSurface, LeftOutAtTheDefaultsAndAbsentGivesThem) {
    // The example has the default angles, so its text must come out without a "surface" member.
    EXPECT_EQ(WriteSetup(ExampleSetup()), kExampleSetupText);
    const SetupReading reading = ReadSetup(kExampleSetupText);
    ASSERT_TRUE(reading.setup);
    // These are the angles a file without "surface" gets; changing a default changes how such
    // files are read.
    EXPECT_EQ(reading.setup->surface.azimuth, -60);
    EXPECT_EQ(reading.setup->surface.elevation, 30);
    EXPECT_EQ(reading.setup->surface.zoom, 1);
}

TEST(SetupSurface, IsWrittenAfterTheParametersAndReadBack) {
    auto setup = ExampleSetup();
    // A parameter is set so that the text shows which of the two members comes first.
    setup.parameters.Set("a", 2);
    // Mixes a fraction with two values at the ends of their ranges, -90 for the elevation and 0.1
    // for the zoom.
    setup.surface = {135.5, -90, 0.1};
    const std::string text = WriteSetup(setup);
    // Whole values are written with a decimal, -90 as "-90.0", and 0.1 stays "0.1" rather than a
    // long expansion.
    EXPECT_EQ(text, ExampleWithMembers("\"parameters\": {\n    \"a\": 2.0\n  },\n  \"surface\": {\n"
                                       "    \"azimuth\": 135.5,\n    \"elevation\": -90.0,\n"
                                       "    \"zoom\": 0.1\n  }"));
    const SetupReading reading = ReadSetup(text);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, setup);
    // Writing what was read gives the same text again, so a file does not change by being loaded
    // and saved.
    EXPECT_EQ(WriteSetup(*reading.setup), text);
}

// The ends belong to the ranges, and an angle may be written as -720 without a decimal point. That
// is looser than "levels", which refuses 37.0.
TEST(SetupSurface, TakesTheEndsOfTheRangesAndWholeNumbers) {
    const SetupReading reading =
        ReadSetup(ExampleWithSurface(R"({"azimuth": -720, "elevation": 90, "zoom": 10})"));
    ASSERT_TRUE(reading.setup) << reading.problem;
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(reading.setup->surface, (SurfaceAngles{-720, 90, 10}));
    EXPECT_TRUE(reading.notes.empty());
}

TEST(SetupSurface, RefusalsNameTheAngleAndTheReason) {
    struct Case {
        const char* object;
        const char* message;
    };
    // Leaving out "surface" gives the defaults, but once it is there a missing angle is refused,
    // not filled in. A null counts as a wrong type, not as missing. The message repeats the number
    // as the file has it, so -91 does not become -91.0.
    const Case cases[] = {
        {"[]", "surface: [] is not an object {...}"},
        {R"({"elevation": 30, "zoom": 1})", "surface.azimuth: missing"},
        {R"({"azimuth": "10", "elevation": 30, "zoom": 1})",
         "surface.azimuth: \"10\" is not a number"},
        {R"({"azimuth": 0, "elevation": 90.5, "zoom": 1})",
         "surface.elevation: 90.5 is not from -90 to 90"},
        {R"({"azimuth": 0, "elevation": -91, "zoom": 1})",
         "surface.elevation: -91 is not from -90 to 90"},
        {R"({"azimuth": 0, "elevation": 0, "zoom": 0.09})",
         "surface.zoom: 0.09 is not from 0.1 to 10"},
        {R"({"azimuth": 0, "elevation": 0, "zoom": 0})", "surface.zoom: 0 is not from 0.1 to 10"},
        {R"({"azimuth": 0, "elevation": 0, "zoom": 11})", "surface.zoom: 11 is not from 0.1 to 10"},
        {R"({"azimuth": 0, "elevation": 0})", "surface.zoom: missing"},
        {R"({"azimuth": 0, "elevation": null, "zoom": 1})",
         "surface.elevation: null is not a number"},
    };
    for (const Case& c : cases) {
        const SetupReading reading = ReadSetup(ExampleWithSurface(c.object));
        EXPECT_FALSE(reading.setup) << c.object;
        EXPECT_EQ(reading.problem, c.message) << c.object;
    }
}

TEST(SetupSurface, AnUnknownAngleIsNotedAndLeftOut) {
    // An extra key is milder than a missing one: the setup is still read, and the note gives the
    // key's full path, "surface.roll".
    const SetupReading reading =
        ReadSetup(ExampleWithSurface(R"({"azimuth": 10, "elevation": 20, "zoom": 2, "roll": 5})"));
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(reading.setup->surface, (SurfaceAngles{10, 20, 2}));
    // An assert, because indexing notes[0] below needs an entry to be there.
    ASSERT_EQ(reading.notes.size(), 1u);
    EXPECT_EQ(reading.notes[0], "surface.roll: not a setting of version 1; left out");
}

}  // namespace
