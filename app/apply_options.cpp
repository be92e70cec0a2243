#include "app/apply_options.h"

#include <QCheckBox>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "app/echoed_text.h"
#include "plot/number_reading.h"
#include "plot/sampling.h"
#include "rules/grid_fields.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// Minimum, maximum, then # of lines, as typed; the spacing follows from the fields' linkage.
void SetAxis(FrmZephyl& form, GridField minimum, GridField maximum, GridField lines,
             const AxisFields& axis) {
    const std::pair<GridField, const std::string*> texts[] = {
        {minimum, &axis.minimum}, {maximum, &axis.maximum}, {lines, &axis.lines}};
    for (const auto& [field, text] : texts) {
        if (!text->empty()) form.Text1[field]->SetText(*text);
    }
}

// One direction's grid: as Calculate reads it, and the texts of the fields it reads.
struct AxisGrid {
    const char* option;
    int16_t lines;
    double minimum, spacing;
    std::string minimumText, maximumText, spacingText;
};

// The texts of the minimum, maximum and spacing fields beside the numbers Calculate reads.
AxisGrid ReadAxis(const FrmZephyl& form, const char* option, const std::array<GridField, 3>& fields,
                  int16_t lines, double minimum, double spacing) {
    return {option,
            lines,
            minimum,
            spacing,
            form.Text1[fields[0]]->Text(),
            form.Text1[fields[1]]->Text(),
            form.Text1[fields[2]]->Text()};
}

// A spacing the fields' linkage could not compute (a range beyond single precision) shows as a
// text that is no number ("inf"). A finite spacing and minimum keep every line finite, as the
// spacing is at most the range.
bool FiniteNumbers(const AxisGrid& axis) {
    const std::optional<double> shown = ParseWholeNumber(axis.spacingText);
    return std::isfinite(axis.minimum) &&
           (axis.spacingText.empty() || (shown && std::isfinite(*shown)));
}

std::optional<std::string> AxisProblem(const AxisGrid& axis) {
    if (axis.lines < 1) return std::nullopt;  // an empty grid: nothing is sampled
    const std::string range =
        "from " + Escaped(axis.minimumText) + " to " + Escaped(axis.maximumText);
    if (!FiniteNumbers(axis)) {
        return std::string(axis.option) + ": the range " + range +
               " is too wide to space its lines (the spacing shows " + Quoted(axis.spacingText) +
               "); use a narrower range";
    }
    if (axis.lines > 1 && axis.spacing == 0) {
        return std::string(axis.option) + ": " + std::to_string(axis.lines) + " lines " + range +
               " have a spacing that reads back as 0 (" + Quoted(axis.spacingText) +
               "), which puts every line at the minimum; use fewer lines or a wider range";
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
    if (o.x) SetAxis(form, kXMin, kXMax, kXLines, *o.x);
    if (o.y) SetAxis(form, kYMin, kYMax, kYLines, *o.y);
    if (o.logScale) form.Chklogged->setChecked(true);
    // What the hole colour's handler does once the colour dialog has given its colour.
    if (o.holeColor) form.PicHoleColor->SetBackColor(*o.holeColor);
}

std::optional<std::string> GridProblem(const FrmZephyl& form) {
    const GridSettings s = form.ReadGridSettings();
    const AxisGrid x =
        ReadAxis(form, "--x", {kXMin, kXMax, kXSpacing}, s.xLines, s.xMin, s.xSpacing);
    if (auto problem = AxisProblem(x)) return problem;
    return AxisProblem(
        ReadAxis(form, "--y", {kYMin, kYMax, kYSpacing}, s.yLines, s.yMin, s.ySpacing));
}
