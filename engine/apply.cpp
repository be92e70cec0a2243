#include "engine/apply.h"

#include <array>

#include "engine/dyn_ops.h"
#include "engine/functions.h"
#include "engine/math_kernels.h"
#include "engine/op_table.h"

namespace {

struct OpcodeTraits {
    std::array<Shape, op::kCount> shape{};
    std::array<bool, op::kCount> guarded{};
};

OpcodeTraits MakeTraits() {
    OpcodeTraits traits;
    traits.shape.fill(Shape::Invalid);
    traits.shape[op::Push] = Shape::Push;
    for (int code = op::Pi; code <= op::Rad; ++code) traits.shape[code] = Shape::Push;
    traits.shape[op::Negate] = traits.shape[op::Not] = Shape::One;
    for (int code = op::Power; code <= op::Concat; ++code) traits.shape[code] = Shape::Two;
    for (int code = op::Abs; code < op::kCount; ++code) {
        const int16_t count = StandardOpTable().ArgCount(code);
        traits.shape[code] = count == 1 ? Shape::One : count == 2 ? Shape::Two : Shape::Three;
    }
    for (int code : {op::Divide, op::Log, op::Ln, op::Asin, op::Acos}) traits.guarded[code] = true;
    return traits;
}

const OpcodeTraits& Traits() {
    static const OpcodeTraits traits = MakeTraits();
    return traits;
}

}  // namespace

Shape ShapeOf(int16_t opcode) {
    return opcode >= 0 && opcode < op::kCount ? Traits().shape[opcode] : Shape::Invalid;
}

bool IsGuarded(int16_t opcode) {
    return opcode >= 0 && opcode < op::kCount && Traits().guarded[opcode];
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
