/*
 * Fills the plot's context menu and carries out its commands: copying and saving the plot, its
 * figure and its surface, exporting values, and opening other windows. Once a plot is drawn,
 * PlotDrawn takes over its grid and setup and drops the figure and surface made for the one
 * before. These are built again when a command first needs them, the surface from the figure, and
 * then kept. Save commands pass through ChooseTarget, a write, and Conclude, which reports the
 * outcome or remembers the folder.
 */
#include "window/plot_menu.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QMimeData>
#include <QStringList>

#include "figure/figure_output.h"
#include "figure/setup_figure.h"
#include "window/explore_view.h"
#include "window/figure_size_dialog.h"
#include "window/file_export.h"
#include "window/language_reference.h"
#include "window/surface_export.h"
#include "window/toolkit/message_box.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/qt_text.h"

namespace {

// Lists the formats Qt can write on this machine, so the result depends on the installed image
// plugins, for example "Images (*.bmp *.png);;All files (*)".
QString ImageFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Images (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

// The figure formats come first, so they are the filter the dialog starts with.
QString FigureFilter() {
    return QStringLiteral("Figures (*.png *.svg *.pdf);;") + ImageFilter();
}

}  // namespace

// The QObject base is initialised before the members, so host.window is read before host is moved
// from.
PlotMenu::PlotMenu(PlotMenuHost host)
    : QObject(host.window), host_(std::move(host)), figureSize_(kDefaultFigureSize) {
    // With this policy Qt builds the menu from the widget's own actions in the order they were
    // added, so the order of the calls below is the order of the menu.
    host_.plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    MnuCopyPlot = AddItem(QStringLiteral("Copy Plot"), &PlotMenu::MnuCopyPlot_Click);
    MnuSavePlotAs = AddItem(QStringLiteral("Save Plot As…"), &PlotMenu::MnuSavePlotAs_Click);
    MnuExportGridValues =
        AddItem(QStringLiteral("Export Grid Values…"), &PlotMenu::MnuExportGridValues_Click);
    AddSeparator();
    MnuCopyFigure = AddItem(QStringLiteral("Copy Figure"), &PlotMenu::MnuCopyFigure_Click);
    MnuSaveFigureAs = AddItem(QStringLiteral("Save Figure As…"), &PlotMenu::MnuSaveFigureAs_Click);
    MnuCopySurface = AddItem(QStringLiteral("Copy Surface"), &PlotMenu::MnuCopySurface_Click);
    MnuSaveSurfaceAs =
        AddItem(QStringLiteral("Save Surface As…"), &PlotMenu::MnuSaveSurfaceAs_Click);
    AddSeparator();
    MnuExplore = AddItem(QStringLiteral("Explore…"), &PlotMenu::MnuExplore_Click);
    // AddItem leaves its items disabled, and PlotDrawn does not enable this one, so it is done
    // here.
    MnuExplore->setEnabled(true);
    // F1 anywhere in the window, too.
    MnuLanguage = AddItem(QStringLiteral("Expression Language"), &PlotMenu::MnuLanguage_Click);
    MnuLanguage->setShortcut(QKeySequence(Qt::Key_F1));
    MnuLanguage->setEnabled(true);
    AddSeparator();
    MnuOpenSetup = AddSetupItem(QStringLiteral("Open Setup…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                                host_.openSetup);
    MnuSaveSetup = AddSetupItem(QStringLiteral("Save Setup"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                host_.saveSetup);
    MnuSaveSetupAs =
        AddSetupItem(QStringLiteral("Save Setup As…"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), host_.saveSetupAs);
}

// Enabled from the start, as a setup needs no plot; its keys anywhere in the window.
QAction* PlotMenu::AddSetupItem(const QString& text, const QKeySequence& keys,
                                const std::function<void()>& handler) {
    auto* action = new QAction(text, host_.plot);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The handler is copied into the connection, so the host must have filled it in before the
    // menu is made; a later change to host_ would have no effect. Using the window as context ends
    // the connection with it.
    connect(action, &QAction::triggered, host_.window, handler);
    host_.plot->addAction(action);
    return action;
}

void PlotMenu::AddSeparator() {
    auto* separator = new QAction(host_.plot);
    separator->setSeparator(true);
    host_.plot->addAction(separator);
}

// Items start disabled; one that needs a plot must also be added to the list in PlotDrawn, or it
// stays grey.
QAction* PlotMenu::AddItem(const QString& text, void (PlotMenu::*handler)()) {
    auto* action = new QAction(text, host_.plot);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, handler);
    host_.plot->addAction(action);
    return action;
}

void PlotMenu::PlotDrawn() {
    for (QAction* action : {MnuCopyPlot, MnuSavePlotAs, MnuExportGridValues, MnuCopyFigure,
                            MnuSaveFigureAs, MnuCopySurface, MnuSaveSurfaceAs}) {
        action->setEnabled(true);
    }
    // A snapshot of what was drawn, so figure and surface are built from the same grid and setup.
    // The two resets are needed because PlotFigure and PlotSurface return a kept result without
    // checking whether it is out of date.
    plotGrid_ = host_.lastGrid();
    plotSetup_ = host_.lastSetup().value_or(Setup{});
    plotFigure_.reset();
    plotSurface_.reset();
}

// The result is shared, so a caller that holds it through a dialog keeps its figure even if a new
// plot resets the member meanwhile.
std::shared_ptr<const FigureContent> PlotMenu::PlotFigure() {
    if (!plotFigure_ && plotGrid_) {
        plotFigure_ = std::make_shared<const FigureContent>(SetupFigure(*plotGrid_, plotSetup_));
    }
    return plotFigure_;
}

void PlotMenu::MnuCopyPlot_Click() {
    QGuiApplication::clipboard()->setImage(host_.plot->Image());
}

void PlotMenu::MnuSavePlotAs_Click() {
    const QString path =
        ChooseTarget(QStringLiteral("Save Plot As"), ImageFilter(), QStringLiteral("plot.png"));
    if (path.isEmpty()) return;
    Conclude(path, SaveImageFile(host_.plot->Image(), path, host_.lastSetup()));
}

void PlotMenu::MnuExportGridValues_Click() {
    // Taken before the dialog opens, so the values written are those of the plot on show when the
    // command was chosen.
    const std::shared_ptr<const GridResult> grid = host_.lastGrid();
    if (!grid) return;
    const QString path = ChooseTarget(QStringLiteral("Export Grid Values"),
                                      QStringLiteral("CSV files (*.csv);;All files (*)"),
                                      QStringLiteral("grid.csv"));
    if (path.isEmpty()) return;
    Conclude(path, SaveGridCsvFile(*grid, path));
}

void PlotMenu::MnuCopyFigure_Click() {
    if (const auto figure = PlotFigure()) {
        // The clipboard takes ownership of the data, hence release(); otherwise it would be
        // deleted twice.
        QGuiApplication::clipboard()->setMimeData(
            FigureMimeData(*figure, figureSize_, host_.lastSetup()).release());
    }
}

void PlotMenu::MnuSaveFigureAs_Click() {
    if (const auto figure = PlotFigure()) {
        SaveFigureAs(QStringLiteral("Save Figure As"), QStringLiteral("figure.png"),
                     MapFigureWriters(*figure), host_.lastSetup());
    }
}

// Cancelling either dialog writes nothing. The size is remembered as soon as it is accepted, even
// if the write then fails, unlike the folder, which Conclude keeps after a success.
void PlotMenu::SaveFigureAs(const QString& caption, const QString& suggestedName,
                            const FigureWriters& writers, const std::optional<Setup>& setup) {
    const QString path = ChooseTarget(caption, FigureFilter(), suggestedName);
    if (path.isEmpty()) return;
    const std::optional<QSize> size = ChooseFigureSize(host_.window, figureSize_);
    if (!size) return;
    figureSize_ = *size;
    Conclude(path, SaveFigureFile(writers, *size, OutputFile::Named(path), setup));
}

std::shared_ptr<const SurfaceContent> PlotMenu::PlotSurface() {
    // Asked for first because a figure exists only where plotGrid_ is set, which makes the
    // dereference below valid. If SurfaceOfPlot gives nothing, the member stays null and the next
    // call tries again.
    const auto figure = PlotFigure();
    if (!plotSurface_ && figure) {
        if (auto surface =
                SurfaceOfPlot(plotSetup_.expression, plotSetup_.parameters, *plotGrid_, *figure)) {
            plotSurface_ = std::make_shared<const SurfaceContent>(std::move(*surface));
        }
    }
    return plotSurface_;
}

// The view comes from the setup kept by PlotDrawn, so it belongs to the plot on show.
SurfaceOptions PlotMenu::PlotSurfaceOptions() const {
    SurfaceOptions options;
    options.view = SurfaceViewOf(plotSetup_.surface);
    return options;
}

void PlotMenu::MnuCopySurface_Click() {
    if (const auto surface = PlotSurface()) {
        const SurfaceOptions options = PlotSurfaceOptions();
        // The setup passed along is given the same view angles the surface is drawn with, so the
        // two agree; MnuSaveSurfaceAs_Click does likewise.
        QGuiApplication::clipboard()->setMimeData(
            FigureMimeData(SurfaceFigureWriters(*surface, options), figureSize_,
                           WithSurfaceAngles(host_.lastSetup(), options.view))
                .release());
    }
}

void PlotMenu::MnuSaveSurfaceAs_Click() {
    if (const auto surface = PlotSurface()) {
        const SurfaceOptions options = PlotSurfaceOptions();
        SaveFigureAs(QStringLiteral("Save Surface As"), QStringLiteral("surface.png"),
                     SurfaceFigureWriters(*surface, options),
                     WithSurfaceAngles(host_.lastSetup(), options.view));
    }
}

ExploreView* PlotMenu::Explorer() const {
    return explorer_.data();
}

void PlotMenu::MnuExplore_Click() {
    // The pointer is a QPointer, which turns null when the view is destroyed, so a new one is made
    // then; a view that was merely hidden is shown again.
    if (!explorer_) explorer_ = new ExploreView(host_.window, host_.explore);
    explorer_->show();
    explorer_->raise();
    explorer_->activateWindow();
}

QString PlotMenu::ChooseTarget(const QString& caption, const QString& filter,
                               const QString& suggestedName) {
    QFileDialog dialog(host_.window, caption, folder_, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Taken from the suggested name: "grid.csv" gives "csv", which the dialog appends when the
    // user types a name without a suffix.
    dialog.setDefaultSuffix(QFileInfo(suggestedName).suffix());
    dialog.selectFile(suggestedName);
    // An empty path stands for a cancelled dialog, and the callers test for it before writing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// A folder is remembered only once a file was written there: one where a write failed may be one
// the next dialog cannot even look into (such as /proc).
void PlotMenu::Conclude(const QString& path, const std::optional<QString>& failure) {
    // A value here is the failure's text; no value means that the file was written.
    if (failure) {
        ShowMessage(host_.window, ToStdString(WriteFailureText(path, *failure)));
        return;
    }
    folder_ = QFileInfo(path).absolutePath();
}

void PlotMenu::MnuLanguage_Click() {
    ShowLanguageReference(*host_.window);
}
