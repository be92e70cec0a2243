// Derives the fast form by walking the program with a stack of what each value is: a constant (its
// value known now, folded with the same operations the evaluator uses) or a value known only at run
// time, a double or an integer (Booleans count as the integers -1 and 0). Anything the fast form
// cannot reproduce exactly, kind included, leaves it empty.
#include <optional>

#include "engine/apply.h"
#include "engine/evaluator.h"
#include "engine/fast_program.h"
#include "engine/op_table.h"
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

std::optional<FastCode> UnaryCode(int16_t opcode) {
    switch (opcode) {
        case op::Negate:
            return FastCode::Negate;
        case op::Abs:
            return FastCode::Abs;
        case op::Int:
            return FastCode::Floor;
        case op::Fix:
            return FastCode::Trunc;
        case op::Sgn:
            return FastCode::Sgn;
        case op::Sqr:
            return FastCode::Sqr;
        case op::Log:
            return FastCode::Log;
        case op::Ln:
            return FastCode::Ln;
        case op::Exp:
            return FastCode::Exp;
        case op::Sin:
            return FastCode::Sin;
        case op::Asin:
            return FastCode::Asin;
        case op::Cos:
            return FastCode::Cos;
        case op::Acos:
            return FastCode::Acos;
        case op::Tan:
            return FastCode::Tan;
        case op::Atn:
        case op::Atan:
            return FastCode::Atn;
        case op::Sec:
            return FastCode::Sec;
        case op::Csc:
            return FastCode::Csc;
        case op::Cot:
            return FastCode::Cot;
        case op::SinD:
            return FastCode::SinD;
        case op::CosD:
            return FastCode::CosD;
        case op::TanD:
            return FastCode::TanD;
        default:
            break;
    }
    return std::nullopt;
}

bool IsArithmetic(int16_t opcode) {
    return opcode == op::Add || opcode == op::Subtract || opcode == op::Multiply ||
           opcode == op::Divide || opcode == op::Power || opcode == op::Pow;
}

bool IsComparison(int16_t opcode) {
    return opcode >= op::Equal && opcode <= op::Greater;
}

// Integer arithmetic stays integer between two integer operands; "/" and "^" give doubles.
bool GivesWhole(int16_t opcode, bool wholeA, bool wholeB) {
    if (IsComparison(opcode)) return true;
    return wholeA && wholeB &&
           (opcode == op::Add || opcode == op::Subtract || opcode == op::Multiply);
}

// A constant meeting a run-time value converts exactly to a double, as the evaluator converts it.
std::optional<double> NumericConstant(const Item& item) {
    switch (item.constant.Kind()) {
        case DynKind::Int16:
        case DynKind::Int32:
        case DynKind::Double:
        case DynKind::Boolean:
            return item.constant.ToDouble();
        default:
            break;
    }
    return std::nullopt;
}

bool IsWhole(const Item& item) {
    if (item.runtime) return item.whole;
    const DynKind kind = item.constant.Kind();
    return kind == DynKind::Int16 || kind == DynKind::Int32 || kind == DynKind::Boolean;
}

class Builder {
  public:
    bool Entry(int16_t opcode, const DynValue& operand);
    // The result must be a double: an integer or a reference is the evaluator's to give.
    bool Finish() const {
        return stack_.size() == 1 && stack_[0].runtime && !stack_[0].variable && !stack_[0].whole;
    }
    std::vector<FastOp> TakeOps() { return std::move(ops_); }
    std::vector<const CVariable*> TakeVariables() { return std::move(variables_); }

  private:
    bool Push(const DynValue& operand);
    bool Unary(int16_t opcode);
    bool Binary(int16_t opcode);
    bool Fold(int16_t opcode, size_t arity);
    bool Arithmetic(int16_t opcode, const Item& a, const Item& b);
    bool WithConstant(int16_t opcode, bool constantFirst, double k);
    bool Comparison(int16_t opcode, const Item& a, const Item& b);
    void Emit(FastCode code, uint8_t var = 0, double k = 0) {
        ops_.push_back(FastOp{code, var, k});
    }

    std::vector<Item> stack_;
    std::vector<FastOp> ops_;
    std::vector<const CVariable*> variables_;
};

bool Builder::Entry(int16_t opcode, const DynValue& operand) {
    switch (ShapeOf(opcode)) {
        case Shape::Push:
            if (stack_.size() >= kEvalSlots) return false;  // the evaluator runs out of slots
            return opcode == op::Push ? Push(operand) : Push(ConstantValue(opcode));
        case Shape::One:
            return Unary(opcode);
        case Shape::Two:
            return Binary(opcode);
        case Shape::Three:
            return stack_.size() >= 3 && Fold(opcode, 3);
        case Shape::Invalid:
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
    size_t index = 0;
    while (index < variables_.size() && variables_[index] != variable) ++index;
    if (index == variables_.size()) {
        if (index == FastProgram::kMaxVariables) return false;
        variables_.push_back(variable);
    }
    Emit(FastCode::PushVar, static_cast<uint8_t>(index));
    stack_.push_back(Item{true, true, false, DynValue()});
    return true;
}

bool Builder::Fold(int16_t opcode, size_t arity) {
    const size_t base = stack_.size() - arity;
    for (size_t i = base; i < stack_.size(); ++i) {
        if (stack_[i].runtime) return false;
    }
    const DynValue& a = stack_[base].constant;
    const DynValue& last = stack_.back().constant;
    DynValue out;
    DynStatus status = DynStatus::Ok;
    if (IsGuarded(opcode)) {
        const char* domainError = nullptr;
        status = CheckDomain(opcode, a, last, domainError);
        if (domainError != nullptr) return false;
    }
    if (status == DynStatus::Ok) {
        if (arity == 1) status = ApplyUnary(opcode, a, out);
        if (arity == 2) status = ApplyBinary(opcode, a, last, out);
        if (arity == 3) status = ApplyTernary(opcode, a, stack_[base + 1].constant, last, out);
    }
    if (status != DynStatus::Ok) return false;  // the evaluator reports this failure at run time
    stack_.resize(base);
    stack_.push_back(ConstantItem(std::move(out)));
    return true;
}

bool Builder::Unary(int16_t opcode) {
    if (stack_.empty()) return false;
    if (!stack_.back().runtime) return Fold(opcode, 1);
    const auto code = UnaryCode(opcode);
    if (!code) return false;
    Emit(*code);
    const bool keepsKind =
        opcode == op::Negate || opcode == op::Abs || opcode == op::Int || opcode == op::Fix;
    const bool whole = opcode == op::Sgn || (keepsKind && stack_.back().whole);
    if (whole && opcode == op::Negate) Emit(FastCode::Whole);
    stack_.back() = RuntimeItem(whole);
    return true;
}

bool Builder::WithConstant(int16_t opcode, bool constantFirst, double k) {
    switch (opcode) {
        case op::Add:
            Emit(FastCode::AddConst, 0, k);
            return true;  // addition and multiplication
        case op::Multiply:
            Emit(FastCode::MultiplyConst, 0, k);
            return true;  // are commutative
        case op::Subtract:
            Emit(constantFirst ? FastCode::ConstSubtract : FastCode::SubtractConst, 0, k);
            return true;
        case op::Divide:
            Emit(constantFirst ? FastCode::ConstDivide : FastCode::DivideConst, 0, k);
            return true;
        default:
            break;
    }
    if (constantFirst) {
        Emit(FastCode::ConstPower, 0, k);
    } else if (k == 2.0) {
        Emit(FastCode::Square);
    } else {
        Emit(FastCode::PowerConst, 0, k);
    }
    return true;
}

bool Builder::Arithmetic(int16_t opcode, const Item& a, const Item& b) {
    if (a.runtime && b.runtime) {
        switch (opcode) {
            case op::Add:
                Emit(FastCode::Add);
                return true;
            case op::Subtract:
                Emit(FastCode::Subtract);
                return true;
            case op::Multiply:
                Emit(FastCode::Multiply);
                return true;
            case op::Divide:
                Emit(FastCode::Divide);
                return true;
            default:
                Emit(FastCode::Power);
                return true;
        }
    }
    const auto k = NumericConstant(a.runtime ? b : a);
    return k && WithConstant(opcode, !a.runtime, *k);
}

bool Builder::Comparison(int16_t opcode, const Item& a, const Item& b) {
    const auto relation = static_cast<uint8_t>(opcode - op::Equal);
    if (a.runtime && b.runtime) {
        Emit(FastCode::Compare, relation);
        return true;
    }
    const auto k = NumericConstant(a.runtime ? b : a);
    if (!k) return false;
    Emit(a.runtime ? FastCode::CompareConst : FastCode::ConstCompare, relation, *k);
    return true;
}

bool Builder::Binary(int16_t opcode) {
    if (stack_.size() < 2) return false;
    const Item& a = stack_[stack_.size() - 2];
    const Item& b = stack_.back();
    if (!a.runtime && !b.runtime) return Fold(opcode, 2);
    const bool whole = GivesWhole(opcode, IsWhole(a), IsWhole(b));
    if (IsComparison(opcode)) {
        if (!Comparison(opcode, a, b)) return false;
    } else {
        if (!IsArithmetic(opcode) || !Arithmetic(opcode, a, b)) return false;
        if (whole) Emit(FastCode::Whole);
    }
    stack_.pop_back();
    stack_.back() = RuntimeItem(whole);
    return true;
}

// Joins a variable push with the operation that consumes it.
std::vector<FastOp> Fuse(const std::vector<FastOp>& ops) {
    std::vector<FastOp> fused;
    for (const FastOp& op : ops) {
        FastOp* last = fused.empty() ? nullptr : &fused.back();
        if (last && last->code == FastCode::PushVar) {
            switch (op.code) {
                case FastCode::Square:
                    last->code = FastCode::PushSquareVar;
                    continue;
                case FastCode::Add:
                    last->code = FastCode::AddVar;
                    continue;
                case FastCode::Subtract:
                    last->code = FastCode::SubtractVar;
                    continue;
                case FastCode::Multiply:
                    last->code = FastCode::MultiplyVar;
                    continue;
                case FastCode::Divide:
                    last->code = FastCode::DivideVar;
                    continue;
                default:
                    break;
            }
        }
        if (last && last->code == FastCode::PushSquareVar && op.code == FastCode::Add) {
            last->code = FastCode::AddSquareVar;
            continue;
        }
        fused.push_back(op);
    }
    return fused;
}

}  // namespace

void FastProgram::Build(const CompiledProgram& program) {
    Clear();
    Builder builder;
    const int32_t count = program.StoredCount();
    for (int32_t i = 1; i <= count; ++i) {
        if (!builder.Entry(program.rpnOp[i], program.rpnArg[i])) return;
    }
    if (!builder.Finish()) return;
    ops_ = Fuse(builder.TakeOps());
    variables_ = builder.TakeVariables();
}
