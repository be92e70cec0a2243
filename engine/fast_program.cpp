#include "engine/fast_program.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/fast_steps.h"
#include "engine/operators.h"
#include "engine/variable.h"
#include "engine/vector_math.h"

namespace {

// SSE2 cuts no double toward zero in its lanes: the steps round to the nearest and correct.
constexpr bool kLanesTruncate = false;

#include "engine/fast_steps_body.h"

}  // namespace

const BlockLoops& ActiveBlockLoops() {
    switch (ActiveVectorKind()) {
        case VectorKind::Avx512:
            return Avx512BlockLoops();
        case VectorKind::Avx2:
            return Avx2BlockLoops();
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            break;
    }
    return kBlockLoops;
}

FastStep StepFor(FastKind kind, int16_t code, Operands operands, Branches branches, int16_t inner) {
    switch (ActiveVectorKind()) {
        case VectorKind::Avx512:
            return Avx512StepFor(kind, code, operands, branches, inner);
        case VectorKind::Avx2:
            return Avx2StepFor(kind, code, operands, branches, inner);
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            break;
    }
    return StepsFor(kind, code, operands, branches, inner).frame;
}

PointStep PointStepFor(FastKind kind, int16_t code, Operands operands, Branches branches,
                       int16_t inner) {
    return StepsFor(kind, code, operands, branches, inner).point;
}

void FastProgram::Clear() {
    ops_.clear();
    variables_.clear();
    givesDouble_ = false;
}

void FastProgram::RunFrame(FastFrame& frame) const {
    frame.depth = 0;
    frame.oneValue = 0;
    for (const FastOp& op : ops_) op.run(op, frame);
}

namespace {

// A guard marks points one by one, an integer result its points beyond the 32-bit range, and a
// product of either kind its negative zeros.
bool MarksPoints(const FastOp& op) {
    return op.kind == FastKind::Whole || op.kind == FastKind::EitherZero ||
           Row(op.code).guard != Guard::None;
}

// The variables a Choice reads: its condition's two, and each branch that is no constant.
struct ChoiceVariables {
    uint8_t at[4];
    int count = 0;

    explicit ChoiceVariables(const FastOp& op) : at{op.var3, op.var4, 0, 0}, count(2) {
        const bool constantS =
            op.branches == Branches::ConstantVariable || op.branches == Branches::ConstantConstant;
        const bool constantT =
            op.branches == Branches::VariableConstant || op.branches == Branches::ConstantConstant;
        if (!constantS) at[count++] = op.var;
        if (!constantT) at[count++] = op.var2;
    }
    const uint8_t* begin() const { return at; }
    const uint8_t* end() const { return at + count; }
};

}  // namespace

std::vector<uint8_t> FastProgram::SameAtEveryPoint(uint32_t sameVariables) const {
    std::vector<uint8_t> sameSteps(ops_.size(), 0);
    std::vector<uint8_t> levels;  // whether each value on the stack is one for all points
    const auto sameVariable = [sameVariables](uint8_t v) {
        return ((sameVariables >> v) & 1u) != 0;
    };
    for (size_t k = 0; k < ops_.size(); ++k) {
        const FastOp& op = ops_[k];
        // Steps that mark points run over every point; but a guard on one argument that is the
        // same at every point holds at all points or at none, and is tested once as the step runs,
        // and so are an integer's range and a product's zero, which depend on the top alone.
        const bool guarded = Row(op.code).guard != Guard::None;
        const bool marksByTop = op.kind == FastKind::Whole || op.kind == FastKind::EitherZero;
        const bool perPoint = guarded && op.kind != FastKind::Apply1;
        bool same = false;
        switch (op.kind) {
            case FastKind::PushVariable:
                levels.push_back(sameVariable(op.var));
                same = levels.back() != 0;
                break;
            case FastKind::PushConstant:
                levels.push_back(1);
                same = true;
                break;
            case FastKind::Choice:
                levels.push_back(0);
                same = true;
                for (uint8_t v : ChoiceVariables(op)) same = same && sameVariable(v);
                break;
            case FastKind::Whole:
            case FastKind::EitherZero:
            case FastKind::Apply1:
                same = levels.back() != 0;
                break;
            case FastKind::Apply3:
                if (op.operands == Operands::VariableVariable) {
                    same = levels.back() != 0 && sameVariable(op.var) && sameVariable(op.var2);
                    break;
                }
                same = levels.back() != 0 && levels[levels.size() - 2] != 0 &&
                       levels[levels.size() - 3] != 0;
                levels.resize(levels.size() - 2);
                break;
            case FastKind::Apply2:
                switch (op.operands) {
                    case Operands::StackTop:
                        same = levels.back() != 0 && levels[levels.size() - 2] != 0;
                        levels.pop_back();
                        break;
                    case Operands::TopVariable:
                        same = levels.back() != 0 && sameVariable(op.var);
                        break;
                    case Operands::TopConstant:
                    case Operands::ConstantTop:
                    case Operands::TopTop:
                        same = levels.back() != 0;
                        break;
                    case Operands::VariableVariable:
                        levels.push_back(0);
                        same = sameVariable(op.var) && sameVariable(op.var2);
                        break;
                    case Operands::VariableConstant:
                        levels.push_back(0);
                        same = sameVariable(op.var);
                        break;
                    case Operands::TopProduct:
                    case Operands::TopOfVariables:
                        same = levels.back() != 0 && sameVariable(op.var) && sameVariable(op.var2);
                        break;
                    case Operands::TopOfVariableConstant:
                        same = levels.back() != 0 && sameVariable(op.var);
                        break;
                }
                break;
        }
        same = same && !perPoint;
        levels.back() = same;
        sameSteps[k] = same ? (guarded || marksByTop ? kSameWhereGuardHolds : kSame) : 0;
    }
    return sameSteps;
}

bool FastProgram::MayMarkPoints() const {
    return std::any_of(ops_.begin(), ops_.end(), MarksPoints);
}

namespace {

constexpr uint64_t LevelBit(int d) {
    return uint64_t{1} << d;
}
// Levels 1 to top.
constexpr uint64_t LevelsUpTo(int top) {
    return (uint64_t{2} << top) - 2;
}

// The levels a step over every point reads from a stack of the given depth: its operands, and
// for a guard the levels below them too, whose values decide whether its failure counts.
uint64_t LevelsRead(const FastOp& op, int depth) {
    if (Row(op.code).guard != Guard::None) return LevelsUpTo(depth);
    switch (op.kind) {
        case FastKind::PushVariable:
        case FastKind::PushConstant:
        case FastKind::Choice:
            return 0;
        case FastKind::Apply1:
        case FastKind::Whole:
        case FastKind::EitherZero:
            return LevelBit(depth);
        case FastKind::Apply3:
            if (op.operands == Operands::VariableVariable) return LevelBit(depth);
            return LevelsUpTo(depth) & ~LevelsUpTo(depth - 3);
        case FastKind::Apply2:
            break;
    }
    switch (op.operands) {
        case Operands::StackTop:
            return LevelsUpTo(depth) & ~LevelsUpTo(depth - 2);
        case Operands::VariableVariable:
        case Operands::VariableConstant:
            return 0;
        case Operands::TopVariable:
        case Operands::TopConstant:
        case Operands::ConstantTop:
        case Operands::TopTop:
        case Operands::TopProduct:
        case Operands::TopOfVariables:
        case Operands::TopOfVariableConstant:
            break;
    }
    return LevelBit(depth);
}

// What RunFrame knows of the levels it has not yet written for every point: bit d of `pending`,
// level d holds its value at its first point only (worked out once); bit d of `lazy`, level d
// holds nothing yet, its values being those of frame.vars[source[d]] (a variable pushed, or a
// part's values kept elsewhere). A step that reads such a level as it is takes it so; for
// every other, Spread writes the level out first.
struct LevelStates {
    FastFrame& frame;
    void (*fill)(double* out, int count, double value);
    uint64_t pending = 0, lazy = 0;
    uint8_t source[FastProgram::kLevels + 1] = {};

    void Spread(uint64_t levels) {
        const uint64_t ones = levels & pending, copies = levels & lazy;
        pending &= ~ones;
        lazy &= ~copies;
        for (uint64_t l = ones; l != 0; l &= l - 1) {
            double* level = frame.Level(std::countr_zero(l));
            fill(level, frame.count, level[0]);  // from the first: the level's vectors aligned
        }
        for (uint64_t l = copies; l != 0; l &= l - 1) {
            const int d = std::countr_zero(l);
            std::memcpy(frame.Level(d), frame.vars[source[d]],
                        static_cast<size_t>(frame.count) * sizeof(double));
        }
    }
    // Levels from the top down to d are gone or written by the step just run.
    void Written(int d) {
        pending &= LevelsUpTo(d - 1);
        lazy &= LevelsUpTo(d - 1);
    }
    void Lazy(int d, uint8_t variable) {
        Written(d);
        lazy |= LevelBit(d);
        source[d] = variable;
    }
    bool FiniteOne(int d) const { return ((pending >> d) & 1u) != 0 && Finite(frame.Level(d)[0]); }
    bool IsLazy(int d) const { return ((lazy >> d) & 1u) != 0; }
};

// The levels, among those given, that hold a finite value at their first point only.
uint64_t FiniteOnes(const LevelStates& states, uint64_t levels) {
    uint64_t ones = 0;
    for (; levels != 0; levels &= levels - 1) {
        const int d = std::countr_zero(levels);
        if (states.FiniteOne(d)) ones |= LevelBit(d);
    }
    return ones;
}

// A StackTop step f(s, t) run in another form on operands where they are: t one value as the
// constant k, s or t as a variable's values.
bool RunStackTopInPlace(const FastOp& op, LevelStates& states) {
    FastFrame& frame = states.frame;
    const int d = frame.depth;
    FastOp in = op;
    if (states.FiniteOne(d) && states.IsLazy(d - 1) && op.runVariableFixed != nullptr) {
        in.operands = Operands::VariableConstant;
        in.k = frame.Level(d)[0];
        in.var = states.source[d - 1];
        in.run = op.runVariableFixed;
        frame.depth = d - 2;
    } else if (states.FiniteOne(d) && op.runTopFixed != nullptr) {
        in.operands = Operands::TopConstant;
        in.k = frame.Level(d)[0];
        in.run = op.runTopFixed;
        frame.depth = d - 1;
    } else if (states.IsLazy(d) && op.runTopVariable != nullptr) {
        in.operands = Operands::TopVariable;
        in.var = states.source[d];
        in.run = op.runTopVariable;
        frame.depth = d - 1;
    } else {
        return false;
    }
    states.Spread(LevelsRead(in, frame.depth));
    in.run(in, frame);
    return true;
}

// Whether a step that may mark points marks none, given the value on top at the first point, which
// is the same at every point: its guard holds, or the integer or product is one the form follows.
bool HoldsAtFirstPoint(const FastOp& op, double top) {
    if (op.kind == FastKind::Whole || op.kind == FastKind::EitherZero) {
        PointFrame point;
        op.runPoint(op, top, point);
        return point.sure;
    }
    return GuardHoldsOn(Row(op.code).guard, top, top);
}

// Rows whose operands may change places with the same bits: f(k, v) is f(v, k).
bool Commutes(int16_t code) {
    return code == op::Add || code == op::Multiply || code == op::And || code == op::Or ||
           code == op::Xor;
}

// f(v, v2) with v2, or for a row that commutes v, one value for every point: f(v, k) with that
// value as k, which a step works out for the whole loop once (the rounding of a bitwise
// operand, a divisor's reciprocal).
bool RunVariablesWithOneFixed(const FastOp& op, LevelStates& states) {
    FastFrame& frame = states.frame;
    const auto same = [&frame](uint8_t v) { return ((frame.sameVariables >> v) & 1u) != 0; };
    if (op.runVariableFixed == nullptr) return false;
    FastOp in = op;
    in.operands = Operands::VariableConstant;
    in.run = op.runVariableFixed;
    if (same(op.var2)) {
        in.k = frame.vars[op.var2][0];
    } else if (same(op.var) && Commutes(op.code)) {
        in.var = op.var2;
        in.k = frame.vars[op.var][0];
    } else {
        return false;
    }
    states.Spread(LevelsRead(in, frame.depth));
    in.run(in, frame);
    return true;
}

// A Choice's two branches, each a constant or a variable's values, and whether it holds one value
// for every point (a constant, or a variable such as x on a line).
struct ChoiceBranches {
    bool oneS, oneT;
    double s, t;  // the values of the branches that hold one

    ChoiceBranches(const FastOp& choice, const FastFrame& frame) {
        const auto same = [&frame](uint8_t v) { return ((frame.sameVariables >> v) & 1u) != 0; };
        const bool constantS = choice.branches == Branches::ConstantVariable ||
                               choice.branches == Branches::ConstantConstant;
        const bool constantT = choice.branches == Branches::VariableConstant ||
                               choice.branches == Branches::ConstantConstant;
        oneS = constantS || same(choice.var);
        oneT = constantT || same(choice.var2);
        s = constantS ? choice.k : (oneS ? frame.vars[choice.var][0] : 0.0);
        t = constantT ? choice.k2 : (oneT ? frame.vars[choice.var2][0] : 0.0);
    }
    Branches Form() const {
        return oneS ? (oneT ? Branches::ConstantConstant : Branches::ConstantVariable)
                    : (oneT ? Branches::VariableConstant : Branches::VariableVariable);
    }
};

// The Choice with its branches s and t in the given form.
void RunChoice(const FastOp& choice, Branches form, double s, double t, LevelStates& states) {
    FastOp in = choice;
    in.branches = form;
    in.k = s;
    in.k2 = t;
    in.run = choice.runBranches[static_cast<size_t>(form)];
    in.run(in, states.frame);
    states.Written(states.frame.depth);
}

// IIF(x > y, x, 0) * 0.5 on a line of x: a choice between two values that are each one for every
// point, and a step with a constant after it, which has no guard. The step's values for the two
// branches are worked out once, and the choice between them is the steps' result: the same
// number at each point, a failed one (an overflow) too. False where that does not hold.
bool RunChoiceOfStepped(const FastOp& choice, const FastOp& next, LevelStates& states) {
    if (next.kind != FastKind::Apply2 || next.operands != Operands::TopConstant ||
        Row(next.code).guard != Guard::None) {
        return false;
    }
    const ChoiceBranches branches(choice, states.frame);
    if (!branches.oneS || !branches.oneT) return false;
    PointFrame point;
    const double steppedS = next.runPoint(next, branches.s, point);
    const double steppedT = next.runPoint(next, branches.t, point);
    if (!point.sure) return false;
    RunChoice(choice, Branches::ConstantConstant, steppedS, steppedT, states);
    return true;
}

// A Choice whose variable branch holds one value for every point takes it as a constant.
void RunChoiceOverEveryPoint(const FastOp& choice, LevelStates& states) {
    const ChoiceBranches branches(choice, states.frame);
    RunChoice(choice, branches.Form(), branches.oneS ? branches.s : choice.k,
              branches.oneT ? branches.t : choice.k2, states);
}

// Runs a step over every point; the levels it reads are written out first, but for those it takes
// where they are: a two-argument step's operands (RunStackTopInPlace), a three-argument step's
// two upper levels holding one value each, and a variable's push, which is left lazy.
void RunOverEveryPoint(const FastOp& op, LevelStates& states) {
    FastFrame& frame = states.frame;
    const int d = frame.depth;
    const bool guarded = Row(op.code).guard != Guard::None;
    if (op.kind == FastKind::PushVariable) {
        frame.depth = d + 1;
        states.Lazy(d + 1, op.var);
        return;
    }
    if (op.kind == FastKind::Apply2 && op.operands == Operands::StackTop &&
        RunStackTopInPlace(op, states)) {
        states.Written(frame.depth);
        return;
    }
    if (op.kind == FastKind::Apply2 && op.operands == Operands::VariableVariable &&
        RunVariablesWithOneFixed(op, states)) {
        states.Written(frame.depth);
        return;
    }
    if (op.kind == FastKind::Apply3 && op.operands == Operands::StackTop && !guarded) {
        const uint64_t ones = FiniteOnes(states, LevelBit(d) | LevelBit(d - 1));
        states.Spread(LevelsRead(op, d) & ~ones);
        frame.oneValue = ones;
        op.run(op, frame);
        frame.oneValue = 0;
        states.Written(frame.depth);
        return;
    }
    if (op.kind == FastKind::Choice) {
        RunChoiceOverEveryPoint(op, states);
        return;
    }
    states.Spread(LevelsRead(op, d));
    op.run(op, frame);
    states.Written(frame.depth);
}

}  // namespace

void FastProgram::RunFrame(FastFrame& frame, const std::vector<uint8_t>& sameSteps,
                           const std::vector<FastSpan>& spans, SpanValues* values) const {
    frame.depth = 0;
    frame.oneValue = 0;
    const int count = frame.count;
    LevelStates states{frame, ActiveBlockLoops().fill};
    size_t nextSpan = 0;
    for (size_t k = 0; k < ops_.size(); ++k) {
        if (nextSpan < spans.size() && static_cast<size_t>(spans[nextSpan].first) == k) {
            states.Spread(LevelsUpTo(frame.depth));  // a span's marks depend on the values below
            const double* kept = values->Place(static_cast<int>(nextSpan), frame);
            ++frame.depth;
            // Kept values are read where they are, through a variable slot the program leaves
            // free.
            const size_t slot = variables_.size() + nextSpan;
            if (kept != nullptr && slot < kMaxVariables) {
                frame.vars[slot] = kept;
                states.Lazy(frame.depth, static_cast<uint8_t>(slot));
            } else {
                states.Written(frame.depth);
            }
            k = static_cast<size_t>(spans[nextSpan].last);
            ++nextSpan;
            continue;
        }
        const FastOp& op = ops_[k];
        const double* top = frame.Level(frame.depth);
        const bool once = sameSteps[k] == kSame ||
                          (sameSteps[k] == kSameWhereGuardHolds && HoldsAtFirstPoint(op, top[0]));
        if (!once && count > 1 && op.kind == FastKind::Choice && k + 1 < ops_.size() &&
            RunChoiceOfStepped(op, ops_[k + 1], states)) {
            ++k;
            continue;
        }
        if (!once || count <= 1) {
            RunOverEveryPoint(op, states);
            continue;
        }
        frame.count = 1;
        frame.oneForAll = true;
        op.run(op, frame);
        frame.oneForAll = false;
        frame.count = count;
        states.Written(frame.depth);
        states.pending |= LevelBit(frame.depth);
    }
    states.Spread(LevelsUpTo(frame.depth));
}

void FastProgram::RunSpan(FastFrame& frame, FastSpan span) const {
    frame.depth = 0;
    frame.oneValue = 0;
    for (int k = span.first; k <= span.last; ++k) {
        const FastOp& op = ops_[static_cast<size_t>(k)];
        op.run(op, frame);
    }
}

namespace {

// What the analysis of spans knows of one value on the stack: the first step of the part that
// works it out, whether that part reads only the allowed variables, reads the needed one, and
// costs more than keeping its values: a library function, or a rounding to whole numbers (MOD,
// \, the bitwise operators). A cheaper step costs about what the look-up of kept values does.
struct SpanLevel {
    int first = 0;
    bool allowed = true, needed = false, costly = false;

    void Read(uint8_t v, uint32_t variables, int neededVariable) {
        allowed = allowed && ((variables >> v) & 1u) != 0;
        needed = needed || v == neededVariable;
    }
    void Join(const SpanLevel& other) {
        first = std::min(first, other.first);
        allowed = allowed && other.allowed;
        needed = needed || other.needed;
        costly = costly || other.costly;
    }
};

// The level that step k leaves on top, from the levels before it.
SpanLevel LevelAfter(const FastOp& op, int k, std::vector<SpanLevel>& levels, uint32_t variables,
                     int needed) {
    const auto pushed = [k]() {
        SpanLevel level;
        level.first = k;
        return level;
    };
    const auto pop = [&levels]() {
        SpanLevel top;
        top.allowed = false;  // a form this does not follow keeps no span
        if (levels.empty()) return top;
        top = levels.back();
        levels.pop_back();
        return top;
    };
    SpanLevel top;
    switch (op.kind) {
        case FastKind::PushVariable:
            top = pushed();
            top.Read(op.var, variables, needed);
            return top;
        case FastKind::PushConstant:
            return pushed();
        case FastKind::Choice:
            top = pushed();
            for (uint8_t v : ChoiceVariables(op)) top.Read(v, variables, needed);
            return top;
        case FastKind::Whole:
        case FastKind::EitherZero:
            return pop();
        case FastKind::Apply1:
            top = pop();
            break;
        case FastKind::Apply3:
            top = pop();
            if (op.operands == Operands::VariableVariable) {
                top.Read(op.var, variables, needed);
                top.Read(op.var2, variables, needed);
            } else {
                top.Join(pop());
                top.Join(pop());
            }
            break;
        case FastKind::Apply2:
            if (op.operands == Operands::VariableVariable ||
                op.operands == Operands::VariableConstant) {
                top = pushed();
            } else {
                top = pop();
            }
            if (op.operands == Operands::StackTop) top.Join(pop());
            if (op.operands == Operands::TopVariable || op.operands == Operands::VariableVariable ||
                op.operands == Operands::VariableConstant || op.operands == Operands::TopProduct ||
                op.operands == Operands::TopOfVariables ||
                op.operands == Operands::TopOfVariableConstant) {
                top.Read(op.var, variables, needed);
            }
            if (op.operands == Operands::VariableVariable || op.operands == Operands::TopProduct ||
                op.operands == Operands::TopOfVariables) {
                top.Read(op.var2, variables, needed);
            }
            break;
    }
    const OperatorRow& row = Row(op.code);
    top.costly = top.costly || row.inArrays || row.form == DoubleForm::Integer;
    return top;
}

}  // namespace

std::vector<FastSpan> FastProgram::SpansReading(uint32_t variables, int needed) const {
    std::vector<SpanLevel> levels;
    std::vector<FastSpan> candidates;
    for (size_t k = 0; k < ops_.size(); ++k) {
        const SpanLevel top = LevelAfter(ops_[k], static_cast<int>(k), levels, variables, needed);
        levels.push_back(top);
        if (top.allowed && top.needed && top.costly) {
            candidates.push_back({top.first, static_cast<int>(k)});
        }
    }
    // Parts nest or lie apart; from the last, a part inside the one kept before it is dropped.
    std::vector<FastSpan> spans;
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
        if (!spans.empty() && c->first >= spans.back().first) continue;
        spans.push_back(*c);
    }
    std::reverse(spans.begin(), spans.end());
    return spans;
}

bool FastProgram::Run(double& result) const {
    if (ops_.empty() || !givesDouble_) return false;
    double values[kMaxVariables];
    for (size_t k = 0; k < variables_.size(); ++k) {
        const DynValue& value = variables_[k]->Value;
        if (value.Kind() != DynKind::Double || !std::isfinite(value.AsDouble())) return false;
        values[k] = value.AsDouble();
    }
    PointFrame frame;
    frame.vars = values;
    double t = 0;
    for (const FastOp& op : ops_) t = op.runPoint(op, t, frame);
    if (!frame.sure || !std::isfinite(t)) return false;
    result = t;
    return true;
}
