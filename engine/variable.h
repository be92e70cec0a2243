#pragma once
// Part of the engine's public interface. CVariable: a named value shared between the variable
// list, compiled programs and callers.
#include <cstdint>
#include <string>

#include "engine/dyn_value.h"

class CVariable {
  public:
    std::string Name;
    int32_t VarType = 0;  // carried for callers; the engine never reads it
    DynValue Value;
};
