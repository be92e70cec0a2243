// Command1_Click, the Calculate command: checks and compiles the expression, samples it over the
// grid, and paints the level map with the z range under it.
#include <QCheckBox>
#include <QString>
#include <atomic>

#include "engine/expression.h"
#include "plot/number_reading.h"
#include "plot/paint.h"
#include "plot/sampling.h"
#include "rules/expression_refusal.h"
#include "rules/grid_check.h"
#include "rules/grid_fields.h"
#include "rules/num_string.h"
#include "setup/setup_plot.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/refusal_texts.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/event_pump.h"
#include "window/toolkit/input_gate.h"
#include "window/toolkit/message_box.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

constexpr int kMaxExpressionLength = 200;

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// 0 when the text's number does not fit a count.
int16_t CountOrZero(double number) {
    return CountOf(number).value_or(0);
}

QString ProgressCaption(const char* what, int percent) {
    return QStringLiteral("%1 %2 % Done").arg(QLatin1String(what)).arg(percent);
}

// An empty grid or one of holes only has no range to show.
std::string RangeText(const GridResult& grid) {
    if (!HasAnyValue(grid)) return "No point has a value";
    return "Z Maximum = " + NumString(grid.zMax, 0, 0) + "\r\n" +
           "Z Minimum = " + NumString(grid.zMin, 0, 0);
}

}  // namespace

std::shared_ptr<CExpression> FrmZephyl::Engine() {
    if (!exprEngine) exprEngine = std::make_shared<CExpression>();
    return exprEngine;
}

std::optional<std::string> FrmZephyl::CompileExpression(CExpression& engine,
                                                        const std::string& text) {
    if (const std::optional<CompileFault> fault = CompileText(engine, text)) return fault->detail;
    return std::nullopt;
}

std::optional<FrmZephyl::Refusal> FrmZephyl::RefusalOfExpression(CExpression& engine,
                                                                 const std::string& text) {
    const std::optional<CompileFault> fault = CompileText(engine, text);
    if (TxtExpression->text().size() > kMaxExpressionLength) {
        return Refusal{std::string(kExpressionTooLongText)};
    }
    if (fault)
        return Refusal{"Error in expression", fault->detail, engine.ErrorPos(), fault->hints};
    return std::nullopt;
}

GridSettings FrmZephyl::ReadGridSettings() const {
    return GridSettingsOf(CurrentSetup());
}

std::optional<std::string> FrmZephyl::GridProblem(std::string_view xName,
                                                  std::string_view yName) const {
    const GridSettings s = ReadGridSettings();
    const auto axis = [this](int16_t lines, double minimum, double spacing, GridField first) {
        return AxisReading{lines,
                           minimum,
                           spacing,
                           Text1[first]->Text(),
                           Text1[first + 1]->Text(),
                           Text1[first + 2]->Text()};
    };
    if (auto problem = AxisProblem(xName, axis(s.xLines, s.xMin, s.xSpacing, kXMin))) {
        return problem;
    }
    return AxisProblem(yName, axis(s.yLines, s.yMin, s.ySpacing, kYMin));
}

int16_t FrmZephyl::ReadLevelCount() const {
    const std::optional<double> number = ParseWholeNumber(TxtLevels->Text());
    return number ? CountOrZero(*number) : 0;
}

// One Calculate from the start of its sampling to the end of its drawing. Meanwhile the window
// takes no input (what is clicked or typed is dropped) but keeps painting; Esc or the close
// button stops the sampling.
struct FrmZephyl::CalculateRun {
    explicit CalculateRun(FrmZephyl& form)
        : form(form), gate(form, [&form] { form.StopCalculate(); }) {
        form.activeRun_ = this;
    }
    ~CalculateRun() { form.activeRun_ = nullptr; }
    CalculateRun(const CalculateRun&) = delete;
    CalculateRun& operator=(const CalculateRun&) = delete;

    FrmZephyl& form;
    InputGate gate;
    std::atomic<bool> stop{false};
    bool closeRequested = false;
};

void FrmZephyl::StopCalculate() {
    if (activeRun_) activeRun_->stop = true;
}

bool FrmZephyl::CloseAfterTheRun() {
    if (!activeRun_) return false;
    activeRun_->closeRequested = true;
    StopCalculate();
    return true;
}

void FrmZephyl::Command1_Click() {
    if (activeRun_) return;  // pressed by code while a run goes on: dropped, as a click would be
    TxtExpression->SetText(TrimSpaces(TxtExpression->Text()));
    const std::shared_ptr<CExpression> engine = Engine();
    if (const auto refusal = RefusalOfExpression(*engine, TxtExpression->Text())) {
        Refuse(*refusal);
        if (refusal->errorPos > 0) {
            TxtExpression->setFocus();
            TxtExpression->SetSelStartAtByte(refusal->errorPos);
        }
        return;
    }
    if (!runParameters.Empty()) ApplyParameters(*engine, runParameters);
    ColorScale();
    const GridSettings settings = ReadGridSettings();
    const int16_t levelCount = ReadLevelCount();
    if (ExceedsPointLimit(settings.xLines, settings.yLines)) {
        Refuse(
            {"too many data points.  The total number of points cannot exceed 1,000,000 "
             "points.  Please reduce the number of rows or columns."});
        return;
    }
    // Sampled as it stands, such a grid would give a blank plot.
    if (const auto problem = GridProblem("X-direction", "Y-direction")) {
        Refuse({"The grid cannot be sampled", *problem});
        return;
    }
    if (SampleAndDraw(*engine, settings, levelCount)) close();
}

// True when the window was asked to close meanwhile.
bool FrmZephyl::SampleAndDraw(CExpression& engine, const GridSettings& settings,
                              int16_t levelCount) {
    const QString captionBefore = windowTitle();
    CalculateRun run(*this);
    setWindowTitle(QStringLiteral("Calculating Grid..."));
    SamplingControl control;
    control.onXLine = [this](int percent) {
        setWindowTitle(ProgressCaption("Calculating Grid...", percent));
    };
    control.onWait = [] { ProcessPendingEvents(); };
    control.stop = &run.stop;
    auto grid = std::make_shared<const GridResult>(SampleGrid(engine, settings, control));
    if (grid->stopped) {
        setWindowTitle(captionBefore);
        return run.closeRequested;
    }
    run.gate.LetPointerMovesThrough();
    // Kept before the drawing yields, so that what the plot shows and what is exported agree.
    lastGrid_ = grid;
    lastSetup_ = CurrentSetup();
    lastSetup_->parameters = runParameters;  // the values this run gave, not held by a control
    DrawPlot(*grid, levelCount);
    plotMenu->PlotDrawn();
    return run.closeRequested;
}

void FrmZephyl::Refuse(const Refusal& refusal) {
    if (onRefusal) return onRefusal(refusal.message, refusal.detail, refusal.hints);
    // The hints set apart from the detail, one to a bullet, since the box wraps long lines.
    std::string detail = refusal.detail;
    if (!refusal.hints.empty()) detail += "\n";
    for (const std::string& hint : refusal.hints) detail += "\n\u2022 " + hint;
    ShowMessage(this, refusal.message, detail);
}

void FrmZephyl::DrawPlot(const GridResult& grid, int16_t levelCount) {
    const GridSettings& s = grid.settings;
    const UserScale scale = PlotScale(s, Picture1->Scale());
    Picture1->SetScale(scale.left, scale.top, scale.width, scale.height);
    Picture1->Clear();
    Raster raster = Picture1->BackingRaster();
    PaintGrid(raster, Picture1->Scale(), grid, levelTables_, levelCount, PicHoleColor->BackColor(),
              [this](int percent) { setWindowTitle(ProgressCaption("Drawing plot...", percent)); });
    Picture1->update();
    ProcessPendingEvents();
    LblZinfo->SetCaption(RangeText(grid));
    repaint();
    ShowIdleCaption(QStringLiteral("Create Grid from Math Function"));
}
