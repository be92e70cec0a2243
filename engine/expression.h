#pragma once
// Part of the engine's public interface. CExpression: compiles an expression text into a postfix
// program and evaluates it with values for its variables. Errors are reported as state (ErrorCode,
// ErrorDescription, ErrorPos); only the compiler's capacity and literal failures are raised, as
// EngineError. Its program, compiler and variable list are the engine's own (ExpressionState).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/dyn_value.h"
#include "engine/engine_error.h"
#include "engine/error_state.h"
#include "engine/variable.h"

struct ExpressionState;

class CExpression {
  public:
    CExpression();
    ~CExpression();
    // A moved-from object may only be assigned to or destroyed.
    CExpression(CExpression&&) noexcept;
    CExpression& operator=(CExpression&&) noexcept;

    DynValue DefaultValue;    // the result of an evaluation that fails
    bool RaiseErrors = true;  // a failing step also sets ErrorCode 5 and names the failure
    bool AutoCreateVariables = true;

    const std::string& Expression() const { return expression_; }
    // Stores the text unchanged and compiles it; may raise EngineError.
    void SetExpression(std::string_view newValue);

    int32_t ErrorCode() const { return error_.code; }
    const std::string& ErrorDescription() const { return error_.description; }
    int32_t ErrorPos() const { return error_.pos; }
    void ClearError();

    std::shared_ptr<CVariable> Variable(const DynValue& varName, bool createIfNeeded);
    int32_t AddVariable(std::shared_ptr<CVariable> newVar);
    int32_t VariablesCount() const;

    // Binds the values to the variables in name order, then evaluates. Never raises.
    DynValue Value(std::span<const DynValue> vars);
    DynValue Value(std::initializer_list<DynValue> vars = {}) {
        return Value(std::span<const DynValue>(vars.begin(), vars.size()));
    }

    // Compiles expr, binds the values and evaluates; raises what compiling raises, and Overflow for
    // more than 32,768 values.
    DynValue Evaluate(std::string_view expr, std::span<const DynValue> vars);
    DynValue Evaluate(std::string_view expr, std::initializer_list<DynValue> vars = {}) {
        return Evaluate(expr, std::span<const DynValue>(vars.begin(), vars.size()));
    }
    template <typename... Values>
    requires(sizeof...(Values) > 0 && (std::is_constructible_v<DynValue, Values> && ...)) DynValue
        Evaluate(std::string_view expr, Values&&... values) {
        const DynValue list[] = {DynValue(std::forward<Values>(values))...};
        return Evaluate(expr, std::span<const DynValue>(list));
    }

    // The compiled program as text, each entry preceded by one blank; "" while in error.
    std::string RPNExpression() const;

    // An independent object in the same state: the text, the compiled program, the settings, the
    // error state and new records for the variables with their values. A reference to one of this
    // object's variables refers to the clone's own record in the clone. Evaluating the clone gives
    // what evaluating this object gives; the two can be used from different threads.
    CExpression Clone() const;

  private:
    friend class CBlockEvaluator;

    void BindValues(std::span<const DynValue> vars);
    DynValue Run();

    std::string expression_;
    ErrorState error_;
    std::unique_ptr<ExpressionState> state_;
};
