#pragma once
// The plot's context menu: "Copy Plot", "Save Plot As…" and "Export Grid Values…". The items stay
// disabled until a Calculate has drawn a plot; a failed write is reported in a message box.
#include <QObject>
#include <QString>
#include <optional>

class FrmZephyl;
class QAction;

class PlotMenu : public QObject {
    Q_OBJECT
  public:
    explicit PlotMenu(FrmZephyl& form);

    // Enables the items; the Calculate command calls it once its plot is drawn.
    void PlotDrawn();

    QAction* MnuCopyPlot;
    QAction* MnuSavePlotAs;
    QAction* MnuExportGridValues;

    void MnuCopyPlot_Click();
    void MnuSavePlotAs_Click();
    void MnuExportGridValues_Click();

  private:
    QAction* AddItem(const QString& text, void (PlotMenu::*handler)());
    // The file the user names in a save dialog that offers `suggestedName`; empty when
    // cancelled.
    QString ChooseTarget(const QString& caption, const QString& filter,
                         const QString& suggestedName);
    // Reports a failure, or remembers the folder of a file written.
    void Conclude(const QString& path, const std::optional<QString>& failure);

    FrmZephyl& form_;
    QString folder_;  // where the last file was written, so the next dialog opens there
};
