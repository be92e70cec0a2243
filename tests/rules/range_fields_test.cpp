// Whether a range fits the grid fields: its spacing must not read back as 0.
#include "rules/range_fields.h"

#include <gtest/gtest.h>

#include "rules/grid_fields.h"

namespace {

TEST(RangeFields, SpacingFieldTextIsWhatTheFieldsWrite) {
    // 101 lines have 100 gaps between them, so the spacing is 4 / 100. A single line has no gap,
    // hence the empty text below.
    EXPECT_EQ(SpacingFieldText(-2, 2, 101), "0.0400");
    EXPECT_EQ(SpacingFieldText(0, 1, 1), "");
    EXPECT_EQ(SpacingFieldText(1, 1.00001, 2), "0.0000");
}

TEST(RangeFields, ARangeWhoseSpacingReadsAsZeroIsRefusedWithTheLinesThatWouldDo) {
    EXPECT_EQ(RangeFieldsRefusal("x", 0, 1, 100), std::nullopt);
    EXPECT_EQ(RangeFieldsRefusal("x", 1, 1.00001, 1), std::nullopt) << "one line has no spacing";
    // Two lines are the fewest that have a spacing, and here even that is 0.00001, so the message
    // can offer no smaller count.
    EXPECT_EQ(RangeFieldsRefusal("y", 1, 1.00001, 100),
              "with 100 y lines its spacing would read as 0.0000, even with 2 lines");
    // Over the 20 gaps of 21 lines the spacing is about 0.00005 and shows as 0.0001; over 21 gaps
    // it is about 0.000048 and shows as 0.0000.
    const std::optional<std::string> refusal = RangeFieldsRefusal("x", 1, 1.001, 100);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal,
              "with 100 x lines its spacing would read as 0.0000; 21 lines or fewer would do");
    // 21 lines read above 0 and 22 do not.
    EXPECT_GT(LeadingNumber(SpacingFieldText(1, 1.001, 21)), 0);
    EXPECT_EQ(LeadingNumber(SpacingFieldText(1, 1.001, 22)), 0);
    // A refusal must come exactly when the field text reads as 0. Two lines give about 0.0001,
    // three lie close to the rounding edge, and the larger counts are far below it.
    for (int lines : {2, 3, 37, 32767}) {
        const std::optional<std::string> r = RangeFieldsRefusal("x", 1, 1.0001 + 1e-9, lines);
        EXPECT_EQ(r.has_value(), LeadingNumber(SpacingFieldText(1, 1.0001 + 1e-9, lines)) == 0)
            << lines;
    }
}

}  // namespace
