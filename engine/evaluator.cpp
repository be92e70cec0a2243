#include "engine/evaluator.h"

#include "engine/apply.h"

namespace {

const DynValue kEmpty;

// The machine of one evaluation. S(k) of the stack is slots_[k] for k = 1 to depth_, and the top
// value is slots_[depth_ + 1], so a push leaves the old top in place as the new S(depth_). Each
// slot points at its value: a program operand where it was pushed (so pushes copy nothing, and a
// variable stays a reference), or its own storage where an operation wrote it.
class Machine {
  public:
    Machine() { slots_[1].value = &kEmpty; }
    EvalOutcome Step(int16_t opcode, const DynValue& operand);
    const DynValue& Top() const { return *slots_[depth_ + 1].value; }

  private:
    struct Slot {
        const DynValue* value = &kEmpty;
        DynValue owned;
    };

    EvalOutcome Push(const OperatorRow& row, const DynValue& operand);
    EvalOutcome Apply(const OperatorRow& row);
    // Writes the result of an operation whose first argument is in slot k.
    DynValue& Result(int k) { return slots_[k].owned; }

    Slot slots_[kEvalSlots + 2];
    int depth_ = 0;
};

EvalOutcome Fail(DynStatus status) {
    return EvalOutcome{status, nullptr};
}

EvalOutcome Machine::Push(const OperatorRow& row, const DynValue& operand) {
    if (depth_ >= kEvalSlots) return Fail(DynStatus::OutOfStackSpace);
    Slot& top = slots_[++depth_ + 1];
    if (row.code == op::Push) {
        top.value = &operand;
    } else {
        top.owned = ConstantValue(row);
        top.value = &top.owned;
    }
    return {};
}

EvalOutcome Machine::Apply(const OperatorRow& row) {
    const int arity = row.shape == Shape::One ? 1 : row.shape == Shape::Two ? 2 : 3;
    const int first = depth_ + 2 - arity;  // slot of the first argument
    if (first < 1 || depth_ > kEvalSlots) return Fail(DynStatus::SubscriptOutOfRange);
    const DynValue& a = *slots_[first].value;
    const DynValue& last = *slots_[depth_ + 1].value;
    const DynValue& b = arity == 3 ? *slots_[first + 1].value : last;
    if (row.guard != Guard::None) {
        const char* domainError = nullptr;
        const DynStatus status = CheckGuard(row, a, last, domainError);
        if (status != DynStatus::Ok) return Fail(status);
        if (domainError != nullptr) return EvalOutcome{DynStatus::Ok, domainError};
    }
    const DynStatus status = ApplyRow(row, a, b, last, Result(first));
    if (status != DynStatus::Ok) return Fail(status);
    slots_[first].value = &slots_[first].owned;
    depth_ -= arity - 1;
    return {};
}

EvalOutcome Machine::Step(int16_t opcode, const DynValue& operand) {
    const OperatorRow& row = Row(opcode);
    switch (row.shape) {
        case Shape::Push:
            return Push(row, operand);
        case Shape::One:
        case Shape::Two:
        case Shape::Three:
            return Apply(row);
        case Shape::None:
            break;
    }
    return Fail(DynStatus::InternalError);
}

}  // namespace

EvalOutcome RunProgram(const CompiledProgram& program, DynValue& result) {
    Machine machine;
    const int32_t count = program.StoredCount();
    for (int32_t i = 1; i <= count; ++i) {
        const EvalOutcome outcome = machine.Step(program.rpnOp[i], program.rpnArg[i]);
        if (!outcome.Succeeded()) return outcome;
    }
    result = machine.Top();
    return {};
}
