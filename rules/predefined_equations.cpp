/*
 * Keeps the equations in one table, built on the first call and then shared by reference. The
 * views point at string literals, so they stay valid for the whole run. Range limits are texts,
 * not numbers, because they are written out unchanged.
 */
#include "rules/predefined_equations.h"

const std::array<PredefinedEquation, 12>& PredefinedEquations() {
    static const std::array<PredefinedEquation, 12> equations{{
        {"Sin(x^2 + Y^2) / (x^2 + Y^2)", std::nullopt},
        {"COS(SIN(X*Y)) + SIN(COS(X/Y))", GridRange{"1", "3", "1", "3"}},
        {"3*X*Y - X*X*X - Y*Y*Y", std::nullopt},
        {"((Y*Y <=1) + (X*X >1)) * SIN(X-Y)", std::nullopt},
        {"COS(4*(SIN(X) + COS(Y)))", std::nullopt},
        {"Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)", GridRange{"-1", "1", "1", "4"}},
        {"ACOS(X*Y)", GridRange{"-2", "2", "-2", "2"}},
        {"POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", GridRange{"0", "1", "0", "1"}},
        {"ATAN(POW(X, Y))", GridRange{"0", "2.5", "0", "2.5"}},
        {"SIN(X*Y)", std::nullopt},
        {"COS(X*Y)", std::nullopt},
        {"TAN(X*Y)", std::nullopt},
    }};
    return equations;
}
