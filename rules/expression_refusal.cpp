#include "rules/expression_refusal.h"

std::string CompileErrorDetail(const CExpression& engine) {
    if (engine.ErrorPos() <= 0) return engine.ErrorDescription();
    return "position " + std::to_string(engine.ErrorPos()) + ": " + engine.ErrorDescription();
}

std::string RaisedCompileErrorDetail(const EngineError& error) {
    switch (error.Kind()) {
        case EngineErrorKind::Overflow:
            return "a number in it is out of range";
        case EngineErrorKind::ConversionFailure:
            return "a number in it cannot be read";
        case EngineErrorKind::IndexOutOfRange:
            return "it is too long or nested too deeply";
    }
    return error.what();
}

std::optional<CompileFault> CompileText(CExpression& engine, const std::string& text) {
    try {
        engine.SetExpression(text);
    } catch (const EngineError& error) {
        return CompileFault{RaisedCompileErrorDetail(error), 0, ExpressionHints(text)};
    }
    if (engine.ErrorCode() == 0) return std::nullopt;
    return CompileFault{CompileErrorDetail(engine), engine.ErrorPos(), ExpressionHints(text)};
}

std::vector<std::string> ExpressionHints(const std::string&) { return {}; }
