/*
 * Joins the pointer's coordinates and an optional value into one line, where an empty optional
 * reads as undefined.
 */
#include "window/probe_caption.h"

#include "engine/number_text.h"
#include "rules/num_string.h"

std::string ProbeCaption(float X, float Y, std::optional<double> z) {
    const std::string position = "x = " + NumberText(X) + ", y = " + NumberText(Y);
    return position + ", z = " + (z ? NumString(*z, 0, 0) : "undefined");
}
