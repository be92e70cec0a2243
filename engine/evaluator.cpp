#include "engine/evaluator.h"

#include <utility>

#include "engine/apply.h"

namespace {

// The machine of one evaluation: the top value apart, the slots beneath it numbered 1 to 30.
class Machine {
  public:
    EvalOutcome Step(int16_t opcode, const DynValue& operand);
    DynValue& Top() { return top_; }

  private:
    bool HasSlots(int lowest) const { return lowest >= 1 && level_ <= kEvalSlots; }
    EvalOutcome Push(DynValue value);
    EvalOutcome Guarded(int16_t opcode, const DynValue& a, const DynValue& b);

    DynValue top_;
    DynValue slots_[kEvalSlots + 1];
    int level_ = 0;
};

EvalOutcome Fail(DynStatus status) {
    return EvalOutcome{status, nullptr};
}

EvalOutcome Machine::Push(DynValue value) {
    if (level_ >= kEvalSlots) return Fail(DynStatus::OutOfStackSpace);
    slots_[++level_] = std::move(top_);
    top_ = std::move(value);
    return {};
}

EvalOutcome Machine::Guarded(int16_t opcode, const DynValue& a, const DynValue& b) {
    const char* domainError = nullptr;
    const DynStatus status = CheckDomain(opcode, a, b, domainError);
    if (status != DynStatus::Ok) return Fail(status);
    return EvalOutcome{DynStatus::Ok, domainError};
}

EvalOutcome Machine::Step(int16_t opcode, const DynValue& operand) {
    switch (ShapeOf(opcode)) {
        case Shape::Push:
            return Push(opcode == 1 ? operand : ConstantValue(opcode));
        case Shape::One: {
            if (IsGuarded(opcode)) {
                const EvalOutcome test = Guarded(opcode, top_, top_);
                if (!test.Succeeded()) return test;
            }
            return Fail(ApplyUnary(opcode, top_, top_));
        }
        case Shape::Two: {
            if (!HasSlots(level_)) return Fail(DynStatus::SubscriptOutOfRange);
            const DynValue& a = slots_[level_];
            if (IsGuarded(opcode)) {
                const EvalOutcome test = Guarded(opcode, a, top_);
                if (!test.Succeeded()) return test;
            }
            const DynStatus status = ApplyBinary(opcode, a, top_, top_);
            if (status == DynStatus::Ok) slots_[level_--] = DynValue();
            return Fail(status);
        }
        case Shape::Three: {
            if (!HasSlots(level_ - 1)) return Fail(DynStatus::SubscriptOutOfRange);
            const DynStatus status =
                ApplyTernary(opcode, slots_[level_ - 1], slots_[level_], top_, top_);
            if (status == DynStatus::Ok) {
                slots_[level_--] = DynValue();
                slots_[level_--] = DynValue();
            }
            return Fail(status);
        }
        case Shape::Invalid:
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
    result = std::move(machine.Top());
    return {};
}
