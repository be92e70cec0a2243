/*
 * Binds a point to the engine's x and y and evaluates the compiled expression there.
 * PointVariables looks the two up once and holds on to them, so that evaluating many points needs
 * no search by name. EvaluatePoint goes through ValueAtPoint and turns errors and NaN into
 * nullopt.
 */
#include "plot/point_variables.h"

#include <cmath>

#include "engine/ascii_case.h"

PointVariables::PointVariables(CExpression& engine)
    : x(engine.Variable(DynValue("x"), false)), y(engine.Variable(DynValue("y"), false)) {}

std::vector<std::string> NamesNotXOrY(CExpression& engine) {
    std::vector<std::string> names;
    // Positions count from 1; a number as key picks by position, a string by name.
    for (int32_t k = 1; k <= engine.VariablesCount(); ++k) {
        const std::shared_ptr<CVariable> variable = engine.Variable(DynValue(k), false);
        if (!variable || EqualsIgnoringAsciiCase(variable->Name, "x") ||
            EqualsIgnoringAsciiCase(variable->Name, "y")) {
            continue;
        }
        names.push_back(variable->Name);
    }
    return names;
}

DynValue ValueAtPoint(CExpression& engine, const PointVariables& vars, const DynValue& x,
                      const DynValue& y) {
    if (vars.x) vars.x->Value = x;
    if (vars.y) vars.y->Value = y;
    return engine.Value({});
}

std::optional<double> EvaluatePoint(CExpression& engine, const PointVariables& vars, double x,
                                    double y) {
    const DynValue result = ValueAtPoint(engine, vars, DynValue(x), DynValue(y));
    if (engine.ErrorCode() != 0) {
        // Cleared so that the next point does not start in error.
        engine.ClearError();
        return std::nullopt;
    }
    // Nearly every result is a double; the general conversion is for the rest.
    std::optional<double> z =
        result.Kind() == DynKind::Double ? std::optional(result.AsDouble()) : result.ToDouble();
    if (!z || std::isnan(*z)) return std::nullopt;
    return z;
}
