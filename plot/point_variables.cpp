#include "plot/point_variables.h"

PointVariables::PointVariables(CExpression& engine)
    : engine_(engine),
      x_(engine.Variable(DynValue("x"), false)),
      y_(engine.Variable(DynValue("y"), false)) {}

DynValue PointVariables::ValueAt(const DynValue& x, const DynValue& y) {
    if (x_) x_->Value = x;
    if (y_) y_->Value = y;
    return engine_.Value({});
}
