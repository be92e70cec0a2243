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

FastStep StepFor(FastKind kind, int16_t code, Operands operands, Branches branches) {
    switch (ActiveVectorKind()) {
        case VectorKind::Avx512:
            return Avx512StepFor(kind, code, operands, branches);
        case VectorKind::Avx2:
            return Avx2StepFor(kind, code, operands, branches);
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            break;
    }
    return StepsFor(kind, code, operands, branches).frame;
}

PointStep PointStepFor(FastKind kind, int16_t code, Operands operands, Branches branches) {
    return StepsFor(kind, code, operands, branches).point;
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
        // same at every point holds at all points or at none, and is tested once as the step runs.
        const bool guarded = Row(op.code).guard != Guard::None;
        const bool perPoint = op.kind == FastKind::Whole || op.kind == FastKind::EitherZero ||
                              (guarded && op.kind != FastKind::Apply1);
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
                        same = levels.back() != 0 && sameVariable(op.var) && sameVariable(op.var2);
                        break;
                }
                break;
        }
        same = same && !perPoint;
        levels.back() = same;
        sameSteps[k] = same ? (guarded ? kSameWhereGuardHolds : kSame) : 0;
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
            break;
    }
    return LevelBit(depth);
}

// The levels, among those given, that hold a finite value at their first point only.
uint64_t FiniteOnes(const FastFrame& frame, uint64_t levels) {
    uint64_t ones = 0;
    for (; levels != 0; levels &= levels - 1) {
        const int d = std::countr_zero(levels);
        if (Finite(frame.Level(d)[0])) ones |= LevelBit(d);
    }
    return ones;
}

// Runs a step over every point of a frame whose levels in `pending` hold their values at their
// first point only; spread(levels) writes those values over the levels' other points. A level
// the step takes as one value is left so: a two-argument step's top becomes its constant, and a
// three-argument step over levels reads its two upper levels as they are.
template <typename Spread>
void RunOverEveryPoint(const FastOp& op, FastFrame& frame, uint64_t pending, Spread spread) {
    const int d = frame.depth;
    const bool guarded = Row(op.code).guard != Guard::None;
    if (op.runTopFixed != nullptr && FiniteOnes(frame, pending & LevelBit(d)) != 0) {
        FastOp fixed = op;
        fixed.operands = Operands::TopConstant;
        fixed.k = frame.Level(d)[0];
        fixed.run = op.runTopFixed;
        frame.depth = d - 1;
        spread(LevelsRead(fixed, d - 1));
        fixed.run(fixed, frame);
        return;
    }
    if (op.kind == FastKind::Apply3 && op.operands == Operands::StackTop && !guarded) {
        const uint64_t ones = FiniteOnes(frame, pending & (LevelBit(d) | LevelBit(d - 1)));
        spread(LevelsRead(op, d) & ~ones);
        frame.oneValue = ones;
        op.run(op, frame);
        frame.oneValue = 0;
        return;
    }
    spread(LevelsRead(op, d));
    op.run(op, frame);
}

}  // namespace

void FastProgram::RunFrame(FastFrame& frame, const std::vector<uint8_t>& sameSteps,
                           const std::vector<FastSpan>& spans, SpanValues* values) const {
    frame.depth = 0;
    frame.oneValue = 0;
    const int count = frame.count;
    // A value worked out once stays at the first point of its level until a step over every point
    // reads it; a guard also looks at the levels below the ones it takes.
    uint64_t pending = 0;  // bit d: level d holds its value at the first point only
    const auto fill = ActiveBlockLoops().fill;
    const auto spread = [&frame, &pending, count, fill](uint64_t levels) {
        levels &= pending;
        pending &= ~levels;
        for (; levels != 0; levels &= levels - 1) {
            double* level = frame.Level(std::countr_zero(levels));
            fill(level + 1, count - 1, level[0]);
        }
    };
    size_t nextSpan = 0;
    for (size_t k = 0; k < ops_.size(); ++k) {
        if (nextSpan < spans.size() && static_cast<size_t>(spans[nextSpan].first) == k) {
            spread(LevelsUpTo(frame.depth));  // a span's marks depend on the values below it
            values->Place(static_cast<int>(nextSpan), frame);
            ++frame.depth;
            k = static_cast<size_t>(spans[nextSpan].last);
            ++nextSpan;
            continue;
        }
        const FastOp& op = ops_[k];
        const double* top = frame.Level(frame.depth);
        const bool once =
            sameSteps[k] == kSame || (sameSteps[k] == kSameWhereGuardHolds &&
                                      GuardHoldsOn(Row(op.code).guard, top[0], top[0]));
        if (!once || count <= 1) {
            RunOverEveryPoint(op, frame, pending, spread);
            pending &= LevelsUpTo(frame.depth - 1);  // the step's level holds every point
            continue;
        }
        frame.count = 1;
        frame.oneForAll = true;
        op.run(op, frame);
        frame.oneForAll = false;
        frame.count = count;
        pending = (pending & LevelsUpTo(frame.depth - 1)) | LevelBit(frame.depth);
    }
    spread(LevelsUpTo(frame.depth));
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
// \, the bitwise operators).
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
                op.operands == Operands::VariableConstant || op.operands == Operands::TopProduct) {
                top.Read(op.var, variables, needed);
            }
            if (op.operands == Operands::VariableVariable || op.operands == Operands::TopProduct) {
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
