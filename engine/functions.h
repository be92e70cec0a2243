#pragma once
// The built-in functions of the language, by opcode. Each writes out only on success.
#include <cstdint>

#include "engine/dyn_value.h"

DynStatus ApplyFunction1(int16_t opcode, const DynValue& a, DynValue& out);
DynStatus ApplyFunction2(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out);
DynStatus ApplyFunction3(int16_t opcode, const DynValue& a, const DynValue& b, const DynValue& c,
                         DynValue& out);
