#pragma once
// A double-only form of a compiled program, used while every variable it reads holds a finite
// double. It either gives exactly the result of the general evaluator or declines, and then the
// general evaluator runs; so failures and their texts always come from one place.
#include <cstdint>
#include <vector>

#include "engine/program.h"

class CVariable;

enum class FastCode : uint8_t {
    PushVar,        // push v
    PushSquareVar,  // push v*v
    Negate,
    Abs,
    Floor,
    Trunc,
    Add,  // t := s op t, popping s
    Subtract,
    Multiply,
    Divide,
    Power,
    AddVar,  // t := t op v
    SubtractVar,
    MultiplyVar,
    DivideVar,
    AddSquareVar,  // t := t + v*v
    AddConst,      // t := t op k
    SubtractConst,
    MultiplyConst,
    DivideConst,
    PowerConst,
    Square,
    ConstSubtract,  // t := k op t
    ConstDivide,
    ConstPower,
    Sqr,
    Log,
    Ln,
    Exp,
    Sin,
    Asin,
    Cos,
    Acos,
    Tan,
    Atn,
    Sec,
    Csc,
    Cot,
    SinD,
    CosD,
    TanD,
    Sgn,
    Compare,       // t := (s rel t) as -1 or 0, popping s; the relation is in var
    CompareConst,  // t := (t rel k)
    ConstCompare,  // t := (k rel t)
    Whole,         // an integer result: no negative zero, and within the 32-bit range
};

// The comparisons, in the order of their opcodes.
enum class Relation : uint8_t { Equal, NotEqual, LessEqual, Less, GreaterEqual, Greater };

struct FastOp {
    FastCode code;
    uint8_t var = 0;  // index into the variables read, or the Relation
    double k = 0;     // the constant operand
};

class FastProgram {
  public:
    static constexpr size_t kMaxVariables = 16;

    void Clear();
    // Derives the fast form when the program is double arithmetic on its variables; otherwise the
    // fast form stays empty and Run always declines.
    void Build(const CompiledProgram& program);
    // True with the result when every variable holds a finite double and every step stayed finite
    // and inside its domain.
    bool Run(double& result) const;

    const std::vector<FastOp>& Ops() const { return ops_; }

  private:
    std::vector<FastOp> ops_;
    std::vector<const CVariable*> variables_;
};
