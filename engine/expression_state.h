#pragma once
// What a CExpression holds besides its text, settings and error: the engine's own parts.
#include "engine/compiler.h"
#include "engine/fast_program.h"
#include "engine/program.h"
#include "engine/variable_list.h"

struct ExpressionState {
    CVariableList variables;
    CompiledProgram program;
    FastProgram fast;
};
