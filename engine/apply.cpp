#include "engine/apply.h"

#include "engine/dyn_ops.h"
#include "engine/functions.h"
#include "engine/math_kernels.h"
#include "engine/op_table.h"

Shape ShapeOf(int16_t opcode) {
    if (opcode == op::Push || (opcode >= op::Pi && opcode <= op::Rad)) return Shape::Push;
    if (opcode == op::Negate || opcode == op::Not) return Shape::One;
    if (opcode >= op::Power && opcode <= op::Concat) return Shape::Two;
    if (opcode < op::Abs || opcode >= op::kCount) return Shape::Invalid;
    switch (StandardOpTable().ArgCount(opcode)) {
        case 1:
            return Shape::One;
        case 2:
            return Shape::Two;
        case 3:
            return Shape::Three;
        default:
            break;
    }
    return Shape::Invalid;
}

bool IsGuarded(int16_t opcode) {
    return opcode == op::Divide || opcode == op::Log || opcode == op::Ln || opcode == op::Asin ||
           opcode == op::Acos;
}

namespace {

// Compares with the integer bound as the guard conditions do.
DynStatus Order(const DynValue& a, int32_t bound, int& order) {
    return Compare(a, DynValue(bound), order);
}

}  // namespace

DynStatus CheckDomain(int16_t opcode, const DynValue& a, const DynValue& b,
                      const char*& domainError) {
    domainError = nullptr;
    int order = 0;
    DynStatus status = DynStatus::Ok;
    switch (opcode) {
        case op::Divide:
            status = Order(b, 0, order);
            if (status == DynStatus::Ok && order == 0) domainError = "Division by zero";
            break;
        case op::Log:
        case op::Ln:
            status = Order(a, 0, order);
            if (status == DynStatus::Ok && order <= 0) {
                domainError = opcode == op::Log ? "Cannot take LOG of a negative number"
                                                : "Cannot take Natural Log of a negative number";
            }
            break;
        case op::Asin:
        case op::Acos: {
            int upper = 0;
            status = Order(a, -1, order);
            if (status == DynStatus::Ok) status = Order(a, 1, upper);
            if (status == DynStatus::Ok && (order < 0 || upper > 0)) {
                domainError =
                    opcode == op::Asin ? "Invalid Input for ASIN" : "Invalid Input for ACOS";
            }
            break;
        }
        default:
            break;
    }
    return status;
}

DynValue ConstantValue(int16_t opcode) {
    switch (opcode) {
        case op::Pi:
            return DynValue(kernel::kPi);
        case op::Deg:
            return DynValue(kernel::Deg());
        case op::Rad:
            return DynValue(kernel::Rad());
        default:
            break;
    }
    return DynValue();
}

DynStatus ApplyUnary(int16_t opcode, const DynValue& a, DynValue& out) {
    if (opcode == op::Negate) return Negate(a, out);
    if (opcode == op::Not) return LogicalNot(a, out);
    return ApplyFunction1(opcode, a, out);
}

namespace {

DynStatus Comparison(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out) {
    int order = 0;
    const DynStatus status = Compare(a, b, order);
    if (status != DynStatus::Ok) return status;
    bool holds = false;
    switch (opcode) {
        case op::Equal:
            holds = order == 0;
            break;
        case op::NotEqual:
            holds = order != 0;
            break;
        case op::LessEqual:
            holds = order <= 0;
            break;
        case op::Less:
            holds = order < 0;
            break;
        case op::GreaterEqual:
            holds = order >= 0;
            break;
        default:
            holds = order > 0;
            break;
    }
    out = DynValue(holds);
    return DynStatus::Ok;
}

}  // namespace

DynStatus ApplyBinary(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out) {
    switch (opcode) {
        case op::Power:
            return Power(a, b, out);
        case op::Multiply:
            return Multiply(a, b, out);
        case op::Divide:
            return Divide(a, b, out);
        case op::IntDivide:
            return IntDivide(a, b, out);
        case op::Add:
            return Add(a, b, out);
        case op::Subtract:
            return Subtract(a, b, out);
        case op::Equal:
        case op::NotEqual:
        case op::LessEqual:
        case op::Less:
        case op::GreaterEqual:
        case op::Greater:
            return Comparison(opcode, a, b, out);
        case op::Mod:
            return Modulo(a, b, out);
        case op::And:
            return LogicalAnd(a, b, out);
        case op::Or:
            return LogicalOr(a, b, out);
        case op::Xor:
            return LogicalXor(a, b, out);
        case op::Concat:
            return Concatenate(a, b, out);
        default:
            break;
    }
    return ApplyFunction2(opcode, a, b, out);
}

DynStatus ApplyTernary(int16_t opcode, const DynValue& a, const DynValue& b, const DynValue& c,
                       DynValue& out) {
    return ApplyFunction3(opcode, a, b, c, out);
}
