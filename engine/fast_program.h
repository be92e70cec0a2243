#pragma once
// A double-only form of a compiled program, used while every variable it reads holds a finite
// double. It runs over one point (the per-point fast path of Value) or over a block of points at
// a time, each step over arrays of doubles with the operator rows' double kernels, so that both
// give exactly what the general evaluator gives. Where it cannot be sure of that it declines a
// point, and the general evaluator runs; so failures and their texts always come from one place.
#include <cstdint>
#include <vector>

#include "engine/program.h"

class CVariable;
struct FastFrame;
struct FastOp;

struct PointFrame;

using FastStep = void (*)(const FastOp& op, FastFrame& frame);
// The same step over one point, on plain values: Value's own fast path. The top value t travels in
// a register; the frame holds the values below it.
using PointStep = double (*)(const FastOp& op, double t, PointFrame& frame);

enum class FastKind : uint8_t {
    PushVariable,
    PushConstant,  // k on a level of its own, for a step that takes three levels or for the result
    Apply1,        // t := f(t)
    Apply2,        // by its operands
    Apply3,        // t := f(r, s, t), popping r and s; or t := f(t, v, v2) (VariableVariable)
    Whole,         // an integer result: no negative zero, and within the 32-bit range
    EitherZero,    // a product of either kind: a -0 is left to the general evaluator
    // push IIF(f(v3, v4), s, t), f the row of code, s and t as branches says: a choice whose
    // condition is worked out in the same pass
    Choice,
};

// Where a Choice takes its branches s and t: variables v and v2, or the constants k and k2.
enum class Branches : uint8_t {
    VariableVariable,  // s = v, t = v2
    VariableConstant,  // s = v, t = k2
    ConstantVariable,  // s = k, t = v2
    ConstantConstant,  // s = k, t = k2
};
inline constexpr int kBranchForms = 4;

// Where a two-argument step takes its arguments. s is the value below the top t, v a variable, k
// the constant; VariableVariable pushes its result.
enum class Operands : uint8_t {
    StackTop,          // t := f(s, t), popping s
    TopVariable,       // t := f(t, v)
    TopConstant,       // t := f(t, k)
    ConstantTop,       // t := f(k, t)
    VariableVariable,  // push f(v, v2)
    TopTop,            // t := f(t, t)
    TopProduct,        // t := f(t, v * v2): a product of two variables and the step that takes it
    VariableConstant,  // push f(v, k)
    // For a few rows f and g only (TopOf in the steps): t := f(t, g(v, v2)) and t := f(t, g(v, k)),
    // g the row `inner`, as t + MIN(y, 1) takes its second operand.
    TopOfVariables,
    TopOfVariableConstant,
};
inline constexpr int kOperandForms = 8;  // the forms every row has

struct FastOp {
    FastKind kind = FastKind::Apply1;
    int16_t code = 0;  // the operator's row
    Operands operands = Operands::StackTop;
    uint8_t var = 0, var2 = 0;   // indexes into the variables read
    uint8_t var3 = 0, var4 = 0;  // a Choice's condition
    Branches branches = Branches::VariableVariable;
    int16_t inner = 0;  // g of the TopOf forms
    double k = 0;
    double k2 = 0;  // a Choice's second constant branch
    FastStep run = nullptr;
    PointStep runPoint = nullptr;
    // A StackTop step's forms for operands RunFrame finds on the stack: f(s, k) with t one finite
    // value for every point (k = t), f(v, k) with s as yet only a variable's (or kept) values,
    // and f(s, v) with t so. Null but for StackTop; a VariableVariable step has the second, for
    // a variable that holds one value for every point.
    FastStep runTopFixed = nullptr;
    FastStep runVariableFixed = nullptr;
    FastStep runTopVariable = nullptr;
    // A Choice's steps by the form of its branches, for a variable branch that holds one value
    // for every point, taken as a constant.
    FastStep runBranches[kBranchForms] = {};
};

// The machine state of one run over count points: value level d (1 = bottom) of point i is
// levels[d * stride + i]; vars[k] holds the values of variable k for every point.
struct FastFrame {
    static constexpr int kMaxVariables = 16;

    double* levels = nullptr;
    int stride = 0;
    int count = 0;
    int depth = 0;
    const double* vars[kMaxVariables];  // set for every variable read; not cleared, for speed
    // Per point: a guard that does not hold while every value so far is finite (a domain error
    // of the general evaluator), and a value the double form cannot reproduce.
    uint8_t* domainError = nullptr;
    uint8_t* declined = nullptr;
    // While a step runs over the first point for all of them (RunFrame with sameSteps).
    bool oneForAll = false;
    // Bit d: level d holds one finite value for every point, at its first point only. RunFrame
    // leaves a value worked out once so for a step that takes its levels so (a three-argument
    // step over levels); for every other step it is 0.
    uint64_t oneValue = 0;
    // Bit k: variable k holds one value for every point (set by the caller of RunFrame with
    // sameSteps), which a step of two variables may take as its constant.
    uint32_t sameVariables = 0;
    // False while no point has been marked yet, as a run over cleared marks starts: a chunk then
    // needs no look at its marks. A step that marks a point sets it.
    bool anyMarked = true;

    double* Level(int d) const { return levels + static_cast<ptrdiff_t>(d) * stride; }
};

// The steps first to last of a program, which work out one value from an empty stack.
struct FastSpan {
    int first = 0, last = 0;
};

// Where RunFrame takes the values of spans from: Place adds span's marks to the frame's and gives
// its values where they are kept, when every one is finite; otherwise it puts them on the level
// above frame.depth and gives null.
class SpanValues {
  public:
    virtual const double* Place(int span, FastFrame& frame) = 0;

  protected:
    ~SpanValues() = default;
};

class FastProgram {
  public:
    static constexpr size_t kMaxVariables = FastFrame::kMaxVariables;
    // Levels a frame needs: the evaluation stack's slots and one spare.
    static constexpr int kLevels = kEvalSlots + 2;

    void Clear();
    // Derives the fast form when the program is numeric on its variables; otherwise the fast form
    // stays empty and Run always declines.
    void Build(const CompiledProgram& program);
    // The same, with every variable outside `varying` that holds Empty now folded in as that
    // constant, as the evaluator reads it (0, or "" beside a text): an unset parameter then keeps
    // the form. It holds only while those variables stay Empty.
    void BuildHoldingEmpty(const CompiledProgram& program,
                           const std::vector<const CVariable*>& varying);
    bool Empty() const { return ops_.empty(); }
    // Whether the general evaluator's result is a double wherever the form gives a number; else it
    // is an integer, a Boolean or a variable's reference that stands for that number, which only
    // a caller that needs the number may take from the form.
    bool GivesDouble() const { return givesDouble_; }
    // True with the result when the form gives a double, every variable holds a finite double and
    // every step stayed finite and inside its domain.
    bool Run(double& result) const;
    // Runs every step over the frame's points; the results are in level 1.
    void RunFrame(FastFrame& frame) const;
    // Which steps give one value for every point of a frame whose variables named in the mask
    // (bit k for variable k) hold one value for all its points: a step without a guard on such
    // values only (kSame), or a function of one such value with a guard, or an integer's range
    // check or a product's zero on it, which is worked out once where the guard holds or the
    // value is one the form follows (kSameWhereGuardHolds). Its value is the same at every point,
    // so it is worked out once.
    static constexpr uint8_t kSame = 1, kSameWhereGuardHolds = 2;
    std::vector<uint8_t> SameAtEveryPoint(uint32_t sameVariables) const;
    // Whether a step may mark a point of a frame: a guard's domain error, or an integer beyond the
    // 32-bit range that is left to the general evaluator.
    bool MayMarkPoints() const;
    // RunFrame, each step marked in sameSteps worked out at the first point and copied to the
    // others; and each span's value, when spans are given, placed by `values` instead of its steps.
    void RunFrame(FastFrame& frame, const std::vector<uint8_t>& sameSteps,
                  const std::vector<FastSpan>& spans = {}, SpanValues* values = nullptr) const;
    // The largest parts of the program that read no variable outside `variables` (bit k for
    // variable k), read `needed`, and call a library function or round to whole numbers:
    // worth keeping, since their values are the same wherever those variables hold the same
    // values. In the order of their steps.
    std::vector<FastSpan> SpansReading(uint32_t variables, int needed) const;
    // The steps of span over frame, from an empty stack: its value ends on level 1.
    void RunSpan(FastFrame& frame, FastSpan span) const;

    const std::vector<FastOp>& Ops() const { return ops_; }
    // The variables read, in the order of FastFrame::vars.
    const std::vector<const CVariable*>& Variables() const { return variables_; }

  private:
    void Build(const CompiledProgram& program, const std::vector<const CVariable*>* varying);

    std::vector<FastOp> ops_;
    std::vector<const CVariable*> variables_;
    bool givesDouble_ = false;
};

// One point: the values below the top, and whether every step so far stayed inside its domain and
// within what the double form follows.
struct PointFrame {
    double below[FastProgram::kLevels];
    int depth = 0;  // values in below
    const double* vars = nullptr;
    bool sure = true;
};

// The step functions of an operator row in a given form; null when the row has no double kernel.
FastStep StepFor(FastKind kind, int16_t code, Operands operands,
                 Branches branches = Branches::VariableVariable, int16_t inner = 0);
PointStep PointStepFor(FastKind kind, int16_t code, Operands operands,
                       Branches branches = Branches::VariableVariable, int16_t inner = 0);
