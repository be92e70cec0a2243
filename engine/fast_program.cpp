#include "engine/fast_program.h"

#include <cmath>

#include "engine/evaluator.h"
#include "engine/math_kernels.h"
#include "engine/variable.h"

void FastProgram::Clear() {
    ops_.clear();
    variables_.clear();
}

namespace {

bool Holds(uint8_t relation, double a, double b) {
    switch (static_cast<Relation>(relation)) {
        case Relation::Equal:
            return a == b;
        case Relation::NotEqual:
            return a != b;
        case Relation::LessEqual:
            return a <= b;
        case Relation::Less:
            return a < b;
        case Relation::GreaterEqual:
            return a >= b;
        case Relation::Greater:
            return a > b;
    }
    return false;
}

double Truth(bool holds) {
    return holds ? -1.0 : 0.0;
}

// One step; false declines the whole evaluation: a domain error, or a value that the general
// evaluator reports as a failure. A step that overflows or is invalid gives an infinity or a NaN,
// which every later step keeps, except division by one, the arctangent, the exponential and the
// power, the sign and the comparisons: those check their arguments first, so the final check sees
// every failure.
inline bool Step(const FastOp& op, const double* v, double* stack, int& sp, double& t) {
    switch (op.code) {
        case FastCode::PushVar:
            stack[++sp] = t;
            t = v[op.var];
            return true;
        case FastCode::PushSquareVar:
            stack[++sp] = t;
            t = v[op.var] * v[op.var];
            return true;
        case FastCode::Negate:
            t = -t;
            return true;
        case FastCode::Abs:
            t = std::fabs(t);
            return true;
        case FastCode::Floor:
            t = std::floor(t);
            return true;
        case FastCode::Trunc:
            t = std::trunc(t);
            return true;
        case FastCode::Add:
            t = stack[sp--] + t;
            return true;
        case FastCode::Subtract:
            t = stack[sp--] - t;
            return true;
        case FastCode::Multiply:
            t = stack[sp--] * t;
            return true;
        case FastCode::Divide:
            if (t == 0 || !std::isfinite(t)) return false;
            t = stack[sp--] / t;
            return true;
        case FastCode::Power:
            if (!std::isfinite(t) || !std::isfinite(stack[sp])) return false;
            t = kernel::Power(stack[sp--], t);
            return true;
        case FastCode::AddVar:
            t = t + v[op.var];
            return true;
        case FastCode::SubtractVar:
            t = t - v[op.var];
            return true;
        case FastCode::MultiplyVar:
            t = t * v[op.var];
            return true;
        case FastCode::DivideVar:
            if (v[op.var] == 0) return false;
            t = t / v[op.var];
            return true;
        case FastCode::AddSquareVar:
            t = t + v[op.var] * v[op.var];
            return true;
        case FastCode::AddConst:
            t = t + op.k;
            return true;
        case FastCode::SubtractConst:
            t = t - op.k;
            return true;
        case FastCode::MultiplyConst:
            t = t * op.k;
            return true;
        case FastCode::DivideConst:
            t = t / op.k;
            return op.k != 0;
        case FastCode::PowerConst:
            if (!std::isfinite(t)) return false;
            t = kernel::Power(t, op.k);
            return true;
        case FastCode::Square:
            t = t * t;
            return true;
        case FastCode::ConstSubtract:
            t = op.k - t;
            return true;
        case FastCode::ConstDivide:
            if (t == 0 || !std::isfinite(t)) return false;
            t = op.k / t;
            return true;
        case FastCode::ConstPower:
            if (!std::isfinite(t)) return false;
            t = kernel::Power(op.k, t);
            return true;
        case FastCode::Sqr:
            if (t < 0) return false;
            t = std::sqrt(t);
            return true;
        case FastCode::Log:
            if (!(t > 0)) return false;
            t = kernel::Log10(t);
            return true;
        case FastCode::Ln:
            if (!(t > 0)) return false;
            t = std::log(t);
            return true;
        case FastCode::Exp:
            if (!std::isfinite(t)) return false;
            t = std::exp(t);
            return true;
        case FastCode::Sin:
            t = std::sin(t);
            return true;
        case FastCode::Asin:
            if (!(t >= -1 && t <= 1)) return false;
            t = kernel::Asin(t);
            return true;
        case FastCode::Cos:
            t = std::cos(t);
            return true;
        case FastCode::Acos:
            if (!(t >= -1 && t <= 1)) return false;
            t = kernel::Acos(t);
            return true;
        case FastCode::Tan:
            t = std::tan(t);
            return true;
        case FastCode::Atn:
            if (!std::isfinite(t)) return false;
            t = std::atan(t);
            return true;
        case FastCode::Sec:
            t = 1.0 / std::cos(t);
            return true;
        case FastCode::Csc:
            t = 1.0 / std::sin(t);
            return true;
        case FastCode::Cot:
            t = 1.0 / std::tan(t);
            return true;
        case FastCode::SinD:
            t = std::sin(kernel::DegreesToRadians(t));
            return true;
        case FastCode::CosD:
            t = std::cos(kernel::DegreesToRadians(t));
            return true;
        case FastCode::TanD:
            t = std::tan(kernel::DegreesToRadians(t));
            return true;
        case FastCode::Sgn:
            if (!std::isfinite(t)) return false;
            t = t < 0 ? -1.0 : t > 0 ? 1.0 : 0.0;
            return true;
        case FastCode::Compare: {
            const double a = stack[sp--];
            if (!std::isfinite(a) || !std::isfinite(t)) return false;
            t = Truth(Holds(op.var, a, t));
            return true;
        }
        case FastCode::CompareConst:
            if (!std::isfinite(t)) return false;
            t = Truth(Holds(op.var, t, op.k));
            return true;
        case FastCode::ConstCompare:
            if (!std::isfinite(t)) return false;
            t = Truth(Holds(op.var, op.k, t));
            return true;
        case FastCode::Whole:
            t = t + 0.0;                          // an integer zero has no sign
            return std::fabs(t) <= 2147483647.0;  // beyond, the evaluator would widen to a double
    }
    return false;
}

}  // namespace

bool FastProgram::Run(double& result) const {
    if (ops_.empty()) return false;
    double values[kMaxVariables];
    for (size_t k = 0; k < variables_.size(); ++k) {
        const DynValue& value = variables_[k]->Value;
        if (value.Kind() != DynKind::Double || !std::isfinite(value.AsDouble())) return false;
        values[k] = value.AsDouble();
    }
    double stack[kEvalSlots + 2];
    int sp = 0;
    double t = 0;
    for (const FastOp& op : ops_) {
        if (!Step(op, values, stack, sp, t)) return false;
    }
    if (!std::isfinite(t)) return false;
    result = t;
    return true;
}
