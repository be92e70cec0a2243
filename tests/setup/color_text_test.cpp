/*
 * Checks the conversion between a colour number and its hash text in both directions. Red sits in
 * the number's low byte and blue in its high one, so the bytes turn round: 0x0A0B0C is written
 * #0C0B0A.
 */
#include "setup/color_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorText, WritesRedGreenBlueInCapitalHex) {
    EXPECT_EQ(ColorText(0), "#000000");
    EXPECT_EQ(ColorText(0xFFFFFF), "#FFFFFF");
    EXPECT_EQ(ColorText(0x0000FF), "#FF0000");
    EXPECT_EQ(ColorText(0x00FF00), "#00FF00");
    EXPECT_EQ(ColorText(0xFF0000), "#0000FF");
    EXPECT_EQ(ColorText(0x0A0B0C), "#0C0B0A");
}

TEST(ColorText, ReadsOnlyHashAndSixHexDigits) {
    EXPECT_EQ(ColorFromText("#0C0B0A"), 0x0A0B0C);
    EXPECT_EQ(ColorFromText("#0c0b0a"), 0x0A0B0C);
    EXPECT_EQ(ColorFromText("#ffffff"), 0xFFFFFF);
    // Several of these have the right length, such as #-12345, so the digits must be checked one
    // by one; a general number parser would accept the sign.
    for (const char* text : {"", "#", "#12345", "#1234567", "123456", "#12345G", "#-12345",
                             "#+12345", " #123456", "#123456 ", "#0x1234"}) {
        EXPECT_EQ(ColorFromText(text), std::nullopt) << text;
    }
}

}  // namespace
