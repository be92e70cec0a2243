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

FastStep StepFor(FastKind kind, int16_t code, Operands operands) {
    switch (ActiveVectorKind()) {
        case VectorKind::Avx512:
            return Avx512StepFor(kind, code, operands);
        case VectorKind::Avx2:
            return Avx2StepFor(kind, code, operands);
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            break;
    }
    return StepsFor(kind, code, operands).frame;
}

PointStep PointStepFor(FastKind kind, int16_t code, Operands operands) {
    return StepsFor(kind, code, operands).point;
}

void FastProgram::Clear() {
    ops_.clear();
    variables_.clear();
    givesDouble_ = false;
}

void FastProgram::RunFrame(FastFrame& frame) const {
    frame.depth = 0;
    for (const FastOp& op : ops_) op.run(op, frame);
}

namespace {

// A guard marks points one by one, an integer result its points beyond the 32-bit range, and a
// product of either kind its negative zeros.
bool MarksPoints(const FastOp& op) {
    return op.kind == FastKind::Whole || op.kind == FastKind::EitherZero ||
           Row(op.code).guard != Guard::None;
}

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
                same = sameVariable(op.var) && sameVariable(op.var2) && sameVariable(op.var3) &&
                       sameVariable(op.var4);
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

void FastProgram::RunFrame(FastFrame& frame, const std::vector<uint8_t>& sameSteps,
                           const std::vector<FastSpan>& spans, SpanValues* values) const {
    frame.depth = 0;
    const int count = frame.count;
    // A value worked out once stays at the first point of its level until a step over every point
    // may read it; a guard also looks at the levels below the ones it takes.
    uint64_t pending = 0;  // bit d: level d holds its value at the first point only
    const auto fill = ActiveBlockLoops().fill;
    const auto spread = [&frame, &pending, count, fill](int toDepth) {
        for (int d = 1; d <= toDepth && pending != 0; ++d) {
            if ((pending >> d) & 1u) {
                double* level = frame.Level(d);
                fill(level, count, level[0]);  // from the first: the level's vectors aligned
            }
        }
        pending = 0;
    };
    size_t nextSpan = 0;
    for (size_t k = 0; k < ops_.size(); ++k) {
        if (nextSpan < spans.size() && static_cast<size_t>(spans[nextSpan].first) == k) {
            spread(frame.depth);  // a span's marks depend on the values below it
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
            spread(frame.depth);
            op.run(op, frame);
            continue;
        }
        frame.count = 1;
        frame.oneForAll = true;
        op.run(op, frame);
        frame.oneForAll = false;
        frame.count = count;
        pending |= uint64_t{1} << frame.depth;
    }
    spread(frame.depth);
}

void FastProgram::RunSpan(FastFrame& frame, FastSpan span) const {
    frame.depth = 0;
    for (int k = span.first; k <= span.last; ++k) {
        const FastOp& op = ops_[static_cast<size_t>(k)];
        op.run(op, frame);
    }
}

namespace {

// What the analysis of spans knows of one value on the stack: the first step of the part that
// works it out, whether that part reads only the allowed variables, reads the needed one, and
// calls a library function.
struct SpanLevel {
    int first = 0;
    bool allowed = true, needed = false, library = false;

    void Read(uint8_t v, uint32_t variables, int neededVariable) {
        allowed = allowed && ((variables >> v) & 1u) != 0;
        needed = needed || v == neededVariable;
    }
    void Join(const SpanLevel& other) {
        first = std::min(first, other.first);
        allowed = allowed && other.allowed;
        needed = needed || other.needed;
        library = library || other.library;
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
            for (uint8_t v : {op.var, op.var2, op.var3, op.var4}) top.Read(v, variables, needed);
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
    top.library = top.library || Row(op.code).inArrays;
    return top;
}

}  // namespace

std::vector<FastSpan> FastProgram::SpansReading(uint32_t variables, int needed) const {
    std::vector<SpanLevel> levels;
    std::vector<FastSpan> candidates;
    for (size_t k = 0; k < ops_.size(); ++k) {
        const SpanLevel top = LevelAfter(ops_[k], static_cast<int>(k), levels, variables, needed);
        levels.push_back(top);
        if (top.allowed && top.needed && top.library) {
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
