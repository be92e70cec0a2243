#pragma once
// The opcodes of the expression language with their symbol, binding priority and argument count.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/op_codes.h"

class COpTable {
  public:
    // Fills every row of the language; rows 0 and 1 stay "" / 0 / 0.
    COpTable();

    // Raises EngineError: IndexOutOfRange for an opcode outside 0 to op::kCount - 1, Overflow for
    // a priority outside 0..255.
    void DefineSymbol(int16_t opcode, std::string_view symbol, int16_t priority, int16_t argCount);

    // Each requires 0 <= opcode < op::kCount.
    const std::string& Symbol(int opcode) const { return symbol_[opcode]; }
    uint8_t Priority(int opcode) const { return priority_[opcode]; }
    int16_t ArgCount(int opcode) const { return argCount_[opcode]; }

  private:
    std::array<std::string, op::kCount> symbol_{};
    std::array<uint8_t, op::kCount> priority_{};
    std::array<int16_t, op::kCount> argCount_{};
};

// The table every expression object uses; it never changes after it is filled.
const COpTable& StandardOpTable();
