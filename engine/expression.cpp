/*
 * Turns an expression text into a postfix program and evaluates it over a shared variable list.
 * Setting the text compiles it and, if that gives no error, builds a second, faster form from the
 * same program. An evaluation first binds values to variables by position, then tries the fast
 * form and falls back to the general evaluator. The error state links the calls: while its code is
 * nonzero, nothing is evaluated or listed.
 */
#include "engine/expression.h"

#include <algorithm>

#include "engine/evaluator.h"
#include "engine/expression_state.h"
#include "engine/listing.h"

CExpression::CExpression() : state_(std::make_unique<ExpressionState>()) {}
CExpression::~CExpression() = default;
CExpression::CExpression(CExpression&&) noexcept = default;
CExpression& CExpression::operator=(CExpression&&) noexcept = default;

int32_t CExpression::VariablesCount() const {
    return state_->variables.Count();
}

void CExpression::SetExpression(std::string_view newValue) {
    expression_.assign(newValue);
    // Cleared before compiling, which may throw, so that steps built for the previous text cannot
    // outlive it.
    state_->fast.Clear();
    Compile(expression_, AutoCreateVariables, state_->variables, state_->program, error_);
    if (error_.code == 0) state_->fast.Build(state_->program);
}

void CExpression::ClearError() {
    error_.code = 0;
    error_.description.clear();
    error_.pos = 0;
}

std::shared_ptr<CVariable> CExpression::Variable(const DynValue& varName, bool createIfNeeded) {
    return state_->variables.Variable(varName, createIfNeeded);
}

int32_t CExpression::AddVariable(std::shared_ptr<CVariable> newVar) {
    return state_->variables.AddVariable(std::move(newVar));
}

void CExpression::BindValues(std::span<const DynValue> vars) {
    // Surplus values are ignored and variables without one keep their value: three values for two
    // variables bind the first two.
    const size_t count = std::min(vars.size(), static_cast<size_t>(state_->variables.Count()));
    for (size_t k = 0; k < count; ++k) {
        // A value given by reference is read now; one that cannot be read is skipped.
        const DynValue* value = vars[k].Resolve();
        if (value != nullptr) state_->variables.At(static_cast<int32_t>(k + 1)).Value = *value;
    }
}

DynValue CExpression::Value(std::span<const DynValue> vars) {
    // An error left by an earlier run also stops here, with an empty value rather than
    // DefaultValue.
    if (expression_.empty() || error_.code != 0) return DynValue();
    BindValues(vars);
    return Run();
}

DynValue CExpression::Run() {
    double fast = 0;
    // The fast form declines, for example, when a variable is not a finite double; the general
    // evaluator then starts afresh and settles the result or error.
    if (state_->fast.Run(fast)) return DynValue(fast);
    DynValue result;
    const EvalOutcome outcome = RunProgram(state_->program, result);
    if (outcome.Succeeded()) return result;
    // A domain error is recorded even when RaiseErrors is off.
    if (outcome.domainError != nullptr) {
        error_.code = 5;
        error_.description = outcome.domainError;
    } else if (RaiseErrors) {
        error_.code = 5;
        error_.description = StatusText(outcome.failure);
    }
    return DefaultValue;
}

DynValue CExpression::Evaluate(std::string_view expr, std::span<const DynValue> vars) {
    SetExpression(expr);
    if (expression_.empty() || error_.code != 0) return DynValue();
    // Binding counts values in a signed 16-bit integer.
    if (vars.size() > 32768) throw EngineError(EngineErrorKind::Overflow);
    BindValues(vars);
    // The empty list binds nothing, so the values just bound stay.
    return Value({});
}

std::string CExpression::RPNExpression() const {
    if (expression_.empty() || error_.code != 0) return "";
    return ProgramListing(state_->program);
}

CExpression CExpression::Clone() const {
    const ExpressionState& from = *state_;
    CExpression clone;
    ExpressionState& to = *clone.state_;
    clone.RaiseErrors = RaiseErrors;
    clone.AutoCreateVariables = AutoCreateVariables;
    clone.expression_ = expression_;
    clone.error_.code = error_.code;
    clone.error_.description.assign(error_.description);  // keeps the reserved room
    clone.error_.pos = error_.pos;
    // Copied first, because the counterparts looked up below are records in this new list.
    to.variables = from.variables.CopyWithNewRecords();
    clone.DefaultValue = from.variables.WithCounterpart(DefaultValue, to.variables);
    to.program.rpnOp = from.program.rpnOp;
    to.program.rpnCount = from.program.rpnCount;
    to.program.rpnArg.reserve(from.program.rpnArg.size());
    for (const DynValue& operand : from.program.rpnArg) {
        to.program.rpnArg.push_back(from.variables.WithCounterpart(operand, to.variables));
    }
    // Rebuilt, not copied: the fast form holds pointers to variable records and must read the
    // clone's own.
    if (!from.fast.Empty()) to.fast.Build(to.program);
    return clone;
}
