#pragma once
// A double-only form of a compiled program, used while every variable it reads holds a finite
// double. It gives exactly the result of the general evaluator or declines, and then the general
// evaluator runs; so failures and their texts always come from one place.
#include <vector>

#include "engine/program.h"

class CVariable;

class FastProgram {
  public:
    void Clear();
    // Derives the fast form when the whole program is double arithmetic; otherwise stays empty.
    void Build(const CompiledProgram& program);
    // True with the result when the fast form exists and every step stayed finite and in its
    // domain.
    bool Run(double& result) const;

  private:
    std::vector<const CVariable*> variables_;
};
