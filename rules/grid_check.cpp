#include "rules/grid_check.h"

#include <cmath>

#include "plot/number_reading.h"
#include "rules/echoed_text.h"

namespace {

// A spacing the fields' linkage could not compute (a range beyond single precision) shows as a
// text that is no number ("inf"). A finite spacing and minimum keep every line finite, as the
// spacing is at most the range.
bool FiniteNumbers(const AxisReading& axis) {
    const std::optional<double> shown = ParseWholeNumber(axis.spacingText);
    return std::isfinite(axis.minimum) &&
           (axis.spacingText.empty() || (shown && std::isfinite(*shown)));
}

// The spacing field as the message quotes it; only the window can leave it empty.
std::string ShownSpacing(const std::string& text) {
    return text.empty() ? "the field is empty" : Quoted(text);
}

}  // namespace

std::optional<std::string> AxisProblem(std::string_view name, const AxisReading& axis) {
    if (axis.lines < 1) return std::nullopt;  // an empty grid: nothing is sampled
    const std::string head(name);
    const std::string range =
        "from " + Escaped(axis.minimumText) + " to " + Escaped(axis.maximumText);
    if (!FiniteNumbers(axis)) {
        return head + ": the range " + range +
               " is too wide to space its lines (the spacing shows " + Quoted(axis.spacingText) +
               "); use a narrower range";
    }
    if (axis.lines > 1 && axis.spacing == 0) {
        return head + ": " + std::to_string(axis.lines) + " lines " + range +
               " have a spacing that reads back as 0 (" + ShownSpacing(axis.spacingText) +
               "), which puts every line at the minimum; use fewer lines or a wider range";
    }
    return std::nullopt;
}
