/*
 * Shows one function of x and y as a map or as a surface over a shared range, which Canvas holds,
 * with its controls, messages and readout. OnMainChanged compares the main window's new setup with
 * the last and runs the handlers for what differs. Changes of range, text, parameters, size or
 * mode end in Evaluate, which requests samples only if they differ from the last asked for;
 * results return through OnFinished for the map and OnSurfaceFinished for the surface. Colours and
 * contours take a shorter path: a version count goes up and the grids on show are recoloured.
 */
#include "window/explore_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "figure/axis_ticks.h"
#include "figure/view_readout.h"
#include "plot/color_scale.h"
#include "plot/point_variables.h"
#include "rules/grid_fields.h"
#include "rules/range_fields.h"
#include "rules/view_notes.h"
#include "setup/setup_plot.h"
#include "window/accessibility.h"
#include "window/explore_canvas.h"
#include "window/explore_color_range.h"
#include "window/explore_evaluator.h"
#include "window/explore_parameters.h"
#include "window/explore_surface.h"
#include "window/explore_surface_switch.h"
#include "window/explore_surface_turn.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/qt_text.h"
#include "window/toolkit/text_box.h"

namespace {

// An evaluation that takes longer shows its progress.
constexpr qint64 kQuietMilliseconds = 250;
// The range written into a grid field, or described, is this share of the span exact.
constexpr double kFieldPrecision = 1e-6;
constexpr double kDescribedPrecision = 1e-4;
constexpr QSize kInitialSize(820, 660);
constexpr int kRowSpacing = 4;
// The readout's x and y are this share of a pixel exact: neighbouring pixels read apart.
constexpr double kShareOfAPixel = 0.25;
// The last resort of MainRange, when the main window's fields and the view's own range give
// nothing that can be explored.
const ViewRange kFallbackRange{{-1, 1}, {-1, 1}};
// What the contour count shows at 0: the bands' edges, or the levels given on the command line.
constexpr const char* kContourEdgesText = "edges";
constexpr const char* kContourListText = "listed";
constexpr const char* kPrecisionLimitText =
    "Zooming in stops here: doubles cannot tell finer pixels apart";

// What the map is coloured from; the expression, the grid and Log Scale aside.
bool SameColors(const Setup& a, const Setup& b) {
    // Any further setup field that ReadColors comes to depend on has to be compared here as well,
    // or OnMainChanged would leave the old colours on show.
    return a.levels == b.levels && a.scheme == b.scheme && a.fromMap == b.fromMap &&
           a.mapReversed == b.mapReversed && a.mix == b.mix && a.anchors == b.anchors &&
           a.holeColor == b.holeColor;
}

std::string SpanText(const char* name, const AxisSpan& span, double precision) {
    // The tolerance follows the width of the span, so a deep zoom gets more digits: 0 to 20 at a
    // precision of 1e-4 is written to within 0.002.
    const double tolerance = (span.high - span.low) * precision;
    return std::string(name) + " from " + ShortNumberText(span.low, tolerance) + " to " +
           ShortNumberText(span.high, tolerance);
}

}  // namespace

ExploreView::ExploreView(QWidget* mainWindow, ExploreLink link, ExploreEvaluator::Sampler sampler)
    : QWidget(mainWindow, Qt::Window),
      link_(std::move(link)),
      main_(link_.setup()),
      evaluator_(new ExploreEvaluator(this, std::move(sampler))) {
    setWindowTitle(QStringLiteral("Explore"));
    resize(kInitialSize);
    CreateControls();
    NameControls();
    ShowContourControls();
    colors_ = ReadColors();
    // Set directly on the canvas, so it makes no step in the history. If SetFigure below brings
    // another range, this one becomes the first step Back.
    Canvas->SetRange(MainRange());
    ConnectForm();
    SetFigure(main_.figure);
    SetParameters(main_.parameters);
    SetAngles(main_.surface);
    // No sampling starts from here: Evaluate returns while the view is not visible, and showEvent
    // calls it again.
    OnExpressionEdited();
}

// The rows and the surface go after this object's members: nothing they report may reach them.
ExploreView::~ExploreView() {
    ParameterRows->onChanged = nullptr;
    ParameterRows->busy = nullptr;
    Surface->onPointer = nullptr;
    Surface->onViewChanged = nullptr;
    Surface->onBack = nullptr;
}

void ExploreView::CreateControls() {
    pages_ = new QStackedWidget(this);
    Canvas = new ExploreCanvas(pages_);
    Surface = new ExploreSurface(pages_);
    // In the map's place: a small window keeps the same room for either.
    Surface->setMinimumSize(Canvas->minimumSize());
    pages_->addWidget(Canvas);
    pages_->addWidget(Surface);
    Switch = new ExploreSurfaceSwitch(this);
    LblReadout = new QLabel(this);
    LblReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A readout of many digits must not widen the window; it has a line of its own.
    LblReadout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Keeps the line's height while the readout is empty, so the figure does not jump as the
    // pointer comes and goes.
    LblReadout->setMinimumHeight(LblReadout->fontMetrics().height());
    LblMessage = new QLabel(this);
    LblMessage->setWordWrap(true);
    LblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblMessage->setMinimumHeight(LblMessage->fontMetrics().height());
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setFixedWidth(Progress->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 10);
    Progress->hide();
    ParameterRows = new ExploreParameters(this);
    CmdBack = new QPushButton(QStringLiteral("Back"), this);
    CmdHome = new QPushButton(QStringLiteral("Home"), this);
    CmdUseThisRange = new QPushButton(QStringLiteral("Use This Range"), this);
    for (QPushButton* button : {CmdBack, CmdHome, CmdUseThisRange}) {
        button->setAutoDefault(false);
        ClickOnEnter(button);
    }
    ChkContours = new QCheckBox(QStringLiteral("Contours"), this);
    SpnContours = new QSpinBox(this);
    // A spin box shows its special text only at its minimum, so 0 must stay the lowest value for
    // "edges" and "listed" to appear.
    SpnContours->setRange(0, kMostContourLevels);
    SpnContours->setSpecialValueText(QString::fromLatin1(kContourEdgesText));
    ChkContourLabels = new QCheckBox(QStringLiteral("Labels"), this);
    ColorRange = new ExploreColorRange(this);
    auto* row = new QHBoxLayout;
    row->addWidget(Progress);
    row->addStretch(1);
    row->addWidget(CmdBack);
    row->addWidget(CmdHome);
    row->addWidget(CmdUseThisRange);
    // Rows of their own, so that a small window keeps its width; in the order Tab takes them.
    auto* contours = new QHBoxLayout;
    contours->addWidget(ChkContours);
    contours->addWidget(SpnContours);
    contours->addWidget(ChkContourLabels);
    contours->addStretch(1);
    contours->addWidget(Switch);
    auto* column = new QVBoxLayout(this);
    // Rows a little closer than the style's spacing, so that a small window keeps its map.
    column->setSpacing(kRowSpacing);
    // The only item in the column with a stretch, so the figure takes the spare height.
    column->addWidget(pages_, 1);
    column->addWidget(LblReadout);
    column->addWidget(LblMessage);
    column->addWidget(ParameterRows);
    column->addLayout(row);
    column->addLayout(contours);
    column->addWidget(ColorRange);
    // Each call places its second widget after its first, so the calls form a chain; a control
    // added in the middle must be linked on both sides.
    setTabOrder(Canvas, Surface);
    setTabOrder(Surface, ParameterRows);
    setTabOrder(ParameterRows, CmdBack);
    setTabOrder(CmdBack, CmdHome);
    setTabOrder(CmdHome, CmdUseThisRange);
    setTabOrder(CmdUseThisRange, ChkContours);
    setTabOrder(ChkContours, SpnContours);
    setTabOrder(SpnContours, ChkContourLabels);
    setTabOrder(ChkContourLabels, Switch->CmdMap);
    setTabOrder(Switch->CmdMap, Switch->CmdSurface);
    setTabOrder(Switch->CmdSurface, ColorRange->CmbColorRange);
    setTabOrder(ColorRange->CmbColorRange, ColorRange->TxtRangeMin);
    setTabOrder(ColorRange->TxtRangeMin, ColorRange->TxtRangeMax);
}

void ExploreView::NameControls() {
    Canvas->setAccessibleName(QStringLiteral("Figure"));
    Surface->setAccessibleName(QStringLiteral("Surface"));
    LblReadout->setAccessibleName(QStringLiteral("Readout"));
    LblMessage->setAccessibleName(QStringLiteral("Messages"));
    Progress->setAccessibleName(QStringLiteral("Evaluating"));
    CmdBack->setAccessibleName(QStringLiteral("Back"));
    CmdBack->setAccessibleDescription(QStringLiteral("The view before the last change"));
    CmdHome->setAccessibleName(QStringLiteral("Home"));
    CmdHome->setAccessibleDescription(QStringLiteral("The main window's range"));
    SpnContours->setAccessibleName(QStringLiteral("Contour count"));
    SpnContours->setAccessibleDescription(
        QStringLiteral("How many nice values the contour lines are drawn at; edges: at the colour "
                       "bands' edges"));
    CmdUseThisRange->setAccessibleName(QStringLiteral("Use This Range"));
    CmdUseThisRange->setAccessibleDescription(
        QStringLiteral("Writes this range into the main window's grid fields"));
}

void ExploreView::ConnectForm() {
    Canvas->onRangeRequest = [this](const ViewRange& range, bool ongoing) {
        OnRangeRequest(range, ongoing);
    };
    Canvas->onBack = [this] { GoBack(); };
    Canvas->onHome = [this] { GoHome(); };
    Canvas->onMapResize = [this] { Evaluate(); };
    // Both pages write to the same readout, so each is heard only while it is the one on show.
    Canvas->onPointer = [this](std::optional<QPointF> position) {
        if (!SurfaceMode()) ShowReadout(position);
    };
    Surface->onPointer = [this](const std::optional<SurfacePick>& pick) {
        if (SurfaceMode()) ShowSurfaceReadout(pick);
    };
    Surface->onBack = [this] { GoBack(); };
    // The angles are part of the surface's accessible description.
    Surface->onViewChanged = [this](const SurfaceView&) { Describe(); };
    connect(Switch, &ExploreSurfaceSwitch::Changed, this, [this] { OnModeChanged(); });
    // The surface connected its own ShowResult to this signal in its constructor, and Qt runs
    // slots in the order they were connected. So the new mesh is in place when OnSurfaceFinished
    // looks under the pointer.
    connect(
        &Surface->Evaluator(), &ExploreEvaluator::Finished, this,
        [this](const std::shared_ptr<const ExploreResult>& result) { OnSurfaceFinished(result); });
    connect(&Surface->Evaluator(), &ExploreEvaluator::Progress, this,
            [this](int percent) { OnProgress(percent); });
    // Either evaluator holds a play back, so a step waits for whichever page is being drawn.
    ParameterRows->busy = [this] { return evaluator_->Busy() || Surface->Evaluator().Busy(); };
    ParameterRows->onChanged = [this](const ParameterSet& values) { SetParameters(values); };
    connect(CmdBack, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(CmdHome, &QPushButton::clicked, this, [this] { GoHome(); });
    connect(CmdUseThisRange, &QPushButton::clicked, this, [this] { UseThisRange(); });
    connect(evaluator_, &ExploreEvaluator::Finished, this,
            [this](const std::shared_ptr<const ExploreResult>& result) { OnFinished(result); });
    connect(evaluator_, &ExploreEvaluator::Progress, this,
            [this](int percent) { OnProgress(percent); });
    link_.watch(this, [this] { OnMainChanged(); });
    connect(ColorRange, &ExploreColorRange::Changed, this, [this] { OnColorsChanged(); });
    connect(ChkContours, &QCheckBox::toggled, this, [this] { OnContoursChanged(); });
    connect(ChkContourLabels, &QCheckBox::toggled, this, [this] { OnContoursChanged(); });
    // Changing the count gives up the values listed from outside, and the text at 0 goes back to
    // "edges". SetContours blocks this signal, since it would wipe the values it has just stored.
    connect(SpnContours, &QSpinBox::valueChanged, this, [this] {
        givenContours_.clear();
        SpnContours->setSpecialValueText(QString::fromLatin1(kContourEdgesText));
        OnContoursChanged();
    });
}

void ExploreView::OnMainChanged() {
    // The old setup is kept just long enough to compare. A new grid in the main window does not
    // move this view; main_ holds it for the next Home or Use This Range.
    const Setup before = std::exchange(main_, link_.setup());
    if (main_.expression != before.expression) OnExpressionEdited();
    // Under Log Scale a fixed range needs values above 0.
    if (main_.logScale != before.logScale) {
        // Log Scale affects both the colours and the sampled grid, so this branch does both jobs
        // and the colour comparison below is only for the other case.
        OnColorsChanged();
        Evaluate();
    } else if (!SameColors(main_, before)) {
        OnColorsChanged();
    }
}

const ViewRange& ExploreView::Range() const {
    return Canvas->Range();
}

std::shared_ptr<const ExploreResult> ExploreView::Shown() const {
    return Canvas->Shown();
}

void ExploreView::SetRange(const ViewRange& range) {
    // Limited before it is compared, so a zoom that is widened back to the present range leaves no
    // step in the history.
    const ViewRange limited = WithinPrecision(range, Canvas->MapPixels());
    if (!IsExplorable(limited) || limited == Range()) return;
    // Must come before the canvas takes the new range, because it stores whatever Range() returns.
    RememberRange();
    Canvas->SetRange(limited);
    Evaluate();
}

void ExploreView::OnRangeRequest(const ViewRange& range, bool ongoing) {
    // A pan is one step back, however many moves it took.
    if (ongoing || panning_) {
        // Only the first move of a pan stores a range. The closing call comes with ongoing false
        // and panning_ still true: it sets the final range and ends the pan without a second step.
        if (!panning_) RememberRange();
        panning_ = ongoing;
        Canvas->SetRange(range);
        Evaluate();
        return;
    }
    SetRange(range);
}

void ExploreView::RememberRange() {
    history_.push_back(Range());
    // Past kBackSteps the oldest range is dropped, so Back reaches a limited way.
    if (history_.size() > kBackSteps) history_.pop_front();
}

void ExploreView::GoBack() {
    if (history_.empty()) return;
    // Not through SetRange, which would store the range being left, and Back would then swap
    // between two ranges for ever.
    Canvas->SetRange(history_.back());
    history_.pop_back();
    Evaluate();
}

void ExploreView::GoHome() {
    // Through SetRange, so Back can undo it; when the view is at that range already, nothing is
    // stored.
    SetRange(MainRange());
}

// The range goes into the fields only where the main window can sample it: a spacing that its
// field would show as 0 would plot every line at one place.
void ExploreView::UseThisRange() {
    const ViewRange& range = Range();
    // A span of 0 to 20 gives a tolerance of 0.00002: few digits in the fields, yet far finer than
    // the picture shows.
    const double xTolerance = (range.x.high - range.x.low) * kFieldPrecision;
    const double yTolerance = (range.y.high - range.y.low) * kFieldPrecision;
    const std::string texts[] = {
        ShortNumberText(range.x.low, xTolerance), ShortNumberText(range.x.high, xTolerance),
        ShortNumberText(range.y.low, yTolerance), ShortNumberText(range.y.high, yTolerance)};
    QStringList refusals;
    // Checks the numbers read back from the rounded texts and not the exact range, because the
    // texts are what the fields will hold. low and high are places in texts; lines names the field
    // with the number of lines.
    const auto refuse = [&](const char* direction, int low, int high, int lines) {
        if (const auto refusal =
                RangeFieldsRefusal(direction, LeadingNumber(texts[low]), LeadingNumber(texts[high]),
                                   LeadingNumber(main_.gridFields[lines]))) {
            refusals << ToQString(*refusal);
        }
    };
    refuse("x", 0, 1, kXLines);
    refuse("y", 2, 3, kYLines);
    // The refusal is stored with its range, and ShowMessages shows it only while the view is at
    // that range, so moving away hides it.
    refusedRange_ = range;
    rangeRefusal_ = refusals.isEmpty() ? QString()
                                       : QStringLiteral("Use This Range wrote nothing: ") +
                                             refusals.join(QStringLiteral("; and "));
    ShowMessages();
    // One refused direction stops both, so the main window never gets half a range.
    if (!refusals.isEmpty()) return;
    link_.useRange({texts[0], texts[1], texts[2], texts[3]});
}

// Per direction: the span of the main window's points; where it has no two points apart, its
// minimum to maximum fields; where those make no span either, what the view shows now.
ViewRange ExploreView::MainRange() const {
    const GridSettings grid = GridSettingsOf(main_);
    const ViewRange points = PointRange(grid);
    const auto span = [&](int lines, double spacing, const AxisSpan& pointSpan, GridField min,
                          GridField max, const AxisSpan& shown) {
        // Two lines at least and a spacing other than 0 are needed for the points to span
        // anything. With one x line and fields from -5 to 5, x takes -5 to 5 from the fields.
        if (lines >= 2 && spacing != 0) return pointSpan;
        const AxisSpan fields{LeadingNumber(main_.gridFields[min]),
                              LeadingNumber(main_.gridFields[max])};
        return IsUsable(fields) ? fields : shown;
    };
    // Each direction is settled by itself, so x may come from the points and y from the fields.
    // The pair is then checked as a whole.
    const ViewRange range{
        span(grid.xLines, grid.xSpacing, points.x, kXMin, kXMax, Canvas->Range().x),
        span(grid.yLines, grid.ySpacing, points.y, kYMin, kYMax, Canvas->Range().y)};
    return IsExplorable(range) ? range : kFallbackRange;
}

// Draws on two sources, main_ for the levels and the hole colour and ColorRange for the fixed
// range. A change in either must lead to OnColorsChanged, which stores the outcome in colors_.
FigureColors ExploreView::ReadColors() const {
    FigureColors colors;
    colors.levels = LevelTablesOf(main_);
    colors.levelCount = ChooseLevelCount(main_.levels).count;
    colors.holeColor = main_.holeColor;
    colors.range = ColorRange->Choice(main_.logScale).range;
    return colors;
}

void ExploreView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up with changes made while the view was hidden, when Evaluate asked for nothing. If
    // nothing has changed, the comparison there stops a second request.
    Evaluate();
}

void ExploreView::Evaluate() {
    // A larger map has finer pixels: the range may have to widen to tell them apart.
    const ViewRange limited = WithinPrecision(Range(), Canvas->MapPixels());
    // Set on the canvas itself, since a widening forced by the window's size should not be a step
    // for Back.
    if (IsExplorable(limited) && limited != Range()) Canvas->SetRange(limited);
    ShowMessages();
    // The messages come first because a refused text must be explained even when there is nothing
    // to sample.
    if (expression_.empty() || !isVisible()) return;
    // The surface makes its own comparison in SetSubject; the requested_ members here belong to
    // the map alone.
    if (SurfaceMode()) {
        EvaluateSurface();
        return;
    }
    const GridSettings grid = CentredGrid(Range(), Canvas->MapPoints(), main_.logScale);
    // Colours and contours are left out on purpose: OnColorsChanged applies them to the map on
    // show, and OnFinished to one still on its way.
    if (anyRequest_ && SameGrid(grid, requested_) && requestedExpression_ == expression_ &&
        requestedParameters_ == parameters_) {
        return;
    }
    anyRequest_ = true;
    requested_ = grid;
    requestedExpression_ = expression_;
    requestedParameters_ = parameters_;
    // OnProgress measures its quiet time from here, so the clock starts before the request.
    running_.start();
    ExploreContours contours = contours_;
    // Set on this request's copy only; contours_ stays as the controls gave it, for use when a
    // result is recoloured.
    contours.rough = Canvas->FigureWouldMove();
    evaluator_->Request({expression_, grid, colors_, colorsVersion_, contours, parameters_});
}

void ExploreView::OnFinished(const std::shared_ptr<const ExploreResult>& result) {
    Progress->hide();
    // The result carries the version it was asked with. If that was 4 and the colours have changed
    // since, colorsVersion_ is 5 or more, and the finished grid is recoloured rather than sampled
    // again.
    if (result->colorsVersion == colorsVersion_) {
        Canvas->SetShown(result);
    } else {
        // A copy, because the result is shared and const and may be the very one the canvas is
        // showing.
        auto recolored = std::make_shared<ExploreResult>(*result);
        Recolor(recolored->content, *recolored->grid, colors_);
        recolored->contours = contours_;
        // After Recolor, since lines drawn at the bands' edges depend on the new colours.
        ApplyContours(recolored->content, *recolored->grid, contours_);
        recolored->colorsVersion = colorsVersion_;
        Canvas->SetShown(recolored);
    }
    // Before the pointer is refreshed, as the readout then evaluates with the engine this brings
    // up to date.
    FollowFunction(*result);
    // The function and the bar the readout's z is told against may be new.
    RefreshPointer();
    Describe();
}

void ExploreView::FollowFunction(const ExploreResult& result) {
    // The readout follows the function of the result on show and not the text being typed, so its
    // z belongs to the picture. It compiles only when the expression changes.
    if (result.expression != readoutExpression_) {
        readoutEngine_ = CExpression();
        // CompileText returns a fault when it fails; the expression is then left empty, which
        // makes ShowReadout give x and y without a z.
        readoutExpression_ =
            CompileText(readoutEngine_, result.expression) ? std::string() : result.expression;
        // A fresh engine has no parameter values, so the record of what was applied is emptied
        // too; otherwise the comparison below could skip applying them.
        readoutParameters_ = ParameterSet();
    }
    if (!readoutExpression_.empty() && result.parameters != readoutParameters_) {
        ApplyParameters(readoutEngine_, result.parameters);
        readoutParameters_ = result.parameters;
    }
}

void ExploreView::OnProgress(int percent) {
    // Reports in the first 250 milliseconds are dropped, so a quick evaluation does not flash the
    // bar: one after 100 stays unseen, the next after 260 shows it.
    if (running_.elapsed() < kQuietMilliseconds) return;
    Progress->setValue(percent);
    Progress->show();
}

// A text that does not compile leaves the last one that did on show, marked out of date; before
// any did, the view names the text typed and says why it is refused.
void ExploreView::OnExpressionEdited() {
    const std::string& text = main_.expression;
    // Compiled in an engine of its own, so a refused text cannot disturb the one the readout uses.
    CExpression trial;
    fault_ = CompileText(trial, text);
    QStringList notice;
    if (fault_) {
        for (const std::string& line : RefusalNotice(*fault_)) notice << ToQString(line);
        if (expression_.empty()) Canvas->SetTitle(ToQString(text));
    } else {
        // Only a text that compiles gets this far. After a refusal expression_ is unchanged, so
        // Evaluate below compares the old function and has nothing new to ask for.
        expression_ = text;
        // The names have to be stored before NoteText, which looks among them for parameters
        // without a value.
        parameterNames_ = ParametersOf(trial);
        ParameterRows->SetNames(parameterNames_);
        NoteText(text);
        Canvas->SetTitle(ToQString(text));
    }
    Surface->SetTitle(ToQString(expression_.empty() ? text : expression_));
    // Set before ShowMessages, which reads the notice back to dim the surface and, in surface
    // mode, to fill the message line.
    Canvas->SetNotice(notice);
    ShowMessages();
    Evaluate();
    RefreshPointer();
}

void ExploreView::NoteText(const std::string& text) {
    textNotes_ = ExpressionHints(text);
    // Depends on the values as well as the text, so SetParameters calls this again: a name drops
    // out of the note once it is given a value.
    const std::string names = NotXOrYNote(UnsetNames(parameterNames_, parameters_));
    if (!names.empty()) textNotes_.push_back(names);
}

void ExploreView::SetParameters(const ParameterSet& parameters) {
    // Values arrive here both from the rows and from outside; equal ones end the matter without a
    // new evaluation.
    if (parameters == parameters_) return;
    parameters_ = parameters;
    // When the change came from the rows they hold these values already, and are not filled in
    // again while the user is working in them.
    if (ParameterRows->Values() != parameters) ParameterRows->SetValues(parameters);
    if (!expression_.empty()) NoteText(expression_);
    ShowMessages();
    Evaluate();
}

void ExploreView::ShowMessages() {
    // The canvas shows a refusal over the map; the surface has the message line for it.
    QStringList lines = SurfaceMode() ? Canvas->Notice() : QStringList();
    // Done in map mode too, so the surface is already dimmed, or not, when the user switches to
    // it.
    Surface->SetOutOfDate(!Canvas->Notice().isEmpty());
    // A refused text's hints, or the notes on the text on show.
    for (const std::string& note : fault_ ? fault_->hints : textNotes_) lines << ToQString(note);
    if (AtPrecisionLimit(Range(), Canvas->MapPixels())) lines << ToQString(kPrecisionLimitText);
    if (!rangeRefusal_.isEmpty() && refusedRange_ == Range()) lines << rangeRefusal_;
    const std::string rangeProblem = ColorRange->Choice(main_.logScale).problem;
    if (!rangeProblem.empty()) lines << ToQString(rangeProblem);
    // The whole text is rebuilt from the present state, so a line disappears once its cause does.
    // Whatever changes one of those causes has to call this.
    LblMessage->setText(lines.join(QLatin1Char('\n')));
    Describe();
}

void ExploreView::OnColorsChanged() {
    colors_ = ReadColors();
    // Raised before OnFinished, which sees the map on show as older than the colours and recolours
    // it. The same count tells the surface to recolour. In map mode the surface waits until it is
    // switched to.
    ++colorsVersion_;
    ShowMessages();
    if (const std::shared_ptr<const ExploreResult> shown = Shown()) OnFinished(shown);
    if (SurfaceMode()) EvaluateSurface();
}

// The map on show keeps its grid; only its lines are worked out anew, as for new colours.
void ExploreView::OnContoursChanged() {
    contours_ = ReadContours();
    ShowContourControls();
    // Contours share the colours' version count, which is how the map and the surface both learn
    // that their lines are out of date.
    OnColorsChanged();
}

void ExploreView::ShowContourControls() {
    SpnContours->setEnabled(ChkContours->isChecked());
    ChkContourLabels->setEnabled(ChkContours->isChecked());
}

ExploreContours ExploreView::ReadContours() const {
    ExploreContours contours;
    contours.labels = ChkContourLabels->isChecked();
    // With the box off there is no choice and so no lines. Otherwise values listed from outside
    // come before the count; a count of 0 means the bands' edges, and 7 asks for nice values with
    // a count of 7.
    if (!ChkContours->isChecked()) return contours;
    const int count = SpnContours->value();
    if (!givenContours_.empty()) {
        contours.choice = ContourChoice{ContourChoice::Kind::Given, 0, givenContours_};
    } else if (count == 0) {
        contours.choice = ContourChoice{};
    } else {
        contours.choice = ContourChoice{ContourChoice::Kind::Nice, count, {}};
    }
    return contours;
}

void ExploreView::SetContours(const std::optional<ContourChoice>& choice, bool labels) {
    {
        // Each of these controls would otherwise run OnContoursChanged by itself, and the count's
        // handler would also clear givenContours_. One call after the block stands in for all
        // three.
        const QSignalBlocker blockCount(SpnContours), blockShown(ChkContours),
            blockLabels(ChkContourLabels);
        ChkContours->setChecked(choice.has_value());
        ChkContourLabels->setChecked(labels);
        const bool given = choice && choice->kind == ContourChoice::Kind::Given;
        givenContours_ = given ? choice->values : std::vector<double>{};
        SpnContours->setSpecialValueText(
            QString::fromLatin1(given ? kContourListText : kContourEdgesText));
        // Listed values leave the count at 0, which is where the special text "listed" shows.
        SpnContours->setValue(choice && choice->kind == ContourChoice::Kind::Nice ? choice->count
                                                                                  : 0);
    }
    OnContoursChanged();
}

// The range is left out while it is the main window's, where the view opens without it.
FigureSettings ExploreView::Figure() const {
    const ExploreContours contours = ReadContours();
    std::optional<ViewSpans> range;
    // SetFigure reads a missing range as the main window's, so leaving it out here comes back as
    // the same view.
    if (!(Range() == MainRange())) {
        range = ViewSpans{Range().x.low, Range().x.high, Range().y.low, Range().y.high};
    }
    // Labels are reported only together with lines, although the box may stay ticked while the
    // contours are off.
    return {contours.choice, contours.choice && contours.labels,
            ColorRange->Choice(main_.logScale).range, range};
}

void ExploreView::SetFigure(const FigureSettings& figure) {
    // The colour range goes first, because SetContours ends in OnColorsChanged, which reads it
    // from the control.
    ColorRange->SetRange(figure.colorRange);
    SetContours(figure.contours, figure.contourLabels);
    const auto& spans = figure.viewRange;
    SetRange(spans ? ViewRange{{spans->xLow, spans->xHigh}, {spans->yLow, spans->yHigh}}
                   : MainRange());
}

SurfaceAngles ExploreView::Angles() const {
    return SurfaceAnglesOf(Surface->View());
}

void ExploreView::SetAngles(const SurfaceAngles& angles) {
    Surface->SetView(SurfaceViewOf(angles));
}

ReadoutTolerance ExploreView::ReadoutToleranceAt(std::optional<double> z) const {
    // At most one of surface and map is set, matching the page on show, so z is judged against the
    // bar the user sees. A surface without a mesh yet falls back to the map's pixels for x and y.
    const std::shared_ptr<const SurfaceContent> surface =
        SurfaceMode() ? Surface->Content() : nullptr;
    const std::shared_ptr<const ExploreResult> map = SurfaceMode() ? nullptr : Shown();
    const FigureContent* shown = surface ? &surface->figure : map ? &map->content : nullptr;
    ReadoutTolerance tolerance;
    if (surface) {
        // The surface reads at its mesh points: neighbouring ones read apart.
        tolerance.x = std::abs(surface->mesh.settings.xSpacing) * kShareOfAPixel;
        tolerance.y = std::abs(surface->mesh.settings.ySpacing) * kShareOfAPixel;
    } else {
        const QRectF area = Canvas->MapRect();
        // A span of 20 over 500 pixels is 0.04 a pixel, and a quarter of that gives a tolerance of
        // 0.01.
        tolerance.x = (Range().x.high - Range().x.low) / area.width() * kShareOfAPixel;
        tolerance.y = (Range().y.high - Range().y.low) / area.height() * kShareOfAPixel;
    }
    if (z) {
        // With nothing on show there is no range of values to judge by, so the tolerance comes
        // from z alone.
        tolerance.z = shown ? LevelTolerance(shown->zMin, shown->zMax, shown->colors.levelCount,
                                             shown->logScale, *z)
                            : LevelTolerance(0, 0, 0, false, *z);
    }
    return tolerance;
}

void ExploreView::ShowReadout(std::optional<QPointF> position) {
    if (!position) {
        readout_.clear();
    } else {
        // z is evaluated at the position itself and not looked up in the grid, so it does not
        // depend on how finely the map was sampled.
        const std::optional<double> z =
            readoutExpression_.empty()
                ? std::nullopt
                : EvaluatePoint(readoutEngine_, PointVariables(readoutEngine_), position->x(),
                                position->y());
        readout_ = ViewReadoutText(position->x(), position->y(), z, ReadoutToleranceAt(z));
    }
    LblReadout->setText(ToQString(readout_));
    Describe();
}

void ExploreView::ShowSurfaceReadout(const std::optional<SurfacePick>& pick) {
    // Hands on only the pick's x and y, the mesh point's own, so the readout evaluates the
    // function at that point.
    ShowReadout(pick ? std::optional<QPointF>(QPointF(pick->x, pick->y)) : std::nullopt);
}

bool ExploreView::SurfaceMode() const {
    return Switch->Mode() == ExploreMode::Surface;
}

void ExploreView::OnModeChanged() {
    const bool surface = SurfaceMode();
    QWidget* page = surface ? static_cast<QWidget*>(Surface) : Canvas;
    // Asked before the page changes, because hiding a focused page makes Qt move the focus
    // elsewhere.
    const bool focused = pages_->currentWidget()->hasFocus();
    pages_->setCurrentWidget(page);
    if (focused) page->setFocus(Qt::OtherFocusReason);
    // The page coming into view may be behind, as only the one on show is evaluated. The readout
    // is then taken from it as well.
    Evaluate();
    RefreshPointer();
}

void ExploreView::EvaluateSurface() {
    ExploreSurfaceSubject subject;
    subject.expression = expression_;
    subject.range = Range();
    subject.logScale = main_.logScale;
    subject.colors = colors_;
    subject.colorsVersion = colorsVersion_;
    subject.contours = contours_;
    subject.parameters = parameters_;
    // Asked before SetSubject, which may start a request. While one is running the clock goes on,
    // so a quick string of changes cannot keep putting off the progress bar.
    if (!Surface->Evaluator().Busy()) running_.start();
    Surface->SetSubject(subject);
}

void ExploreView::OnSurfaceFinished(const std::shared_ptr<const ExploreResult>& result) {
    Progress->hide();
    // There is no recolouring here as in OnFinished: the surface built its content in the
    // subject's present colours already.
    FollowFunction(*result);
    RefreshPointer();
    Describe();
}

void ExploreView::RefreshPointer() {
    if (SurfaceMode()) {
        Surface->RefreshPointer();
    } else {
        Canvas->RefreshPointer();
    }
}

// Puts the range, function, notices and readout into words for screen readers. Both pages get the
// same text and the surface adds its angles. It reads stored state only, so it is called again
// after any of that changes.
void ExploreView::Describe() {
    std::string description = SpanText("x", Range().x, kDescribedPrecision) + ", " +
                              SpanText("y", Range().y, kDescribedPrecision);
    if (!expression_.empty()) description = "f(x,y) = " + expression_ + "; " + description;
    for (const QString& line : Canvas->Notice()) description += "; " + ToStdString(line);
    if (!readout_.empty()) description += "; " + readout_;
    Canvas->setAccessibleDescription(ToQString(description));
    // Whole degrees: what a listener needs to picture it.
    const SurfaceView& angles = Surface->View();
    Surface->setAccessibleDescription(ToQString(
        description + "; seen from azimuth " + std::to_string(std::lround(angles.azimuth)) +
        " degrees, elevation " + std::to_string(std::lround(angles.elevation)) + " degrees"));
}

std::optional<double> ExploreView::ShownValueAt(QPoint canvasPixel) const {
    const std::shared_ptr<const ExploreResult> shown = Shown();
    if (!shown) return std::nullopt;
    const GridResult& grid = *shown->grid;
    const GridSettings& s = grid.settings;
    const GridSettings current = CentredGrid(Range(), Canvas->MapPoints(), main_.logScale);
    // A value counts only if the grid on show is the one the view would ask for now; during a pan
    // or before a new result there is none.
    if (!SameGrid(s, current)) return std::nullopt;
    const QRectF map = Canvas->MapRect();
    // Looks at the middle of the pixel, so one on the map's border belongs to the side that holds
    // its centre.
    const QPointF centre = QPointF(canvasPixel) + QPointF(0.5, 0.5);
    if (!map.contains(centre)) return std::nullopt;
    const int column = static_cast<int>((centre.x() - map.left()) / map.width() * s.xLines);
    const int rowFromTop = static_cast<int>((centre.y() - map.top()) / map.height() * s.yLines);
    // Values are stored column by column, each from the lowest y upwards, while pixels count from
    // the top. With 100 y lines, column 3 and row 10 from the top give 300 + 89 = 389.
    const size_t index = static_cast<size_t>(column) * s.yLines + (s.yLines - 1 - rowFromTop);
    // QRectF counts its edges as inside, so a centre exactly on the right edge gives a column one
    // too many; the size check catches it. A hole has no value to return.
    if (index >= grid.gridValues.size() || grid.isHole[index]) return std::nullopt;
    return grid.gridValues[index];
}
