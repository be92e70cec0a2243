#pragma once
// The opcodes of the expression language by name, op::kCount of them.
#include <cstdint>

namespace op {
// Numbers are fixed: the compiler's lookups and the evaluator rely on these ranges.
enum Code : int16_t {
    None = 0,
    Push = 1,
    Start = 2,
    Open = 3,
    Negate = 4,
    Not = 5,
    End = 6,
    Separator = 7,
    Close = 8,
    Power = 9,
    Multiply = 10,
    Divide = 11,
    IntDivide = 12,
    Add = 13,
    Subtract = 14,
    Equal = 15,
    NotEqual = 16,
    LessEqual = 17,
    Less = 18,
    GreaterEqual = 19,
    Greater = 20,
    Mod = 21,
    And = 22,
    Or = 23,
    Xor = 24,
    Concat = 25,
    Pi = 26,
    Deg = 27,
    Rad = 28,
    Abs = 29,
    Int = 30,
    Fix = 31,
    Sgn = 32,
    Sqr = 33,
    Log = 34,
    Ln = 35,
    Exp = 36,
    Sin = 37,
    Asin = 38,
    Cos = 39,
    Acos = 40,
    Tan = 41,
    Atn = 42,
    Atan = 43,
    Sec = 44,
    Csc = 45,
    Cot = 46,
    SinD = 47,
    CosD = 48,
    TanD = 49,
    Pow = 50,
    Min = 51,
    Max = 52,
    Iif = 53,
    Len = 54,
    Asc = 55,
    Space = 56,
    String = 57,
    Left = 58,
    Right = 59,
    Mid = 60,
    Instr = 61,
};
inline constexpr int kCount = Instr + 1;  // one past the last opcode
inline constexpr int kFirstOperator = 6;  // operator lookup range 6..25
inline constexpr int kLastOperator = 25;
inline constexpr int kFirstName = 26;  // name lookup range: from here to the last opcode
inline constexpr int kFirstWordOperator = 21;
inline constexpr int kLastWordOperator = 24;
inline constexpr int kFirstBinary = 9;  // a count-0 entry from here on takes two operands
}  // namespace op
