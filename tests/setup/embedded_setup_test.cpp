// The setup carried by a PNG, an SVG or a PDF: put in where each format keeps text, found again
// and read by the same strict reader, whatever the setup's texts hold.
#include "setup/embedded_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/setup/example_setup.h"

namespace {

// The smallest PNG: a 1×1 grey pixel, its header, one data chunk and the end.
const std::string kTinyPng(
    "\x89PNG\r\n\x1a\n"
    "\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x00\x00\x00\x00\x3a\x7e\x9b\x55"
    "\x00\x00\x00\x0aIDAT\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x48\xaf\xa4\x71"
    "\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    67);

const std::string kSvg =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\">\n<title>t</title>\n"
    "</svg>\n";

// A setup whose texts hold what XML and JSON escape, and letters beyond Latin-1.
Setup AwkwardSetup() {
    Setup setup = ExampleSetup();
    setup.expression = "x<y & y>0 && \"</zephyl-setup>\" + \"π ≤ 東\"";
    return setup;
}

Setup Carried(const std::string& bytes) {
    const SetupReading reading = ReadSetupOrCarried(bytes);
    EXPECT_TRUE(reading.setup) << reading.problem;
    return reading.setup.value_or(Setup{});
}

TEST(EmbeddedSetup, EachFormatGivesBackTheSetupItCarries) {
    const std::string text = WriteSetup(AwkwardSetup());
    EXPECT_EQ(Carried(PngWithSetup(kTinyPng, text)), AwkwardSetup());
    EXPECT_EQ(Carried(SvgWithSetup(kSvg, text)), AwkwardSetup());
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Metadata /Subtype /XML >>\nstream\n" +
                            SetupXmp("a <title>", text) + "\nendstream\nendobj\n";
    EXPECT_EQ(Carried(pdf), AwkwardSetup());
    // A setup file is still read as itself.
    EXPECT_EQ(Carried(text), AwkwardSetup());
}

TEST(EmbeddedSetup, ThePngChunkIsAnUncompressedUtf8TextWithItsCrc) {
    const std::string text = WriteSetup(AwkwardSetup());
    const std::string png = PngWithSetup(kTinyPng, text);
    // After the signature and the 25 bytes of the header: length, "iTXt", keyword, no compression.
    ASSERT_EQ(png.size(), kTinyPng.size() + 12 + 17 + text.size());
    EXPECT_EQ(png.substr(37, 4), "iTXt");
    EXPECT_EQ(png.substr(41, 17), std::string("zephyl-setup\0\0\0\0\0", 17));
    EXPECT_EQ(png.substr(58, text.size()), text);
    // The CRC over type and data, big-endian, as Python's zlib.crc32 gives it for this chunk.
    EXPECT_EQ(PngWithSetup(kTinyPng, "{}").substr(33, 4 + 4 + 17 + 2 + 4),
              std::string("\x00\x00\x00\x13iTXtzephyl-setup\0\0\0\0\0{}\xb9\x33\x45\xba", 31));
    // The rest of the image is untouched.
    EXPECT_EQ(png.substr(0, 33), kTinyPng.substr(0, 33));
}

TEST(EmbeddedSetup, TheSvgStaysWellFormedAroundAnyText) {
    const std::string svg = SvgWithSetup(kSvg, WriteSetup(AwkwardSetup()));
    const std::size_t metadata = svg.find("<metadata>");
    ASSERT_NE(metadata, std::string::npos);
    // Inside the root element, before its first child.
    EXPECT_LT(svg.find("<svg"), metadata);
    EXPECT_LT(metadata, svg.find("<title>"));
    // Only the element's own tags: the text's "<" and "&" are escaped.
    const std::size_t end = svg.find("</metadata>");
    const std::string inside = svg.substr(metadata, end - metadata);
    EXPECT_EQ(inside.find('<', 1), inside.find("<zephyl-setup"));
    EXPECT_EQ(inside.find("</zephyl-setup>"), inside.rfind('<'));
    EXPECT_NE(inside.find("x&lt;y &amp; y&gt;0"), std::string::npos);
}

TEST(EmbeddedSetup, AFileThatCarriesNoSetupOrABadOneIsRefused) {
    const std::string text = WriteSetup(ExampleSetup());
    struct Case {
        std::string bytes, problem;
    };
    std::string badLevels = text;
    badLevels.replace(badLevels.find("\"levels\": 37"), 12, "\"levels\": 500");
    const Case cases[] = {
        {kTinyPng, "holds no setup"},
        {kSvg, "holds no setup"},
        {"%PDF-1.4\n%%EOF\n", "holds no setup"},
        // A chunk whose length runs past the file's end.
        {kTinyPng.substr(0, 33) + std::string("\x7f\xff\xff\xffiTXtzephyl-setup", 20),
         "holds no setup"},
        // An entity this writer never writes.
        {"<svg><metadata><zephyl-setup xmlns=\"urn:x-zephyl:setup\">&nbsp;</zephyl-setup>"
         "</metadata></svg>",
         "holds no setup"},
        {PngWithSetup(kTinyPng, badLevels), "levels: 500 is not from 2 to 200"},
        {SvgWithSetup(kSvg, badLevels), "levels: 500 is not from 2 to 200"},
    };
    for (const Case& c : cases) {
        const SetupReading reading = ReadSetupOrCarried(c.bytes);
        EXPECT_FALSE(reading.setup);
        EXPECT_EQ(reading.problem, c.problem);
    }
}

// A large image is read only to its start, where the setup sits.
TEST(EmbeddedSetup, AFileLargerThanASetupIsReadForTheSetupItCarries) {
    std::string png = PngWithSetup(kTinyPng, WriteSetup(ExampleSetup()));
    png.insert(png.size() - 12, 2 * kMaxSetupBytes, '\0');  // a long tail before IEND
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "zephyl-embedded-setup-test.png";
    std::ofstream(file, std::ios::binary) << png;
    const SetupReading reading = ReadSetupFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(*reading.setup, ExampleSetup());
}

}  // namespace
