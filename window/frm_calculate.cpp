// Command1_Click, the Calculate command: checks and compiles the expression, samples it over the
// grid, and paints the level map with the z range under it.
#include <QCheckBox>
#include <QString>

#include "engine/expression.h"
#include "plot/paint.h"
#include "plot/sampling.h"
#include "rules/grid_fields.h"
#include "rules/num_string.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/refusal_texts.h"
#include "window/toolkit/caption_label.h"
#include "window/toolkit/event_pump.h"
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
    return CountFromNumber(number).value_or(0);
}

QString ProgressCaption(const char* what, int percent) {
    return QStringLiteral("%1 %2 % Done").arg(QLatin1String(what)).arg(percent);
}

}  // namespace

std::shared_ptr<CExpression> FrmZephyl::Engine() {
    if (!exprEngine) exprEngine = std::make_shared<CExpression>();
    return exprEngine;
}

// False when the compiler gives up outright (a literal out of range, too long a program, too
// deep a nesting) instead of reporting an error code.
bool FrmZephyl::CompileExpression(CExpression& engine, const std::string& text) {
    try {
        engine.SetExpression(text);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

std::optional<std::string> FrmZephyl::RefusalOfExpression(CExpression& engine,
                                                          const std::string& text) {
    const bool compiled = CompileExpression(engine, text);
    if (TxtExpression->text().size() > kMaxExpressionLength) {
        return std::string(kExpressionTooLongText);
    }
    if (!compiled || engine.ErrorCode() != 0) return "Error in expression";
    return std::nullopt;
}

GridSettings FrmZephyl::ReadGridSettings() const {
    GridSettings s;
    s.xLines = CountOrZero(LeadingNumber(Text1[kXLines]->Text()));
    s.yLines = CountOrZero(LeadingNumber(Text1[kYLines]->Text()));
    s.xSpacing = LeadingNumber(Text1[kXSpacing]->Text());
    s.ySpacing = LeadingNumber(Text1[kYSpacing]->Text());
    s.xMin = LeadingNumber(Text1[kXMin]->Text());
    s.yMin = LeadingNumber(Text1[kYMin]->Text());
    s.logScale = Chklogged->isChecked();
    return s;
}

int16_t FrmZephyl::ReadLevelCount() const {
    const std::optional<double> number = WholeTextNumber(TxtLevels->Text());
    return number ? CountOrZero(*number) : 0;
}

void FrmZephyl::Command1_Click() {
    TxtExpression->SetText(TrimSpaces(TxtExpression->Text()));
    const std::shared_ptr<CExpression> engine = Engine();
    if (const auto refusal = RefusalOfExpression(*engine, TxtExpression->Text())) {
        Refuse(*refusal);
        return;
    }
    ColorScale();
    const GridSettings settings = ReadGridSettings();
    const int16_t levelCount = ReadLevelCount();
    if (ExceedsPointLimit(settings.xLines, settings.yLines)) {
        Refuse(
            "too many data points.  The total number of points cannot exceed 1,000,000 "
            "points.  Please reduce the number of rows or columns.");
        return;
    }
    setWindowTitle(QStringLiteral("Calculating Grid..."));
    auto grid =
        std::make_shared<const GridResult>(SampleGrid(*engine, settings, [this](int percent) {
            setWindowTitle(ProgressCaption("Calculating Grid...", percent));
        }));
    // Kept before the drawing yields, so that what the plot shows and what is exported agree.
    lastGrid_ = grid;
    DrawPlot(*grid, levelCount);
    plotMenu->PlotDrawn();
}

void FrmZephyl::Refuse(std::string_view message) {
    if (onRefusal) return onRefusal(message, {});
    ShowMessage(this, message);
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
    LblZinfo->SetCaption("Z Maximum = " + NumString(grid.zMax, 0, 0) + "\r\n" +
                         "Z Minimum = " + NumString(grid.zMin, 0, 0));
    repaint();
    setWindowTitle(QStringLiteral("Create Grid from Math Function"));
}
