#include "plot/point_variables.h"

#include <cmath>

PointVariables::PointVariables(CExpression& engine)
    : x(engine.Variable(DynValue("x"), false)), y(engine.Variable(DynValue("y"), false)) {}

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
        engine.ClearError();
        return std::nullopt;
    }
    // Nearly every result is a double; the general conversion is for the rest.
    std::optional<double> z =
        result.Kind() == DynKind::Double ? std::optional(result.AsDouble()) : result.ToDouble();
    if (!z || std::isnan(*z)) return std::nullopt;
    return z;
}
