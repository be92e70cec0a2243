#include "app/apply_options.h"

#include <QCheckBox>
#include <string>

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
