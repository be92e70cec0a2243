/*
 * Builds, at compile time, a constexpr table indexed directly by opcode. Factory functions fill a
 * blank row for one stack shape, and the chained modifiers each return an altered copy, so an
 * entry is a single expression. Many rows hold the same operation twice, once on DynValue with a
 * status and once on bare doubles without one, and the two have to agree. Row looks an opcode up
 * by index and does not search, so a new opcode needs its row at exactly the position of its
 * number; a static_assert enforces this.
 */
#pragma once
// One row per opcode, keyed by its op:: name: the symbol, priority and argument count that the
// compiler reads, the shape and guard of its evaluation, the operation on values that the general
// evaluator runs, and the operation on doubles that the double paths run. Every evaluator reads
// these rows, so an operator is written down once.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/array_kernels.h"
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
    // The test is strict, so 0 is refused just as negative numbers are: LOG(0) and LN(0) both get
    // the domain error.
    Positive,        // a > 0
    // Both ends belong to the interval, so ASIN(1) and ACOS(-1) pass.
    UnitInterval,    // -1 <= a <= 1
};

// What the operation gives on doubles, so that the double paths can follow the kind of a value: a
// double, a Boolean, an integer, the kind of its argument, or the kind of +, - and * (an integer
// from two integers), or the kind of the argument it chooses. None: the double paths do not take
// the operation.
enum class DoubleForm : uint8_t { None, Double, Boolean, Integer, KeepsKind, Arithmetic, Chosen };

using Operation1 = DynStatus (*)(const DynValue& a, DynValue& out);
using Operation2 = DynStatus (*)(const DynValue& a, const DynValue& b, DynValue& out);
using Operation3 = DynStatus (*)(const DynValue& a, const DynValue& b, const DynValue& c,
                                 DynValue& out);
using Kernel0 = double (*)();
using Kernel1 = double (*)(double a);
using Kernel2 = double (*)(double a, double b);
using Kernel3 = double (*)(double a, double b, double c);
// The double kernel over arrays, where it runs a library function: the block path then calls the
// library once per vector of points.
using ArrayKernel1 = void (*)(const double* a, double* out, int n);
using ArrayKernel2 = void (*)(const double* a, const double* b, double* out, int n);

// A default row is inert: no shape, no guard, null function pointers. The shape tells which
// pointers matter: One goes with one and kernel1, Two with two and kernel2, Three with three and
// kernel3. Before a double kernel is called, form has to be something other than None, because
// rows such as & and LEN leave their kernel null.
struct OperatorRow {
    // Repeats the row's own index, which gives RowsAreInOpcodeOrder something to check.
    op::Code code = op::None;
    std::string_view symbol;
    // Ranks run from 4 for & through 10 for the comparisons, 14 for + and -, and 17 for * and / up
    // to 20 for ^. Named functions share 30, and the Start and Open markers hold 255.
    uint8_t priority = 0;
    // Not the number of values taken from the stack, which shape tells: + has 0 here although it
    // takes two. Functions hold 1 to 3, Start and Open hold 1, and End, Separator and Close hold
    // -1.
    int8_t argCount = 0;
    Shape shape = Shape::None;
    Guard guard = Guard::None;
    // Stays null on a row without a guard; Guarded sets both fields together.
    const char* domainError = nullptr;  // the error text when the guard does not hold
    Operation1 one = nullptr;           // the operation on values, by shape
    Operation2 two = nullptr;
    Operation3 three = nullptr;
    DoubleForm form = DoubleForm::None;
    // Set for PI, DEG and RAD. It is null for op::Push, which has the same shape, so shape alone
    // does not permit the call; form tells the two cases apart.
    Kernel0 constant = nullptr;  // the operation on doubles, by shape
    Kernel1 kernel1 = nullptr;
    Kernel2 kernel2 = nullptr;
    Kernel3 kernel3 = nullptr;
    // True when an argument that is not finite can give a finite result (exp(-inf) is 0): the
    // double paths then make the result NaN, so that a failed step is never hidden.
    bool needsFiniteArguments = false;
    bool inArrays = false;  // array1 or array2 is set, by shape
    ArrayKernel1 array1 = nullptr;
    ArrayKernel2 array2 = nullptr;
    // What the language reference says of it: one line, with a, b, c for its arguments, and an
    // expression of constants whose value the reference shows beside it.
    std::string_view summary;
    // Empty on rows described without a sample, such as subtraction, so a reader has to allow for
    // a row with no example.
    std::string_view example;

    // Works on a copy, so it can be chained on a temporary inside a constant expression. The
    // modifiers write different fields, so their order within an entry does not matter. Only the
    // pointer to the text is kept; it has to live as long as the table, as a string literal does.
    constexpr OperatorRow Guarded(Guard g, const char* text) const {
        OperatorRow row = *this;
        row.guard = g;
        row.domainError = text;
        return row;
    }
    // Meant for rows where an infinity could vanish from the result. ATN is one: the arctangent of
    // infinity is pi/2, an ordinary number that would no longer show that an earlier step had
    // failed.
    constexpr OperatorRow FiniteArguments() const {
        OperatorRow row = *this;
        row.needsFiniteArguments = true;
        return row;
    }
    // The signature of the kernel selects the overload, so a kernel with two input arrays cannot
    // land in array1. Nothing compares the choice with shape, however: a one-argument kernel on a
    // row of Shape::Two would compile and leave array2 null while inArrays is true.
    constexpr OperatorRow InArrays(ArrayKernel1 kernel) const {
        OperatorRow row = *this;
        row.inArrays = true;
        row.array1 = kernel;
        return row;
    }
    constexpr OperatorRow InArrays(ArrayKernel2 kernel) const {
        OperatorRow row = *this;
        row.inArrays = true;
        row.array2 = kernel;
        return row;
    }
    // Both texts are stored as views, so they have to outlive the table; the string literals in
    // the entries do.
    constexpr OperatorRow Described(std::string_view text, std::string_view sample = {}) const {
        OperatorRow row = *this;
        row.summary = text;
        row.example = sample;
        return row;
    }
};

// The comparisons, in the order of their opcodes.
enum class Relation : uint8_t { Equal, NotEqual, LessEqual, Less, GreaterEqual, Greater };

// Turns a three-way order into a truth value; only the sign of order counts, negative meaning that
// a is below b. With order -1, LessEqual and NotEqual hold and Greater does not. Greater leaves
// the switch by break, so the function ends in a return on every path without a default label.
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
    // A value that does not convert ends the operation with the status of the conversion, before
    // the kernel runs and with out unchanged.
    if (status != DynStatus::Ok) return status;
    // The kernel returns a bare double and cannot report a failure, so the status of the whole
    // operation is the one FiniteDouble gives for the result.
    return FiniteDouble(kernel(x), out);
}

// 1 divided by a function of the argument; a zero divisor fails as a division by zero.
template <Kernel1 divisor>
DynStatus ReciprocalOf(const DynValue& a, DynValue& out) {
    double x = 0;
    const DynStatus status = a.ToDouble(x);
    if (status != DynStatus::Ok) return status;
    const double d = divisor(x);
    // Has to come before the division: in IEEE arithmetic 1.0 / 0 is an infinity, and the failure
    // would no longer be known as a division by zero. The test also catches -0, which compares
    // equal to 0.
    if (d == 0) return DynStatus::DivisionByZero;
    return FiniteDouble(1.0 / d, out);
}

// The relation is a template parameter, so each instance has the plain Operation2 signature that a
// row can store, with no extra argument at run time. Compare supplies the order and Holds
// interprets it; for Less, an order of -1 stores True. If Compare fails, its status is passed on
// and out stays as it was.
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
    // With a NaN argument, != is true and the other five comparisons are false, so the result
    // would look like an ordinary truth value. The FiniteArguments mark on the comparison rows
    // makes the double paths give NaN instead.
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

// The base of the other factories: it fills the fields they share and leaves the function pointers
// null and form at None. Entries that carry no operation, such as the brackets and the separator,
// use it directly.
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

// Sets no operation on values: one, two and three stay null, so the general evaluator also has to
// take the number from constant.
constexpr OperatorRow Constant(op::Code code, std::string_view symbol, Kernel0 value) {
    OperatorRow row = Marker(code, symbol, 0, 0, Shape::Push);
    row.form = DoubleForm::Double;
    row.constant = value;
    return row;
}

// Form and kernel default together to None and null, which keeps a row off the double paths. Pass
// both or neither: a form without a kernel would announce a function that is not there. argCount
// stays 0 here, and Function1 raises it.
constexpr OperatorRow Unary(op::Code code, std::string_view symbol, uint8_t priority,
                            Operation1 operation, DoubleForm form = DoubleForm::None,
                            Kernel1 kernel = nullptr) {
    OperatorRow row = Marker(code, symbol, priority, 0, Shape::One);
    row.one = operation;
    row.form = form;
    row.kernel1 = kernel;
    return row;
}

// The counterpart of Unary for two values. A row given only its operation, such as & or LEFT, runs
// through the operation on values alone.
constexpr OperatorRow Binary(op::Code code, std::string_view symbol, uint8_t priority,
                             Operation2 operation, DoubleForm form = DoubleForm::None,
                             Kernel2 kernel = nullptr) {
    OperatorRow row = Marker(code, symbol, priority, 0, Shape::Two);
    row.two = operation;
    row.form = form;
    row.kernel2 = kernel;
    return row;
}

// One Relation instantiates both functions, so the two paths of a row cannot test different
// relations. The shared priority 10 lies below arithmetic (14 and up) and above NOT, AND and OR
// (8, 7 and 6).
template <Relation r>
constexpr OperatorRow Comparison(op::Code code, std::string_view symbol) {
    return Binary(code, symbol, 10, operation::Compared<r>, DoubleForm::Boolean,
                  operation::ComparedDoubles<r>)
        .FiniteArguments();
}

// Above every infix operator, the highest of which is ^ with 20, and below the 255 of the opening
// markers.
constexpr uint8_t kFunctionPriority = 30;

// Differs from a prefix operator only in its priority and in argCount, which is set after Unary
// has left it at 0.
constexpr OperatorRow Function1(op::Code code, std::string_view symbol, Operation1 operation,
                                DoubleForm form = DoubleForm::None, Kernel1 kernel = nullptr) {
    OperatorRow row = Unary(code, symbol, kFunctionPriority, operation, form, kernel);
    row.argCount = 1;
    return row;
}

// A function of its argument taken as a double, with the same formula on both paths.
template <Kernel1 kernel>
constexpr OperatorRow OfDouble(op::Code code, std::string_view symbol) {
    // The qualifier is needed: inside this namespace a plain OfDouble names this row builder, not
    // the operation on values.
    return Function1(code, symbol, operation::OfDouble<kernel>, DoubleForm::Double, kernel);
}

constexpr OperatorRow Function2(op::Code code, std::string_view symbol, Operation2 operation,
                                DoubleForm form = DoubleForm::None, Kernel2 kernel = nullptr) {
    OperatorRow row = Binary(code, symbol, kFunctionPriority, operation, form, kernel);
    row.argCount = 2;
    return row;
}

// Starts from Marker because there is no three-value operator factory to build on, and so passes
// argCount 3 at once.
constexpr OperatorRow Function3(op::Code code, std::string_view symbol, Operation3 operation,
                                DoubleForm form = DoubleForm::None, Kernel3 kernel = nullptr) {
    OperatorRow row = Marker(code, symbol, kFunctionPriority, 3, Shape::Three);
    row.three = operation;
    row.form = form;
    row.kernel3 = kernel;
    return row;
}

// Has exactly the Kernel2 signature, so its address can stand in a row. Both ^ and POW use it,
// which keeps the two spellings equal on the double paths.
inline double PowerOfDoubles(double a, double b) {
    return kernel::Power(a, b);
}

constexpr Guard kDivisor = Guard::NonZeroDivisor;
// The same words as StatusText gives for DivisionByZero, so a failed guard and a failed operation
// read alike. Change the two together.
constexpr const char* kDivisionByZero = "Division by zero";

}  // namespace operator_rows

// The lambda is called on the spot during compilation. Its using declarations and the short
// aliases F, k and a end with its body, so they do not reach the files that include this header.
inline constexpr std::array<OperatorRow, op::kCount> kOperators = [] {
    using namespace operator_rows;
    using F = DoubleForm;
    namespace k = kernel;
    namespace a = array_kernel;
    // The outer braces are for std::array and the inner ones for the array inside it. Too many
    // rows fail to compile, but too few would be filled up silently with default rows, whose code
    // is op::None; the order check below finds those.
    return std::array<OperatorRow, op::kCount>{{
        Marker(op::None, "", 0, 0),
        Marker(op::Push, "", 0, 0, Shape::Push),
        Marker(op::Start, "", 255, 1),
        Marker(op::Open, "(", 255, 1),
        Unary(op::Negate, "-", 18, Negate, F::KeepsKind, k::Negate)
            .Described("negation; before a number it is part of the number", "-2^2"),
        Unary(op::Not, "NOT", 8, LogicalNot, F::Integer, k::BitwiseNot)
            .Described("logical not of a truth value; on whole numbers bitwise", "NOT 0"),
        Marker(op::End, std::string_view("\0", 1), 0, -1),  // the one character of code 0
        Marker(op::Separator, ",", 0, -1),
        Marker(op::Close, ")", 0, -1),
        Binary(op::Power, "^", 20, Power, F::Double, PowerOfDoubles)
            .InArrays(a::Power)
            .FiniteArguments()
            .Described("a to the power b; fails where that is no real number or too large",
                       "2^3^2"),
        Binary(op::Multiply, "*", 17, Multiply, F::Arithmetic, k::Multiply)
            .Described("multiplication; whole numbers too large for 32 bits become doubles",
                       "100000 * 100000"),
        Binary(op::Divide, "/", 17, Divide, F::Double, k::Divide)
            .Guarded(kDivisor, kDivisionByZero)
            .FiniteArguments()
            .Described("division, always giving a double", "7 / 2"),
        Binary(op::IntDivide, "\\", 16, IntDivide, F::Integer, k::WholeQuotient)
            .Described("whole-number division: both rounded to whole numbers, the quotient cut "
                       "toward zero",
                       "7.5 \\ 2"),
        Binary(op::Add, "+", 14, Add, F::Arithmetic, k::Add)
            .Described("addition; two texts are joined", "'AB' + 'CD'"),
        Binary(op::Subtract, "-", 14, Subtract, F::Arithmetic, k::Subtract)
            .Described("subtraction"),
        Comparison<Relation::Equal>(op::Equal, "=")
            .Described("a equals b: True (-1) or False (0)", "(1 < 2) * 5"),
        Comparison<Relation::NotEqual>(op::NotEqual, "<>").Described("a differs from b"),
        Comparison<Relation::LessEqual>(op::LessEqual, "<=").Described("a is at most b"),
        Comparison<Relation::Less>(op::Less, "<").Described("a is below b"),
        Comparison<Relation::GreaterEqual>(op::GreaterEqual, ">=").Described("a is at least b"),
        Comparison<Relation::Greater>(op::Greater, ">").Described("a is above b"),
        Binary(op::Mod, "MOD", 15, Modulo, F::Integer, k::WholeRemainder)
            .Described("remainder of the whole-number division, with the sign of a", "-7 MOD 2"),
        Binary(op::And, "AND", 7, LogicalAnd, F::Integer, k::BitwiseOf<k::Bitwise::And>)
            .Described("logical and of truth values; on whole numbers bitwise", "5 AND 3"),
        Binary(op::Or, "OR", 6, LogicalOr, F::Integer, k::BitwiseOf<k::Bitwise::Or>)
            .Described("logical or; on whole numbers bitwise", "5 OR 3"),
        Binary(op::Xor, "XOR", 6, LogicalXor, F::Integer, k::BitwiseOf<k::Bitwise::Xor>)
            .Described("exclusive or; on whole numbers bitwise", "5 XOR 3"),
        Binary(op::Concat, "&", 4, Concatenate)
            .Described("the text of a followed by the text of b", "'AB' & 1"),
        Constant(op::Pi, "PI", k::Pi)
            .Described("the number 3.14159265358979 (pi to 15 digits)", "PI"),
        Constant(op::Deg, "DEG", k::Deg)
            .Described("pi/180, from degrees to radians: 30 * DEG is 30 degrees in radians", "DEG"),
        Constant(op::Rad, "RAD", k::Rad).Described("180/pi, from radians to degrees", "RAD"),
        Function1(op::Abs, "ABS", AbsOf, F::KeepsKind, k::Abs)
            .Described("the absolute value of a", "ABS(-3)"),
        Function1(op::Int, "INT", FloorOf, F::KeepsKind, k::Floor)
            .Described("the greatest whole number not above a", "INT(-2.5)"),
        Function1(op::Fix, "FIX", TruncOf, F::KeepsKind, k::Trunc)
            .Described("a with its fraction dropped, toward zero", "FIX(-2.5)"),
        Function1(op::Sgn, "SGN", SignOf, F::Integer, k::Sign)
            .FiniteArguments()
            .Described("the sign of a: -1, 0 or 1", "SGN(-0.5)"),
        OfDouble<k::Sqr>(op::Sqr, "SQR")
            .Described("the square root of a (not its square); fails below 0", "SQR(2)"),
        OfDouble<k::Log10>(op::Log, "LOG")
            .InArrays(a::Log10)
            .Guarded(Guard::Positive, "Cannot take LOG of a negative number")
            .Described("the base-10 logarithm of a (LN is the natural one)", "LOG(1000)"),
        OfDouble<k::Ln>(op::Ln, "LN")
            .InArrays(a::Ln)
            .Guarded(Guard::Positive, "Cannot take Natural Log of a negative number")
            .Described("the natural logarithm of a, base e", "LN(EXP(2))"),
        OfDouble<k::Exp>(op::Exp, "EXP")
            .InArrays(a::Exp)
            .FiniteArguments()
            .Described("e to the power a; fails above about 709.78", "EXP(1)"),
        OfDouble<k::Sin>(op::Sin, "SIN")
            .InArrays(a::Sin)
            .Described("the sine of a in radians", "SIN(PI / 6)"),
        OfDouble<k::Asin>(op::Asin, "ASIN")
            .InArrays(a::Asin)
            .Guarded(Guard::UnitInterval, "Invalid Input for ASIN")
            .Described("the arcsine of a, in radians from -pi/2 to pi/2", "ASIN(1)"),
        OfDouble<k::Cos>(op::Cos, "COS")
            .InArrays(a::Cos)
            .Described("the cosine of a in radians", "COS(PI)"),
        OfDouble<k::Acos>(op::Acos, "ACOS")
            .InArrays(a::Acos)
            .Guarded(Guard::UnitInterval, "Invalid Input for ACOS")
            .Described("the arccosine of a, in radians from 0 to pi", "ACOS(0)"),
        OfDouble<k::Tan>(op::Tan, "TAN")
            .InArrays(a::Tan)
            .Described("the tangent of a in radians", "TAN(1)"),
        OfDouble<k::Atn>(op::Atn, "ATN")
            .InArrays(a::Atn)
            .FiniteArguments()
            .Described("the arctangent of a, in radians between -pi/2 and pi/2", "4 * ATN(1)"),
        OfDouble<k::Atn>(op::Atan, "ATAN")
            .InArrays(a::Atn)
            .FiniteArguments()
            .Described("the same as ATN"),
        Function1(op::Sec, "SEC", operation::ReciprocalOf<k::Cos>, F::Double, k::Sec)
            .InArrays(a::Sec)
            .Described("the secant, 1 / COS(a)", "SEC(0)"),
        Function1(op::Csc, "CSC", operation::ReciprocalOf<k::Sin>, F::Double, k::Csc)
            .InArrays(a::Csc)
            .Described("the cosecant, 1 / SIN(a); fails where SIN(a) is 0", "CSC(0)"),
        Function1(op::Cot, "COT", operation::ReciprocalOf<k::Tan>, F::Double, k::Cot)
            .InArrays(a::Cot)
            .Described("the cotangent, 1 / TAN(a); fails where TAN(a) is 0", "COT(PI / 4)"),
        OfDouble<k::SinD>(op::SinD, "SIN_D")
            .InArrays(a::SinD)
            .Described("the sine of a in degrees", "SIN_D(30)"),
        OfDouble<k::CosD>(op::CosD, "COS_D")
            .InArrays(a::CosD)
            .Described("the cosine of a in degrees", "COS_D(60)"),
        OfDouble<k::TanD>(op::TanD, "TAN_D")
            .InArrays(a::TanD)
            .Described("the tangent of a in degrees", "TAN_D(45)"),
        Function2(op::Pow, "POW", Power, F::Double, PowerOfDoubles)
            .InArrays(a::Power)
            .FiniteArguments()
            .Described("a to the power b, as a ^ b", "POW(2, 0.5)"),
        Function2(op::Min, "MIN", SmallerOf, F::Chosen, k::Smaller)
            .FiniteArguments()
            .Described("the smaller of a and b", "MIN(3, 1)"),
        Function2(op::Max, "MAX", LargerOf, F::Chosen, k::Larger)
            .FiniteArguments()
            .Described("the larger of a and b", "MAX(3, 1)"),
        Function3(op::Iif, "IIF", ChoiceOf, F::Chosen, k::Choice)
            .FiniteArguments()
            .Described("b where a is true (not 0), otherwise c; all three are worked out first",
                       "IIF(2 > 1, 10, 20)"),
        Function1(op::Len, "LEN", LengthOf)
            .Described("the number of characters of the text of a", "LEN('abc')"),
        Function1(op::Asc, "ASC", CodeOf)
            .Described("the code of the first character of the text of a", "ASC('A')"),
        Function1(op::Space, "SPACE", SpacesOf).Described("a text of a blanks", "LEN(SPACE(3))"),
        Function2(op::String, "STRING", RepeatedOf)
            .Described("a copies of b's first character, or of the character with code b",
                       "STRING(3, 'x')"),
        Function2(op::Left, "LEFT", LeftOf)
            .Described("the first b characters of the text of a", "LEFT('abc', 2)"),
        Function2(op::Right, "RIGHT", RightOf)
            .Described("the last b characters of the text of a", "RIGHT('abc', 2)"),
        Function3(op::Mid, "MID", MidOf)
            .Described("c characters of the text of a from position b (1 is the first)",
                       "MID('banana', 2, 3)"),
        Function3(op::Instr, "INSTR", InstrOf)
            .Described(
                "the position of the text c in the text b at or after position a; 0 for none",
                "INSTR(1, 'banana', 'an')"),
    }};
}();

// The row of an opcode; an opcode outside the table gets the row of op::None, which has no shape.
constexpr const OperatorRow& Row(int opcode) {
    // The range is tested before the cast, since -1 as size_t would be a huge index. Row(-1) and
    // Row(op::kCount) both give the row of op::None, so a caller always gets a valid reference but
    // has to handle Shape::None.
    return opcode >= 0 && opcode < op::kCount ? kOperators[static_cast<size_t>(opcode)]
                                              : kOperators[op::None];
}

// Comparing each code with its index finds swapped, repeated and missing rows alike. If the rows
// for 5 and 6 changed places, index 5 would hold code 6 and the result would be false.
constexpr bool RowsAreInOpcodeOrder() {
    for (int code = 0; code < op::kCount; ++code) {
        if (kOperators[static_cast<size_t>(code)].code != code) return false;
    }
    return true;
}
// Checked while compiling, so a misplaced row stops the build instead of making one opcode run the
// operation of another.
static_assert(RowsAreInOpcodeOrder(), "each row stands at the index of its opcode");
