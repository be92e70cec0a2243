// The window's settings as one Setup, and a Setup put back into the controls.
#include <QCheckBox>

#include "plot/color_presets.h"
#include "setup/setup.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// A list with nothing selected (which no user can leave it in) is read as its first item.
int SelectedIndex(const DropDownList& list, int count) {
    const int index = list.ListIndex();
    return index >= 0 && index < count ? index : 0;
}

// The exploring view once opened; none before the menu exists.
ExploreView* ExplorerOf(const PlotMenu* menu) {
    return menu != nullptr ? menu->Explorer() : nullptr;
}

}  // namespace

Setup FrmZephyl::CurrentSetup() const {
    Setup setup;
    setup.expression = TxtExpression->Text();
    for (int i = 0; i < kGridFieldCount; ++i) setup.gridFields[i] = Text1[i]->Text();
    setup.logScale = Chklogged->isChecked();
    setup.holeColor = PicHoleColor->BackColor();
    setup.levels = TxtLevels->Text();
    setup.scheme = SelectedIndex(*CmbColorSchemes, kSchemeCount);
    setup.fromMap = colorMap_ != nullptr;
    setup.mapReversed = colorMap_ != nullptr && colorMapReversed_;
    setup.mix =
        static_cast<MixMode>(SelectedIndex(*CmbMix, static_cast<int>(MixingModeNames().size())));
    for (int k = 0; k < kAnchorCount; ++k) setup.anchors[k] = pic1[k]->BackColor();
    setup.figure = FigureChoices();
    setup.surface = SurfaceChoice();
    setup.parameters = HeldParameters();
    return setup;
}

SurfaceAngles FrmZephyl::SurfaceChoice() const {
    const ExploreView* view = ExplorerOf(plotMenu);
    return view != nullptr ? view->Angles() : surfaceChoice_;
}

void FrmZephyl::SetSurfaceChoice(const SurfaceAngles& angles) {
    surfaceChoice_ = angles;
    if (ExploreView* view = ExplorerOf(plotMenu)) view->SetAngles(angles);
}

ParameterSet FrmZephyl::HeldParameters() const {
    const ExploreView* view = ExplorerOf(plotMenu);
    return view != nullptr ? view->Parameters() : heldParameters_;
}

FigureSettings FrmZephyl::FigureChoices() const {
    const ExploreView* view = ExplorerOf(plotMenu);
    return view != nullptr ? view->Figure() : figureChoices_;
}

void FrmZephyl::SetFigureChoices(const FigureSettings& figure) {
    figureChoices_ = figure;
    if (ExploreView* view = ExplorerOf(plotMenu)) view->SetFigure(figure);
}

void FrmZephyl::ApplySetup(const Setup& setup) {
    // The scheme first: its handler resets the levels and sets its mode and anchors, which the
    // setup's own then replace, unless the levels are the map's, as choosing it left them.
    CmbColorSchemes->SetListIndex(setup.scheme);
    if (setup.fromMap && colorMap_ != nullptr) {
        if (setup.mapReversed) CmdReverse_Click();
    } else {
        CmbMix->SetListIndex(ListIndexOf(setup.mix));  // which ends a map
        for (int k = 0; k < kAnchorCount; ++k) pic1[k]->SetBackColor(setup.anchors[k]);
        ColorScale();
    }
    TxtLevels->SetText(setup.levels);
    TxtLevels_LostFocus();  // as when the user leaves the field
    TxtExpression->SetText(setup.expression);
    ApplyGridFields(setup.gridFields);
    Chklogged->setChecked(setup.logScale);
    // What the hole colour's handler does once the colour dialog has given its colour.
    PicHoleColor->SetBackColor(setup.holeColor);
    Q_EMIT ColorsChanged();
    SetFigureChoices(setup.figure);
    SetSurfaceChoice(setup.surface);
    heldParameters_ = setup.parameters;
    if (ExploreView* view = ExplorerOf(plotMenu)) view->SetParameters(setup.parameters);
}

// Each direction as a user types it: minimum, maximum and # of lines (the spacing follows), then
// the spacing where it was typed (the # of lines follows). The fields then hold the setup's texts
// exactly, with the linkage held, since the Calculate command reads minimum, spacing and # of
// lines as they stand: a spacing the window wrote shows 4 decimals, and lines recounted from it
// may differ by one from the lines it came from.
void FrmZephyl::ApplyGridFields(const std::array<std::string, kGridFieldCount>& texts) {
    for (const GridField first : {kXMin, kYMin}) {
        const int minimum = first, maximum = first + 1, spacing = first + 2, lines = first + 3;
        for (const int field : {minimum, maximum, lines}) Text1[field]->SetText(texts[field]);
        if (Text1[spacing]->Text() != texts[spacing]) Text1[spacing]->SetText(texts[spacing]);
    }
    updatingFields = true;
    for (int i = 0; i < kGridFieldCount; ++i) {
        if (Text1[i]->Text() != texts[i]) Text1[i]->SetText(texts[i]);
    }
    updatingFields = false;
}
