#include "app/apply_options.h"

#include <QCheckBox>
#include <cmath>
#include <string>

#include "plot/number_reading.h"
#include "plot/sampling.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// Minimum, maximum, then # of lines, as typed; the spacing follows from the fields' linkage.
void SetAxis(FrmZephyl& form, int firstField, const AxisFields& axis) {
    const std::string* texts[] = {&axis.minimum, &axis.maximum, nullptr, &axis.lines};
    for (int k = 0; k < 4; ++k) {
        if (texts[k] != nullptr && !texts[k]->empty())
            form.Text1[firstField + k]->SetText(*texts[k]);
    }
}

// One direction's grid: as Calculate reads it, and the texts of the fields it reads.
struct AxisGrid {
    const char* option;
    int16_t lines;
    double minimum, spacing;
    std::string minimumText, maximumText, spacingText;
};

AxisGrid ReadAxis(const FrmZephyl& form, const char* option, int firstField) {
    const GridSettings s = form.ReadGridSettings();
    const bool x = firstField == 0;
    return {option,
            x ? s.xLines : s.yLines,
            x ? s.xMin : s.yMin,
            x ? s.xSpacing : s.ySpacing,
            form.Text1[firstField]->Text(),
            form.Text1[firstField + 1]->Text(),
            form.Text1[firstField + 2]->Text()};
}

// A spacing the fields' linkage could not compute shows as a text that is no number ("inf").
bool FiniteNumbers(const AxisGrid& axis) {
    const std::optional<double> shown = ParseWholeNumber(axis.spacingText);
    const double last = (axis.lines - 1) * axis.spacing + axis.minimum;
    return std::isfinite(axis.minimum) && std::isfinite(last) &&
           (axis.spacingText.empty() || (shown && std::isfinite(*shown)));
}

std::optional<std::string> AxisProblem(const AxisGrid& axis) {
    if (axis.lines < 1) return std::nullopt;  // an empty grid: nothing is sampled
    const std::string range = "from " + axis.minimumText + " to " + axis.maximumText;
    if (!FiniteNumbers(axis)) {
        return std::string(axis.option) + ": the range " + range +
               " is too wide to space its lines (the spacing shows '" + axis.spacingText +
               "'); use a narrower range";
    }
    if (axis.lines > 1 && axis.spacing == 0) {
        return std::string(axis.option) + ": " + std::to_string(axis.lines) + " lines " + range +
               " have a spacing that reads back as 0 ('" + axis.spacingText +
               "'), which puts every line at the minimum; use fewer lines or a wider range";
    }
    return std::nullopt;
}

}  // namespace

void ApplyOptions(FrmZephyl& form, const CommandLineOptions& o) {
    if (o.scheme) form.CmbColorSchemes->SetListIndex(*o.scheme);
    if (o.mix) form.CmbMix->SetListIndex(*o.mix);
    if (o.levels) {
        form.TxtLevels->SetText(std::to_string(*o.levels));
        form.TxtLevels_LostFocus();  // as when the user leaves the field
    }
    if (o.equation) form.CmbEquations->SetListIndex(*o.equation);
    if (o.expression) form.TxtExpression->SetText(*o.expression);
    if (o.x) SetAxis(form, 0, *o.x);
    if (o.y) SetAxis(form, 4, *o.y);
    if (o.logScale) form.Chklogged->setChecked(true);
    // What the hole colour's handler does once the colour dialog has given its colour.
    if (o.holeColor) form.PicHoleColor->SetBackColor(*o.holeColor);
}

std::optional<std::string> GridProblem(const FrmZephyl& form) {
    if (auto problem = AxisProblem(ReadAxis(form, "--x", 0))) return problem;
    return AxisProblem(ReadAxis(form, "--y", 4));
}
