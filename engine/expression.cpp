#include "engine/expression.h"

#include <algorithm>

#include "engine/evaluator.h"
#include "engine/listing.h"

void CExpression::SetExpression(std::string_view newValue) {
    expression_.assign(newValue);
    fast_.Clear();
    Compile(expression_, AutoCreateVariables, variables_, program_, error_);
    if (error_.code == 0) fast_.Build(program_);
}

void CExpression::ClearError() {
    error_.code = 0;
    error_.description.clear();
    error_.pos = 0;
}

std::shared_ptr<CVariable> CExpression::Variable(const DynValue& varName, bool createIfNeeded) {
    return variables_.Variable(varName, createIfNeeded);
}

int32_t CExpression::AddVariable(std::shared_ptr<CVariable> newVar) {
    return variables_.AddVariable(std::move(newVar));
}

void CExpression::BindValues(std::span<const DynValue> vars) {
    const size_t count = std::min(vars.size(), static_cast<size_t>(variables_.Count()));
    for (size_t k = 0; k < count; ++k) {
        // A value given by reference is read now; one that cannot be read is skipped.
        const DynValue* value = vars[k].Resolve();
        if (value != nullptr) variables_.At(static_cast<int32_t>(k + 1)).Value = *value;
    }
}

DynValue CExpression::Value(std::span<const DynValue> vars) {
    if (expression_.empty() || error_.code != 0) return DynValue();
    BindValues(vars);
    return Run();
}

DynValue CExpression::Run() {
    double fast = 0;
    if (fast_.Run(fast)) return DynValue(fast);
    DynValue result;
    const EvalOutcome outcome = RunProgram(program_, result);
    if (outcome.Succeeded()) return result;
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
    return Value({});
}

std::string CExpression::RPNExpression() const {
    if (expression_.empty() || error_.code != 0) return "";
    return ProgramListing(program_);
}

CExpression CExpression::Clone() const {
    CExpression clone;
    clone.RaiseErrors = RaiseErrors;
    clone.AutoCreateVariables = AutoCreateVariables;
    clone.expression_ = expression_;
    clone.error_.code = error_.code;
    clone.error_.description.assign(error_.description);  // keeps the reserved room
    clone.error_.pos = error_.pos;
    clone.variables_ = variables_.CopyWithNewRecords();
    clone.DefaultValue = variables_.WithCounterpart(DefaultValue, clone.variables_);
    clone.program_.rpnOp = program_.rpnOp;
    clone.program_.rpnCount = program_.rpnCount;
    clone.program_.rpnArg.reserve(program_.rpnArg.size());
    for (const DynValue& operand : program_.rpnArg) {
        clone.program_.rpnArg.push_back(variables_.WithCounterpart(operand, clone.variables_));
    }
    if (!fast_.Empty()) clone.fast_.Build(clone.program_);
    return clone;
}
