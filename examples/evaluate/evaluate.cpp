// Compiles f(x,y), from the first argument or a default, and prints its value at a few points.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/expression.h"

int main(int argc, char** argv) {
    const std::string text = argc > 1 ? argv[1] : "sin(x) * cos(y)";

    CExpression f;
    // Made before compiling, so that x and y are set by name whichever of them f uses.
    const std::shared_ptr<CVariable> x = f.Variable("x", true);
    const std::shared_ptr<CVariable> y = f.Variable("y", true);
    try {
        f.SetExpression(text);
    } catch (const EngineError& e) {  // a literal out of range, too long or too deep a text
        std::fprintf(stderr, "\"%s\": %s\n", text.c_str(), e.what());
        return 1;
    }
    if (f.ErrorCode() != 0) {
        std::fprintf(stderr, "\"%s\": %s at position %d\n", text.c_str(),
                     f.ErrorDescription().c_str(), f.ErrorPos());
        return 1;
    }

    for (double xValue : {-1.0, 0.0, 1.0}) {
        for (double yValue : {0.0, 0.5}) {
            x->Value = xValue;
            y->Value = yValue;
            const DynValue z = f.Value();
            if (f.ErrorCode() != 0) {
                // A point outside the function's domain: report it and go on.
                std::printf("f(%g, %g): %s\n", xValue, yValue, f.ErrorDescription().c_str());
                f.ClearError();
            } else if (const std::optional<double> number = z.ToDouble()) {
                std::printf("f(%g, %g) = %.6g\n", xValue, yValue, *number);
            } else {
                std::printf("f(%g, %g): not a number\n", xValue, yValue);
            }
        }
    }
    return 0;
}
