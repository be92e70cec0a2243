/*
 * Pins down how a DynValue converts, is copied and stands for a variable, and what the operators
 * of dyn_ops give for each tested pairing of kinds. The larger tests are tables: a row holds
 * operands and the expected outcome, and one loop runs the call and compares. Operators return a
 * DynStatus and write their result through the last parameter, so a row can check both. Results
 * are mostly compared through Describe, whose text holds the kind as well as the value, so the
 * right number in the wrong kind still fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/dyn_ops.h"
#include "engine/dyn_value.h"
#include "engine/variable.h"
#include "tests/engine/dyn_describe.h"

namespace {

// One value with the outcome of each conversion; nullopt means the conversion must fail. The
// numeric flag is listed separately because it does not follow from asBool: the text "true"
// converts to a bool yet is not numeric.
struct ConversionCase {
    DynValue value;
    std::optional<double> asDouble;
    std::optional<int32_t> asInt32;
    std::optional<std::string> asText;
    std::optional<bool> asBool;
    bool numeric;
};

TEST(DynValue, ConvertsEachKindOrReportsFailure) {
    const auto none = std::nullopt;
    const ConversionCase cases[] = {
        {DynValue(), 0.0, 0, "", false, true},
        {DynValue(int16_t{-5}), -5.0, -5, "-5", true, true},
        {DynValue(7), 7.0, 7, "7", true, true},
        {DynValue(2.5f), 2.5, 2, "2.5", true, true},
        {DynValue(3.5), 3.5, 4, "3.5", true, true},
        {DynValue(-2.5), -2.5, -2, "-2.5", true, true},
        {DynValue(1e20), 1e20, none, "1E+20", true, true},
        {DynValue(2147483647.5), 2147483647.5, none, "2147483647.5", true, true},
        {DynValue(-2147483648.4), -2147483648.4, -2147483647 - 1, "-2147483648.4", true, true},
        {DynValue(true), -1.0, -1, "True", true, true},
        {DynValue(false), 0.0, 0, "False", false, true},
        {DynValue("12.5"), 12.5, 12, "12.5", true, true},
        {DynValue(" 3 "), 3.0, 3, " 3 ", true, true},
        {DynValue("0"), 0.0, 0, "0", false, true},
        {DynValue("abc"), none, none, "abc", none, false},
        {DynValue("true"), none, none, "true", true, false},
        {DynValue(" False "), none, none, " False ", false, false},
        {DynValue(""), none, none, "", none, false},
        {DynValue("1e999"), none, none, "1e999", none, false},
    };
    for (const auto& c : cases) {
        // Five checks share this loop, so the trace names the value whose row failed.
        SCOPED_TRACE(Describe(c.value));
        EXPECT_EQ(c.value.ToDouble(), c.asDouble);
        EXPECT_EQ(c.value.ToInt32(), c.asInt32);
        EXPECT_EQ(c.value.ToText(), c.asText);
        EXPECT_EQ(c.value.ToBool(), c.asBool);
        EXPECT_EQ(c.value.IsNumeric(), c.numeric);
    }
}

// The optional-returning forms tell only that a conversion failed; the overloads with an output
// parameter also tell why. Text that is no number is a TypeMismatch, a number too large for the
// target is an Overflow: 1e999 for a double, 3e9 for an int32_t, which ends at 2147483647.
TEST(DynValue, ConversionFailuresKeepTheirKind) {
    double d = 0;
    int32_t i = 0;
    EXPECT_EQ(DynValue("abc").ToDouble(d), DynStatus::TypeMismatch);
    EXPECT_EQ(DynValue("1e999").ToDouble(d), DynStatus::Overflow);
    EXPECT_EQ(DynValue(3e9).ToInt32(i), DynStatus::Overflow);
}

// A reference is read when an operation uses it, not when it is made. The same reference therefore
// adds up to 4 while the variable holds 3, and to 5 once it holds 4.
TEST(DynValue, ReferenceStandsForTheVariablesCurrentValue) {
    auto variable = std::make_shared<CVariable>();
    variable->Name = "X";
    variable->Value = DynValue(3);
    const DynValue reference(variable);
    EXPECT_EQ(reference.Kind(), DynKind::Reference);

    DynValue sum;
    ASSERT_EQ(Add(reference, DynValue(1), sum), DynStatus::Ok);
    EXPECT_EQ(Describe(sum), "Int32 4");
    variable->Value = DynValue(4);
    ASSERT_EQ(Add(reference, DynValue(1), sum), DynStatus::Ok);
    EXPECT_EQ(Describe(sum), "Int32 5");

    const DynValue copy = reference;  // copies share the record
    // Compares addresses, not contents: a copied reference must lead to the same record, or later
    // changes to the variable would not reach it.
    EXPECT_EQ(copy.AsReference().get(), variable.get());
    EXPECT_EQ(copy.ToText(), "4");
}

// A variable whose value refers to itself never leads to a plain value. Resolve reports that with
// a null pointer, the conversions with an empty optional and the operators with TypeMismatch.
TEST(DynValue, CircularReferenceFailsInsteadOfLooping) {
    auto variable = std::make_shared<CVariable>();
    // The record now holds a shared_ptr to itself, so its use count cannot fall to zero until this
    // value is replaced.
    variable->Value = DynValue(variable);
    const DynValue reference(variable);
    EXPECT_EQ(reference.Resolve(), nullptr);
    EXPECT_FALSE(reference.ToDouble().has_value());
    EXPECT_FALSE(reference.ToText().has_value());
    DynValue out;
    EXPECT_EQ(Add(reference, DynValue(1), out), DynStatus::TypeMismatch);
    variable->Value = DynValue();  // break the cycle so the record is freed
}

// A null pointer yields an Empty value, so code that meets a Reference built this way need not
// expect one without a record.
TEST(DynValue, NullReferenceIsEmpty) {
    EXPECT_TRUE(DynValue(std::shared_ptr<CVariable>()).IsEmpty());
}

TEST(DynValue, CopiesAndMovesKeepKindAndValue) {
    DynValue text("abc");
    DynValue number(2.5);
    DynValue copy = text;
    // Assignment has to change the kind in both directions, here from text to number and two lines
    // later back to text.
    copy = number;
    EXPECT_EQ(Describe(copy), "Double 2.5");
    copy = text;
    EXPECT_EQ(Describe(copy), "String \"abc\"");
    DynValue moved = std::move(copy);
    EXPECT_EQ(Describe(moved), "String \"abc\"");
    // The const alias makes the next line a copy assignment from the object to itself. An
    // assignment that dropped the old text before copying would lose it.
    const DynValue& same = moved;
    moved = same;  // self-assignment must keep the value
    EXPECT_EQ(Describe(moved), "String \"abc\"");
    // The source of the first copy must not notice anything done to the copies since.
    EXPECT_EQ(Describe(text), "String \"abc\"");
}

// The right side of the assignment lies inside the record that holder owns, and the assignment
// gives up holder's share of that record. The new content has to be taken over before the old is
// let go; the other order could read a text already destroyed.
TEST(DynValue, AssigningAValueHeldInsideTheReleasedRecordIsSafe) {
    auto variable = std::make_shared<CVariable>();
    variable->Value = DynValue("inner");
    DynValue holder(variable);
    variable.reset();  // holder is now the record's only owner
    holder = holder.AsReference()->Value;
    EXPECT_EQ(Describe(holder), "String \"inner\"");
}

using BinaryOp = std::function<DynStatus(const DynValue&, const DynValue&, DynValue&)>;

// One operator call. A row that must fail leaves expected empty, and the name appears in the
// failure messages because many rows share one loop.
struct OpCase {
    const char* name;
    BinaryOp op;
    DynValue a, b;
    DynStatus status;
    std::string expected;  // Describe of the result
};

// Integer results widen when they do not fit: 32767 + 1 in 16 bits becomes Int32, 2147483647 + 1
// becomes Double. Booleans count as Int16 -1 or 0, so True + True is -2. Two texts are joined by
// Add even if they are digits, but numeric text with a number is added as Double. Single survives
// beside Single or 16-bit operands in a sum, while a 32-bit operand makes it Double.
TEST(DynOps, ArithmeticFollowsTheKindRules) {
    // The lowest int32_t is written as -maxInt - 1 in the rows, because the literal 2147483648
    // does not fit an int32_t and negating it would give a wider type.
    const int32_t maxInt = 2147483647;
    const OpCase cases[] = {
        {"Empty + 1", Add, DynValue(), DynValue(1), DynStatus::Ok, "Int32 1"},
        {"Empty + Empty", Add, DynValue(), DynValue(), DynStatus::Ok, "Int16 0"},
        {"True + True", Add, DynValue(true), DynValue(true), DynStatus::Ok, "Int16 -2"},
        {"(1<2) * 5", Multiply, DynValue(true), DynValue(5), DynStatus::Ok, "Int32 -5"},
        {"16-bit widens", Add, DynValue(int16_t{32767}), DynValue(int16_t{1}), DynStatus::Ok,
         "Int32 32768"},
        {"32-bit widens", Add, DynValue(maxInt), DynValue(1), DynStatus::Ok, "Double 2147483648"},
        {"product widens", Multiply, DynValue(100000), DynValue(100000), DynStatus::Ok,
         "Double 10000000000"},
        {"difference widens", Subtract, DynValue(-maxInt - 1), DynValue(1), DynStatus::Ok,
         "Double -2147483649"},
        {"texts join", Add, DynValue("AB"), DynValue("CD"), DynStatus::Ok, "String \"ABCD\""},
        {"digit texts join", Add, DynValue("2"), DynValue("3"), DynStatus::Ok, "String \"23\""},
        {"Empty + text", Add, DynValue(), DynValue("x"), DynStatus::Ok, "String \"x\""},
        {"numeric text + number", Add, DynValue("2"), DynValue(3), DynStatus::Ok, "Double 5"},
        {"word + number", Add, DynValue("a"), DynValue(1), DynStatus::TypeMismatch, ""},
        {"single + single", Add, DynValue(1.5f), DynValue(2.25f), DynStatus::Ok, "Single 3.75"},
        {"single + 16-bit", Add, DynValue(1.5f), DynValue(int16_t{2}), DynStatus::Ok, "Single 3.5"},
        {"single + 32-bit", Add, DynValue(1.5f), DynValue(2), DynStatus::Ok, "Double 3.5"},
        {"single + double", Add, DynValue(0.1f), DynValue(0.0), DynStatus::Ok,
         "Double 0.10000000149011612"},
        {"single product in single", Multiply, DynValue(0.1f), DynValue(3.0f), DynStatus::Ok,
         "Single 0.300000012"},
        {"single overflow", Multiply, DynValue(3e38f), DynValue(10.0f), DynStatus::Overflow, ""},
        {"double overflow", Multiply, DynValue(1e308), DynValue(10), DynStatus::Overflow, ""},
        {"16-bit / 16-bit", Divide, DynValue(int16_t{1}), DynValue(int16_t{2}), DynStatus::Ok,
         "Double 0.5"},
        {"single / single", Divide, DynValue(1.0f), DynValue(4.0f), DynStatus::Ok, "Single 0.25"},
        {"single / 16-bit", Divide, DynValue(1.0f), DynValue(int16_t{4}), DynStatus::Ok,
         "Double 0.25"},
        {"zero divisor", Divide, DynValue(1), DynValue(), DynStatus::DivisionByZero, ""},
        {"7 \\ 2", IntDivide, DynValue(7), DynValue(2), DynStatus::Ok, "Int32 3"},
        {"-7 \\ 2", IntDivide, DynValue(-7), DynValue(2), DynStatus::Ok, "Int32 -3"},
        {"7.5 \\ 2", IntDivide, DynValue(7.5), DynValue(2), DynStatus::Ok, "Int32 4"},
        {"6.5 \\ 2", IntDivide, DynValue(6.5), DynValue(2), DynStatus::Ok, "Int32 3"},
        {"16-bit \\", IntDivide, DynValue(int16_t{7}), DynValue(int16_t{2}), DynStatus::Ok,
         "Int16 3"},
        {"16-bit \\ widens", IntDivide, DynValue(int16_t{-32768}), DynValue(int16_t{-1}),
         DynStatus::Ok, "Int32 32768"},
        {"32-bit \\ overflows", IntDivide, DynValue(-maxInt - 1), DynValue(-1), DynStatus::Overflow,
         ""},
        {"\\ 0", IntDivide, DynValue(1), DynValue(0.4), DynStatus::DivisionByZero, ""},
        {"\\ of a huge double", IntDivide, DynValue(1e10), DynValue(2), DynStatus::Overflow, ""},
        {"7 MOD -2", Modulo, DynValue(7), DynValue(-2), DynStatus::Ok, "Int32 1"},
        {"-7 MOD 2", Modulo, DynValue(-7), DynValue(2), DynStatus::Ok, "Int32 -1"},
        {"5.5 MOD 4", Modulo, DynValue(5.5), DynValue(4), DynStatus::Ok, "Int32 2"},
        {"MIN MOD -1", Modulo, DynValue(-maxInt - 1), DynValue(-1), DynStatus::Ok, "Int32 0"},
        {"MOD 0", Modulo, DynValue(5), DynValue(0), DynStatus::DivisionByZero, ""},
        {"2 ^ 0.5", Power, DynValue(2), DynValue(0.5), DynStatus::Ok,
         Describe(DynValue(std::sqrt(2.0)))},
        {"3 ^ 2", Power, DynValue(3), DynValue(2), DynStatus::Ok, "Double 9"},
        {"0 ^ 0", Power, DynValue(0), DynValue(0), DynStatus::Ok, "Double 1"},
        {"-8 ^ (1/3)", Power, DynValue(-8), DynValue(1.0 / 3), DynStatus::InvalidArgument, ""},
        {"10 ^ 400", Power, DynValue(10), DynValue(400), DynStatus::Overflow, ""},
        {"0 ^ -1", Power, DynValue(0), DynValue(-1), DynStatus::DivisionByZero, ""},
        {"'AB' & 3", Concatenate, DynValue("AB"), DynValue(3), DynStatus::Ok, "String \"AB3\""},
        {"Empty & 'x'", Concatenate, DynValue(), DynValue("x"), DynStatus::Ok, "String \"x\""},
        {"1.5 & True", Concatenate, DynValue(1.5), DynValue(true), DynStatus::Ok,
         "String \"1.5True\""},
        {"1E20 & ''", Concatenate, DynValue(1e20), DynValue(""), DynStatus::Ok, "String \"1E+20\""},
        {"5 AND 3", LogicalAnd, DynValue(5), DynValue(3), DynStatus::Ok, "Int32 1"},
        {"True AND False", LogicalAnd, DynValue(true), DynValue(false), DynStatus::Ok,
         "Boolean False"},
        {"True OR False", LogicalOr, DynValue(true), DynValue(false), DynStatus::Ok,
         "Boolean True"},
        {"True XOR True", LogicalXor, DynValue(true), DynValue(true), DynStatus::Ok,
         "Boolean False"},
        {"True OR 2", LogicalOr, DynValue(true), DynValue(2), DynStatus::Ok, "Int32 -1"},
        {"16-bit XOR", LogicalXor, DynValue(int16_t{5}), DynValue(int16_t{1}), DynStatus::Ok,
         "Int16 4"},
        {"2.5 AND 3", LogicalAnd, DynValue(2.5), DynValue(3), DynStatus::Ok, "Int32 2"},
        {"'a' AND 1", LogicalAnd, DynValue("a"), DynValue(1), DynStatus::TypeMismatch, ""},
    };
    for (const auto& c : cases) {
        // The marker text shows whether a failing operator touched its output: rows with any
        // status but Ok must still find it there.
        DynValue out("untouched");
        EXPECT_EQ(c.op(c.a, c.b, out), c.status) << c.name;
        // A failed call is compared as an empty string, so a row that expects failure cannot also
        // name a result.
        EXPECT_EQ(c.status == DynStatus::Ok ? Describe(out) : "", c.expected) << c.name;
        if (c.status != DynStatus::Ok) {
            EXPECT_EQ(Describe(out), "String \"untouched\"") << c.name;
        }
    }
}

// Negating the lowest value of an integer kind needs the next wider one: -(-32768) is 32768, which
// only Int32 holds. NOT flips bits and so keeps the width: ~(-32768) is 32767. Fractions are
// rounded first, so 2.5 becomes 2 and ~2 is -3. True stays Boolean under NOT but negates to Int16
// 1.
TEST(DynOps, NegationAndNotWidenInsteadOfWrapping) {
    const struct {
        DynValue a;
        std::string negated, inverted;
    } cases[] = {
        {DynValue(int16_t{-32768}), "Int32 32768", "Int16 32767"},
        {DynValue(-2147483647 - 1), "Double 2147483648", "Int32 2147483647"},
        {DynValue(), "Int16 0", "Int16 -1"},
        {DynValue(true), "Int16 1", "Boolean False"},
        {DynValue(0), "Int32 0", "Int32 -1"},
        {DynValue(2.5f), "Single -2.5", "Int32 -3"},
        {DynValue("4"), "Double -4", "Int32 -5"},
    };
    for (const auto& c : cases) {
        DynValue out;
        ASSERT_EQ(Negate(c.a, out), DynStatus::Ok);
        EXPECT_EQ(Describe(out), c.negated) << Describe(c.a);
        ASSERT_EQ(LogicalNot(c.a, out), DynStatus::Ok);
        EXPECT_EQ(Describe(out), c.inverted) << Describe(c.a);
    }
}

// Empty equals both 0 and "", taking its meaning from the other operand. A text beside a number is
// compared as a number, so "10" is above 9 although its first character sorts lower. The Single
// 0.1 widens to about 0.1000000015 and is therefore greater than the Double 0.1.
TEST(DynOps, ComparesNumbersByValueAndTextsByCharacterCode) {
    const struct {
        DynValue a, b;
        DynStatus status;
        int order;
    } cases[] = {
        {DynValue("a"), DynValue("b"), DynStatus::Ok, -1},
        {DynValue("a"), DynValue("B"), DynStatus::Ok, 1},
        {DynValue("AB"), DynValue("ABC"), DynStatus::Ok, -1},
        {DynValue("\xE9"), DynValue("z"), DynStatus::Ok, 1},  // codes above 127 sort last
        {DynValue(), DynValue(0), DynStatus::Ok, 0},
        {DynValue(), DynValue(""), DynStatus::Ok, 0},
        {DynValue("x"), DynValue(), DynStatus::Ok, 1},
        {DynValue(true), DynValue(-1), DynStatus::Ok, 0},
        {DynValue(2), DynValue(2.0), DynStatus::Ok, 0},
        {DynValue(0.1f), DynValue(0.1), DynStatus::Ok, 1},
        {DynValue("10"), DynValue(9), DynStatus::Ok, 1},
        {DynValue("abc"), DynValue(1), DynStatus::TypeMismatch, 0},
    };
    for (const auto& c : cases) {
        // If Compare returned Ok without writing, 99 would reduce to 1 below and fail the rows
        // that expect -1 or 0.
        int order = 99;
        EXPECT_EQ(Compare(c.a, c.b, order), c.status) << Describe(c.a) << " vs " << Describe(c.b);
        if (c.status == DynStatus::Ok) {
            // Only the sign of the order counts, so the expression reduces any positive value to 1
            // and any negative one to -1.
            EXPECT_EQ((order > 0) - (order < 0), c.order)
                << Describe(c.a) << " vs " << Describe(c.b);
        }
    }
}

// A text may be exactly kMaxStringLength long; one character more fails, both for Concatenate and
// for Add.
TEST(DynOps, TextResultsAreBounded) {
    const std::string half(kMaxStringLength / 2, 'a');
    DynValue out;
    EXPECT_EQ(Concatenate(DynValue(half), DynValue(half), out), DynStatus::Ok);
    EXPECT_EQ(out.AsString().size(), kMaxStringLength);
    // The output is also the left operand here, so a failing call must leave its own input whole.
    // The length check at the end confirms that after both failures.
    EXPECT_EQ(Concatenate(out, DynValue("b"), out), DynStatus::OutOfStringSpace);
    EXPECT_EQ(Add(out, DynValue("b"), out), DynStatus::OutOfStringSpace);
    EXPECT_EQ(out.AsString().size(), kMaxStringLength);
}

}  // namespace
