/*
 * A switch on the kind writes the kind's name and then the payload, so Int32 3 and Double 3 give
 * different strings and a test can check both in one comparison.
 */
#pragma once
// A DynValue written as kind and exact value, so that a failing comparison shows both.
#include <cstdio>
#include <string>

#include "engine/dyn_value.h"
#include "engine/variable.h"

inline std::string Describe(const DynValue& v) {
    char buffer[64];
    switch (v.Kind()) {
        case DynKind::Empty:
            return "Empty";
        case DynKind::Int16:
            return "Int16 " + std::to_string(v.AsInt16());
        case DynKind::Int32:
            return "Int32 " + std::to_string(v.AsInt32());
        case DynKind::Single:
            // Nine significant digits tell apart two different finite floats, as 17 do for doubles
            // below; fewer would let unequal numbers print alike.
            std::snprintf(buffer, sizeof buffer, "Single %.9g", static_cast<double>(v.AsSingle()));
            return buffer;
        case DynKind::Double:
            std::snprintf(buffer, sizeof buffer, "Double %.17g", v.AsDouble());
            return buffer;
        case DynKind::Boolean:
            return v.AsBoolean() ? "Boolean True" : "Boolean False";
        case DynKind::String:
            return "String \"" + v.AsString() + "\"";
        case DynKind::Reference:
            // Only the variable's name is written and its value isn't followed, so a variable that
            // holds itself cannot cause a loop.
            return "Reference " + v.AsReference()->Name;
    }
    return "?";
}
