#pragma once
// The exploring view's use of the engine: compiling with x and y bound by name.
#include <optional>
#include <string>

class CExpression;

// Compiles text with the variables x and y made first, so that in the engine's name order they
// come before any other variable named after y, and the grid's positional x and y reach them
// (an expression without x still gets y's values in y). False when it does not compile.
bool CompileForExploring(CExpression& engine, const std::string& text);

// The function at (x, y), x given to the variable named x and y to the one named y; none when
// the engine reports an error or the result is not a number.
std::optional<double> ValueByName(CExpression& engine, double x, double y);
