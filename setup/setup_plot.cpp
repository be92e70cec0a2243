/*
 * Turns a setup's texts and choices into the inputs of a plot. Both functions build a fresh value
 * from the setup alone, and the maximum fields play no part in the grid settings.
 */
#include "setup/setup_plot.h"

#include "plot/color_maps.h"
#include "plot/color_presets.h"
#include "plot/number_reading.h"

namespace {

int16_t LinesOf(const std::string& text) {
    return CountOf(LeadingNumber(text)).value_or(0);
}

}  // namespace

GridSettings GridSettingsOf(const Setup& setup) {
    const auto& fields = setup.gridFields;
    GridSettings s;
    s.xLines = LinesOf(fields[kXLines]);
    s.yLines = LinesOf(fields[kYLines]);
    s.xSpacing = LeadingNumber(fields[kXSpacing]);
    s.ySpacing = LeadingNumber(fields[kYSpacing]);
    s.xMin = LeadingNumber(fields[kXMin]);
    s.yMin = LeadingNumber(fields[kYMin]);
    s.logScale = setup.logScale;
    return s;
}

LevelTables LevelTablesOf(const Setup& setup) {
    const int16_t count = ChooseLevelCount(setup.levels).count;
    LevelTables tables;
    // The pointer is also null when the scheme is no colour map, so that case falls back to the
    // anchors.
    const ColorMap* map = setup.fromMap ? ColorMapAt(setup.scheme) : nullptr;
    if (map != nullptr) {
        FillLevelTablesFromMap(tables, count, *map, setup.mapReversed);
    } else {
        FillLevelTables(tables, count, ListIndexOf(setup.mix), setup.anchors);
    }
    return tables;
}
