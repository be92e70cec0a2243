#include "rules/expression_refusal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DetailCase {
    std::string text;
    const char* detail;
};

// The detail of a text the engine reports as wrong, or of one whose compile it gives up.
std::string DetailOf(const std::string& text) {
    CExpression engine;
    try {
        engine.SetExpression(text);
    } catch (const EngineError& e) {
        return RaisedCompileErrorDetail(e);
    }
    return CompileErrorDetail(engine);
}

TEST(ExpressionRefusal, SaysWhatTheEngineFoundAndWhere) {
    const DetailCase cases[] = {
        {"sin(", "position 5: Syntax Error: unexpected end of expression"},
        {"1 + )", "position 5: Syntax Error: unknown symbol"},
        {"x y", "position 3: Unknown operator"},
        {"POW(2)", "position 6: Wrong number of arguments for POW"},
        {"99999999999 * x", "a number in it is out of range"},
        {"2E + x", "a number in it cannot be read"},
        {std::string(30, '(') + "x" + std::string(30, ')'), "it is too long or nested too deeply"},
        {"x", ""},
    };
    for (const DetailCase& c : cases) EXPECT_EQ(DetailOf(c.text), c.detail) << c.text;
}

}  // namespace
