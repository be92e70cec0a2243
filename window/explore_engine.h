#pragma once
// The exploring view's use of the engine.
#include <string>

class CExpression;

// Compiles text; false when it does not compile, also when the compiler gives up outright.
bool CompileForExploring(CExpression& engine, const std::string& text);
