// The colour page: schemes, mixing modes, reversal, anchor colours and the hole colour.
#include "window/frm_zephyl.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

void FrmZephyl::SetAnchors(const ColorPreset& preset) {
    for (size_t k = 0; k < pic1.size(); ++k) {
        if (preset.setsAnchor[k]) pic1[k]->SetBackColor(preset.anchors[k]);
    }
}

// The mode comes first, its handler ending the map before; the buttons then show the map.
void FrmZephyl::ChooseColorMap(const ColorMap& map) {
    CmbMix->SetListIndex(ListIndexOf(MixMode::ThreeColorManual));
    const std::array<int32_t, 5> anchors = MapAnchors(map);
    for (size_t k = 0; k < pic1.size(); ++k) pic1[k]->SetBackColor(anchors[k]);
    colorMap_ = &map;
    colorMapReversed_ = false;
    ColorScale();
}

void FrmZephyl::CmbColorSchemes_Click() {
    TxtLevels->SetText("100");
    colorMap_ = nullptr;
    const int index = CmbColorSchemes->ListIndex();
    if (const ColorMap* map = ColorMapAt(index)) {
        ChooseColorMap(*map);
        return;
    }
    if (index < 0 || index >= static_cast<int>(ColorPresets().size())) return;
    const ColorPreset& preset = ColorPresets()[index];
    if (index == 0) {
        // Rainbow sets its colours before the mode, then runs the mode's handler once more.
        SetAnchors(preset);
        CmbMix->SetListIndex(preset.mixMode);
        CmbMix_Click();
        return;
    }
    // The mode comes first, so that its handler's automatic anchors are overwritten.
    CmbMix->SetListIndex(preset.mixMode);
    SetAnchors(preset);
    ColorScale();
}

void FrmZephyl::CmbMix_Click() {
    colorMap_ = nullptr;  // the levels come from the anchors in the mode chosen
    const int mode = CmbMix->ListIndex();
    for (int k = 0; k < 3; ++k) pic1[k]->setVisible(true);
    if (mode >= 0 && mode < static_cast<int>(MixingModeNames().size())) {
        const std::array<bool, 5> shown = AnchorVisibility(mode);
        for (size_t k = 0; k < pic1.size(); ++k) pic1[k]->setVisible(shown[k]);
    }
    if (mode == ListIndexOf(MixMode::ThreeColorManual)) {
        pic1[3]->SetBackColor(LargerComponents(pic1[0]->BackColor(), pic1[1]->BackColor()));
        pic1[4]->SetBackColor(LargerComponents(pic1[1]->BackColor(), pic1[2]->BackColor()));
    }
    ColorScale();
}

void FrmZephyl::CmdReverse_Click() {
    const int32_t first = pic1[0]->BackColor();
    pic1[0]->SetBackColor(pic1[2]->BackColor());
    pic1[2]->SetBackColor(first);
    const int32_t quarter = pic1[3]->BackColor();
    pic1[3]->SetBackColor(pic1[4]->BackColor());
    pic1[4]->SetBackColor(quarter);
    colorMapReversed_ = !colorMapReversed_;  // the map's ends follow the buttons'
    ColorScale();
}

// Shows the colour dialog starting from colorValue; false when the user cancels.
bool FrmZephyl::ChooseColor(int32_t& colorValue) {
    CDL1.cancelError = true;
    CDL1.color = colorValue;
    CDL1.flags = 3;
    try {
        CDL1.ShowColor();
    } catch (const DialogCancelled&) {
        return false;
    }
    colorValue = CDL1.color;
    return true;
}

void FrmZephyl::pic1_Click(int Index) {
    int32_t color = pic1[Index]->BackColor();
    if (!ChooseColor(color)) return;
    pic1[Index]->SetBackColor(color);
    colorMap_ = nullptr;
    ColorScale();
}

void FrmZephyl::PicHoleColor_Click() {
    int32_t color = PicHoleColor->BackColor();
    if (!ChooseColor(color)) return;
    PicHoleColor->SetBackColor(color);
    Q_EMIT ColorsChanged();
}
