#pragma once
// A DynValue seen as a number of one of four classes, for the arithmetic rules.
#include <cstdint>

#include "engine/dyn_value.h"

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

DynStatus Classify(const DynValue& value, Num& out);

// The class of arithmetic between two classes; a single with a 32-bit integer needs a double.
NumClass CommonClass(NumClass a, NumClass b);

// An integer result in the narrowest of class and wider kinds that holds it: 16-bit widens to
// 32-bit, 32-bit to double.
DynValue WidenedInteger(int64_t value, NumClass cls);

// A floating result of the class, failing when it is not finite.
DynStatus FloatResult(double value, NumClass cls, DynValue& out);

// Rounds a number to a 32-bit integer as the integer operators need it.
DynStatus IntegerOf(const Num& n, int32_t& out);
