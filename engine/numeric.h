#pragma once
// A DynValue seen as a number of one of four classes, for the arithmetic rules.
#include <cmath>
#include <cstdint>

#include "engine/dyn_value.h"
#include "engine/number_text.h"

// Empty and Boolean count as 16-bit integers; a numeric string as a double.
enum class NumClass : uint8_t { Int16, Int32, Single, Double };

struct Num {
    NumClass cls = NumClass::Int16;
    int32_t i = 0;  // Int16, Int32
    float f = 0;    // Single
    double d = 0;   // Double

    double AsDouble() const {
        return cls == NumClass::Double ? d : cls == NumClass::Single ? f : static_cast<double>(i);
    }
    float AsSingle() const { return cls == NumClass::Single ? f : static_cast<float>(i); }
};

inline DynStatus Classify(const DynValue& value, Num& out) {
    const DynValue* v = value.Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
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

// The class of arithmetic between two classes; a single with a 32-bit integer needs a double.
inline NumClass CommonClass(NumClass a, NumClass b) {
    if (a == NumClass::Double || b == NumClass::Double) return NumClass::Double;
    if (a == NumClass::Single || b == NumClass::Single) {
        return (a == NumClass::Int32 || b == NumClass::Int32) ? NumClass::Double : NumClass::Single;
    }
    if (a == NumClass::Int32 || b == NumClass::Int32) return NumClass::Int32;
    return NumClass::Int16;
}

// An integer result in the narrowest of class and wider kinds that holds it: 16-bit widens to
// 32-bit, 32-bit to double.
inline DynValue WidenedInteger(int64_t value, NumClass cls) {
    if (cls == NumClass::Int16 && value >= INT16_MIN && value <= INT16_MAX) {
        return DynValue(static_cast<int16_t>(value));
    }
    if (value >= INT32_MIN && value <= INT32_MAX) return DynValue(static_cast<int32_t>(value));
    return DynValue(static_cast<double>(value));
}

// A floating result of the class, failing when it is not finite.
inline DynStatus FloatResult(double value, NumClass cls, DynValue& out) {
    if (cls == NumClass::Single) {
        const float single = static_cast<float>(value);
        if (!std::isfinite(single)) {
            return std::isnan(single) ? DynStatus::InvalidArgument : DynStatus::Overflow;
        }
        out = DynValue(single);
        return DynStatus::Ok;
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? DynStatus::InvalidArgument : DynStatus::Overflow;
    }
    out = DynValue(value);
    return DynStatus::Ok;
}

// Rounds a number to a 32-bit integer as the integer operators need it.
inline DynStatus IntegerOf(const Num& n, int32_t& out) {
    if (n.cls == NumClass::Int16 || n.cls == NumClass::Int32) {
        out = n.i;
        return DynStatus::Ok;
    }
    return RoundToInt32(n.AsDouble(), out);
}
