#pragma once
// One left-to-right pass from expression text to postfix program, driven by the operator table.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/program.h"
#include "engine/variable_list.h"

struct ErrorState {
    // Room for the longest evaluation error text, so that failing points never allocate.
    ErrorState() { description.reserve(64); }

    int32_t code = 0;
    std::string description;
    int32_t pos = 0;
};

// Reports syntax errors in error; raises EngineError when a literal does not convert, the program
// needs a 201st entry or more than 29 entries are pending.
void Compile(std::string_view text, bool autoCreateVariables, CVariableList& variables,
             CompiledProgram& program, ErrorState& error);
