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
        // Steps that mark points run over every point.
        const bool perPoint = MarksPoints(op);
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
        sameSteps[k] = same;
    }
    return sameSteps;
}

bool FastProgram::MayMarkPoints() const {
    return std::any_of(ops_.begin(), ops_.end(), MarksPoints);
}

void FastProgram::RunFrame(FastFrame& frame, const std::vector<uint8_t>& sameSteps) const {
    frame.depth = 0;
    const int count = frame.count;
    // A value worked out once stays at the first point of its level until a step over every point
    // may read it; a guard also looks at the levels below the ones it takes.
    uint64_t pending = 0;  // bit d: level d holds its value at the first point only
    const auto spread = [&frame, &pending, count](int toDepth) {
        for (int d = 1; d <= toDepth && pending != 0; ++d) {
            if ((pending >> d) & 1u) {
                double* level = frame.Level(d);
                std::fill(level + 1, level + count, level[0]);
            }
        }
        pending = 0;
    };
    for (size_t k = 0; k < ops_.size(); ++k) {
        const FastOp& op = ops_[k];
        if (!sameSteps[k] || count <= 1) {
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
