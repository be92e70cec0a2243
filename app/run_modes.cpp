#include "app/run_modes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "figure/figure_output.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/qt_text.h"

namespace {

void ReportError(const std::string& line) {
    std::fprintf(stderr, "zephyl: %s\n", line.c_str());
}

// Presses the real button; a refusal comes back as its text instead of a message box.
std::optional<std::string> PressCalculate(FrmZephyl& form) {
    std::optional<std::string> refusal;
    form.onRefusal = [&refusal](std::string_view message, std::string_view detail) {
        refusal = std::string(message);
        if (!detail.empty()) *refusal += ": " + std::string(detail);
    };
    form.Command1->click();
    form.onRefusal = nullptr;
    return refusal;
}

bool Written(const std::optional<QString>& failure, const std::string& path) {
    if (!failure) return true;
    ReportError(ToStdString(WriteFailureText(ToQString(path), *failure)));
    return false;
}

bool WriteFigure(FrmZephyl& form, const CommandLineOptions& o) {
    FigureContent figure = *form.plotMenu->PlotFigure();
    if (o.title) figure.title = ToQString(*o.title);
    const QSize size = o.size ? QSize(o.size->width, o.size->height) : kDefaultFigureSize;
    return Written(SaveFigureFile(figure, size, ToQString(*o.figureFile)), *o.figureFile);
}

}  // namespace

int RenderToFiles(FrmZephyl& form, const CommandLineOptions& o) {
    if (o.size) form.Picture1->FixImageSize(QSize(o.size->width, o.size->height));
    if (const auto refusal = PressCalculate(form)) {
        ReportError(*refusal);
        return 1;
    }
    if (o.renderFile &&
        !Written(SaveImageFile(form.Picture1->Image(), ToQString(*o.renderFile)), *o.renderFile)) {
        return 1;
    }
    if (o.csvFile &&
        !Written(SaveGridCsvFile(*form.LastGrid(), ToQString(*o.csvFile)), *o.csvFile)) {
        return 1;
    }
    if (o.figureFile && !WriteFigure(form, o)) return 1;
    return 0;
}

int RunWindow(FrmZephyl& form, const CommandLineOptions& o) {
    form.show();
    if (o.explore) form.plotMenu->MnuExplore_Click();
    if (o.calculate) {
        QTimer::singleShot(0, &form, [&form] {
            if (const auto refusal = PressCalculate(form)) {
                ReportError(*refusal);
                QApplication::exit(1);
            }
        });
    }
    return QApplication::exec();
}
