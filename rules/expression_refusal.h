#pragma once
// What the refusal "Error in expression" says beyond its own text: what is wrong and where.
#include <string>

#include "engine/engine_error.h"
#include "engine/expression.h"

// The engine's description after the position it names ("position 6: Syntax Error"), or the
// description alone when it names none.
std::string CompileErrorDetail(const CExpression& engine);

// The detail when the compiler gave up outright instead of reporting an error.
std::string RaisedCompileErrorDetail(const EngineError& error);
