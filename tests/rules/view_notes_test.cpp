// What the exploring view and a file run say beside the picture.
#include "rules/view_notes.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewNotes, RefusalNoticeIsTheHeadlineAndTheDetail) {
    // The fault carries two hints as well; the expected notice holds neither of them.
    const CompileFault fault{"position 6: Unknown operator", 6, {"a hint", "another"}};
    EXPECT_EQ(RefusalNotice(fault),
              (std::vector<std::string>{"Error in expression", "position 6: Unknown operator"}));
    CExpression engine;
    const std::optional<CompileFault> refused = CompileText(engine, "x+");
    ASSERT_TRUE(refused.has_value());
    const std::vector<std::string> lines = RefusalNotice(*refused);
    // Stops the test here if there is no second line, since the next check indexes it.
    ASSERT_GE(lines.size(), 2u);
    // Searching backwards from index 0 can match only at the start, so this asks for a prefix. The
    // text x+ has two characters, so position 3, counted from 1, is just past its end.
    EXPECT_EQ(lines[1].rfind("position 3: ", 0), 0u) << lines[1];
}

TEST(ViewNotes, NotXOrYNoteNamesEveryName) {
    struct Case {
        std::vector<std::string> names;
        const char* note;
    };
    // One name takes the singular wording, two are joined by "and" alone, and three bring in the
    // comma. No names must give empty text.
    const Case cases[] = {
        {{}, ""},
        {{"ex"}, "ex is not x or y: it counts as 0"},
        {{"a", "ex"}, "a and ex are not x or y: they count as 0"},
        {{"a", "b", "ex"}, "a, b and ex are not x or y: they count as 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotXOrYNote(c.names), c.note);
}

}  // namespace
