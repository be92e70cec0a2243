/*
 * Checks what a failing evaluation returns and what it records. The first tests compile a text in
 * a CExpression, evaluate it with given values and look at the result, code and description. They
 * separate two groups: domain errors are recorded whatever RaiseErrors says, while other failing
 * steps are recorded only when it is true; both groups return DefaultValue. The EvaluatorStack
 * tests bypass the compiler: ProgramOf builds a CompiledProgram from bare opcodes and RunProgram
 * executes it, which allows stack depths and opcode sequences chosen freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "engine/expression.h"
#include "engine/op_table.h"
#include "tests/engine/dyn_describe.h"

namespace {

// The values go to the text's variables in name order, X before Y, and an empty list leaves them
// Empty. The description must match ErrorDescription exactly.
struct FailureCase {
    const char* text;
    std::vector<DynValue> values;
    const char* description;
};

// With the failure modes and a recognisable DefaultValue.
struct Outcome {
    std::string result;
    int code;
    std::string description;
};

// A new engine for each call keeps bound values and errors of one row out of the next. The text
// must compile, so a code seen afterwards comes from evaluation. ErrorPos is expected to stay 0
// even then, because an evaluation failure is not tied to a place in the text.
Outcome Evaluate(const char* text, const std::vector<DynValue>& values, bool raiseErrors) {
    CExpression engine;
    engine.RaiseErrors = raiseErrors;
    // A string that no row computes, so getting it back proves that the fallback was used.
    engine.DefaultValue = DynValue("default");
    engine.SetExpression(text);
    EXPECT_EQ(engine.ErrorCode(), 0) << text;
    const DynValue result = engine.Value(values);
    EXPECT_EQ(engine.ErrorPos(), 0) << text;
    return {Describe(result), engine.ErrorCode(), engine.ErrorDescription()};
}

TEST(EvaluatorFailures, DomainErrorsGiveTheDefaultValueInBothModes) {
    // Zero is refused by LN and LOG just like a negative number, and -0 counts as a zero divisor.
    // The ASIN row lies barely outside -1 to 1. In the IIF row X is 0, so the condition picks the
    // constant, yet the row fails: all three arguments are computed before the choice, and 1 / X
    // is one of them.
    const FailureCase cases[] = {
        {"1/0", {}, "Division by zero"},
        {"1/X", {}, "Division by zero"},  // never bound: Empty counts as 0
        {"X/Y", {1.0, 0.0}, "Division by zero"},
        {"X/Y", {1.0f, -0.0f}, "Division by zero"},
        {"LN(0)", {}, "Cannot take Natural Log of a negative number"},
        {"LN(X)", {-1.0}, "Cannot take Natural Log of a negative number"},
        {"LOG(0)", {}, "Cannot take LOG of a negative number"},
        {"LOG(-1)", {}, "Cannot take LOG of a negative number"},
        {"ASIN(1.5)", {}, "Invalid Input for ASIN"},
        {"ASIN(X)", {-1.0000001}, "Invalid Input for ASIN"},
        {"ACOS(-2)", {}, "Invalid Input for ACOS"},
        {"ACOS(X*Y)", {2.0, 1.0}, "Invalid Input for ACOS"},
        {"IIF(X = 0, 0, 1 / X)", {0}, "Division by zero"},
        {"1 + 1/0 + SQR(-1)", {}, "Division by zero"},  // the first failure ends the evaluation
    };
    for (const auto& c : cases) {
        for (const bool raise : {true, false}) {
            const Outcome o = Evaluate(c.text, c.values, raise);
            EXPECT_EQ(o.result, "String \"default\"") << c.text;
            EXPECT_EQ(o.code, 5) << c.text;
            EXPECT_EQ(o.description, c.description) << c.text;
        }
    }
}

TEST(EvaluatorFailures, FailingStepsEndTheEvaluationWithTheirName) {
    const FailureCase cases[] = {
        {"SQR(-4)", {}, "Invalid procedure call or argument"},
        {"SQR(X)", {-1e-300}, "Invalid procedure call or argument"},
        {"2 ^ 5000", {}, "Overflow"},
        {"1 + 2 ^ 5000", {}, "Overflow"},
        {"1 / (X ^ 2)", {1e200}, "Overflow"},  // the square overflows although 1/inf would be 0
        {"ATN(EXP(X))", {1000.0}, "Overflow"},
        {"X * Y", {1e200, 1e200}, "Overflow"},
        {"X + Y", {1.7e308, 1.7e308}, "Overflow"},
        {"X / Y", {1e300, 1e-300}, "Overflow"},
        {"X * Y", {3e38f, 3e38f}, "Overflow"},
        {"(-8) ^ (1/3)", {}, "Invalid procedure call or argument"},
        {"0 ^ -1", {}, "Division by zero"},
        {"CSC(0)", {}, "Division by zero"},
        {"COT(0)", {}, "Division by zero"},
        {"5 \\ 0", {}, "Division by zero"},
        {"5 MOD 0.4", {}, "Division by zero"},
        {"'a' * 2", {}, "Type mismatch"},
        {"X + 1", {"one"}, "Type mismatch"},
        {"IIF('maybe', 1, 2)", {}, "Type mismatch"},
        {"'a' < 1", {}, "Type mismatch"},
        {"1 / 'x'", {}, "Type mismatch"},
        {"LOG('x')", {}, "Type mismatch"},
        {"3000000000.0 \\ 1", {}, "Overflow"},
        {"ASC('')", {}, "Invalid procedure call or argument"},
        {"SPACE(-1)", {}, "Invalid procedure call or argument"},
        {"STRING(-1, 'x')", {}, "Invalid procedure call or argument"},
        {"STRING(2, '')", {}, "Invalid procedure call or argument"},
        {"STRING(2, -1)", {}, "Invalid procedure call or argument"},
        {"LEFT('a', -1)", {}, "Invalid procedure call or argument"},
        {"RIGHT('a', -1)", {}, "Invalid procedure call or argument"},
        {"MID('abc', 0, 1)", {}, "Invalid procedure call or argument"},
        {"MID('abc', 1, -1)", {}, "Invalid procedure call or argument"},
        {"INSTR(0, 'a', 'a')", {}, "Invalid procedure call or argument"},
        {"SPACE(16777217)", {}, "Out of string space"},
        {"STRING(16777217, 'x')", {}, "Out of string space"},
        {"SPACE(9000000) & SPACE(9000000)", {}, "Out of string space"},
        {"SPACE(9000000) + SPACE(9000000)", {}, "Out of string space"},
    };
    for (const auto& c : cases) {
        const Outcome raised = Evaluate(c.text, c.values, true);
        EXPECT_EQ(raised.result, "String \"default\"") << c.text;
        EXPECT_EQ(raised.code, 5) << c.text;
        EXPECT_EQ(raised.description, c.description) << c.text;

        // With RaiseErrors off the evaluation still stops and returns the default, but leaves no
        // trace in the error state: a caller can recognise the failure only by the value.
        const Outcome stopped = Evaluate(c.text, c.values, false);
        EXPECT_EQ(stopped.result, "String \"default\"") << c.text;
        EXPECT_EQ(stopped.code, 0) << c.text;
        EXPECT_EQ(stopped.description, "") << c.text;
    }
}

TEST(EvaluatorFailures, ValidPointsAreUnaffectedByAnEarlierFailure) {
    CExpression engine;
    engine.SetExpression("SQR(X)");
    // DefaultValue was never set, so the fallback is Empty; the recorded code shows that errors
    // are raised unless RaiseErrors is switched off.
    EXPECT_TRUE(engine.Value({-4.0}).IsEmpty());
    EXPECT_EQ(engine.ErrorCode(), 5);
    // Needed before the next Value, which does nothing while an error is pending. The compiled
    // program survives, so SQR(X) runs again without SetExpression.
    engine.ClearError();
    EXPECT_EQ(Describe(engine.Value({16.0})), "Double 4");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST(EvaluatorFailures, TheDefaultValueMayBeAReference) {
    CExpression engine;
    auto fallback = std::make_shared<CVariable>();
    fallback->Name = "fallback";
    fallback->Value = DynValue(7);
    engine.DefaultValue = DynValue(fallback);
    engine.SetExpression("1/0");
    const DynValue result = engine.Value({});
    ASSERT_TRUE(result.IsReference());
    // Compares pointers: the fallback comes back as the same variable, neither resolved to 7 nor
    // copied.
    EXPECT_EQ(result.AsReference(), fallback);
}

// Entry 0 is a placeholder, since programs are numbered from 1; both vectors must grow together so
// that an opcode and its argument share an index. Push gets the Int32 2, other opcodes an Empty.
// {Push, Add} thus stores three entries.
CompiledProgram ProgramOf(const std::vector<int16_t>& ops) {
    CompiledProgram program;
    program.rpnOp.push_back(0);
    program.rpnArg.emplace_back();
    for (int16_t code : ops) {
        program.rpnOp.push_back(code);
        program.rpnArg.emplace_back(code == op::Push ? DynValue(2) : DynValue());
    }
    // Leaves out the placeholder, so it is one less than the vectors' size and equals the index of
    // the last entry.
    program.rpnCount = static_cast<int32_t>(ops.size());
    return program;
}

TEST(EvaluatorStack, ThirtySlotsHoldThirtyPendingPushes) {
    DynValue result;
    const std::vector<int16_t> thirty(30, op::Push);
    EXPECT_TRUE(RunProgram(ProgramOf(thirty), result).Succeeded());

    std::vector<int16_t> thirtyOne(31, op::Push);
    EXPECT_EQ(RunProgram(ProgramOf(thirtyOne), result).failure, DynStatus::OutOfStackSpace);
    // The sequence becomes 30 pushes, Add, Push. Add brings the pending count from 30 down to 29,
    // and the last push brings it back to 30, so the limit applies to depth and not to the number
    // of pushes.
    thirtyOne.insert(thirtyOne.begin() + 30, op::Add);  // a pending pair summed in time
    EXPECT_TRUE(RunProgram(ProgramOf(thirtyOne), result).Succeeded());
}

TEST(EvaluatorStack, MalformedProgramsFailWithoutLeavingTheSlots) {
    DynValue result("untouched");
    // The first push parks the initial Empty in slot 1, so a binary entry there reads Empty.
    EXPECT_TRUE(RunProgram(ProgramOf({op::Push, op::Add}), result).Succeeded());
    // 2 plus the parked Empty, which counts as 0.
    EXPECT_EQ(Describe(result), "Int32 2");
    EXPECT_EQ(RunProgram(ProgramOf({op::Add}), result).failure, DynStatus::SubscriptOutOfRange);
    // Mid takes three operands, but one push supplies just its own value and the parked Empty.
    EXPECT_EQ(RunProgram(ProgramOf({op::Push, op::Mid}), result).failure,
              DynStatus::SubscriptOutOfRange);
    EXPECT_EQ(RunProgram(ProgramOf({op::Push, op::Open}), result).failure,
              DynStatus::InternalError);
    // kCount and -1 lie directly outside the two ends of the opcode range, so both bounds are
    // tested.
    EXPECT_EQ(RunProgram(ProgramOf({static_cast<int16_t>(op::kCount)}), result).failure,
              DynStatus::InternalError);
    EXPECT_EQ(RunProgram(ProgramOf({int16_t{-1}}), result).failure, DynStatus::InternalError);
    EXPECT_TRUE(RunProgram(ProgramOf({}), result).Succeeded());
    // A program without entries still writes its result, replacing whatever earlier runs left
    // there.
    EXPECT_TRUE(result.IsEmpty());

    // A count beyond the stored entries reads only what is stored.
    CompiledProgram counted = ProgramOf({op::Push});
    counted.rpnCount = 500;
    EXPECT_TRUE(RunProgram(counted, result).Succeeded());
}

TEST(EvaluatorStack, AMarkerOpcodeIsNamedInternalError) {
    // Only a broken program can hold one.
    DynValue result;
    const EvalOutcome outcome = RunProgram(ProgramOf({op::Push, op::Separator}), result);
    EXPECT_EQ(StatusText(outcome.failure), "Internal Error");
}

}  // namespace
