// The names a point leaves unbound: every variable but x and y, in any letter case.
#include "plot/point_variables.h"

#include <gtest/gtest.h>

namespace {

TEST(PointVariables, NamesNotXOrYAreTheVariablesAPointLeavesUnbound) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"sin(x*y)*ex", {"ex"}}, {"xy", {"xy"}}, {"X + Y", {}},
        {"x + 2", {}},           {"PI * x", {}}, {"b + a*X + y + Beta", {"a", "b", "Beta"}},
        {"\"x\" & q", {"q"}},
    };
    for (const Case& c : cases) {
        CExpression engine;
        engine.SetExpression(c.text);
        ASSERT_EQ(engine.ErrorCode(), 0) << c.text;
        EXPECT_EQ(NamesNotXOrY(engine), c.names) << c.text;
    }
}

}  // namespace
