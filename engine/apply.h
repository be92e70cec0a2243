#pragma once
// The evaluator's operations by opcode, shared by the general evaluator and the fast path's
// folding.
#include <cstdint>

#include "engine/dyn_value.h"

// How an entry uses the evaluation stack.
enum class Shape : uint8_t { Push, One, Two, Three, Invalid };

Shape ShapeOf(int16_t opcode);

// The guarded entries ("/", LOG, LN, ASIN, ACOS) test a condition first; these are their error
// texts.
bool IsGuarded(int16_t opcode);
// Ok with domainError null when the condition holds or set to the entry's text when it does not; a
// test that cannot be made fails with its status.
DynStatus CheckDomain(int16_t opcode, const DynValue& a, const DynValue& b,
                      const char*& domainError);

// PI, DEG and RAD.
DynValue ConstantValue(int16_t opcode);

// out may be one of the arguments.
DynStatus ApplyUnary(int16_t opcode, const DynValue& a, DynValue& out);
DynStatus ApplyBinary(int16_t opcode, const DynValue& a, const DynValue& b, DynValue& out);
DynStatus ApplyTernary(int16_t opcode, const DynValue& a, const DynValue& b, const DynValue& c,
                       DynValue& out);
