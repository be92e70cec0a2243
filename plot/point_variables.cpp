#include "plot/point_variables.h"

PointVariables::PointVariables(CExpression& engine)
    : x(engine.Variable(DynValue("x"), false)), y(engine.Variable(DynValue("y"), false)) {}

DynValue ValueAtPoint(CExpression& engine, const PointVariables& vars, const DynValue& x,
                      const DynValue& y) {
    if (vars.x) vars.x->Value = x;
    if (vars.y) vars.y->Value = y;
    return engine.Value({});
}
