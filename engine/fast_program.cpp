#include "engine/fast_program.h"

void FastProgram::Clear() {
    variables_.clear();
}

void FastProgram::Build(const CompiledProgram&) {}

bool FastProgram::Run(double&) const {
    return false;
}
