#include "engine/functions.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/dyn_ops.h"
#include "engine/math_kernels.h"
#include "engine/numeric.h"
#include "engine/op_table.h"

namespace {

DynStatus Finite(double value, DynValue& out) {
    return FloatResult(value, NumClass::Double, out);
}

// ABS, INT and FIX keep the numeric kind; a 16- or 32-bit result that does not fit is widened.
DynStatus KeepKind(int16_t opcode, const DynValue& a, DynValue& out) {
    Num n;
    const DynStatus status = Classify(a, n);
    if (status != DynStatus::Ok) return status;
    if (n.cls == NumClass::Int16 || n.cls == NumClass::Int32) {
        const int64_t i = n.i;
        out = WidenedInteger(opcode == op::Abs && i < 0 ? -i : i, n.cls);
        return DynStatus::Ok;
    }
    auto apply = [opcode](auto x) {
        return opcode == op::Abs ? std::fabs(x) : opcode == op::Int ? std::floor(x) : std::trunc(x);
    };
    out = n.cls == NumClass::Single ? DynValue(apply(n.f)) : DynValue(apply(n.d));
    return DynStatus::Ok;
}

DynStatus Reciprocal(double divisor, DynValue& out) {
    if (divisor == 0) return DynStatus::DivisionByZero;
    return Finite(1.0 / divisor, out);
}

// The functions that take their argument as a double.
DynStatus OfDouble(int16_t opcode, double x, DynValue& out) {
    switch (opcode) {
        case op::Sgn:
            out = DynValue(static_cast<int16_t>(x < 0 ? -1 : x > 0 ? 1 : 0));
            return DynStatus::Ok;
        case op::Sqr:
            if (x < 0) return DynStatus::InvalidArgument;
            return Finite(std::sqrt(x), out);
        case op::Log:
            return Finite(kernel::Log10(x), out);
        case op::Ln:
            return Finite(std::log(x), out);
        case op::Exp:
            return Finite(std::exp(x), out);
        case op::Sin:
            return Finite(std::sin(x), out);
        case op::Asin:
            return Finite(kernel::Asin(x), out);
        case op::Cos:
            return Finite(std::cos(x), out);
        case op::Acos:
            return Finite(kernel::Acos(x), out);
        case op::Tan:
            return Finite(std::tan(x), out);
        case op::Atn:
        case op::Atan:
            return Finite(std::atan(x), out);
        case op::Sec:
            return Reciprocal(std::cos(x), out);
        case op::Csc:
            return Reciprocal(std::sin(x), out);
        case op::Cot:
            return Reciprocal(std::tan(x), out);
        case op::SinD:
            return Finite(std::sin(kernel::DegreesToRadians(x)), out);
        case op::CosD:
            return Finite(std::cos(kernel::DegreesToRadians(x)), out);
        case op::TanD:
            return Finite(std::tan(kernel::DegreesToRadians(x)), out);
        default:
            break;
    }
    return DynStatus::InternalError;
}

DynStatus TextResult(std::string text, DynValue& out) {
    if (text.size() > kMaxStringLength) return DynStatus::OutOfStringSpace;
    out = DynValue(std::move(text));
    return DynStatus::Ok;
}

DynStatus Count(const DynValue& value, int32_t& n) {
    const DynStatus status = value.ToInt32(n);
    if (status != DynStatus::Ok) return status;
    if (n < 0) return DynStatus::InvalidArgument;
    if (static_cast<size_t>(n) > kMaxStringLength) return DynStatus::OutOfStringSpace;
    return DynStatus::Ok;
}

DynStatus TextOps1(int16_t opcode, const DynValue& a, DynValue& out) {
    if (opcode == op::Space) {
        int32_t n = 0;
        const DynStatus status = Count(a, n);
        if (status != DynStatus::Ok) return status;
        return TextResult(std::string(static_cast<size_t>(n), ' '), out);
    }
    std::string text;
    const DynStatus status = a.ToText(text);
    if (status != DynStatus::Ok) return status;
    if (opcode == op::Len) {
        if (text.size() > INT32_MAX) return DynStatus::Overflow;
        out = DynValue(static_cast<int32_t>(text.size()));
        return DynStatus::Ok;
    }
    if (text.empty()) return DynStatus::InvalidArgument;
    out = DynValue(static_cast<int16_t>(static_cast<unsigned char>(text[0])));
    return DynStatus::Ok;
}

// The character for STRING: the first of a text, or the one with a number's code (modulo 256).
DynStatus FillCharacter(const DynValue& b, char& c) {
    const DynValue* v = b.Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    if (v->Kind() == DynKind::String) {
        if (v->AsString().empty()) return DynStatus::InvalidArgument;
        c = v->AsString()[0];
        return DynStatus::Ok;
    }
    int32_t code = 0;
    const DynStatus status = v->ToInt32(code);
    if (status != DynStatus::Ok) return status;
    if (code < 0) return DynStatus::InvalidArgument;
    c = static_cast<char>(code % 256);
    return DynStatus::Ok;
}

DynStatus StringOf(const DynValue& a, const DynValue& b, DynValue& out) {
    int32_t n = 0;
    char c = 0;
    DynStatus status = Count(a, n);
    if (status == DynStatus::Ok) status = FillCharacter(b, c);
    if (status != DynStatus::Ok) return status;
    return TextResult(std::string(static_cast<size_t>(n), c), out);
}

DynStatus LeftOrRight(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out) {
    std::string text;
    int32_t n = 0;
    DynStatus status = a.ToText(text);
    if (status == DynStatus::Ok) status = b.ToInt32(n);
    if (status != DynStatus::Ok) return status;
    if (n < 0) return DynStatus::InvalidArgument;
    const size_t keep = std::min(static_cast<size_t>(n), text.size());
    out = DynValue(opcode == op::Left ? text.substr(0, keep) : text.substr(text.size() - keep));
    return DynStatus::Ok;
}

DynStatus Choose(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out) {
    int order = 0;
    const DynStatus status = Compare(a, b, order);
    if (status != DynStatus::Ok) return status;
    const bool takeFirst = opcode == op::Min ? order < 0 : order > 0;
    out = takeFirst ? a : b;
    return DynStatus::Ok;
}

DynStatus Mid(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out) {
    std::string text;
    int32_t start = 0, length = 0;
    DynStatus status = a.ToText(text);
    if (status == DynStatus::Ok) status = b.ToInt32(start);
    if (status == DynStatus::Ok) status = c.ToInt32(length);
    if (status != DynStatus::Ok) return status;
    if (start < 1 || length < 0) return DynStatus::InvalidArgument;
    const size_t from = static_cast<size_t>(start) - 1;
    out = DynValue(from >= text.size() ? std::string()
                                       : text.substr(from, static_cast<size_t>(length)));
    return DynStatus::Ok;
}

// 0-based position of the first needle at or after from, or npos. glibc's memmem searches in time
// linear in the two lengths, where a plain search can take their product.
size_t FindText(const std::string& haystack, const std::string& needle, size_t from) {
    if (from > haystack.size()) return std::string::npos;
    if (needle.empty()) return from;
    const void* found =
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return found == nullptr
               ? std::string::npos
               : static_cast<size_t>(static_cast<const char*>(found) - haystack.data());
}

DynStatus Instr(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out) {
    int32_t start = 0;
    std::string haystack, needle;
    DynStatus status = a.ToInt32(start);
    if (status == DynStatus::Ok) status = b.ToText(haystack);
    if (status == DynStatus::Ok) status = c.ToText(needle);
    if (status != DynStatus::Ok) return status;
    if (start < 1) return DynStatus::InvalidArgument;
    const size_t found = FindText(haystack, needle, static_cast<size_t>(start) - 1);
    out = DynValue(found == std::string::npos ? 0 : static_cast<int32_t>(found + 1));
    return DynStatus::Ok;
}

}  // namespace

DynStatus ApplyFunction1(int16_t opcode, const DynValue& a, DynValue& out) {
    switch (opcode) {
        case op::Abs:
        case op::Int:
        case op::Fix:
            return KeepKind(opcode, a, out);
        case op::Len:
        case op::Asc:
        case op::Space:
            return TextOps1(opcode, a, out);
        default:
            break;
    }
    double x = 0;
    const DynStatus status = a.ToDouble(x);
    if (status != DynStatus::Ok) return status;
    return OfDouble(opcode, x, out);
}

DynStatus ApplyFunction2(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out) {
    switch (opcode) {
        case op::Pow:
            return Power(a, b, out);
        case op::Min:
        case op::Max:
            return Choose(opcode, a, b, out);
        case op::String:
            return StringOf(a, b, out);
        case op::Left:
        case op::Right:
            return LeftOrRight(opcode, a, b, out);
        default:
            break;
    }
    return DynStatus::InternalError;
}

DynStatus ApplyFunction3(int16_t opcode, const DynValue& a, const DynValue& b, const DynValue& c,
                         DynValue& out) {
    switch (opcode) {
        case op::Iif: {
            bool condition = false;
            const DynStatus status = a.ToBool(condition);
            if (status != DynStatus::Ok) return status;
            out = condition ? b : c;
            return DynStatus::Ok;
        }
        case op::Mid:
            return Mid(a, b, c, out);
        case op::Instr:
            return Instr(a, b, c, out);
        default:
            break;
    }
    return DynStatus::InternalError;
}
