// Derives the fast form by walking the program with a stack of what each value is: a constant (its
// value known now, folded with the same operations the evaluator uses) or a value known only at run
// time, a double, an integer (Booleans count as the integers -1 and 0) or either. Anything the fast
// form cannot reproduce exactly, in number and in the kind later steps depend on, leaves it empty.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/apply.h"
#include "engine/fast_program.h"
#include "engine/operators.h"
#include "engine/variable.h"

namespace {

// What the double form knows of a value's kind: a double at every point, an integer (Booleans
// among them) at every point, or either, point by point, as MIN, MAX and IIF choose.
enum class ValueKind : uint8_t { Double, Whole, Mixed };

struct Item {
    bool runtime = false;
    bool variable = false;  // may be a variable's reference, as Value would give it
    ValueKind kind = ValueKind::Double;
    DynValue constant;
    size_t position = 0;  // of a constant: the step before which it would be pushed
};

Item RuntimeItem(ValueKind kind, bool variable = false) {
    return Item{true, variable, kind, DynValue(), 0};
}
Item ConstantItem(DynValue value, size_t position) {
    return Item{false, false, ValueKind::Double, std::move(value), position};
}

// A constant meeting a run-time value converts exactly to a double, as the evaluator converts it;
// the steps take it to be finite.
std::optional<double> NumericConstant(const Item& item) {
    switch (item.constant.Kind()) {
        case DynKind::Int16:
        case DynKind::Int32:
        case DynKind::Double:
        case DynKind::Boolean: {
            const std::optional<double> k = item.constant.ToDouble();
            if (k && std::isfinite(*k)) return k;
            break;
        }
        case DynKind::Empty:  // a variable never set: 0 in arithmetic
            return 0.0;
        default:
            break;
    }
    return std::nullopt;
}

ValueKind KindOf(const Item& item) {
    if (item.runtime) return item.kind;
    const DynKind kind = item.constant.Kind();
    const bool whole = kind == DynKind::Int16 || kind == DynKind::Int32 ||
                       kind == DynKind::Boolean || kind == DynKind::Empty;
    return whole ? ValueKind::Whole : ValueKind::Double;
}

// The kind of the result by the row's double form; none where the double form cannot follow it.
std::optional<ValueKind> ResultKind(const OperatorRow& row, ValueKind a, ValueKind b) {
    switch (row.form) {
        case DoubleForm::Boolean:
        case DoubleForm::Integer:
            return ValueKind::Whole;
        case DoubleForm::Double:
            return ValueKind::Double;
        case DoubleForm::KeepsKind:
            // The integer 0 negates to 0, the double 0 to -0: a value of either kind is not
            // negated.
            if (a == ValueKind::Mixed && row.code == op::Negate) return std::nullopt;
            return a;
        case DoubleForm::Arithmetic:
            if (a == ValueKind::Double || b == ValueKind::Double) return ValueKind::Double;
            if (a == ValueKind::Whole && b == ValueKind::Whole) return ValueKind::Whole;
            // Integer arithmetic at some points, double at others: the double operation gives
            // the same bits, but for a product's zero (EitherZero).
            return ValueKind::Mixed;
        case DoubleForm::Chosen:
            return a == b ? a : ValueKind::Mixed;
        case DoubleForm::None:
            break;
    }
    return std::nullopt;
}

std::optional<FastOp> MakeOp(FastKind kind, int16_t code = 0,
                             Operands operands = Operands::StackTop, uint8_t var = 0,
                             double k = 0) {
    FastOp op;
    op.kind = kind;
    op.code = code;
    op.operands = operands;
    op.var = var;
    op.k = k;
    op.run = StepFor(kind, code, operands);
    op.runPoint = PointStepFor(kind, code, operands);
    if (op.run == nullptr || op.runPoint == nullptr) return std::nullopt;
    return op;
}

class Builder {
  public:
    // With `varying` given, a variable outside it that holds Empty now is taken as that constant.
    explicit Builder(const std::vector<const CVariable*>* varying) : varying_(varying) {}
    bool Entry(int16_t opcode, const DynValue& operand);
    // One value left, a number; a constant one is pushed as the program's one step.
    bool Finish() { return stack_.size() == 1 && (stack_[0].runtime || Materialize(0)); }
    // Value may take the result from the double form: a double, never an integer or a reference.
    bool GivesDouble() const { return stack_[0].kind == ValueKind::Double && !stack_[0].variable; }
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
    bool Materialize(size_t index);

    bool HeldEmpty(const CVariable* variable) const;

    const std::vector<const CVariable*>* varying_;
    std::vector<Item> stack_;
    std::vector<FastOp> ops_;
    std::vector<const CVariable*> variables_;
};

bool Builder::Emit(FastKind kind, int16_t code, Operands operands, uint8_t var, double k) {
    const std::optional<FastOp> op = MakeOp(kind, code, operands, var, k);
    if (!op) return false;
    ops_.push_back(*op);
    return true;
}

// Puts a constant of the stack on its own level: a push where the evaluator pushed it, so that
// the steps between work on the levels above it as they do in the evaluator.
bool Builder::Materialize(size_t index) {
    Item& item = stack_[index];
    const std::optional<double> k = NumericConstant(item);
    if (!k) return false;
    const std::optional<FastOp> push = MakeOp(FastKind::PushConstant, 0, Operands::StackTop, 0, *k);
    if (!push) return false;
    const size_t at = item.position;
    ops_.insert(ops_.begin() + static_cast<ptrdiff_t>(at), *push);
    for (size_t j = index + 1; j < stack_.size(); ++j) {
        if (!stack_[j].runtime && stack_[j].position >= at) ++stack_[j].position;
    }
    item = RuntimeItem(KindOf(item));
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
        stack_.push_back(ConstantItem(operand, ops_.size()));
        return true;
    }
    const CVariable* variable = operand.AsReference().get();
    if (HeldEmpty(variable)) {
        stack_.push_back(ConstantItem(DynValue(), ops_.size()));
        return true;
    }
    size_t index = 0;
    while (index < variables_.size() && variables_[index] != variable) ++index;
    if (index == variables_.size()) {
        if (index == FastProgram::kMaxVariables) return false;
        variables_.push_back(variable);
    }
    stack_.push_back(RuntimeItem(ValueKind::Double, true));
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
    const size_t position = stack_[base].position;
    stack_.resize(base);
    stack_.push_back(ConstantItem(std::move(out), position));
    return true;
}

bool Builder::Unary(const OperatorRow& row) {
    if (stack_.empty()) return false;
    if (!stack_.back().runtime) return Fold(row, 1);
    const std::optional<ValueKind> kind = ResultKind(row, stack_.back().kind, stack_.back().kind);
    if (!kind || row.kernel1 == nullptr || !Emit(FastKind::Apply1, row.code)) return false;
    const bool whole = *kind == ValueKind::Whole;
    if (whole && row.code == op::Negate && !Emit(FastKind::Whole)) return false;
    stack_.back() = RuntimeItem(*kind);
    return true;
}

bool Builder::Binary(const OperatorRow& row) {
    if (stack_.size() < 2) return false;
    const Item& a = stack_[stack_.size() - 2];
    const Item& b = stack_.back();
    if (!a.runtime && !b.runtime) return Fold(row, 2);
    const std::optional<ValueKind> kind = ResultKind(row, KindOf(a), KindOf(b));
    if (!kind || row.kernel2 == nullptr) return false;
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
    const bool whole = *kind == ValueKind::Whole;
    if (whole && row.form == DoubleForm::Arithmetic && !Emit(FastKind::Whole)) return false;
    const bool eitherProduct = *kind == ValueKind::Mixed && row.code == op::Multiply;
    if (eitherProduct && !Emit(FastKind::EitherZero)) return false;
    // MIN and MAX pass on the argument they choose, a variable's reference too.
    const bool variable = row.form == DoubleForm::Chosen && (a.variable || b.variable);
    stack_.pop_back();
    stack_.back() = RuntimeItem(*kind, variable);
    return true;
}

// Three values on levels of their own: a constant among them is pushed where it stands.
bool Builder::Ternary(const OperatorRow& row) {
    if (stack_.size() < 3) return false;
    const size_t base = stack_.size() - 3;
    if (!stack_[base].runtime && !stack_[base + 1].runtime && !stack_[base + 2].runtime) {
        return Fold(row, 3);
    }
    const Item& b = stack_[base + 1];
    const Item& c = stack_[base + 2];
    const std::optional<ValueKind> kind = ResultKind(row, KindOf(b), KindOf(c));
    if (!kind || row.kernel3 == nullptr) return false;
    const bool variable = row.form == DoubleForm::Chosen && (b.variable || c.variable);
    for (size_t i = base; i < stack_.size(); ++i) {
        if (!stack_[i].runtime && !Materialize(i)) return false;
    }
    if (!Emit(FastKind::Apply3, row.code)) return false;
    stack_.resize(base);
    stack_.push_back(RuntimeItem(*kind, variable));
    return true;
}

// A condition that a Choice can work out in its own pass: a row without a guard or a library call
// on two variables.
bool ChoiceCondition(const FastOp& op) {
    return op.kind == FastKind::Apply2 && op.operands == Operands::VariableVariable &&
           StepFor(FastKind::Choice, op.code, Operands::StackTop) != nullptr;
}

bool Branch(const FastOp& op) {
    return op.kind == FastKind::PushVariable || op.kind == FastKind::PushConstant;
}

// IIF(x > y, x, 0) as one Choice: the condition and branches that are variables or constants.
FastOp ChoiceOf(const FastOp& condition, const FastOp& s, const FastOp& t) {
    FastOp choice;
    choice.kind = FastKind::Choice;
    choice.code = condition.code;
    choice.var3 = condition.var;
    choice.var4 = condition.var2;
    choice.var = s.var;
    choice.k = s.k;
    choice.var2 = t.var;
    choice.k2 = t.k;
    const bool constantS = s.kind == FastKind::PushConstant;
    const bool constantT = t.kind == FastKind::PushConstant;
    choice.branches = constantS
                          ? (constantT ? Branches::ConstantConstant : Branches::ConstantVariable)
                          : (constantT ? Branches::VariableConstant : Branches::VariableVariable);
    return choice;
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
        } else if (afterPush && op.kind == FastKind::Apply2 &&
                   op.operands == Operands::TopConstant) {
            op.operands = Operands::VariableConstant;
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
        const size_t n = fused.size();
        if (op.kind == FastKind::Apply3 && op.code == op::Iif &&
            op.operands == Operands::StackTop && n >= 3 && ChoiceCondition(fused[n - 3]) &&
            Branch(fused[n - 2]) && Branch(fused[n - 1])) {
            op = ChoiceOf(fused[n - 3], fused[n - 2], fused[n - 1]);
            fused.resize(n - 3);
        }
        // IIF(c, x, y): the two choices read where they are.
        if (op.kind == FastKind::Apply3 && op.operands == Operands::StackTop && fused.size() >= 2 &&
            fused.back().kind == FastKind::PushVariable &&
            fused[fused.size() - 2].kind == FastKind::PushVariable) {
            op.var2 = fused.back().var;
            op.var = fused[fused.size() - 2].var;
            op.operands = Operands::VariableVariable;
            fused.resize(fused.size() - 2);
        }
        // IIF(x > y, x, y): the condition worked out in the choice's own pass.
        if (op.kind == FastKind::Apply3 && op.code == op::Iif &&
            op.operands == Operands::VariableVariable && !fused.empty() &&
            fused.back().kind == FastKind::Apply2 && ChoiceCondition(fused.back())) {
            op.kind = FastKind::Choice;
            op.code = fused.back().code;
            op.var3 = fused.back().var;
            op.var4 = fused.back().var2;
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
        // t + MIN(y, 1) and the like: the second operand worked out where it is taken.
        last = fused.empty() ? nullptr : &fused.back();
        if (last != nullptr && last->kind == FastKind::Apply2 &&
            (last->operands == Operands::VariableVariable ||
             last->operands == Operands::VariableConstant) &&
            op.kind == FastKind::Apply2 && op.operands == Operands::StackTop) {
            const Operands form = last->operands == Operands::VariableVariable
                                      ? Operands::TopOfVariables
                                      : Operands::TopOfVariableConstant;
            if (StepFor(op.kind, op.code, form, Branches::VariableVariable, last->code) !=
                nullptr) {
                op.operands = form;
                op.inner = last->code;
                op.var = last->var;
                op.var2 = last->var2;
                op.k = last->k;
                fused.pop_back();
            }
        }
        op.run = StepFor(op.kind, op.code, op.operands, op.branches, op.inner);
        op.runPoint = PointStepFor(op.kind, op.code, op.operands, op.branches, op.inner);
        const bool stackTop = op.kind == FastKind::Apply2 && op.operands == Operands::StackTop;
        if (stackTop) {
            op.runTopFixed = StepFor(op.kind, op.code, Operands::TopConstant);
            op.runVariableFixed = StepFor(op.kind, op.code, Operands::VariableConstant);
            op.runTopVariable = StepFor(op.kind, op.code, Operands::TopVariable);
        }
        if (op.kind == FastKind::Apply2 && op.operands == Operands::VariableVariable) {
            op.runVariableFixed = StepFor(op.kind, op.code, Operands::VariableConstant);
        }
        if (op.kind == FastKind::Choice) {
            for (int form = 0; form < kBranchForms; ++form) {
                op.runBranches[form] =
                    StepFor(op.kind, op.code, op.operands, static_cast<Branches>(form));
            }
        }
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
    givesDouble_ = builder.GivesDouble();
    ops_ = Fuse(builder.TakeOps());
    variables_ = builder.TakeVariables();
}
