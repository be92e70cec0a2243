/*
 * Folds a thrown EngineError and a nonzero ErrorCode into one false result.
 */
#include "window/explore_engine.h"

#include "engine/expression.h"

bool CompileForExploring(CExpression& engine, const std::string& text) {
    try {
        engine.SetExpression(text);
    } catch (const EngineError&) {
        return false;
    }
    return engine.ErrorCode() == 0;
}
