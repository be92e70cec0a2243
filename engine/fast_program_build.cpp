// Derives the fast form by walking the program with a stack of what each value is: a constant (its
// value known now, folded with the same operations the evaluator uses) or a value known only at run
// time, a double or an integer (Booleans count as the integers -1 and 0). Anything the fast form
// cannot reproduce exactly, kind included, leaves it empty.
#include <algorithm>
#include <optional>

#include "engine/apply.h"
#include "engine/fast_program.h"
#include "engine/operators.h"
#include "engine/variable.h"

namespace {

struct Item {
    bool runtime = false;
    bool variable = false;  // a pushed variable is a reference until an operation reads it
    bool whole = false;     // of an integer kind, not a double
    DynValue constant;
};

Item RuntimeItem(bool whole) {
    return Item{true, false, whole, DynValue()};
}
Item ConstantItem(DynValue value) {
    return Item{false, false, false, std::move(value)};
}

// A constant meeting a run-time value converts exactly to a double, as the evaluator converts it.
std::optional<double> NumericConstant(const Item& item) {
    switch (item.constant.Kind()) {
        case DynKind::Int16:
        case DynKind::Int32:
        case DynKind::Double:
        case DynKind::Boolean:
            return item.constant.ToDouble();
        case DynKind::Empty:  // a variable never set: 0 in arithmetic
            return 0.0;
        default:
            break;
    }
    return std::nullopt;
}

bool IsWhole(const Item& item) {
    if (item.runtime) return item.whole;
    const DynKind kind = item.constant.Kind();
    return kind == DynKind::Int16 || kind == DynKind::Int32 || kind == DynKind::Boolean ||
           kind == DynKind::Empty;
}

// Whether the result is of an integer kind, by the row's double form.
bool GivesWhole(DoubleForm form, bool wholeA, bool wholeB) {
    switch (form) {
        case DoubleForm::Boolean:
        case DoubleForm::Integer:
            return true;
        case DoubleForm::KeepsKind:
            return wholeA;
        case DoubleForm::Arithmetic:
        case DoubleForm::Chosen:
            return wholeA && wholeB;
        case DoubleForm::Double:
        case DoubleForm::None:
            break;
    }
    return false;
}

class Builder {
  public:
    // With `varying` given, a variable outside it that holds Empty now is taken as that constant.
    explicit Builder(const std::vector<const CVariable*>* varying) : varying_(varying) {}
    bool Entry(int16_t opcode, const DynValue& operand);
    // The result must be a double: an integer or a reference is the evaluator's to give.
    bool Finish() const {
        return stack_.size() == 1 && stack_[0].runtime && !stack_[0].variable && !stack_[0].whole;
    }
    std::vector<FastOp> TakeOps() { return std::move(ops_); }
    std::vector<const CVariable*> TakeVariables() { return std::move(variables_); }

  private:
    bool Push(const DynValue& operand);
    bool Unary(const OperatorRow& row);
    bool Binary(const OperatorRow& row);
    bool Ternary(const OperatorRow& row);
    bool Fold(const OperatorRow& row, size_t arity);
    bool Emit(FastKind kind, int16_t code = 0, Operands operands = Operands::StackTop,
              uint8_t var = 0, double k = 0);

    bool HeldEmpty(const CVariable* variable) const;

    const std::vector<const CVariable*>* varying_;
    std::vector<Item> stack_;
    std::vector<FastOp> ops_;
    std::vector<const CVariable*> variables_;
};

bool Builder::Emit(FastKind kind, int16_t code, Operands operands, uint8_t var, double k) {
    FastOp op;
    op.kind = kind;
    op.code = code;
    op.operands = operands;
    op.var = var;
    op.k = k;
    op.run = StepFor(kind, code, operands);
    op.runPoint = PointStepFor(kind, code, operands);
    if (op.run == nullptr || op.runPoint == nullptr) return false;
    ops_.push_back(op);
    return true;
}

bool Builder::Entry(int16_t opcode, const DynValue& operand) {
    const OperatorRow& row = Row(opcode);
    switch (row.shape) {
        case Shape::Push:
            if (stack_.size() >= kEvalSlots) return false;  // the evaluator runs out of slots
            return row.code == op::Push ? Push(operand) : Push(ConstantValue(row));
        case Shape::One:
            return Unary(row);
        case Shape::Two:
            return Binary(row);
        case Shape::Three:
            return Ternary(row);
        case Shape::None:
            break;
    }
    return false;
}

bool Builder::Push(const DynValue& operand) {
    if (!operand.IsReference()) {
        stack_.push_back(ConstantItem(operand));
        return true;
    }
    const CVariable* variable = operand.AsReference().get();
    if (HeldEmpty(variable)) {
        stack_.push_back(ConstantItem(DynValue()));
        return true;
    }
    size_t index = 0;
    while (index < variables_.size() && variables_[index] != variable) ++index;
    if (index == variables_.size()) {
        if (index == FastProgram::kMaxVariables) return false;
        variables_.push_back(variable);
    }
    stack_.push_back(Item{true, true, false, DynValue()});
    return Emit(FastKind::PushVariable, 0, Operands::StackTop, static_cast<uint8_t>(index));
}

bool Builder::HeldEmpty(const CVariable* variable) const {
    if (varying_ == nullptr || variable == nullptr || !variable->Value.IsEmpty()) return false;
    return std::find(varying_->begin(), varying_->end(), variable) == varying_->end();
}

bool Builder::Fold(const OperatorRow& row, size_t arity) {
    const size_t base = stack_.size() - arity;
    for (size_t i = base; i < stack_.size(); ++i) {
        if (stack_[i].runtime) return false;
    }
    const DynValue& a = stack_[base].constant;
    const DynValue& b = stack_[arity == 3 ? base + 1 : stack_.size() - 1].constant;
    const DynValue& last = stack_.back().constant;
    const char* domainError = nullptr;
    DynStatus status = CheckGuard(row, a, last, domainError);
    if (domainError != nullptr) return false;
    DynValue out;
    if (status == DynStatus::Ok) status = ApplyRow(row, a, b, last, out);
    if (status != DynStatus::Ok) return false;  // the evaluator reports this failure at run time
    stack_.resize(base);
    stack_.push_back(ConstantItem(std::move(out)));
    return true;
}

bool Builder::Unary(const OperatorRow& row) {
    if (stack_.empty()) return false;
    if (!stack_.back().runtime) return Fold(row, 1);
    if (row.kernel1 == nullptr || !Emit(FastKind::Apply1, row.code)) return false;
    const bool whole = GivesWhole(row.form, stack_.back().whole, false);
    if (whole && row.code == op::Negate && !Emit(FastKind::Whole)) return false;
    stack_.back() = RuntimeItem(whole);
    return true;
}

bool Builder::Binary(const OperatorRow& row) {
    if (stack_.size() < 2) return false;
    const Item& a = stack_[stack_.size() - 2];
    const Item& b = stack_.back();
    if (!a.runtime && !b.runtime) return Fold(row, 2);
    if (row.kernel2 == nullptr) return false;
    // Between an integer and a double the kind of the result changes from point to point.
    if (row.form == DoubleForm::Chosen && IsWhole(a) != IsWhole(b)) return false;
    const bool whole = GivesWhole(row.form, IsWhole(a), IsWhole(b));
    bool emitted = false;
    if (a.runtime && b.runtime) {
        emitted = Emit(FastKind::Apply2, row.code, Operands::StackTop);
    } else {
        const auto k = NumericConstant(a.runtime ? b : a);
        if (!k) return false;
        const bool square = row.kernel2 == Row(op::Power).kernel2 && a.runtime && *k == 2.0;
        if (square) {
            // kernel::Power squares by one multiplication.
            emitted = Emit(FastKind::Apply2, op::Multiply, Operands::TopTop);
        } else {
            emitted = Emit(FastKind::Apply2, row.code,
                           a.runtime ? Operands::TopConstant : Operands::ConstantTop, 0, *k);
        }
    }
    if (!emitted) return false;
    if (whole && row.form == DoubleForm::Arithmetic && !Emit(FastKind::Whole)) return false;
    stack_.pop_back();
    stack_.back() = RuntimeItem(whole);
    return true;
}

// Three values worked out at run time only: a constant among them has no level to stand on.
bool Builder::Ternary(const OperatorRow& row) {
    if (stack_.size() < 3) return false;
    const size_t base = stack_.size() - 3;
    const Item& a = stack_[base];
    const Item& b = stack_[base + 1];
    const Item& c = stack_[base + 2];
    if (!a.runtime && !b.runtime && !c.runtime) return Fold(row, 3);
    if (row.kernel3 == nullptr || !a.runtime || !b.runtime || !c.runtime) return false;
    if (row.form == DoubleForm::Chosen && b.whole != c.whole) return false;
    const bool whole = GivesWhole(row.form, b.whole, c.whole);
    if (!Emit(FastKind::Apply3, row.code)) return false;
    stack_.resize(base);
    stack_.push_back(RuntimeItem(whole));
    return true;
}

// Joins a variable push with the step that consumes it: f(t, v) and f(v, v2) read the variables
// where they are instead of copying them onto the stack first.
std::vector<FastOp> Fuse(const std::vector<FastOp>& ops) {
    std::vector<FastOp> fused;
    for (FastOp op : ops) {
        FastOp* last = fused.empty() ? nullptr : &fused.back();
        const bool afterPush = last != nullptr && last->kind == FastKind::PushVariable;
        if (afterPush && op.kind == FastKind::Apply2 && op.operands == Operands::StackTop) {
            op.operands = Operands::TopVariable;
            op.var = last->var;
            fused.pop_back();
        } else if (afterPush && op.kind == FastKind::Apply2 && op.operands == Operands::TopTop) {
            op.operands = Operands::VariableVariable;
            op.var = op.var2 = last->var;
            fused.pop_back();
        }
        last = fused.empty() ? nullptr : &fused.back();
        if (last != nullptr && last->kind == FastKind::PushVariable &&
            op.kind == FastKind::Apply2 && op.operands == Operands::TopVariable) {
            op.var2 = op.var;
            op.var = last->var;
            op.operands = Operands::VariableVariable;
            fused.pop_back();
        }
        // x * x + y * y and the like: the product is taken where it is used, not pushed first.
        last = fused.empty() ? nullptr : &fused.back();
        if (last != nullptr && last->kind == FastKind::Apply2 &&
            last->operands == Operands::VariableVariable && last->code == op::Multiply &&
            op.kind == FastKind::Apply2 && op.operands == Operands::StackTop) {
            op.var = last->var;
            op.var2 = last->var2;
            op.operands = Operands::TopProduct;
            fused.pop_back();
        }
        op.run = StepFor(op.kind, op.code, op.operands);
        op.runPoint = PointStepFor(op.kind, op.code, op.operands);
        fused.push_back(op);
    }
    return fused;
}

}  // namespace

void FastProgram::Build(const CompiledProgram& program) {
    Build(program, nullptr);
}

void FastProgram::BuildHoldingEmpty(const CompiledProgram& program,
                                    const std::vector<const CVariable*>& varying) {
    Build(program, &varying);
}

void FastProgram::Build(const CompiledProgram& program,
                        const std::vector<const CVariable*>* varying) {
    Clear();
    Builder builder(varying);
    const int32_t count = program.StoredCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (!builder.Entry(program.rpnOp[i], program.rpnArg[i])) return;
    }
    if (!builder.Finish()) return;
    ops_ = Fuse(builder.TakeOps());
    variables_ = builder.TakeVariables();
}
