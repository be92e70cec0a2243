/*
 * Checks that a setup is written as one fixed JSON text and read back unchanged, and that files on
 * disk are read within a size limit. The shared example setup and its text serve as reference for
 * both directions: WriteSetup turns the one into the other and ReadSetup goes back. The disk tests
 * go through ReadSetupFile and use a fixture that makes a folder before each test and removes it
 * afterwards. A last test holds the documentation's example to the same text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plot/color_presets.h"
#include "setup/setup_file.h"
#include "tests/setup/example_setup.h"

namespace {

TEST(SetupFile, WritesEverySettingInItsFixedPlace) {
    // The whole text is compared, so the order of keys, the indents and the final line break are
    // all part of the format.
    EXPECT_EQ(WriteSetup(ExampleSetup()), kExampleSetupText);
}

TEST(SetupFile, ReadsBackWhatItWrote) {
    const SetupReading reading = ReadSetup(kExampleSetupText);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, ExampleSetup());
    EXPECT_TRUE(reading.notes.empty());
    EXPECT_EQ(WriteSetup(*reading.setup), kExampleSetupText);
}

TEST(SetupFile, TextToSetupToTextKeepsEveryByte) {
    // Each scheme, from its map or not, each mixing mode, both Log Scale states, texts of any
    // field.
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        // The four passes are also the values cast to MixMode below, so they must match the number
        // of its modes.
        for (int mix = 0; mix < 4; ++mix) {
            ::Setup setup = ExampleSetup();
            setup.scheme = scheme;
            // Set only for a scheme that has a map, because the writer puts false for any other
            // and the setup read back would then differ. For a map scheme, mix 1 leaves it off, 2
            // sets it reversed, and 0 and 3 set it unreversed.
            setup.fromMap = ColorMapAt(scheme) != nullptr && mix != 1;
            setup.mapReversed = setup.fromMap && mix == 2;
            setup.mix = static_cast<MixMode>(mix);
            // Scheme plus mix alternates between even and odd, so each scheme meets both states
            // over its four mixes.
            setup.logScale = (scheme + mix) % 2 == 0;
            setup.gridFields[kXSpacing] = "";
            // Grid fields are kept as typed text, so an empty field and this unfinished number
            // must both survive the round trip.
            setup.gridFields[kYLines] = "1.2E-";
            const std::string text = WriteSetup(setup);
            const SetupReading reading = ReadSetup(text);
            ASSERT_TRUE(reading.setup) << reading.problem;
            EXPECT_EQ(*reading.setup, setup);
            EXPECT_EQ(WriteSetup(*reading.setup), text);
        }
    }
}

TEST(SetupFile, WritesALevelsTextAsTheCountTheWindowReads) {
    // The window's text becomes a number in the file: 20.4 is written as 20, and text that is no
    // number, or a count of 250, as 100. The comma in the expected text keeps 20 from matching the
    // start of 200.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {{"20", "\"levels\": 20,"},   {"20.4", "\"levels\": 20,"},
                 {"2", "\"levels\": 2,"},     {"200", "\"levels\": 200,"},
                 {"250", "\"levels\": 100,"}, {"abc", "\"levels\": 100,"},
                 {"", "\"levels\": 100,"}};
    for (const auto& c : cases) {
        ::Setup setup = ExampleSetup();
        setup.levels = c.text;
        EXPECT_NE(WriteSetup(setup).find(c.written), std::string::npos) << c.text;
    }
}

TEST(SetupFile, WritesAMapOnlyForAMapScheme) {
    ::Setup setup = ExampleSetup();  // Earth, a preset
    setup.fromMap = true;
    setup.mapReversed = true;
    const std::string text = WriteSetup(setup);
    EXPECT_NE(text.find("\"fromMap\": false,\n  \"mapReversed\": false,"), std::string::npos)
        << text;
    // The text must also be readable, not merely hold the two corrected flags.
    EXPECT_TRUE(ReadSetup(text).setup);
}

TEST(SetupFile, KeepsUnknownKeysOutWithANote) {
    std::string text(kExampleSetupText);
    // Replacing zero characters inserts the new key in front of the one found.
    text.replace(text.find("\"logScale\""), 0, "\"zoom\": {\"in\": 2}, ");
    // Only the x object has 20 lines, the y object has 51, so this key lands inside x and its note
    // reads x.step.
    text.replace(text.find("\"lines\": \"20\""), 0, "\"step\": 1, ");
    const SetupReading reading = ReadSetup(text);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, ExampleSetup());
    EXPECT_EQ(reading.notes, (std::vector<std::string>{
                                 "x.step: not a setting of version 1; left out",
                                 "zoom: not a setting of version 1; left out",
                             }));
}

TEST(SetupFile, ReadsKeysInAnyOrderAndColoursInEitherCase) {
    const SetupReading reading = ReadSetup(R"({"anchors": ["#000080", "#008000", "#ffff00",
        "#FF0000", "#408040"], "mix": "3 Color Manual Mix", "scheme": "Earth", "levels": 37,
        "holeColor": "#204080", "logScale": true, "mapReversed": false, "fromMap": false,
        "y": {"lines": "51", "spacing": "40", "maximum": "1000", "minimum": "-1E3"},
        "x": {"minimum": "-2.5", "maximum": "7", "spacing": "0.5", "lines": "20"},
        "expression": "sin(x*y) / (1 + x^2) + \"\u03c0\"", "version": 1,
        "format": "zephyl-setup"})");
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, ExampleSetup());
}

// A file in a folder of its own, removed with it.
class SetupFileOnDisk : public testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the folder's name, which keeps the tests of this fixture
        // out of each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("zephyl-setup-test-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path Write(const std::string& name, std::string_view bytes) {
        const std::filesystem::path file = folder_ / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path folder_;
};

TEST_F(SetupFileOnDisk, ReadsASetupFile) {
    const SetupReading reading = ReadSetupFile(Write("plot.zephyl", kExampleSetupText));
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, ExampleSetup());
}

TEST_F(SetupFileOnDisk, RefusesAFileAboveTheLimit) {
    // Valid JSON, padded past the limit with spaces: refused on its size alone.
    std::string text(kExampleSetupText);
    // Pads to exactly one byte over the limit. The text must be shorter than that to begin with,
    // as the unsigned subtraction would wrap round.
    text.append(kMaxSetupBytes + 1 - text.size(), ' ');
    EXPECT_EQ(ReadSetupFile(Write("large.zephyl", text)).problem,
              "larger than 1 MiB, which no setup comes near");
    // One byte less is exactly the limit, which is still accepted.
    text.pop_back();
    EXPECT_TRUE(ReadSetupFile(Write("limit.zephyl", text)).setup);
}

TEST_F(SetupFileOnDisk, RefusesADeviceThatNeverEndsAfterTheLimit) {
    // The device has no end and no useful size to ask for, so the reader must stop by counting the
    // bytes it reads.
    EXPECT_EQ(ReadSetupFile("/dev/zero").problem, "larger than 1 MiB, which no setup comes near");
}

TEST_F(SetupFileOnDisk, SaysWhyAFileCannotBeRead) {
    // Both texts are the system's own error messages; a folder is refused like a file that cannot
    // be opened.
    EXPECT_EQ(ReadSetupFile(folder_ / "missing.zephyl").problem, "No such file or directory");
    EXPECT_EQ(ReadSetupFile(folder_).problem, "Is a directory");
}

}  // namespace

namespace {

// The example of docs/SETUP.md: the first ```json block.
std::string DocumentedExample() {
    // The build must define ZEPHYL_SOURCE_DIR as a string literal naming the source folder.
    std::ifstream file(std::string(ZEPHYL_SOURCE_DIR) + "/docs/SETUP.md", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(file)), {});
    const std::string opening = "```json\n";
    const std::size_t start = page.find(opening);
    // A page that is absent or has no such block gives empty text, so the comparison in the test
    // fails instead of the substring call.
    if (start == std::string::npos) return "";
    // The search starts behind the opening fence, which would otherwise match itself. The line
    // break before the closing fence stays in the result, as the expected text ends with one too.
    const std::size_t end = page.find("```", start + opening.size());
    return page.substr(start + opening.size(), end - start - opening.size());
}

TEST(SetupFile, TheDocumentedExampleIsWhatTheProgramWrites) {
    const std::string example = DocumentedExample();
    // A change to the written format therefore has to be made in the page and in the example text
    // together.
    EXPECT_EQ(example, kExampleSetupText);
    const SetupReading reading = ReadSetup(example);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(WriteSetup(*reading.setup), example);
}

}  // namespace
