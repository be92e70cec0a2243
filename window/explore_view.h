#pragma once
// The exploring view: a resizable window with the figure of the current function in the current
// colours, evaluated afresh at its own pixel resolution whenever the view changes. Drag a
// rectangle to zoom into it, turn the wheel to zoom about the pointer, drag with the middle
// button (or Shift) to pan; Backspace or Alt+Left goes back, Home returns to the main window's
// range; "Use This Range" writes the range into the main window's grid fields. "Map | Surface"
// shows the same function over the same range as a surface instead (window/explore_surface.h).
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/expression.h"
#include "figure/figure_content.h"
#include "figure/view_range.h"
#include "figure/view_readout.h"
#include "rules/expression_refusal.h"
#include "setup/setup.h"
#include "window/explore_evaluator.h"
#include "window/explore_link.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QPushButton;
class ExploreCanvas;
class ExploreParameters;
class ExploreColorRange;
class ExploreSurface;
class ExploreSurfaceSwitch;
class QStackedWidget;
struct SurfacePick;

class ExploreView : public QWidget {
    Q_OBJECT
  public:
    // A window of its own over the main window, closed with it; it shows the main window's
    // function in its colours, and opens with the contour lines and colour range of its setup.
    // sampler: how the grids are sampled (SampleGrid when empty), on a worker thread.
    ExploreView(QWidget* mainWindow, ExploreLink link, ExploreEvaluator::Sampler sampler = {});
    ~ExploreView() override;

    ExploreCanvas* Canvas;
    ExploreSurface* Surface;  // in Canvas's place while the switch says "Surface"
    ExploreSurfaceSwitch* Switch;
    QLabel* LblReadout;
    // What the view has to say about the function or the range: hints, names that count as 0,
    // the precision limit, why "Use This Range" wrote nothing.
    QLabel* LblMessage;
    QPushButton* CmdBack;
    QPushButton* CmdHome;
    QPushButton* CmdUseThisRange;
    QProgressBar* Progress;
    // A row for each parameter of the function; hidden while it has none.
    ExploreParameters* ParameterRows;
    // Contour lines over the map: at the bands' edges (the count at 0, "edges") or at that many
    // nice values; with their values along them.
    QCheckBox* ChkContours;
    QSpinBox* SpnContours;
    QCheckBox* ChkContourLabels;
    ExploreColorRange* ColorRange;  // the view's own: the main window keeps the grid's range

    // Back goes this many steps at most: a view left open for hours must not grow without end.
    static constexpr size_t kBackSteps = 100;

    const ViewRange& Range() const;
    // Shows the range and keeps the one before it for Back.
    void SetRange(const ViewRange& range);
    void GoBack();
    void GoHome();
    void UseThisRange();
    // Sets the contour controls; a list of levels holds until the count is changed.
    void SetContours(const std::optional<ContourChoice>& choice, bool labels);
    // The contour lines, the colour range and the range the view draws, as a setup holds them
    // (no range while it shows the main window's); setting them sets the controls and shows
    // the range, the main window's where there is none.
    FigureSettings Figure() const;
    void SetFigure(const FigureSettings& figure);
    // The angles the surface is seen from, as a setup holds them.
    SurfaceAngles Angles() const;
    void SetAngles(const SurfaceAngles& angles);

    // The values of the expression's parameters, for the view alone: the main window keeps
    // plotting every name that is neither x nor y as Empty.
    const ParameterSet& Parameters() const { return parameters_; }
    void SetParameters(const ParameterSet& parameters);

    ExploreEvaluator& Evaluator() { return *evaluator_; }
    // The newest finished figure on show; null before the first.
    std::shared_ptr<const ExploreResult> Shown() const;
    // The grid value the map shows at a pixel of the canvas: none outside the map, for a hole, or
    // while the map on show is not of the view's range.
    std::optional<double> ShownValueAt(QPoint canvasPixel) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void ConnectForm();
    void NameControls();
    // Asks for the figure of the current range, function and size, unless it is on show already.
    void Evaluate();
    void OnRangeRequest(const ViewRange& range, bool ongoing);
    // Keeps the range on show for Back, dropping the oldest step past the bound.
    void RememberRange();
    void OnFinished(const std::shared_ptr<const ExploreResult>& result);
    void OnProgress(int percent);
    void OnExpressionEdited();
    // The main window's settings may have changed: what did is shown anew.
    void OnMainChanged();
    void OnColorsChanged();
    void OnContoursChanged();
    void ShowContourControls();
    ExploreContours ReadContours() const;
    void ShowReadout(std::optional<QPointF> position);
    void OnModeChanged();
    bool SurfaceMode() const;
    // The surface of what the map would show, asked for while it is on show.
    void EvaluateSurface();
    void OnSurfaceFinished(const std::shared_ptr<const ExploreResult>& result);
    void ShowSurfaceReadout(const std::optional<SurfacePick>& pick);
    // The readout's engine takes the function and parameters of the picture on show.
    void FollowFunction(const ExploreResult& result);
    void RefreshPointer();
    ReadoutTolerance ReadoutToleranceAt(std::optional<double> z) const;
    void ShowMessages();
    // The hints on the text and the names that still count as 0 (the parameters left unset).
    void NoteText(const std::string& text);
    void Describe();
    FigureColors ReadColors() const;
    ViewRange MainRange() const;

    ExploreLink link_;
    Setup main_;  // the main window's settings, as last told
    QStackedWidget* pages_;
    ExploreEvaluator* evaluator_;
    // The function of the picture on show, for the readout, on the window thread: the readout is
    // of the map the user sees, not of a text still being evaluated. Empty before a picture.
    CExpression readoutEngine_;
    std::string readoutExpression_;
    ParameterSet readoutParameters_;
    std::string expression_;              // the newest text that compiled; empty before one does
    std::optional<CompileFault> fault_;   // why the text typed now does not compile
    std::vector<std::string> textNotes_;  // on the text that compiled: hints, names that count as 0
    std::vector<std::string> parameterNames_;  // of the text that compiled, in the engine's order
    ParameterSet parameters_;
    QString rangeRefusal_;  // why "Use This Range" wrote nothing, while on refusedRange_
    ViewRange refusedRange_;
    FigureColors colors_;
    ExploreContours contours_;
    std::vector<double> givenContours_;  // levels from the command line, until the count changes
    uint64_t colorsVersion_ = 0;         // of the colours and the contours
    std::deque<ViewRange> history_;      // oldest first, at most kBackSteps
    GridSettings requested_;             // what the newest request samples, and of which text
    std::string requestedExpression_;
    ParameterSet requestedParameters_;
    bool anyRequest_ = false;
    bool panning_ = false;
    QElapsedTimer running_;
    std::string readout_;
};
