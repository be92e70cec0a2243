// Construction, the start-up, the pre-defined equations, the levels field, the pointer resets
// and the unload.
#include "window/frm_zephyl.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include "engine/expression.h"
#include "plot/color_presets.h"
#include "rules/grid_fields.h"
#include "rules/predefined_equations.h"
#include "window/plot_menu.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/text_box.h"
#include "window/toolkit/twips.h"

namespace {

constexpr std::string_view kLegendHint = "Click on picture boxes to customize colors";
constexpr int kStartEquation = 6;  // "ACOS(X*Y)"

}  // namespace

FrmZephyl::FrmZephyl() : QWidget(nullptr) {
    CreateWindowControls();
    ConnectHandlers();
    // The menu needs Picture1, so the controls come first. Its callbacks read the last grid and
    // setup when called, so both may still be empty here.
    plotMenu = new PlotMenu(
        PlotMenuHost{this, Picture1, [this] { return lastGrid_; },
                     [this]() -> const std::optional<Setup>& { return lastSetup_; },
                     [this] { MnuOpenSetup_Click(); }, [this] { MnuSaveSetup_Click(); },
                     [this] { MnuSaveSetupAs_Click(); }, ExplorerLink()});
    Form_Load();
}

FrmZephyl::~FrmZephyl() = default;

void FrmZephyl::Form_Load() {
    // The mixing modes go in before a scheme is selected, because the scheme's handler selects its
    // own mode in CmbMix.
    for (std::string_view mode : MixingModeNames()) CmbMix->AddItem(mode);
    for (std::string_view scheme : SchemeNames()) CmbColorSchemes->AddItem(scheme);
    CmbColorSchemes->SetListIndex(0);
    // Boxes always replace what lies under them: the picture box knows no other draw mode.
    for (const PredefinedEquation& equation : PredefinedEquations()) {
        CmbEquations->AddItem(equation.text);
    }
    CmbEquations->SetListIndex(kStartEquation);
    // Set after the equation has filled in the range, so that Text1_Change can derive the spacing:
    // a range of 10 with 100 lines gives 10 / 99, about 0.101.
    Text1[kXLines]->SetText("100");
    Text1[kYLines]->SetText("100");
}

void FrmZephyl::CmbEquations_Click() {
    const int index = CmbEquations->ListIndex();
    if (index < 0) return;
    TxtExpression->SetText(CmbEquations->ItemText(index));
    // The default range goes in first, so an equation without its own does not inherit the
    // previous one's. Each write runs Text1_Change; a minimum momentarily not below its maximum
    // just blanks the spacing until the next write.
    Text1[kXMin]->SetText("-5");
    Text1[kXMax]->SetText("5");
    Text1[kYMin]->SetText("-5");
    Text1[kYMax]->SetText("5");
    const auto& range = PredefinedEquations().at(index).range;
    if (!range) return;
    Text1[kXMin]->SetText(range->xMin);
    Text1[kXMax]->SetText(range->xMax);
    Text1[kYMin]->SetText(range->yMin);
    Text1[kYMax]->SetText(range->yMax);
}

void FrmZephyl::TxtLevels_KeyPress(int16_t& KeyAscii) {
    // 13 is the Enter key, which applies the levels without leaving the field.
    if (KeyAscii == 13) ColorScale();
}

void FrmZephyl::TxtLevels_LostFocus() {
    ColorScale();
}

void FrmZephyl::Form_MouseMove(int, int, float, float) {
    if (!LblChart->Caption().empty()) LblChart->SetCaption("");
}

void FrmZephyl::SSTab1_MouseMove(int, int, float, float) {
    if (!LblChart->Caption().empty()) LblChart->SetCaption("");
    // Puts the hint back after Piccolor_MouseMove has replaced it with a level number.
    if (Label7->Caption() != kLegendHint) Label7->SetCaption(kLegendHint);
}

void FrmZephyl::Form_Unload() {
    exprEngine.reset();
}

void FrmZephyl::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position() * kTwipsPerPixel;
    Form_MouseMove(0, 0, static_cast<float>(p.x()), static_cast<float>(p.y()));
    QWidget::mouseMoveEvent(event);
}

void FrmZephyl::closeEvent(QCloseEvent* event) {
    // During a run the close is refused, so the engine is not released until a later close finds
    // no run.
    if (CloseAfterTheRun()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}
