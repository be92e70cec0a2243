#pragma once
// Runs a compiled program on the 30-slot evaluation stack.
#include "engine/dyn_value.h"
#include "engine/program.h"

struct EvalOutcome {
    DynStatus failure = DynStatus::Ok;  // a failing step
    const char* domainError = nullptr;  // a guarded entry whose condition does not hold
    bool Succeeded() const { return failure == DynStatus::Ok && domainError == nullptr; }
};

// Evaluation stops at the first domain error or failing step; result is written only on success.
EvalOutcome RunProgram(const CompiledProgram& program, DynValue& result);
