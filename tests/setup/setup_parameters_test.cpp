// The parameters in the setup file: an object of name to number, left out when none is set,
// read as strictly as the other keys.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_file.h"
#include "tests/setup/example_setup.h"

namespace {

// The example's text with the parameters' object given after the anchors.
std::string ExampleWithParameters(std::string_view object) {
    // The object's text is spliced in unchecked, so a test can pass one that the reader must
    // refuse.
    return ExampleWithMembers("\"parameters\": " + std::string(object));
}

TEST(SetupParameters, AreWrittenByNameAndReadBack) {
    auto setup = ExampleSetup();
    // Set in the order b, A, c but expected as A, b, c: the writer orders by name. The capital of
    // A is kept.
    setup.parameters.Set("b", 0.5);
    setup.parameters.Set("A", 2);
    setup.parameters.Set("c", -1e-7);
    const std::string text = WriteSetup(setup);
    // Values are floating-point, so 2 is written as 2.0 and -1e-7 with a two-digit exponent.
    EXPECT_EQ(text,
              ExampleWithParameters("{\n    \"A\": 2.0,\n    \"b\": 0.5,\n    \"c\": -1e-07\n  }"));
    const SetupReading reading = ReadSetup(text);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, setup);
    EXPECT_EQ(WriteSetup(*reading.setup), text);
    // Set in another order, the same bytes.
    auto reordered = ExampleSetup();
    reordered.parameters.Set("c", -1e-7);
    reordered.parameters.Set("A", 2);
    reordered.parameters.Set("b", 0.5);
    EXPECT_EQ(WriteSetup(reordered), text);
}

TEST(SetupParameters, LeftOutWhenNoneIsSetAndWhenAbsentNoneIsSet) {
    EXPECT_EQ(WriteSetup(ExampleSetup()), kExampleSetupText);
    const SetupReading reading = ReadSetup(kExampleSetupText);
    ASSERT_TRUE(reading.setup);
    EXPECT_TRUE(reading.setup->parameters.Empty());
    // An empty object is accepted without a note and means the same as no object at all.
    const SetupReading empty = ReadSetup(ExampleWithParameters("{}"));
    ASSERT_TRUE(empty.setup) << empty.problem;
    EXPECT_TRUE(empty.setup->parameters.Empty());
    EXPECT_TRUE(empty.notes.empty());
    // Whole numbers are numbers too.
    const SetupReading whole = ReadSetup(ExampleWithParameters("{\"t_2\": -3, \"a\": 1E2}"));
    ASSERT_TRUE(whole.setup) << whole.problem;
    // Names are looked up without regard to letter case, so the t_2 of the file is found as T_2.
    EXPECT_EQ(whole.setup->parameters.Find("T_2"), -3);
    EXPECT_EQ(whole.setup->parameters.Find("a"), 100);
}

TEST(SetupParameters, RefusalsNameTheParameterAndTheReason) {
    // The shared end of the message for a refused name; the cases put the key in front of it.
    constexpr const char* kNotAName =
        ": not a parameter's name (a letter, then letters, digits or _; neither x nor y)";
    struct Case {
        const char* object;
        std::string message;
    };
    // The number 1e400 is too large for a double and fails in the JSON parser, so that message
    // names no parameter. The names x and y are refused in either case. A line break in a name is
    // shown as its escape, which keeps the message on one line. Since letter case does not count,
    // a and A would be one parameter with two values, and that is refused instead of letting one
    // win.
    const Case cases[] = {
        {"3", "parameters: 3 is not an object {...}"},
        {"[1, 2]", "parameters: [1,2] is not an object {...}"},
        {"{\"a\": \"2\"}", "parameters.a: \"2\" is not a number"},
        {"{\"a\": null}", "parameters.a: null is not a number"},
        {"{\"a\": true}", "parameters.a: true is not a number"},
        {"{\"a\": {}}", "parameters.a: {} is not a number"},
        {"{\"a\": 1e400}", "not JSON: number overflow parsing '1e400'"},
        {"{\"x\": 1}", std::string("parameters.x") + kNotAName},
        {"{\"Y\": 1}", std::string("parameters.Y") + kNotAName},
        {"{\"2a\": 1}", std::string("parameters.2a") + kNotAName},
        {"{\"a b\": 1}", std::string("parameters.a b") + kNotAName},
        {"{\"\": 1}", std::string("parameters.") + kNotAName},
        {"{\"a\\n\": 1}", std::string("parameters.a\\n") + kNotAName},
        {"{\"a\": 1, \"A\": 2}",
         "parameters.a: the same parameter as another key, letter case aside"},
    };
    for (const Case& c : cases) {
        // The rest of the example is valid, so each refusal comes from the parameters' object
        // alone.
        const SetupReading reading = ReadSetup(ExampleWithParameters(c.object));
        EXPECT_FALSE(reading.setup) << c.object;
        EXPECT_EQ(reading.problem, c.message) << c.object;
    }
}

}  // namespace
