#pragma once
// Where a point's coordinates go: to the variables named x and y (in any letter case), so that a
// result never depends on which other variables the engine happens to know.
#include <memory>

#include "engine/expression.h"

class PointVariables {
  public:
    // Looks the two variables up in the compiled engine; creates none.
    explicit PointVariables(CExpression& engine);

    // Sets x and y where the engine has them (every other variable keeps its value) and
    // evaluates.
    DynValue ValueAt(const DynValue& x, const DynValue& y);

  private:
    CExpression& engine_;
    std::shared_ptr<CVariable> x_, y_;
};
