/*
 * Computes the operators on dynamically typed values and reports failure through a DynStatus,
 * decided by the first step that fails. The operations read their operands into local numbers or
 * texts, calculate in the class the two share, in 64-bit integers or in doubles, and assign out as
 * the last act, which is why out may alias an argument. Add and Compare handle two texts as text,
 * and the logical operations handle two Booleans as Booleans, before they fall back to numbers.
 */
#include "engine/dyn_ops.h"

#include <cmath>
#include <string>

#include "engine/math_kernels.h"
#include "engine/numeric.h"

namespace {

enum class Arith { Add, Subtract, Multiply };

template <typename T>
T Combine(Arith op, T a, T b) {
    switch (op) {
        case Arith::Add:
            return a + b;
        case Arith::Subtract:
            return a - b;
        case Arith::Multiply:
            return a * b;
    }
    return a;
}

DynStatus Arithmetic(Arith op, const DynValue& a, const DynValue& b, DynValue& out) {
    Num x, y;
    DynStatus status = Classify(a, x);
    if (status == DynStatus::Ok) status = Classify(b, y);
    if (status != DynStatus::Ok) return status;
    const NumClass cls = CommonClass(x.cls, y.cls);
    switch (cls) {
        case NumClass::Int16:
        case NumClass::Int32:
            // The sum, difference or product of two 32-bit integers fits in 64 bits, so the exact
            // value reaches WidenedInteger: 2147483647 + 1 arrives as 2147483648.
            out = WidenedInteger(Combine<int64_t>(op, x.i, y.i), cls);
            return DynStatus::Ok;
        case NumClass::Single:
            return FloatResult(Combine(op, x.AsSingle(), y.AsSingle()), cls, out);
        case NumClass::Double:
            break;
    }
    return FloatResult(Combine(op, x.AsDouble(), y.AsDouble()), cls, out);
}

DynStatus JoinTexts(std::string_view a, std::string_view b, DynValue& out) {
    if (a.size() + b.size() > kMaxStringLength) return DynStatus::OutOfStringSpace;
    // Built apart from out, because a and b may view text that out owns.
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    out = DynValue(std::move(joined));
    return DynStatus::Ok;
}

enum class Logic { And, Or, Xor };

int32_t Bitwise(Logic op, int32_t a, int32_t b) {
    switch (op) {
        case Logic::And:
            return a & b;
        case Logic::Or:
            return a | b;
        case Logic::Xor:
            return a ^ b;
    }
    return 0;
}

DynStatus Logical(Logic op, const DynValue& a, const DynValue& b, DynValue& out) {
    const DynValue* x = a.Resolve();
    const DynValue* y = b.Resolve();
    if (x == nullptr || y == nullptr) return DynStatus::TypeMismatch;
    // Only two Booleans give a Boolean. A Boolean beside a number is taken as an integer and
    // combined bit by bit, the way 6 And 3 gives 2.
    if (x->Kind() == DynKind::Boolean && y->Kind() == DynKind::Boolean) {
        const bool p = x->AsBoolean(), q = y->AsBoolean();
        out = DynValue(op == Logic::And ? (p && q) : op == Logic::Or ? (p || q) : (p != q));
        return DynStatus::Ok;
    }
    Num m, n;
    int32_t i = 0, j = 0;
    DynStatus status = Classify(*x, m);
    if (status == DynStatus::Ok) status = Classify(*y, n);
    if (status == DynStatus::Ok) status = IntegerOf(m, i);
    if (status == DynStatus::Ok) status = IntegerOf(n, j);
    if (status != DynStatus::Ok) return status;
    // Bitwise operations on two sign-extended 16-bit values cannot leave the 16-bit range, so
    // Int16 is kept when both operands have it.
    const bool narrow = m.cls == NumClass::Int16 && n.cls == NumClass::Int16;
    out = WidenedInteger(Bitwise(op, i, j), narrow ? NumClass::Int16 : NumClass::Int32);
    return DynStatus::Ok;
}

// Both operands rounded to 32-bit integers, with the class the integer result keeps.
DynStatus IntegerOperands(const DynValue& a, const DynValue& b, int64_t& i, int64_t& j,
                          NumClass& cls) {
    Num m, n;
    int32_t x = 0, y = 0;
    DynStatus status = Classify(a, m);
    if (status == DynStatus::Ok) status = Classify(b, n);
    if (status == DynStatus::Ok) status = IntegerOf(m, x);
    if (status == DynStatus::Ok) status = IntegerOf(n, y);
    if (status != DynStatus::Ok) return status;
    // Tested after rounding, so a divisor of 0.4 also counts as zero.
    if (y == 0) return DynStatus::DivisionByZero;
    i = x;
    j = y;
    cls =
        (m.cls == NumClass::Int16 && n.cls == NumClass::Int16) ? NumClass::Int16 : NumClass::Int32;
    return DynStatus::Ok;
}

// Catches the one quotient that leaves the 32-bit range: -2147483648 divided by -1 is 2147483648,
// which 64 bits can hold and which is reported as Overflow.
DynStatus IntegerResult(int64_t value, NumClass cls, DynValue& out) {
    if (value < INT32_MIN || value > INT32_MAX) return DynStatus::Overflow;
    out = WidenedInteger(value, cls);
    return DynStatus::Ok;
}

// Byte order makes case count: "B" (66) sorts before "a" (97).
int CompareTexts(const std::string& a, const std::string& b) {
    return a.compare(b);  // char_traits<char> compares as unsigned char
}

}  // namespace

DynStatus Add(const DynValue& a, const DynValue& b, DynValue& out) {
    const DynValue* x = a.Resolve();
    const DynValue* y = b.Resolve();
    if (x == nullptr || y == nullptr) return DynStatus::TypeMismatch;
    const bool xText = x->Kind() == DynKind::String, yText = y->Kind() == DynKind::String;
    // Two texts are joined; Empty next to a text counts as "".
    if (xText && (yText || y->IsEmpty()))
        return JoinTexts(x->AsString(), yText ? y->AsString() : "", out);
    if (yText && x->IsEmpty()) return JoinTexts("", y->AsString(), out);
    return Arithmetic(Arith::Add, *x, *y, out);
}

DynStatus Subtract(const DynValue& a, const DynValue& b, DynValue& out) {
    return Arithmetic(Arith::Subtract, a, b, out);
}

DynStatus Multiply(const DynValue& a, const DynValue& b, DynValue& out) {
    return Arithmetic(Arith::Multiply, a, b, out);
}

DynStatus Divide(const DynValue& a, const DynValue& b, DynValue& out) {
    Num x, y;
    DynStatus status = Classify(a, x);
    if (status == DynStatus::Ok) status = Classify(b, y);
    if (status != DynStatus::Ok) return status;
    // Only two Singles divide in Single precision; other pairs, integers included, give a Double,
    // so 7 / 2 is 3.5.
    if (x.cls == NumClass::Single && y.cls == NumClass::Single) {
        if (y.f == 0) return DynStatus::DivisionByZero;
        return FloatResult(x.f / y.f, NumClass::Single, out);
    }
    const double divisor = y.AsDouble();
    if (divisor == 0) return DynStatus::DivisionByZero;
    return FloatResult(x.AsDouble() / divisor, NumClass::Double, out);
}

DynStatus IntDivide(const DynValue& a, const DynValue& b, DynValue& out) {
    int64_t i = 0, j = 0;
    NumClass cls{};
    const DynStatus status = IntegerOperands(a, b, i, j, cls);
    if (status != DynStatus::Ok) return status;
    // Integer division truncates toward zero: -7 by 2 gives -3. The operands were rounded
    // beforehand, so 7.5 by 2 is 8 / 2 = 4.
    return IntegerResult(i / j, cls, out);
}

DynStatus Modulo(const DynValue& a, const DynValue& b, DynValue& out) {
    int64_t i = 0, j = 0;
    NumClass cls{};
    const DynStatus status = IntegerOperands(a, b, i, j, cls);
    if (status != DynStatus::Ok) return status;
    // The remainder takes the sign of the dividend: -7 by 3 leaves -1.
    return IntegerResult(i % j, cls, out);
}

DynStatus Power(const DynValue& a, const DynValue& b, DynValue& out) {
    double x = 0, y = 0;
    DynStatus status = a.ToDouble(x);
    if (status == DynStatus::Ok) status = b.ToDouble(y);
    if (status != DynStatus::Ok) return status;
    const double r = kernel::Power(x, y);
    if (std::isnan(r)) return DynStatus::InvalidArgument;
    // An infinite result is put down to a zero base if there is one, as in 0 ^ -1, and otherwise
    // counts as too large for a Double.
    if (std::isinf(r)) return x == 0 ? DynStatus::DivisionByZero : DynStatus::Overflow;
    out = DynValue(r);
    return DynStatus::Ok;
}

DynStatus Negate(const DynValue& a, DynValue& out) {
    Num x;
    const DynStatus status = Classify(a, x);
    if (status != DynStatus::Ok) return status;
    switch (x.cls) {
        case NumClass::Int16:
        case NumClass::Int32:
            // Widened before negating, because 2147483648, the negative of the lowest 32-bit
            // integer, does not fit in 32 bits.
            out = WidenedInteger(-static_cast<int64_t>(x.i), x.cls);
            break;
        case NumClass::Single:
            // Changing the sign of a floating-point number cannot overflow, so this needs no
            // FloatResult check.
            out = DynValue(-x.f);
            break;
        case NumClass::Double:
            out = DynValue(-x.d);
            break;
    }
    return DynStatus::Ok;
}

DynStatus Compare(const DynValue& a, const DynValue& b, int& order) {
    const DynValue* x = a.Resolve();
    const DynValue* y = b.Resolve();
    if (x == nullptr || y == nullptr) return DynStatus::TypeMismatch;
    const bool xText = x->Kind() == DynKind::String, yText = y->Kind() == DynKind::String;
    // Two texts compare as text even if both look like numbers, so "10" is below "2"; beside the
    // number 2 the text "10" is converted and is above it.
    if (xText && yText) {
        order = CompareTexts(x->AsString(), y->AsString());
        return DynStatus::Ok;
    }
    // Empty next to a text compares as ""; a text next to a number must read as a number.
    if (xText && y->IsEmpty()) {
        order = x->AsString().empty() ? 0 : 1;
        return DynStatus::Ok;
    }
    if (yText && x->IsEmpty()) {
        order = y->AsString().empty() ? 0 : -1;
        return DynStatus::Ok;
    }
    double p = 0, q = 0;
    DynStatus status = x->ToDouble(p);
    if (status == DynStatus::Ok) status = y->ToDouble(q);
    if (status != DynStatus::Ok) return status;
    // NaN has no order against any number, so it fails here instead of giving an arbitrary answer.
    if (std::isnan(p) || std::isnan(q)) return DynStatus::InvalidArgument;
    order = kernel::Order(p, q);
    return DynStatus::Ok;
}

DynStatus LogicalAnd(const DynValue& a, const DynValue& b, DynValue& out) {
    return Logical(Logic::And, a, b, out);
}

DynStatus LogicalOr(const DynValue& a, const DynValue& b, DynValue& out) {
    return Logical(Logic::Or, a, b, out);
}

DynStatus LogicalXor(const DynValue& a, const DynValue& b, DynValue& out) {
    return Logical(Logic::Xor, a, b, out);
}

DynStatus LogicalNot(const DynValue& a, DynValue& out) {
    const DynValue* x = a.Resolve();
    if (x == nullptr) return DynStatus::TypeMismatch;
    // A Boolean flips, while a number has all the bits of its rounded integer inverted: Not 5 is
    // -6 and Not 0 is -1.
    if (x->Kind() == DynKind::Boolean) {
        out = DynValue(!x->AsBoolean());
        return DynStatus::Ok;
    }
    Num n;
    int32_t i = 0;
    DynStatus status = Classify(*x, n);
    if (status == DynStatus::Ok) status = IntegerOf(n, i);
    if (status != DynStatus::Ok) return status;
    out = WidenedInteger(~i, n.cls == NumClass::Int16 ? NumClass::Int16 : NumClass::Int32);
    return DynStatus::Ok;
}

// Unlike Add, this turns both sides into text whatever their kinds, so True and "x" give "Truex"
// and Empty adds nothing.
DynStatus Concatenate(const DynValue& a, const DynValue& b, DynValue& out) {
    std::string x, y;
    DynStatus status = a.ToText(x);
    if (status == DynStatus::Ok) status = b.ToText(y);
    if (status != DynStatus::Ok) return status;
    return JoinTexts(x, y, out);
}

DynStatus FiniteDouble(double value, DynValue& out) {
    return FloatResult(value, NumClass::Double, out);
}
