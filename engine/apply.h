#pragma once
// Running one operator row on values: the general evaluator and the fast path's folding of
// constants both do it here.
#include "engine/dyn_value.h"
#include "engine/operators.h"

// Ok with domainError null when the row's guard holds (or it has none), or set to the row's text
// when it does not; a test that cannot be made fails with its status. The guard looks at a, or at
// b for a divisor.
DynStatus CheckGuard(const OperatorRow& row, const DynValue& a, const DynValue& b,
                     const char*& domainError);

// The row's operation on its arguments, as many of a, b, c as its shape takes. out may be one of
// the arguments.
DynStatus ApplyRow(const OperatorRow& row, const DynValue& a, const DynValue& b, const DynValue& c,
                   DynValue& out);

// PI, DEG and RAD; Empty for any other row.
DynValue ConstantValue(const OperatorRow& row);
