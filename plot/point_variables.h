#pragma once
// Where a point's coordinates go: to the variables named x and y (in any letter case), so that a
// result never depends on which other variables the engine happens to know.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/expression.h"

// The engine's variables named x and y, found without regard to letter case; null where the
// engine has none, so that such a coordinate is not bound. None is created.
struct PointVariables {
    explicit PointVariables(CExpression& engine);
    std::shared_ptr<CVariable> x, y;
};

// The names of the engine's variables other than x and y (in any letter case), as the engine
// holds them: what a point leaves unbound. The engine keeps the variables of every text it
// compiled, so give it one that compiled only the text in question.
std::vector<std::string> NamesNotXOrY(CExpression& engine);

// Sets x and y where the engine has them (every other variable keeps its value) and evaluates.
DynValue ValueAtPoint(CExpression& engine, const PointVariables& vars, const DynValue& x,
                      const DynValue& y);

// The same as a number: nullopt where the engine reports an error (which is then cleared) or the
// result is no number.
std::optional<double> EvaluatePoint(CExpression& engine, const PointVariables& vars, double x,
                                    double y);
