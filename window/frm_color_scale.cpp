// ColorScale: the level colour tables from the colour page, and the legend painted from them.
#include "window/frm_zephyl.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/event_pump.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

void FrmZephyl::ColorScale() {
    const LevelCountChoice choice = ChooseLevelCount(TxtLevels->Text());
    if (choice.resetText) TxtLevels->SetText("100");
    const int mixMode = CmbMix->ListIndex();
    std::array<int32_t, 5> anchors{};
    for (size_t k = 0; k < anchors.size(); ++k) anchors[k] = pic1[k]->BackColor();
    if (colorMap_ != nullptr) {
        FillLevelTablesFromMap(levelTables_, choice.count, *colorMap_, colorMapReversed_);
    } else {
        FillLevelTables(levelTables_, choice.count, mixMode, anchors);
    }
    PaintLegend(choice.count);
    Q_EMIT ColorsChanged();
}

// Level 1 is the bottom band, level n the top one; a band painted later covers the shared edge.
void FrmZephyl::PaintLegend(int16_t n) {
    Piccolor->SetScale(0, n, 1, -n);
    for (int16_t k = 1; k <= n; ++k) Piccolor->FillBox(0, k - 1, 1, k, LevelColor(levelTables_, k));
    ProcessPendingEvents();
    Piccolor->Refresh();
    repaint();
}
