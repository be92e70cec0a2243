#include "app/run_modes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_names.h"
#include "figure/figure_content.h"
#include "figure/figure_output.h"
#include "figure/setup_figure.h"
#include "plot/color_range.h"
#include "plot/paint.h"
#include "plot/parameters.h"
#include "plot/point_variables.h"
#include "plot/sampling.h"
#include "rules/echoed_text.h"
#include "rules/expression_refusal.h"
#include "rules/view_notes.h"
#include "setup/setup.h"
#include "window/explore_view.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/refusal_texts.h"
#include "window/surface_export.h"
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

// Lines for standard error, the first the refusal itself.
using RefusalLines = std::vector<std::string>;

// Presses the real button; a refusal comes back as its text and hints instead of a message box.
std::optional<RefusalLines> PressCalculate(FrmZephyl& form, const CommandLineOptions& o) {
    if (CutByTheTextBox(form, o)) return RefusalLines{std::string(kExpressionTooLongText)};
    std::optional<RefusalLines> refusal;
    form.onRefusal = [&refusal](std::string_view message, std::string_view detail,
                                const std::vector<std::string>& hints) {
        refusal = RefusalLines{std::string(message)};
        if (!detail.empty()) refusal->front() += ": " + std::string(detail);
        for (const std::string& hint : hints) refusal->push_back("hint: " + hint);
    };
    form.Command1->click();
    form.onRefusal = nullptr;
    return refusal;
}

void ReportRefusal(const RefusalLines& lines) {
    for (const std::string& line : lines) ReportError(line);
}

// What the text that was calculated may not mean as it looks (1e-3 is the whole number 0).
void ReportNotes(const Setup& setup) {
    for (const std::string& note : ExpressionHints(setup.expression)) {
        ReportError("note: " + note);
    }
}

// A name that is neither x nor y and given no value plots as 0 everywhere it counts: rarely what
// was meant. A value given to a name the expression does not have changes nothing: a note, not a
// refusal, since the same options may well serve several expressions.
void NoteParameters(const std::string& text, const ParameterSet& parameters) {
    CExpression engine;
    if (CompileText(engine, text)) return;
    const std::vector<std::string> names = ParametersOf(engine);
    const std::string note = NotXOrYNote(UnsetNames(names, parameters));
    if (!note.empty()) ReportError("note: " + note);
    for (const std::string& stranger : NamesNotAmong(parameters, names)) {
        ReportError("note: --param " + stranger + ": the expression has no name " + stranger +
                    ", so it changes nothing");
    }
}

// The parameters' values, in the expression's order, for under the figure's title.
QString ParametersSubtitle(const std::string& text, const ParameterSet& parameters) {
    CExpression engine;
    if (parameters.Empty() || CompileText(engine, text)) return {};
    return ToQString(ParameterValuesText(ParametersOf(engine), parameters));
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

// The figure of the last plot as its setup draws it (with its colour range and contour lines).
bool WriteFigure(FrmZephyl& form, const CommandLineOptions& o, const std::string& name) {
    FigureContent figure = *form.plotMenu->PlotFigure();
    if (o.title) figure.title = ToQString(*o.title);
    const Setup& setup = *form.LastSetup();
    figure.subtitle = ParametersSubtitle(setup.expression, setup.parameters);
    const QSize size = o.size ? QSize(o.size->width, o.size->height) : kDefaultFigureSize;
    const OutputFile target = OutputFor(name);
    return Written(SaveFigureFile(figure, size, target, form.LastSetup()), target);
}

// The surface of the plot just drawn, in the figure's colours, from the view asked for or the
// setup's.
bool WriteSurface(FrmZephyl& form, const CommandLineOptions& o, const std::string& name) {
    FigureContent figure = *form.plotMenu->PlotFigure();
    if (o.title) figure.title = ToQString(*o.title);
    const Setup& setup = *form.LastSetup();
    figure.subtitle = ParametersSubtitle(setup.expression, setup.parameters);
    const std::optional<SurfaceContent> surface =
        SurfaceOfPlot(setup.expression, setup.parameters, *form.LastGrid(), figure);
    const OutputFile target = OutputFor(name);
    if (!surface) return Written(QStringLiteral("the expression does not compile"), target);
    SurfaceOptions options;
    options.view = SurfaceViewOf(o.view.value_or(o.setup ? o.setup->surface : SurfaceAngles{}));
    const QSize size = o.size ? QSize(o.size->width, o.size->height) : kDefaultFigureSize;
    return Written(SaveFigureFile(SurfaceFigureWriters(*surface, options), size, target,
                                  WithSurfaceAngles(form.LastSetup(), options.view)),
                   target);
}

// The plot painted anew over the setup's colour range: the window itself keeps the grid's own.
void PaintInColorRange(FrmZephyl& form, const Setup& setup) {
    const GridResult& grid = *form.LastGrid();
    const FigureColors colors = SetupColors(setup);
    Raster raster = form.Picture1->BackingRaster();
    PaintGrid(raster, form.Picture1->Scale(), InColorSpan(grid, ColorSpanOf(grid, colors.range)),
              colors.levels, colors.levelCount, colors.holeColor);
}

// One frame: Calculate with the form's parameters, then every file asked for, each under the
// name that nameOf gives it. The notes come with the first frame alone.
int RenderFrame(FrmZephyl& form, const CommandLineOptions& o, int frame,
                const std::function<std::string(const std::string&)>& nameOf) {
    if (const auto refusal = PressCalculate(form, o)) {
        ReportRefusal(*refusal);
        return 1;
    }
    const Setup& setup = *form.LastSetup();
    if (frame == 1) {
        ReportNotes(setup);
        NoteParameters(setup.expression, setup.parameters);
    }
    // Still written, as asked, but a plot of holes alone is rarely what was meant.
    if (!HasAnyValue(*form.LastGrid())) ReportError("no point of the grid has a value");
    if (o.renderFile) {
        if (setup.figure.colorRange.mode != ColorRangeMode::Auto) PaintInColorRange(form, setup);
        const OutputFile target = OutputFor(nameOf(*o.renderFile));
        if (!Written(SaveImageFile(form.Picture1->Image(), target, form.LastSetup()), target)) {
            return 1;
        }
    }
    if (o.csvFile) {
        const OutputFile target = OutputFor(nameOf(*o.csvFile));
        if (!Written(SaveGridCsvFile(*form.LastGrid(), target), target)) return 1;
    }
    if (o.figureFile && !WriteFigure(form, o, nameOf(*o.figureFile))) return 1;
    if (o.surfaceFile && !WriteSurface(form, o, nameOf(*o.surfaceFile))) return 1;
    return 0;
}

}  // namespace

int RenderToFiles(FrmZephyl& form, const CommandLineOptions& o) {
    // Before Calculate, which trims the expression and may reset the levels: the setup is what
    // the options made, and needs no plot.
    if (o.saveSetupFile) {
        const OutputFile target = OutputFor(*o.saveSetupFile);
        Setup setup = form.CurrentSetup();
        setup.parameters = o.parameters;  // the window holds none: they are the options'
        if (!Written(SaveSetupFile(setup, target), target)) return 1;
        if (!o.renderFile && !o.csvFile && !o.figureFile && !o.surfaceFile) return 0;
    }
    if (o.size) form.Picture1->FixImageSize(QSize(o.size->width, o.size->height));
    form.runParameters = o.parameters;
    if (!o.sweep) {
        return RenderFrame(form, o, 1, [](const std::string& name) { return name; });
    }
    for (int frame = 1; frame <= o.sweep->frames; ++frame) {
        form.runParameters.Set(o.sweep->name, SweepValue(*o.sweep, frame));
        const auto nameOf = [&](const std::string& name) {
            return FrameFileName(name, frame, o.sweep->frames);
        };
        if (const int status = RenderFrame(form, o, frame, nameOf); status != 0) return status;
    }
    return 0;
}

int RunWindow(FrmZephyl& form, const CommandLineOptions& o) {
    form.show();
    if (o.explore) {
        form.plotMenu->MnuExplore_Click();
        form.plotMenu->Explorer()->SetParameters(o.parameters);
    }
    if (o.calculate) {
        QTimer::singleShot(0, &form, [&form, &o] {
            if (const auto refusal = PressCalculate(form, o)) {
                ReportRefusal(*refusal);
                QApplication::exit(1);
            }
        });
    }
    return QApplication::exec();
}
