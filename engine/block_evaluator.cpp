#include "engine/block_evaluator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/block_evaluator_spans.h"
#include "engine/expression.h"
#include "engine/expression_state.h"
#include "engine/fast_program.h"
#include "engine/fast_steps.h"
#include "engine/variable.h"

namespace {

// Values of whole blocks, each block starting a cache line: a vector's store that straddles two
// lines costs two, and every step stores its level.
class BlockValues {
  public:
    void Resize(size_t count) {
        storage_.assign(count + kLine / sizeof(double), 0.0);
        void* start = storage_.data();
        size_t room = storage_.size() * sizeof(double);
        data_ = static_cast<double*>(std::align(kLine, count * sizeof(double), start, room));
    }
    double* data() { return data_; }

  private:
    static constexpr size_t kLine = 64;
    std::vector<double> storage_;
    double* data_ = nullptr;
};

}  // namespace

struct CBlockEvaluator::State {
    static constexpr int kNone = -1;

    const FastProgram* program = nullptr;
    FastProgram holdingEmpty;  // the engine's form with its unset variables folded in, if any
    bool usable = false;
    bool raiseErrors = true;
    int xIndex = kNone, yIndex = kNone;
    uint64_t xBits = 0;  // the x that xs holds
    bool xFilled = false;
    BlockValues levels;
    BlockValues xValues;
    BlockValues fixedValues;  // the other variables, each repeated for every point
    std::vector<uint8_t> domainError, declined;
    std::vector<uint8_t> sameSteps;  // steps that do not depend on y
    bool marks = false;              // some step may mark a point (a guard, an integer's range)
    bool marked = false;             // the last run marked a point: the marks need clearing
    SpanCache spans;                 // the values of the parts that read y and not x
    FastFrame frame;
    const BlockLoops* loops = &ActiveBlockLoops();
};

namespace {

int IndexOf(const FastProgram& program, const std::shared_ptr<CVariable>& variable) {
    const auto& read = program.Variables();
    for (size_t k = 0; k < read.size(); ++k) {
        if (variable && read[k] == variable.get()) return static_cast<int>(k);
    }
    return -1;
}

// A variable read besides x and y holds Empty: a parameter the user has not set.
bool ReadsEmpty(const FastProgram& program, const CVariable* x, const CVariable* y) {
    for (const CVariable* variable : program.Variables()) {
        if (variable != x && variable != y && variable->Value.IsEmpty()) return true;
    }
    return false;
}

// The outcome of each point from its marks: a point the double form declined, or whose y is no
// finite double (as a variable holding it would), is left to Value; one that failed elsewhere
// than at a guard is `failed` (a hole while failures are errors). Selects on bytes, no branch
// per point: a block with holes has them by the hundred.
template <bool readsY>
void WriteOutcomes(const double* results, const double* ys, const uint8_t* domainError,
                   const uint8_t* declined, BlockOutcome failed, int count,
                   BlockOutcome* outcomes) {
    const auto value = static_cast<uint8_t>(BlockOutcome::Value);
    const auto hole = static_cast<uint8_t>(BlockOutcome::Hole);
    const auto exact = static_cast<uint8_t>(BlockOutcome::Exact);
    const auto otherFailure = static_cast<uint8_t>(failed);
    for (int k = 0; k < count; ++k) {
        const bool finite = results[k] - results[k] == 0;
        const bool yExact = readsY && !(ys[k] - ys[k] == 0);
        uint8_t outcome = finite ? value : otherFailure;
        outcome = domainError[k] != 0 ? hole : outcome;
        outcome = ((declined[k] != 0) | yExact) ? exact : outcome;
        outcomes[k] = static_cast<BlockOutcome>(outcome);
    }
}

}  // namespace

void KeepFirstZero(const double* values, int count, ValueRange& range) {
    if (range.lo != 0 && range.hi != 0) return;
    for (int k = 0; k < count; ++k) {
        if (values[k] == 0) {
            if (range.lo == 0) range.lo = values[k];
            if (range.hi == 0) range.hi = values[k];
            return;
        }
    }
}

CBlockEvaluator::CBlockEvaluator(CExpression& engine, std::string_view xName,
                                 std::string_view yName)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    const FastProgram& general = engine.state_->fast;
    if (general.Empty() || engine.ErrorCode() != 0 || engine.Expression().empty()) return;
    const std::shared_ptr<CVariable> x = engine.Variable(DynValue(xName), false);
    const std::shared_ptr<CVariable> y = engine.Variable(DynValue(yName), false);
    if (ReadsEmpty(general, x.get(), y.get())) {
        s.holdingEmpty.BuildHoldingEmpty(engine.state_->program, {x.get(), y.get()});
        if (s.holdingEmpty.Empty()) return;
        s.program = &s.holdingEmpty;
    } else {
        s.program = &general;
    }
    const FastProgram& program = *s.program;
    s.raiseErrors = engine.RaiseErrors;
    s.xIndex = IndexOf(program, x);
    s.yIndex = IndexOf(program, y);
    const auto& read = program.Variables();
    s.levels.Resize(static_cast<size_t>(FastProgram::kLevels) * kMaxPoints);
    s.xValues.Resize(kMaxPoints);
    s.fixedValues.Resize(read.size() * kMaxPoints);
    s.domainError.resize(kMaxPoints);
    s.declined.resize(kMaxPoints);
    for (size_t k = 0; k < read.size(); ++k) {
        double* fixed = s.fixedValues.data() + k * kMaxPoints;
        s.frame.vars[k] = fixed;
        if (static_cast<int>(k) == s.xIndex || static_cast<int>(k) == s.yIndex) continue;
        const DynValue& value = read[k]->Value;
        if (value.Kind() != DynKind::Double || !std::isfinite(value.AsDouble())) return;
        std::fill_n(fixed, kMaxPoints, value.AsDouble());
    }
    if (s.xIndex != State::kNone) s.frame.vars[s.xIndex] = s.xValues.data();
    s.frame.levels = s.levels.data();
    s.frame.stride = kMaxPoints;
    s.frame.domainError = s.domainError.data();
    s.frame.declined = s.declined.data();
    uint32_t sameVariables = (1u << read.size()) - 1;
    if (s.yIndex != State::kNone) sameVariables &= ~(1u << s.yIndex);
    s.sameSteps = program.SameAtEveryPoint(sameVariables);
    s.frame.sameVariables = sameVariables;
    if (s.yIndex != State::kNone) {
        uint32_t withoutX = (1u << read.size()) - 1;
        if (s.xIndex != State::kNone) withoutX &= ~(1u << s.xIndex);
        std::vector<FastSpan> spans = program.SpansReading(withoutX, s.yIndex);
        if (!spans.empty()) s.spans.Start(program, std::move(spans), kMaxPoints);
    }
    s.marks = program.MayMarkPoints();
    s.usable = true;
}

CBlockEvaluator::~CBlockEvaluator() = default;
CBlockEvaluator::CBlockEvaluator(CBlockEvaluator&&) noexcept = default;
CBlockEvaluator& CBlockEvaluator::operator=(CBlockEvaluator&&) noexcept = default;

bool CBlockEvaluator::Usable() const {
    return state_->usable;
}

bool CBlockEvaluator::Evaluate(double x, const double* ys, int count, double* values,
                               BlockOutcome* outcomes) {
    return Run(x, ys, count, values, outcomes, nullptr);
}

bool CBlockEvaluator::Evaluate(double x, const double* ys, int count, double* values,
                               BlockOutcome* outcomes, ValueRange& range) {
    return Run(x, ys, count, values, outcomes, &range);
}

bool CBlockEvaluator::Run(double x, const double* ys, int count, double* values,
                          BlockOutcome* outcomes, ValueRange* range) {
    State& s = *state_;
    if (!s.usable || !std::isfinite(x)) {
        std::fill_n(outcomes, count, BlockOutcome::Exact);
        if (range != nullptr) {
            std::fill_n(values, count, std::numeric_limits<double>::quiet_NaN());
            *range = {std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
        }
        return false;
    }
    if (s.xIndex != State::kNone && (!s.xFilled || std::bit_cast<uint64_t>(x) != s.xBits)) {
        s.loops->fill(s.xValues.data(), kMaxPoints, x);
        s.xBits = std::bit_cast<uint64_t>(x);
        s.xFilled = true;
    }
    if (s.yIndex != State::kNone) s.frame.vars[s.yIndex] = ys;
    s.frame.count = count;
    // Without a step that marks, or after a run that marked none, the marks stay as the
    // constructor cleared them. Cleared whole: a longer block after a shorter one reads beyond it.
    if (s.marks && s.marked) {
        std::memset(s.domainError.data(), 0, kMaxPoints);
        std::memset(s.declined.data(), 0, kMaxPoints);
    }
    s.frame.anyMarked = false;
    if (s.spans.Spans().empty()) {
        s.program->RunFrame(s.frame, s.sameSteps);
    } else {
        s.spans.Begin(ys, count);
        s.program->RunFrame(s.frame, s.sameSteps, s.spans.Spans(), &s.spans);
    }
    s.marked = s.frame.anyMarked;
    const double* result = s.frame.Level(1);
    // A y that is no finite double takes the evaluator, as a variable holding it would.
    const bool readsY = s.yIndex != State::kNone;
    unsigned marks = 0;
    if (s.frame.anyMarked) {
        for (int k = 0; k < count; ++k) marks |= s.domainError[k] | s.declined[k];
    }
    uint64_t exponents = range != nullptr
                             ? s.loops->copyRangeNotFiniteBits(result, count, values, *range)
                             : s.loops->copyNotFiniteBits(result, count, values);
    bool yNotFinite = false;
    if (readsY) {
        const bool kept = !s.spans.Spans().empty();
        yNotFinite = ((kept ? s.spans.YsNotFiniteBits() : s.loops->notFiniteBits(ys, count)) &
                      kNotFiniteBit) != 0;
    }
    if (marks == 0 && (exponents & kNotFiniteBit) == 0 && !yNotFinite) {
        std::fill_n(outcomes, count, BlockOutcome::Value);
        return true;
    }
    const BlockOutcome failed = s.raiseErrors ? BlockOutcome::Hole : BlockOutcome::Exact;
    const auto write = yNotFinite ? &WriteOutcomes<true> : &WriteOutcomes<false>;
    write(result, ys, s.domainError.data(), s.declined.data(), failed, count, outcomes);
    if (range != nullptr) s.loops->copyValuesInRange(result, outcomes, count, values, *range);
    return false;
}
