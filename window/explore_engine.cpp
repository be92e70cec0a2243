#include "window/explore_engine.h"

#include <cmath>

#include "engine/expression.h"

bool CompileForExploring(CExpression& engine, const std::string& text) {
    engine.Variable(DynValue("x"), true);
    engine.Variable(DynValue("y"), true);
    try {
        engine.SetExpression(text);
    } catch (const EngineError&) {
        return false;
    }
    return engine.ErrorCode() == 0;
}

std::optional<double> ValueByName(CExpression& engine, double x, double y) {
    for (const auto& [name, value] : {std::pair{"x", x}, std::pair{"y", y}}) {
        if (const auto variable = engine.Variable(DynValue(name), false)) {
            variable->Value = DynValue(value);
        }
    }
    const DynValue z = engine.Value({});
    if (engine.ErrorCode() != 0) {
        engine.ClearError();
        return std::nullopt;
    }
    const std::optional<double> value = z.ToDouble();
    if (!value || std::isnan(*value)) return std::nullopt;
    return value;
}
