// The readouts under the pointer: the function's value over the plot, the level over the legend.
#include <cmath>

#include "engine/expression.h"
#include "plot/number_reading.h"
#include "plot/point_variables.h"
#include "rules/grid_fields.h"
#include "window/frm_zephyl.h"
#include "window/probe_caption.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/text_box.h"

// The function at the pointer, from a fresh compile of the text as it stands (not trimmed); none
// when it does not compile, the engine reports an error, or the result is not a number.
std::optional<double> FrmZephyl::ProbeValue(float X, float Y) {
    const std::shared_ptr<CExpression> engine = Engine();
    if (CompileExpression(*engine, TxtExpression->Text())) return std::nullopt;
    const DynValue z = ValueAtPoint(*engine, PointVariables(*engine), DynValue(X), DynValue(Y));
    if (engine->ErrorCode() != 0) return std::nullopt;
    const std::optional<double> value = z.ToDouble();
    if (!value || std::isnan(*value)) return std::nullopt;
    return value;
}

void FrmZephyl::Picture1_MouseMove(int, int, float X, float Y) {
    LblChart->SetCaption(ProbeCaption(X, Y, ProbeValue(X, Y)));
}

void FrmZephyl::Piccolor_MouseMove(int, int, float, float Y) {
    if (const auto level = CountOf(Y)) Label7->SetCaption("Level " + std::to_string(*level));
}
