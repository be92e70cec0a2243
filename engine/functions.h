#pragma once
// The built-in functions of the language on values that are not plain doubles, one per function.
// Each writes out only on success.
#include "engine/dyn_value.h"

// ABS, INT and FIX keep the numeric kind of their argument.
DynStatus AbsOf(const DynValue& a, DynValue& out);
DynStatus FloorOf(const DynValue& a, DynValue& out);
DynStatus TruncOf(const DynValue& a, DynValue& out);
// SGN: -1, 0 or 1 as a 16-bit integer.
DynStatus SignOf(const DynValue& a, DynValue& out);

DynStatus LengthOf(const DynValue& a, DynValue& out);
DynStatus CodeOf(const DynValue& a, DynValue& out);
DynStatus SpacesOf(const DynValue& a, DynValue& out);
DynStatus RepeatedOf(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus LeftOf(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus RightOf(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus MidOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out);
DynStatus InstrOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out);

// MIN and MAX pass the chosen argument on unchanged (a reference stays a reference).
DynStatus SmallerOf(const DynValue& a, const DynValue& b, DynValue& out);
DynStatus LargerOf(const DynValue& a, const DynValue& b, DynValue& out);
// IIF: b when a is true, otherwise c.
DynStatus ChoiceOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out);
