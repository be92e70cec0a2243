#pragma once
// Operations on DynValues. Each writes out only on success; out may be one of the arguments.
#include "engine/dyn_value.h"

DynStatus Add(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Subtract(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Multiply(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Divide(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus IntDivide(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Modulo(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Power(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus Negate(const DynValue& a, DynValue& out);

// order: negative, 0 or positive as a is below, equal to or above b.
DynStatus Compare(const DynValue& a, const DynValue& b, int& order);

DynStatus LogicalAnd(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus LogicalOr(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus LogicalXor(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus LogicalNot(const DynValue& a, DynValue& out);

DynStatus Concatenate(const DynValue& a, const DynValue& b, DynValue& out);

// A double result, failing when it is not finite (NaN as an invalid argument, else overflow).
DynStatus FiniteDouble(double value, DynValue& out);
