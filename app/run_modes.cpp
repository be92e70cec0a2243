#include "app/run_modes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "figure/figure_output.h"
#include "plot/point_variables.h"
#include "plot/sampling.h"
#include "rules/echoed_text.h"
#include "rules/view_notes.h"
#include "setup/setup.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/refusal_texts.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/qt_text.h"
#include "window/toolkit/text_box.h"

namespace {

void ReportError(const std::string& line) {
    std::fprintf(stderr, "zephyl: %s\n", line.c_str());
}

// The text box keeps only its first maxLength characters of a longer text; what it cut must not
// pass for a shorter expression.
bool CutByTheTextBox(const FrmZephyl& form, const CommandLineOptions& o) {
    return o.expression && ToQString(*o.expression).size() > form.TxtExpression->maxLength();
}

// Presses the real button; a refusal comes back as its text instead of a message box.
std::optional<std::string> PressCalculate(FrmZephyl& form, const CommandLineOptions& o) {
    if (CutByTheTextBox(form, o)) return std::string(kExpressionTooLongText);
    std::optional<std::string> refusal;
    form.onRefusal = [&refusal](std::string_view message, std::string_view detail) {
        refusal = std::string(message);
        if (!detail.empty()) *refusal += ": " + std::string(detail);
    };
    form.Command1->click();
    form.onRefusal = nullptr;
    return refusal;
}

// A name that is neither x nor y plots as 0 everywhere it counts: rarely what was meant.
void NoteNamesNotXOrY(const std::string& text) {
    CExpression engine;
    if (CompileText(engine, text)) return;
    const std::string note = NotXOrYNote(NamesNotXOrY(engine));
    if (!note.empty()) ReportError("note: " + note);
}

// "-" is standard output.
OutputFile OutputFor(const std::string& name) {
    return name == "-" ? OutputFile::StandardOutput() : OutputFile{name};
}

bool Written(const std::optional<QString>& failure, const OutputFile& target) {
    if (!failure) return true;
    const OutputFile shown{Escaped(target.name), target.standardOutput};
    ReportError(WriteFailureText(shown, *failure));
    return false;
}

bool WriteFigure(FrmZephyl& form, const CommandLineOptions& o) {
    FigureContent figure = *form.plotMenu->PlotFigure();
    if (o.title) figure.title = ToQString(*o.title);
    const QSize size = o.size ? QSize(o.size->width, o.size->height) : kDefaultFigureSize;
    const OutputFile target = OutputFor(*o.figureFile);
    return Written(SaveFigureFile(figure, size, target), target);
}

}  // namespace

int RenderToFiles(FrmZephyl& form, const CommandLineOptions& o) {
    // Before Calculate, which trims the expression and may reset the levels: the setup is what
    // the options made, and needs no plot.
    if (o.saveSetupFile) {
        const OutputFile target = OutputFor(*o.saveSetupFile);
        if (!Written(SaveSetupFile(form.CurrentSetup(), target), target)) return 1;
        if (!o.renderFile && !o.csvFile && !o.figureFile) return 0;
    }
    if (o.size) form.Picture1->FixImageSize(QSize(o.size->width, o.size->height));
    if (const auto refusal = PressCalculate(form, o)) {
        ReportError(*refusal);
        return 1;
    }
    // Still written, as asked, but a plot of holes alone is rarely what was meant.
    if (!HasAnyValue(*form.LastGrid())) ReportError("no point of the grid has a value");
    NoteNamesNotXOrY(form.TxtExpression->Text());
    if (o.renderFile) {
        const OutputFile target = OutputFor(*o.renderFile);
        if (!Written(SaveImageFile(form.Picture1->Image(), target), target)) return 1;
    }
    if (o.csvFile) {
        const OutputFile target = OutputFor(*o.csvFile);
        if (!Written(SaveGridCsvFile(*form.LastGrid(), target), target)) return 1;
    }
    if (o.figureFile && !WriteFigure(form, o)) return 1;
    return 0;
}

int RunWindow(FrmZephyl& form, const CommandLineOptions& o) {
    form.show();
    if (o.explore) form.plotMenu->MnuExplore_Click();
    if (o.calculate) {
        QTimer::singleShot(0, &form, [&form, &o] {
            if (const auto refusal = PressCalculate(form, o)) {
                ReportError(*refusal);
                QApplication::exit(1);
            }
        });
    }
    return QApplication::exec();
}
