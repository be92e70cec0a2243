#include "engine/op_table.h"

#include "engine/engine_error.h"

namespace {

struct Row {
    int16_t opcode;
    const char* symbol;
    int16_t priority;
    int16_t argCount;
};

constexpr Row kRows[] = {
    {2, "", 255, 1},      {3, "(", 255, 1},     {4, "-", 18, 0},       {5, "NOT", 8, 0},
    {7, ",", 0, -1},      {8, ")", 0, -1},      {9, "^", 20, 0},       {10, "*", 17, 0},
    {11, "/", 17, 0},     {12, "\\", 16, 0},    {13, "+", 14, 0},      {14, "-", 14, 0},
    {15, "=", 10, 0},     {16, "<>", 10, 0},    {17, "<=", 10, 0},     {18, "<", 10, 0},
    {19, ">=", 10, 0},    {20, ">", 10, 0},     {21, "MOD", 15, 0},    {22, "AND", 7, 0},
    {23, "OR", 6, 0},     {24, "XOR", 6, 0},    {25, "&", 4, 0},       {26, "PI", 0, 0},
    {27, "DEG", 0, 0},    {28, "RAD", 0, 0},    {29, "ABS", 30, 1},    {30, "INT", 30, 1},
    {31, "FIX", 30, 1},   {32, "SGN", 30, 1},   {33, "SQR", 30, 1},    {34, "LOG", 30, 1},
    {35, "LN", 30, 1},    {36, "EXP", 30, 1},   {37, "SIN", 30, 1},    {38, "ASIN", 30, 1},
    {39, "COS", 30, 1},   {40, "ACOS", 30, 1},  {41, "TAN", 30, 1},    {42, "ATN", 30, 1},
    {43, "ATAN", 30, 1},  {44, "SEC", 30, 1},   {45, "CSC", 30, 1},    {46, "COT", 30, 1},
    {47, "SIN_D", 30, 1}, {48, "COS_D", 30, 1}, {49, "TAN_D", 30, 1},  {50, "POW", 30, 2},
    {51, "MIN", 30, 2},   {52, "MAX", 30, 2},   {53, "IIF", 30, 3},    {54, "LEN", 30, 1},
    {55, "ASC", 30, 1},   {56, "SPACE", 30, 1}, {57, "STRING", 30, 2}, {58, "LEFT", 30, 2},
    {59, "RIGHT", 30, 2}, {60, "MID", 30, 3},   {61, "INSTR", 30, 3},
};

}  // namespace

COpTable::COpTable() {
    // The end marker's symbol is the one character of code 0, which a C string cannot carry.
    DefineSymbol(op::End, std::string_view("\0", 1), 0, -1);
    for (const Row& row : kRows) DefineSymbol(row.opcode, row.symbol, row.priority, row.argCount);
}

void COpTable::DefineSymbol(int16_t opcode, std::string_view symbol, int16_t priority,
                            int16_t argCount) {
    if (opcode < 0 || opcode >= op::kCount) throw EngineError(EngineErrorKind::IndexOutOfRange);
    if (priority < 0 || priority > 255) throw EngineError(EngineErrorKind::Overflow);
    symbol_[opcode] = std::string(symbol);
    priority_[opcode] = static_cast<uint8_t>(priority);
    argCount_[opcode] = argCount;
}

const COpTable& StandardOpTable() {
    static const COpTable table;
    return table;
}
