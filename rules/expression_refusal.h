#pragma once
// What the refusal "Error in expression" says beyond its own text: what is wrong, where, and
// what the user may have meant.
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_error.h"
#include "engine/expression.h"

// The engine's description after the position it names ("position 6: Syntax Error"), or the
// description alone when it names none.
std::string CompileErrorDetail(const CExpression& engine);

// The detail when the compiler gave up outright instead of reporting an error.
std::string RaisedCompileErrorDetail(const EngineError& error);

// Why a text does not compile: the detail shown under "Error in expression", the 1-based
// position of the fault (0 for none), and hints on what the user may have meant.
struct CompileFault {
    std::string detail;
    int32_t position = 0;
    std::vector<std::string> hints;
};

// Compiles the text into the engine; none when it compiles. The compiler reports most faults as
// its error state and gives up outright on a few (a literal out of range, too long a program,
// too deep a nesting).
std::optional<CompileFault> CompileText(CExpression& engine, const std::string& text);

// Advice on a text, whether or not it compiles: a function of another language named by its
// counterpart here, a literal that does not read as it looks. Empty when there is none.
std::vector<std::string> ExpressionHints(const std::string& text);
