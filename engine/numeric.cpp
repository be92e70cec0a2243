/*
 * Carries values into and out of the arithmetic rules. Classify reduces an operand to a Num,
 * CommonClass picks the class two operands meet in, and WidenedInteger or FloatResult turns the
 * raw result back into a DynValue. Failures travel as a DynStatus, not as exceptions raised here.
 */
#include "engine/numeric.h"

#include <cmath>

#include "engine/number_text.h"

DynStatus Classify(const DynValue& value, Num& out) {
    const DynValue* v = value.Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    // The reset makes an Empty value come out as a 16-bit 0 and clears anything left from an
    // earlier use.
    out = Num{};
    switch (v->Kind()) {
        case DynKind::Empty:
            return DynStatus::Ok;
        case DynKind::Boolean:
            out.i = v->AsBoolean() ? -1 : 0;
            return DynStatus::Ok;
        case DynKind::Int16:
            out.i = v->AsInt16();
            return DynStatus::Ok;
        case DynKind::Int32:
            out.cls = NumClass::Int32;
            out.i = v->AsInt32();
            return DynStatus::Ok;
        case DynKind::Single:
            out.cls = NumClass::Single;
            out.f = v->AsSingle();
            return DynStatus::Ok;
        case DynKind::Double:
            out.cls = NumClass::Double;
            out.d = v->AsDouble();
            return DynStatus::Ok;
        case DynKind::String: {
            out.cls = NumClass::Double;
            const NumberParse parse = ParseNumber(v->AsString(), out.d);
            if (parse == NumberParse::Overflow) return DynStatus::Overflow;
            return parse == NumberParse::Ok ? DynStatus::Ok : DynStatus::TypeMismatch;
        }
        case DynKind::Reference:
            break;
    }
    return DynStatus::TypeMismatch;
}

NumClass CommonClass(NumClass a, NumClass b) {
    if (a == NumClass::Double || b == NumClass::Double) return NumClass::Double;
    if (a == NumClass::Single || b == NumClass::Single) {
        // A single has 24 significant bits, so it cannot hold 16777217, which a 32-bit integer
        // can; 16-bit integers fit exactly.
        return (a == NumClass::Int32 || b == NumClass::Int32) ? NumClass::Double : NumClass::Single;
    }
    if (a == NumClass::Int32 || b == NumClass::Int32) return NumClass::Int32;
    return NumClass::Int16;
}

// Class Int16 with 32768 gives a 32-bit integer, and 2147483648 gives a double. Class Int32 is
// never narrowed: 5 stays 32-bit.
DynValue WidenedInteger(int64_t value, NumClass cls) {
    if (cls == NumClass::Int16 && value >= INT16_MIN && value <= INT16_MAX) {
        return DynValue(static_cast<int16_t>(value));
    }
    if (value >= INT32_MIN && value <= INT32_MAX) return DynValue(static_cast<int32_t>(value));
    return DynValue(static_cast<double>(value));
}

DynStatus FloatResult(double value, NumClass cls, DynValue& out) {
    if (cls == NumClass::Single) {
        // Narrowing comes before the test because a finite double such as 1E39 becomes infinite as
        // a single and must fail as Overflow. On failure the output is left untouched.
        const float single = static_cast<float>(value);
        if (!std::isfinite(single))
            return std::isnan(single) ? DynStatus::InvalidArgument : DynStatus::Overflow;
        out = DynValue(single);
        return DynStatus::Ok;
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? DynStatus::InvalidArgument : DynStatus::Overflow;
    }
    out = DynValue(value);
    return DynStatus::Ok;
}

DynStatus IntegerOf(const Num& n, int32_t& out) {
    // Integer classes already hold their value in i, so only floating ones need rounding, which
    // can fail.
    if (n.cls == NumClass::Int16 || n.cls == NumClass::Int32) {
        out = n.i;
        return DynStatus::Ok;
    }
    return RoundToInt32(n.AsDouble(), out);
}
