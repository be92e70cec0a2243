#pragma once
// The plot's context menu: "Copy Plot", "Save Plot As…", "Export Grid Values…", "Copy Figure" (as
// an image and as SVG) and "Save Figure As…" (at a size the user chooses), which stay disabled
// until a Calculate has drawn a plot (a failed write is reported in a message box), "Explore…" and
// "Copy Surface" and "Save Surface As…" (the surface figure of the same plot, likewise), then
// "Expression Language" (F1); then "Open Setup…" (Ctrl+O), "Save Setup" (Ctrl+S) and "Save Setup
// As…" (Ctrl+Shift+S), whose keys work anywhere in the window.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "figure/figure_content.h"
#include "figure/surface_figure.h"
#include "setup/setup.h"
#include "window/explore_link.h"

class ExploreView;
struct FigureWriters;
class PictureBox;
class QAction;
class QKeySequence;
class QWidget;

// What the menu needs of the window it serves, which fills it in.
struct PlotMenuHost {
    QWidget* window = nullptr;   // owns the menu; over its dialogs and the exploring view
    PictureBox* plot = nullptr;  // whose context menu it is
    // The grid of the last plot drawn and the setup that drew it; null and none before the first.
    std::function<std::shared_ptr<const GridResult>()> lastGrid;
    std::function<const std::optional<Setup>&()> lastSetup;
    std::function<void()> openSetup, saveSetup, saveSetupAs;
    ExploreLink explore;  // for the exploring view, made when first asked for
};

class PlotMenu : public QObject {
    Q_OBJECT
  public:
    explicit PlotMenu(PlotMenuHost host);

    // Enables the items; the Calculate command calls it once its plot is drawn.
    void PlotDrawn();

    QAction* MnuCopyPlot;
    QAction* MnuSavePlotAs;
    QAction* MnuExportGridValues;
    QAction* MnuCopyFigure;
    QAction* MnuSaveFigureAs;
    QAction* MnuCopySurface;
    QAction* MnuSaveSurfaceAs;
    QAction* MnuExplore;
    QAction* MnuLanguage;  // the expression language reference, also F1
    QAction* MnuOpenSetup;
    QAction* MnuSaveSetup;
    QAction* MnuSaveSetupAs;

    void MnuCopyPlot_Click();
    void MnuSavePlotAs_Click();
    void MnuExportGridValues_Click();
    void MnuCopyFigure_Click();
    void MnuSaveFigureAs_Click();
    void MnuCopySurface_Click();
    void MnuSaveSurfaceAs_Click();
    void MnuExplore_Click();
    void MnuLanguage_Click();

    // The figure of the plot on show, as the setup that drew it draws it (SetupFigure): in its
    // colours, titled with its expression, in its colour range, with its contour lines; null
    // before the first plot.
    std::shared_ptr<const FigureContent> PlotFigure();
    // The surface of the same plot: its expression sampled afresh over the plot's range at the
    // surface's own resolution, in the same colours, seen from the angles of the plot's setup;
    // null before the first plot.
    std::shared_ptr<const SurfaceContent> PlotSurface();
    SurfaceOptions PlotSurfaceOptions() const;
    // The exploring view, once opened; null before.
    ExploreView* Explorer() const;

  private:
    QAction* AddItem(const QString& text, void (PlotMenu::*handler)());
    void AddSeparator();
    QAction* AddSetupItem(const QString& text, const QKeySequence& keys,
                          const std::function<void()>& handler);
    // The file the user names in a save dialog that offers `suggestedName`; empty when
    // cancelled.
    QString ChooseTarget(const QString& caption, const QString& filter,
                         const QString& suggestedName);
    // Save Figure As and Save Surface As: the file, then the size, then the figure written.
    void SaveFigureAs(const QString& caption, const QString& suggestedName,
                      const FigureWriters& writers, const std::optional<Setup>& setup);
    // Reports a failure, or remembers the folder of a file written.
    void Conclude(const QString& path, const std::optional<QString>& failure);

    PlotMenuHost host_;
    QSize figureSize_;  // the last figure size chosen: offered next, and what Copy Figure gives
    QString folder_;    // where the last file was written, so the next dialog opens there
    // What the plot was drawn from; its figure is painted when first asked for.
    std::shared_ptr<const GridResult> plotGrid_;
    Setup plotSetup_;
    std::shared_ptr<const FigureContent> plotFigure_;
    std::shared_ptr<const SurfaceContent> plotSurface_;
    QPointer<ExploreView> explorer_;
};
