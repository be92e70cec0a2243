/*
 * Translates infix text to postfix entries, with one stack for operators still waiting for an
 * operand and another for arguments still owed. Compile clears the outputs and hands a
 * NUL-terminated copy of the text to Run, which alternates between OperandStep and OperatorStep as
 * expectOperator_ directs. Values go straight into the program; an arriving operator first makes
 * PopPending emit the waiting ones that bind at least as tightly, and Closer then pushes it or
 * settles a bracket, separator or end. Fail records a syntax error and stops the loop, while a
 * full stack or program throws.
 */
#include "engine/compiler.h"

#include <algorithm>
#include <climits>

#include "engine/ascii_case.h"
#include "engine/engine_error.h"
#include "engine/op_table.h"
#include "engine/scanner.h"

namespace {

constexpr int kStackTop = 30;  // slots 0..30; slot 0 is never written

enum class Next { Continue, Stop };

class Compilation {
  public:
    Compilation(std::string_view work, bool autoCreate, CVariableList& variables,
                CompiledProgram& program, ErrorState& error)
        : scan_(work),
          autoCreate_(autoCreate),
          variables_(variables),
          program_(program),
          error_(error) {}

    void Run();

  private:
    Next OperandStep();
    Next OperatorStep();
    Next NameOperand();
    Next PopPending(int16_t arriving);
    Next Closer(int16_t code);
    void PushOperator(int16_t code);
    void EmitEntry(int16_t code, DynValue operand = DynValue());
    Next Fail(int32_t code, std::string description);
    Next WrongArguments();
    void Succeed();

    const COpTable& table_ = StandardOpTable();
    Scanner scan_;
    bool autoCreate_;
    CVariableList& variables_;
    CompiledProgram& program_;
    ErrorState& error_;

    int64_t pos_ = 1;
    int16_t opStack_[kStackTop + 1] = {};
    int opTop_ = 0;
    int16_t argStack_[kStackTop + 1] = {};
    int argTop_ = 0;
    int32_t operandCount_ = 0;
    bool expectOperator_ = false;
};

Next Compilation::Fail(int32_t code, std::string description) {
    error_.code = code;
    error_.description.assign(description);  // keeps the reserved room
    return Next::Stop;
}

// In a call the function lies directly under its Open entry, which is on top once PopPending has
// run, so the name comes from one slot down.
Next Compilation::WrongArguments() {
    const int below = opTop_ - 1;
    const int16_t owner = below >= 0 ? opStack_[below] : int16_t{op::None};
    return Fail(4, "Wrong number of arguments for " + table_.Symbol(owner));
}

void Compilation::PushOperator(int16_t code) {
    if (opTop_ + 1 > kStackTop) throw EngineError(EngineErrorKind::IndexOutOfRange);
    opStack_[++opTop_] = code;
    const int16_t count = table_.ArgCount(code);
    if (count >= 1) {
        if (argTop_ + 1 > kStackTop) throw EngineError(EngineErrorKind::IndexOutOfRange);
        argStack_[++argTop_] = count;
        expectOperator_ = false;
    }
}

void Compilation::EmitEntry(int16_t code, DynValue operand) {
    if (program_.rpnCount + 1 > kMaxProgramEntries)
        throw EngineError(EngineErrorKind::IndexOutOfRange);
    ++program_.rpnCount;
    program_.rpnOp[program_.rpnCount] = code;
    program_.rpnArg[program_.rpnCount] = std::move(operand);
}

void Compilation::Run() {
    PushOperator(op::Start);
    pos_ = 1;
    for (;;) {
        scan_.SkipBlanks(pos_);
        // Recorded before the step moves pos_, so a failure or an exception leaves the start of
        // the token being read.
        error_.pos = static_cast<int32_t>(std::min<int64_t>(pos_, INT32_MAX));
        const Next next = expectOperator_ ? OperatorStep() : OperandStep();
        if (next == Next::Stop) return;
    }
}

Next Compilation::OperandStep() {
    const char c = scan_.At(pos_);
    if (IsDigitChar(c) || c == '.') {
        DynValue value = scan_.ReadNumber(pos_);
        // With a literal next, the pending Negate is dropped and never emitted. In --2 only the
        // nearer sign folds: the program gets -2 and the other Negate waits, giving 2.
        if (opStack_[opTop_] == op::Negate) {
            // The sign folds into the literal: -2^2 is (-2)^2.
            value = value.Kind() == DynKind::Int32 ? DynValue(-value.AsInt32())
                                                   : DynValue(-value.AsDouble());
            --opTop_;
        }
        EmitEntry(op::Push, std::move(value));
        ++operandCount_;
        expectOperator_ = true;
        return Next::Continue;
    }
    if (c == '"' || c == '\'') {
        std::string content;
        const int64_t start = pos_;
        if (!scan_.ReadString(pos_, content)) {
            pos_ = start;
            return Fail(1, "Syntax Error: missing string delimiter");
        }
        EmitEntry(op::Push, DynValue(std::move(content)));
        ++operandCount_;
        expectOperator_ = true;
        return Next::Continue;
    }
    if (c == '+' || c == '-' || c == '(') {
        if (c == '-') PushOperator(op::Negate);
        if (c == '(') PushOperator(op::Open);
        ++pos_;
        return Next::Continue;
    }
    if (IsLetterChar(c)) return NameOperand();
    if (c == '\0') return Fail(1, "Syntax Error: unexpected end of expression");
    return Fail(1, "Syntax Error: unknown symbol");
}

Next Compilation::NameOperand() {
    const std::string name = scan_.ReadName(pos_);
    const int16_t code = FindFunction(AsciiUpperCase(name));
    if (code == op::Not) {
        PushOperator(op::Not);
        return Next::Continue;
    }
    if (code == op::None) {
        auto variable = variables_.Variable(DynValue(name), autoCreate_);
        if (!variable) return Fail(2, "Unknown function" + name);
        // The entry holds a reference, so the program sees later changes of the variable without
        // being compiled again.
        EmitEntry(op::Push, DynValue(std::move(variable)));
        ++operandCount_;
        expectOperator_ = true;
        return Next::Continue;
    }
    if (table_.ArgCount(code) >= 1) {
        if (scan_.At(pos_) != '(') return Fail(1, "Syntax Error: missing brackets");
        // Both go on the stack: Open stops PopPending inside the call, and the function below it
        // stays pending after the closing bracket until a later operator pops it.
        PushOperator(code);
        PushOperator(op::Open);
        ++pos_;
        --argTop_;  // the call is counted by the function's own counter
        return Next::Continue;
    }
    EmitEntry(code);
    ++operandCount_;
    expectOperator_ = true;
    // A function without arguments may be written with or without (), but the brackets must follow
    // the name directly and hold no blank.
    if (scan_.At(pos_) == '(' && scan_.At(pos_ + 1) == ')') pos_ += 2;
    return Next::Continue;
}

Next Compilation::PopPending(int16_t arriving) {
    // The >= groups equal priorities from the left: in 8-3-2 the second minus first emits the
    // waiting one, giving 8 3 - 2 -. Priority 255 stops the loop whatever arrives.
    while (table_.Priority(opStack_[opTop_]) >= table_.Priority(arriving) &&
           table_.Priority(opStack_[opTop_]) != 255) {
        const int16_t top = opStack_[opTop_];
        EmitEntry(top);
        const int16_t count = table_.ArgCount(top);
        if (count >= 1) {
            // A function of three arguments turns three values into one, so the count changes by 1
            // - 3 = -2; a binary operator takes away one.
            operandCount_ += 1 - count;
        } else if (top >= op::kFirstBinary) {
            --operandCount_;
        }
        --opTop_;
        if (opTop_ < 0 || operandCount_ <= 0) return Fail(1, "Syntax Error");
    }
    return Next::Continue;
}

Next Compilation::OperatorStep() {
    // Read before MatchOperator moves pos_. A word operator needs a blank or bracket on both
    // sides, so that it cannot run into a name or number.
    const char before = scan_.At(pos_ - 1);
    const int16_t code = scan_.MatchOperator(pos_);
    if (code == op::None) return Fail(3, "Unknown operator");
    if (code >= op::kFirstWordOperator && code <= op::kLastWordOperator) {
        const char after = scan_.At(pos_);
        if ((before != ' ' && before != ')') || (after != ' ' && after != '(')) {
            return Fail(1, "Syntax Error");
        }
    }
    // A closing bracket completes a value, so what follows it must be another operator.
    if (code != op::Close) expectOperator_ = false;
    if (PopPending(code) == Next::Stop) return Next::Stop;
    // An ArgCount of -1 marks a code that ends an argument. In a two-argument call the counter
    // goes from 2 to 1 at the separator and to 0 at the closing bracket.
    if (table_.ArgCount(code) == -1 && --argStack_[argTop_] < 0) return WrongArguments();
    return Closer(code);
}

Next Compilation::Closer(int16_t code) {
    switch (code) {
        case op::End:
            // Only Start may be left; a bracket still open keeps entries above it.
            if (opTop_ != 1) return Fail(1, "Syntax Error");
            if (argStack_[argTop_] != 0) return WrongArguments();
            Succeed();
            return Next::Stop;
        case op::Close:
            if (opStack_[opTop_] != op::Open) return Fail(1, "Syntax Error");
            if (argStack_[argTop_] != 0) return WrongArguments();
            --opTop_;
            --argTop_;
            return Next::Continue;
        case op::Separator:
            if (argStack_[argTop_] == 0) return WrongArguments();
            return Next::Continue;
        default:
            break;
    }
    PushOperator(code);
    return Next::Continue;
}

void Compilation::Succeed() {
    program_.rpnOp.resize(static_cast<size_t>(program_.rpnCount) + 1);
    program_.rpnArg.resize(static_cast<size_t>(program_.rpnCount) + 1);
    program_.rpnOp.shrink_to_fit();
    program_.rpnArg.shrink_to_fit();
    error_.pos = 0;
}

}  // namespace

void Compile(std::string_view text, bool autoCreateVariables, CVariableList& variables,
             CompiledProgram& program, ErrorState& error) {
    // The earlier program is discarded first, so after a failed compile program holds just the
    // entries emitted up to the error, in arrays still at full size.
    program.rpnCount = 0;
    program.rpnOp.assign(kMaxProgramEntries + 1, 0);
    program.rpnArg.assign(kMaxProgramEntries + 1, DynValue());
    error.code = 0;
    error.description.clear();
    std::string work(text);
    work.push_back('\0');
    Compilation(work, autoCreateVariables, variables, program, error).Run();
}
