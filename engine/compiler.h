#pragma once
// One left-to-right pass from expression text to postfix program, driven by the operator table.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/error_state.h"
#include "engine/program.h"
#include "engine/variable_list.h"

// Reports syntax errors in error; raises EngineError when a literal does not convert, the program
// needs a 201st entry or more than 29 entries are pending.
void Compile(std::string_view text, bool autoCreateVariables, CVariableList& variables,
             CompiledProgram& program, ErrorState& error);
