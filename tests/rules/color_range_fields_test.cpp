/*
 * Checks how a mode's list index and two typed texts become a color range, or a problem text when
 * they cannot. The index picks the mode first, and the two texts matter just for Fixed, where both
 * must be numbers, in order and, under a log scale, above 0.
 */
#include "rules/color_range_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorRangeFields, ModesInTheOrderOfTheirList) {
    const auto& names = ColorRangeModeNames();
    EXPECT_EQ(names[0], "Auto");
    EXPECT_EQ(names[1], "Fixed");
    // The index is cast straight to the mode, so the names and the enum must keep one order. "0"
    // and "1" are a valid pair, which lets Fixed pass here too.
    for (int index = 0; index < kColorRangeModeCount; ++index) {
        const ColorRangeChoice choice = ReadColorRangeFields(index, "0", "1", false);
        EXPECT_EQ(choice.range.mode, static_cast<ColorRangeMode>(index)) << names[index];
        EXPECT_EQ(choice.problem, "");
    }
    // Nothing selected, or past the list: the grid's own range.
    for (int index : {-1, kColorRangeModeCount}) {
        EXPECT_EQ(ReadColorRangeFields(index, "0", "1", false).range.mode, ColorRangeMode::Auto);
    }
    // The fields count only for Fixed.
    EXPECT_EQ(ReadColorRangeFields(2, "x", "", false).problem, "");
}

TEST(ColorRangeFields, FixedTakesTwoNumbersInOrder) {
    const ColorRangeChoice fixed = ReadColorRangeFields(1, " -2.5 ", "1e3", false);
    EXPECT_EQ(fixed.range.mode, ColorRangeMode::Fixed);
    EXPECT_EQ(fixed.range.low, -2.5);
    EXPECT_EQ(fixed.range.high, 1000);
    // The pair -1e308 and 1e308 is in order, but its span of 2e308 exceeds the largest double,
    // about 1.8e308.
    const struct {
        const char *low, *high;
        bool logScale;
        const char* problem;
    } refused[] = {
        {"", "1", false, "The fixed color range needs a number in each of its fields"},
        {"1", "two", false, "The fixed color range needs a number in each of its fields"},
        {"3", "3", false, "The fixed color range needs its minimum below its maximum"},
        {"5", "-5", false, "The fixed color range needs its minimum below its maximum"},
        {"-1e308", "1e308", false, "The fixed color range needs its minimum below its maximum"},
        {"0", "10", true, "Under Log Scale the fixed color range needs z values above 0"},
    };
    for (const auto& r : refused) {
        const ColorRangeChoice choice = ReadColorRangeFields(1, r.low, r.high, r.logScale);
        EXPECT_EQ(choice.problem, r.problem) << r.low << ":" << r.high;
        // A refused pair leaves the range at Auto, so no half-read limits reach the caller.
        EXPECT_EQ(choice.range.mode, ColorRangeMode::Auto) << r.low << ":" << r.high;
    }
    EXPECT_EQ(ReadColorRangeFields(1, "0.1", "10", true).problem, "");
}

}  // namespace
