#pragma once
// One row per opcode, keyed by its op:: name: the symbol, priority and argument count that the
// compiler reads, the shape and guard of its evaluation, the operation on values that the general
// evaluator runs, and the operation on doubles that the double paths run. Every evaluator reads
// these rows, so an operator is written down once.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/dyn_ops.h"
#include "engine/functions.h"
#include "engine/math_kernels.h"
#include "engine/op_codes.h"

// How an entry uses the evaluation stack.
enum class Shape : uint8_t { None, Push, One, Two, Three };

// The condition a guarded entry tests before it runs; when it does not hold, a domain error.
enum class Guard : uint8_t {
    None,
    NonZeroDivisor,  // b <> 0
    Positive,        // a > 0
    UnitInterval,    // -1 <= a <= 1
};

// What the operation gives on doubles, so that the double paths can follow the kind of a value: a
// double, a Boolean, a 16-bit integer, the kind of its argument, or the kind of +, - and * (an
// integer from two integers). None: the double paths do not take the operation.
enum class DoubleForm : uint8_t { None, Double, Boolean, Integer, KeepsKind, Arithmetic };

using Operation1 = DynStatus (*)(const DynValue& a, DynValue& out);
using Operation2 = DynStatus (*)(const DynValue& a, const DynValue& b, DynValue& out);
using Operation3 = DynStatus (*)(const DynValue& a, const DynValue& b, const DynValue& c,
                                 DynValue& out);
using Kernel0 = double (*)();
using Kernel1 = double (*)(double a);
using Kernel2 = double (*)(double a, double b);

struct OperatorRow {
    op::Code code = op::None;
    std::string_view symbol;
    uint8_t priority = 0;
    int8_t argCount = 0;
    Shape shape = Shape::None;
    Guard guard = Guard::None;
    const char* domainError = nullptr;  // the error text when the guard does not hold
    Operation1 one = nullptr;           // the operation on values, by shape
    Operation2 two = nullptr;
    Operation3 three = nullptr;
    DoubleForm form = DoubleForm::None;
    Kernel0 constant = nullptr;  // the operation on doubles, by shape
    Kernel1 kernel1 = nullptr;
    Kernel2 kernel2 = nullptr;
    // True when an argument that is not finite can give a finite result (exp(-inf) is 0): the
    // double paths then make the result NaN, so that a failed step is never hidden.
    bool needsFiniteArguments = false;

    constexpr OperatorRow Guarded(Guard g, const char* text) const {
        OperatorRow row = *this;
        row.guard = g;
        row.domainError = text;
        return row;
    }
    constexpr OperatorRow FiniteArguments() const {
        OperatorRow row = *this;
        row.needsFiniteArguments = true;
        return row;
    }
};

// The comparisons, in the order of their opcodes.
enum class Relation : uint8_t { Equal, NotEqual, LessEqual, Less, GreaterEqual, Greater };

constexpr bool Holds(Relation r, int order) {
    switch (r) {
        case Relation::Equal:
            return order == 0;
        case Relation::NotEqual:
            return order != 0;
        case Relation::LessEqual:
            return order <= 0;
        case Relation::Less:
            return order < 0;
        case Relation::GreaterEqual:
            return order >= 0;
        case Relation::Greater:
            break;
    }
    return order > 0;
}

namespace operation {

// A function of its argument taken as a double.
template <Kernel1 kernel>
DynStatus OfDouble(const DynValue& a, DynValue& out) {
    double x = 0;
    const DynStatus status = a.ToDouble(x);
    if (status != DynStatus::Ok) return status;
    return FiniteDouble(kernel(x), out);
}

// 1 divided by a function of the argument; a zero divisor fails as a division by zero.
template <Kernel1 divisor>
DynStatus ReciprocalOf(const DynValue& a, DynValue& out) {
    double x = 0;
    const DynStatus status = a.ToDouble(x);
    if (status != DynStatus::Ok) return status;
    const double d = divisor(x);
    if (d == 0) return DynStatus::DivisionByZero;
    return FiniteDouble(1.0 / d, out);
}

template <Relation r>
DynStatus Compared(const DynValue& a, const DynValue& b, DynValue& out) {
    int order = 0;
    const DynStatus status = Compare(a, b, order);
    if (status != DynStatus::Ok) return status;
    out = DynValue(Holds(r, order));
    return DynStatus::Ok;
}

// On two numbers that are no NaN, the comparison itself holds exactly when Holds does.
template <Relation r>
double ComparedDoubles(double a, double b) {
    switch (r) {
        case Relation::Equal:
            return kernel::Truth(a == b);
        case Relation::NotEqual:
            return kernel::Truth(a != b);
        case Relation::LessEqual:
            return kernel::Truth(a <= b);
        case Relation::Less:
            return kernel::Truth(a < b);
        case Relation::GreaterEqual:
            return kernel::Truth(a >= b);
        case Relation::Greater:
            break;
    }
    return kernel::Truth(a > b);
}

}  // namespace operation

namespace operator_rows {

constexpr OperatorRow Marker(op::Code code, std::string_view symbol, uint8_t priority,
                             int8_t argCount, Shape shape = Shape::None) {
    OperatorRow row;
    row.code = code;
    row.symbol = symbol;
    row.priority = priority;
    row.argCount = argCount;
    row.shape = shape;
    return row;
}

constexpr OperatorRow Constant(op::Code code, std::string_view symbol, Kernel0 value) {
    OperatorRow row = Marker(code, symbol, 0, 0, Shape::Push);
    row.form = DoubleForm::Double;
    row.constant = value;
    return row;
}

constexpr OperatorRow Unary(op::Code code, std::string_view symbol, uint8_t priority,
                            Operation1 operation, DoubleForm form = DoubleForm::None,
                            Kernel1 kernel = nullptr) {
    OperatorRow row = Marker(code, symbol, priority, 0, Shape::One);
    row.one = operation;
    row.form = form;
    row.kernel1 = kernel;
    return row;
}

constexpr OperatorRow Binary(op::Code code, std::string_view symbol, uint8_t priority,
                             Operation2 operation, DoubleForm form = DoubleForm::None,
                             Kernel2 kernel = nullptr) {
    OperatorRow row = Marker(code, symbol, priority, 0, Shape::Two);
    row.two = operation;
    row.form = form;
    row.kernel2 = kernel;
    return row;
}

template <Relation r>
constexpr OperatorRow Comparison(op::Code code, std::string_view symbol) {
    return Binary(code, symbol, 10, operation::Compared<r>, DoubleForm::Boolean,
                  operation::ComparedDoubles<r>)
        .FiniteArguments();
}

constexpr uint8_t kFunctionPriority = 30;

constexpr OperatorRow Function1(op::Code code, std::string_view symbol, Operation1 operation,
                                DoubleForm form = DoubleForm::None, Kernel1 kernel = nullptr) {
    OperatorRow row = Unary(code, symbol, kFunctionPriority, operation, form, kernel);
    row.argCount = 1;
    return row;
}

// A function of its argument taken as a double, with the same formula on both paths.
template <Kernel1 kernel>
constexpr OperatorRow OfDouble(op::Code code, std::string_view symbol) {
    return Function1(code, symbol, operation::OfDouble<kernel>, DoubleForm::Double, kernel);
}

constexpr OperatorRow Function2(op::Code code, std::string_view symbol, Operation2 operation,
                                DoubleForm form = DoubleForm::None, Kernel2 kernel = nullptr) {
    OperatorRow row = Binary(code, symbol, kFunctionPriority, operation, form, kernel);
    row.argCount = 2;
    return row;
}

constexpr OperatorRow Function3(op::Code code, std::string_view symbol, Operation3 operation) {
    OperatorRow row = Marker(code, symbol, kFunctionPriority, 3, Shape::Three);
    row.three = operation;
    return row;
}

inline double PowerOfDoubles(double a, double b) {
    return kernel::Power(a, b);
}

constexpr Guard kDivisor = Guard::NonZeroDivisor;
constexpr const char* kDivisionByZero = "Division by zero";

}  // namespace operator_rows

inline constexpr std::array<OperatorRow, op::kCount> kOperators = [] {
    using namespace operator_rows;
    using F = DoubleForm;
    namespace k = kernel;
    return std::array<OperatorRow, op::kCount>{{
        Marker(op::None, "", 0, 0),
        Marker(op::Push, "", 0, 0, Shape::Push),
        Marker(op::Start, "", 255, 1),
        Marker(op::Open, "(", 255, 1),
        Unary(op::Negate, "-", 18, Negate, F::KeepsKind, k::Negate),
        Unary(op::Not, "NOT", 8, LogicalNot),
        Marker(op::End, std::string_view("\0", 1), 0, -1),  // the one character of code 0
        Marker(op::Separator, ",", 0, -1),
        Marker(op::Close, ")", 0, -1),
        Binary(op::Power, "^", 20, Power, F::Double, PowerOfDoubles).FiniteArguments(),
        Binary(op::Multiply, "*", 17, Multiply, F::Arithmetic, k::Multiply),
        Binary(op::Divide, "/", 17, Divide, F::Double, k::Divide)
            .Guarded(kDivisor, kDivisionByZero)
            .FiniteArguments(),
        Binary(op::IntDivide, "\\", 16, IntDivide),
        Binary(op::Add, "+", 14, Add, F::Arithmetic, k::Add),
        Binary(op::Subtract, "-", 14, Subtract, F::Arithmetic, k::Subtract),
        Comparison<Relation::Equal>(op::Equal, "="),
        Comparison<Relation::NotEqual>(op::NotEqual, "<>"),
        Comparison<Relation::LessEqual>(op::LessEqual, "<="),
        Comparison<Relation::Less>(op::Less, "<"),
        Comparison<Relation::GreaterEqual>(op::GreaterEqual, ">="),
        Comparison<Relation::Greater>(op::Greater, ">"),
        Binary(op::Mod, "MOD", 15, Modulo),
        Binary(op::And, "AND", 7, LogicalAnd),
        Binary(op::Or, "OR", 6, LogicalOr),
        Binary(op::Xor, "XOR", 6, LogicalXor),
        Binary(op::Concat, "&", 4, Concatenate),
        Constant(op::Pi, "PI", k::Pi),
        Constant(op::Deg, "DEG", k::Deg),
        Constant(op::Rad, "RAD", k::Rad),
        Function1(op::Abs, "ABS", AbsOf, F::KeepsKind, k::Abs),
        Function1(op::Int, "INT", FloorOf, F::KeepsKind, k::Floor),
        Function1(op::Fix, "FIX", TruncOf, F::KeepsKind, k::Trunc),
        Function1(op::Sgn, "SGN", SignOf, F::Integer, k::Sign).FiniteArguments(),
        OfDouble<k::Sqr>(op::Sqr, "SQR"),
        OfDouble<k::Log10>(op::Log, "LOG")
            .Guarded(Guard::Positive, "Cannot take LOG of a negative number"),
        OfDouble<k::Ln>(op::Ln, "LN")
            .Guarded(Guard::Positive, "Cannot take Natural Log of a negative number"),
        OfDouble<k::Exp>(op::Exp, "EXP").FiniteArguments(),
        OfDouble<k::Sin>(op::Sin, "SIN"),
        OfDouble<k::Asin>(op::Asin, "ASIN").Guarded(Guard::UnitInterval, "Invalid Input for ASIN"),
        OfDouble<k::Cos>(op::Cos, "COS"),
        OfDouble<k::Acos>(op::Acos, "ACOS").Guarded(Guard::UnitInterval, "Invalid Input for ACOS"),
        OfDouble<k::Tan>(op::Tan, "TAN"),
        OfDouble<k::Atn>(op::Atn, "ATN").FiniteArguments(),
        OfDouble<k::Atn>(op::Atan, "ATAN").FiniteArguments(),
        Function1(op::Sec, "SEC", operation::ReciprocalOf<k::Cos>, F::Double, k::Sec),
        Function1(op::Csc, "CSC", operation::ReciprocalOf<k::Sin>, F::Double, k::Csc),
        Function1(op::Cot, "COT", operation::ReciprocalOf<k::Tan>, F::Double, k::Cot),
        OfDouble<k::SinD>(op::SinD, "SIN_D"),
        OfDouble<k::CosD>(op::CosD, "COS_D"),
        OfDouble<k::TanD>(op::TanD, "TAN_D"),
        Function2(op::Pow, "POW", Power, F::Double, PowerOfDoubles).FiniteArguments(),
        Function2(op::Min, "MIN", SmallerOf),
        Function2(op::Max, "MAX", LargerOf),
        Function3(op::Iif, "IIF", ChoiceOf),
        Function1(op::Len, "LEN", LengthOf),
        Function1(op::Asc, "ASC", CodeOf),
        Function1(op::Space, "SPACE", SpacesOf),
        Function2(op::String, "STRING", RepeatedOf),
        Function2(op::Left, "LEFT", LeftOf),
        Function2(op::Right, "RIGHT", RightOf),
        Function3(op::Mid, "MID", MidOf),
        Function3(op::Instr, "INSTR", InstrOf),
    }};
}();

// The row of an opcode; an opcode outside the table gets the row of op::None, which has no shape.
constexpr const OperatorRow& Row(int opcode) {
    return opcode >= 0 && opcode < op::kCount ? kOperators[static_cast<size_t>(opcode)]
                                              : kOperators[op::None];
}

constexpr bool RowsAreInOpcodeOrder() {
    for (int code = 0; code < op::kCount; ++code) {
        if (kOperators[static_cast<size_t>(code)].code != code) return false;
    }
    return true;
}
static_assert(RowsAreInOpcodeOrder(), "each row stands at the index of its opcode");
