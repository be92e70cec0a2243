#pragma once
// The compiled postfix program: parallel lists of opcodes and operands, entries counted from 1.
#include <cstdint>
#include <vector>

#include "engine/dyn_value.h"

inline constexpr int32_t kMaxProgramEntries = 200;
// Values the evaluation stack holds below its top.
inline constexpr int kEvalSlots = 30;

struct CompiledProgram {
    std::vector<int16_t> rpnOp;    // slot 0 is never used
    std::vector<DynValue> rpnArg;  // an entry without operand holds Empty
    int32_t rpnCount = 0;

    // Entries that were actually stored; never more than the lists hold.
    int32_t StoredCount() const {
        const auto slots = static_cast<int32_t>(rpnOp.size());
        return rpnCount < slots ? rpnCount : (slots > 0 ? slots - 1 : 0);
    }
};
