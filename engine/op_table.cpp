/*
 * Fills the opcode table from the operator rows, one checked entry at a time, and hands out a
 * single shared instance.
 */
#include "engine/op_table.h"

#include "engine/engine_error.h"
#include "engine/operators.h"

COpTable::COpTable() {
    // Rows 0 and 1 are never filled: the compiled program's push has no symbol of its own.
    for (const OperatorRow& row : kOperators) {
        if (row.code == op::None || row.code == op::Push) continue;
        DefineSymbol(row.code, row.symbol, row.priority, row.argCount);
    }
}

void COpTable::DefineSymbol(int16_t opcode, std::string_view symbol, int16_t priority,
                            int16_t argCount) {
    if (opcode < 0 || opcode >= op::kCount) throw EngineError(EngineErrorKind::IndexOutOfRange);
    // Checked before the cast to eight bits, which would turn 256 into 0.
    if (priority < 0 || priority > 255) throw EngineError(EngineErrorKind::Overflow);
    symbol_[opcode] = std::string(symbol);
    priority_[opcode] = static_cast<uint8_t>(priority);
    argCount_[opcode] = argCount;
}

const COpTable& StandardOpTable() {
    // Built on the first call, with initialisation that is thread-safe by the language rules;
    // later calls return the same object.
    static const COpTable table;
    return table;
}
