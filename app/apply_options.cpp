#include "app/apply_options.h"

#include <QCheckBox>
#include <QFile>
#include <string>
#include <utility>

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

// The figures' and the exploring view's own settings, over the setup's as the other options are;
// labels alone draw the lines at the bands' edges.
void ApplyFigureOptions(FrmZephyl& form, const CommandLineOptions& o) {
    FigureSettings figure = form.FigureChoices();
    if (o.contours) figure.contours = o.contours;
    if (o.contourLabels) {
        figure.contourLabels = true;
        if (!figure.contours) figure.contours = ContourChoice{};
    }
    if (o.zrange) figure.colorRange = *o.zrange;
    form.SetFigureChoices(figure);
    if (o.view) form.SetSurfaceChoice(*o.view);
}

}  // namespace

void ApplyOptions(FrmZephyl& form, const CommandLineOptions& o) {
    if (o.setup) form.ApplySetup(*o.setup);  // first, so that every other option overrides it
    // As the window's Open Setup: the caption names it, and Save Setup writes to it.
    if (o.setupFileOpened)
        form.SetSetupFile(QFile::decodeName(QByteArray::fromStdString(*o.setupFile)));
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
    ApplyFigureOptions(form, o);
}

std::optional<std::string> GridProblem(const FrmZephyl& form) {
    return form.GridProblem("--x", "--y");
}
