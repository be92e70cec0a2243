/*
 * Checks how an expression object keeps its variables: one list ordered by upper-case key, in
 * which text selects by key and a number selects by position, counted from 1. Variable finds a
 * record and, when its second argument is true, may add one; AddVariable and SetExpression add to
 * the same list. A compiled program keeps hold of the records it was compiled with, so replacing
 * one in the list does not change what the program reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/expression.h"

namespace {

std::shared_ptr<CVariable> Named(const std::string& name) {
    auto variable = std::make_shared<CVariable>();
    variable->Name = name;
    return variable;
}

// Names in list order, read through the positional lookup.
std::vector<std::string> NamesInOrder(CExpression& engine) {
    std::vector<std::string> names;
    // Positions start at 1, so the count itself is the last valid one.
    for (int32_t i = 1; i <= engine.VariablesCount(); ++i) {
        names.push_back(engine.Variable(DynValue(i), false)->Name);
    }
    return names;
}

// A lookup that may not create must leave the list as it was, hence the second count.
TEST(Variables, ANewObjectHasNone) {
    CExpression engine;
    EXPECT_EQ(engine.VariablesCount(), 0);
    EXPECT_EQ(engine.Variable(DynValue("x"), false), nullptr);
    EXPECT_EQ(engine.VariablesCount(), 0);
}

// The first spelling, "x", stays as the name. Asking for "X" finds the same record even when
// creation is allowed, so the count stays at 1.
TEST(Variables, CreatedOnceAndFoundWithoutRegardToCase) {
    CExpression engine;
    const auto x = engine.Variable(DynValue("x"), true);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Name, "x");
    EXPECT_TRUE(x->Value.IsEmpty());
    EXPECT_EQ(x->VarType, 0);
    EXPECT_EQ(engine.VariablesCount(), 1);
    EXPECT_EQ(engine.Variable(DynValue("X"), true), x);
    EXPECT_EQ(engine.Variable(DynValue("X"), false), x);
    EXPECT_EQ(engine.VariablesCount(), 1);
}

TEST(Variables, StandInOrderOfTheirUpperCaseKeys) {
    CExpression engine;
    // AddVariable returns the position the record took: "b" is first in an empty list, "A" goes in
    // front of it and is also 1, and "C" lands at 3.
    EXPECT_EQ(engine.AddVariable(Named("b")), 1);
    EXPECT_EQ(engine.AddVariable(Named("A")), 1);
    EXPECT_EQ(engine.AddVariable(Named("C")), 3);
    EXPECT_EQ(NamesInOrder(engine), (std::vector<std::string>{"A", "b", "C"}));

    CExpression codes;  // character codes 95 ("_"), 66 ("B"), 49 ("1"); a prefix sorts first
    for (const char* name : {"A_", "AB", "A1", "A"}) codes.AddVariable(Named(name));
    EXPECT_EQ(NamesInOrder(codes), (std::vector<std::string>{"A", "A1", "AB", "A_"}));
}

TEST(Variables, CompilingKeepsNameOrderNotTextOrder) {
    CExpression engine;
    engine.SetExpression("Y + X");
    EXPECT_EQ(NamesInOrder(engine), (std::vector<std::string>{"X", "Y"}));
    // A second expression adds its variables to those of the first; X and Y remain listed.
    engine.SetExpression("A + B");
    EXPECT_EQ(NamesInOrder(engine), (std::vector<std::string>{"A", "B", "X", "Y"}));
}

TEST(Variables, AddingTheSameKeyReplacesTheRecord) {
    CExpression engine;
    engine.SetExpression("W + X + Y");
    const auto oldX = engine.Variable(DynValue("X"), false);
    const auto newX = Named("x");
    EXPECT_EQ(engine.AddVariable(newX), 2);
    EXPECT_EQ(engine.VariablesCount(), 3);
    EXPECT_EQ(engine.Variable(DynValue("X"), false), newX);
    EXPECT_NE(engine.Variable(DynValue(2), false), oldX);

    // The compiled program still reads the old record, which no longer receives bound values.
    oldX->Value = DynValue(100);
    // The arguments go to the listed records by position: W gets 1, the new x gets 2 and Y gets 3.
    // The program still sums the old X, so the result is 1 + 100 + 3 = 104.
    EXPECT_EQ(engine.Value({1, 2, 3}).ToDouble(), 104.0);
    EXPECT_EQ(newX->Value.ToDouble(), 2.0);
}

// Creation is allowed in the last three lookups, yet positions outside 1 to 3 and Empty give null
// and add nothing.
TEST(Variables, NumbersSelectByPositionAndNeverCreate) {
    CExpression engine;
    engine.SetExpression("C + A + B");
    EXPECT_EQ(engine.Variable(DynValue(2), false)->Name, "B");
    EXPECT_EQ(engine.Variable(DynValue(int16_t{3}), false)->Name, "C");
    EXPECT_EQ(engine.Variable(DynValue(2.5), false)->Name,
              "B");  // a half goes to the even position
    EXPECT_EQ(engine.Variable(DynValue(0), true), nullptr);
    EXPECT_EQ(engine.Variable(DynValue(4), true), nullptr);
    EXPECT_EQ(engine.Variable(DynValue(), true), nullptr);
    EXPECT_EQ(engine.VariablesCount(), 3);
}

// The text "2" does not mean the second position, which would be B. It is found only after
// AddVariable has put in a record of that name.
TEST(Variables, NumericTextIsAKeyAndNeverCreates) {
    CExpression engine;
    engine.SetExpression("A + B");
    EXPECT_EQ(engine.Variable(DynValue("2"), true), nullptr);
    EXPECT_EQ(engine.VariablesCount(), 2);
    const auto two = Named("2");
    engine.AddVariable(two);
    EXPECT_EQ(engine.Variable(DynValue("2"), false), two);
}

// Changing Name afterwards does not move the record to another key.
TEST(Variables, KeyIsFixedWhenAdded) {
    CExpression engine;
    const auto x = engine.Variable(DynValue("x"), true);
    x->Name = "renamed";
    EXPECT_EQ(engine.Variable(DynValue("X"), false), x);
    EXPECT_EQ(engine.Variable(DynValue("renamed"), false), nullptr);
}

TEST(Variables, ANameGivenByReferenceUsesItsValue) {
    CExpression engine;
    auto holder = Named("holder");
    holder->Value = DynValue("Height");
    const auto height = engine.Variable(DynValue(holder), true);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->Name, "Height");
}

}  // namespace
