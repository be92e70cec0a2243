#pragma once
// FrmZephyl: the program's only window. Its controls are public, as the handlers and the tests
// address them by name; each handler reads controls, calls the plain functions, writes controls.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/color_presets.h"
#include "plot/color_scale.h"
#include "plot/parameters.h"
#include "rules/grid_fields.h"
#include "setup/setup.h"
#include "window/explore_link.h"
#include "window/toolkit/color_dialog.h"

class CExpression;
struct GridResult;
struct GridSettings;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QPushButton;
class CaptionLabel;
class ColorButton;
class DropDownList;
class PictureBox;
class PlotMenu;
class TabContainer;
class TextBox;

class FrmZephyl : public QWidget {
    Q_OBJECT
  public:
    FrmZephyl();
    ~FrmZephyl() override;

    // On the window.
    TabContainer* SSTab1;
    QPushButton* Command1;
    PictureBox* Picture1;
    CaptionLabel* LblChart;
    ColorDialog CDL1{this};
    // Page "Function".
    std::array<CaptionLabel*, 7> Label1{};
    std::array<CaptionLabel*, 5> Label2{};  // indexes 0, 1 and 4 exist
    TextBox* TxtExpression;
    CaptionLabel* Label5;
    DropDownList* CmbEquations;
    QGroupBox* Frame1;
    std::array<TextBox*, kGridFieldCount> Text1{};
    CaptionLabel* LblZinfo;
    CaptionLabel* Label6;
    PictureBox* PicHoleColor;
    QCheckBox* Chklogged;
    // Page "Colors".
    CaptionLabel* Label3;
    DropDownList* CmbColorSchemes;
    DropDownList* CmbMix;
    CaptionLabel* Label4;
    TextBox* TxtLevels;
    QPushButton* CmdReverse;
    CaptionLabel* Label7;
    QGroupBox* Frame2;
    PictureBox* Piccolor;
    std::array<ColorButton*, 5> pic1{};
    // The plot's context menu.
    PlotMenu* plotMenu = nullptr;

    // Handlers, as the toolkit runs them.
    void Form_Load();
    void Form_Unload();
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void SSTab1_MouseMove(int Button, int Shift, float X, float Y);
    void CmbEquations_Click();
    void TxtLevels_KeyPress(int16_t& KeyAscii);
    void TxtLevels_LostFocus();
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int16_t& KeyAscii);
    void CmbColorSchemes_Click();
    void CmbMix_Click();
    void CmdReverse_Click();
    void pic1_Click(int Index);
    void PicHoleColor_Click();
    void Command1_Click();
    void Picture1_MouseMove(int Button, int Shift, float X, float Y);
    // Opens the exploring view at the range of the plot on show; nothing before the first plot.
    void Picture1_DblClick();
    void Piccolor_MouseMove(int Button, int Shift, float X, float Y);

    void ColorScale();
    // Every setting that decides a plot, as the controls hold it now.
    Setup CurrentSetup() const;
    // Sets the controls to the setup through their handlers, in the order a user would (the
    // scheme, the mode, the anchors, the levels, the expression, the grid, Log Scale, the hole
    // colour), so that the presets and the linked grid fields run; the fields end with exactly
    // the setup's texts. Calculate is not pressed.
    void ApplySetup(const Setup& setup);
    const LevelTables& Levels() const { return levelTables_; }
    // The contour lines and colour range of the figures and the exploring view, which the plot
    // ignores: the exploring view's once it is open, else those of the last setup applied. Part
    // of CurrentSetup, so that they are saved and carried with the plot's files.
    FigureSettings FigureChoices() const;
    void SetFigureChoices(const FigureSettings& figure);
    // The exploring view's surface angles while it is open; else the last setup's.
    SurfaceAngles SurfaceChoice() const;
    void SetSurfaceChoice(const SurfaceAngles& angles);
    // The parameters' values the same way (the plot keeps every such name Empty), so that a
    // setup opened and saved again keeps them.
    ParameterSet HeldParameters() const;
    // What the exploring view is given of the window.
    ExploreLink ExplorerLink();
    // The grid of the last Calculate that drew a plot; null before the first.
    const GridResult* LastGrid() const { return lastGrid_.get(); }
    std::shared_ptr<const GridResult> LastGridShared() const { return lastGrid_; }
    // The setup that drew the last plot, as CurrentSetup gave it then: what its files carry,
    // whatever the fields were changed to since.
    const std::optional<Setup>& LastSetup() const { return lastSetup_; }
    // The grid the fields describe now, as the Calculate command reads it.
    GridSettings ReadGridSettings() const;
    // What keeps the grid in the fields from being sampled, as one line that names the direction
    // by xName or yName; nullopt for a usable grid.
    std::optional<std::string> GridProblem(std::string_view xName, std::string_view yName) const;
    // When set, the Calculate command's refusals go here instead of a message box: the command
    // line reports them itself. detail says more where there is more to say ("" otherwise), and
    // hints what the user may have meant (in the message box, lines after the detail).
    std::function<void(std::string_view message, std::string_view detail,
                       const std::vector<std::string>& hints)>
        onRefusal;
    // The values a file run gives the expression's parameters. The window itself never sets them:
    // there, a name that is neither x nor y stays Empty, as the main window has always plotted it.
    ParameterSet runParameters;
    // Stops a Calculate that is sampling, as Esc does: no new point starts, and the run leaves
    // the plot, the z range, the last grid and the caption as they were. Nothing when none runs.
    void StopCalculate();

    // The setup file the window works on: the one last opened or saved (window/frm_setup_file.cpp).
    // Opening applies the file's setup to the controls, or refuses a bad file in a message box and
    // applies nothing; Calculate is not pressed. Nothing while a Calculate runs.
    bool OpenSetupFile(const QString& path);
    // Names the file the controls' setup came from, as opening it does (the caption, Save Setup).
    void SetSetupFile(const QString& path);
    const QString& SetupFile() const { return setupFile_; }
    void MnuOpenSetup_Click();
    // Writes to the setup file; asks for one, as Save Setup As does, while there is none.
    void MnuSaveSetup_Click();
    void MnuSaveSetupAs_Click();

  Q_SIGNALS:
    // The level colours or the hole colour changed (what a figure of the plot is painted in).
    void ColorsChanged();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateWindowControls();
    void CreateFunctionPage(QWidget* page);
    void CreateGridInfoFrame();
    void CreateColorsPage(QWidget* page);
    void ConnectHandlers();
    void ConnectGridFields();
    void ConnectColorControls();
    void ConnectPlotExplore();

    double FieldNumber(int index) const;
    void UpdateLinkedFields(int index, float xRange, float yRange);
    void WriteSpacing(int spacingIndex, float range, int linesIndex);
    void WriteLinesFromSpacing(int linesIndex, float range, double spacing);
    void RewriteLines(int linesIndex, int spacingIndex, float range);
    void ApplyGridFields(const std::array<std::string, kGridFieldCount>& texts);
    void SetAnchors(const ColorPreset& preset);
    void ChooseColorMap(const ColorMap& map);
    void PaintLegend(int16_t n);
    bool ChooseColor(int32_t& colorValue);
    std::shared_ptr<CExpression> Engine();
    struct Refusal {
        std::string message;
        std::string detail = {};  // "" where there is nothing more to say
        int32_t errorPos = 0;     // where the engine found the fault, 0 for nowhere
        std::vector<std::string> hints = {};
    };
    std::optional<std::string> CompileExpression(CExpression& engine, const std::string& text);
    std::optional<Refusal> RefusalOfExpression(CExpression& engine, const std::string& text);
    int16_t ReadLevelCount() const;
    bool SampleAndDraw(CExpression& engine, const GridSettings& settings, int16_t levelCount);
    void DrawPlot(const GridResult& grid, int16_t levelCount);
    // True when a run is going: it is stopped, and the window closes once it has ended.
    bool CloseAfterTheRun();
    void Refuse(const Refusal& refusal);
    std::optional<double> ProbeValue(float X, float Y);

    struct CalculateRun;
    CalculateRun* activeRun_ = nullptr;  // the Calculate that is sampling or drawing, if any
    // Shared, so that a handler still running at a yield keeps it alive across an unload.
    std::shared_ptr<CExpression> exprEngine;
    bool updatingFields = false;
    LevelTables levelTables_;
    // The map the levels are filled from, until the user changes the mix or an anchor colour;
    // null while they come from the anchors. Reversed by "Reverse Colors".
    const ColorMap* colorMap_ = nullptr;
    bool colorMapReversed_ = false;
    std::shared_ptr<const GridResult> lastGrid_;
    // The caption the window shows while idle; the setup file's name goes before it.
    void ShowIdleCaption(const QString& caption);
    bool SaveSetupTo(const QString& path);
    QString setupFile_;    // empty until a setup file is opened or saved
    QString idleCaption_;  // as specified, without the file's name
    std::optional<Setup> lastSetup_;
    FigureSettings figureChoices_;
    SurfaceAngles surfaceChoice_;
    ParameterSet heldParameters_;
};
