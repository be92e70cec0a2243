#include "window/explore_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "figure/axis_ticks.h"
#include "plot/color_scale.h"
#include "plot/point_variables.h"
#include "rules/view_notes.h"
#include "window/accessibility.h"
#include "window/explore_canvas.h"
#include "window/explore_evaluator.h"
#include "window/frm_zephyl.h"
#include "window/probe_caption.h"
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
const ViewRange kFallbackRange{{-1, 1}, {-1, 1}};

bool SameGrid(const GridSettings& a, const GridSettings& b) {
    return a.xLines == b.xLines && a.yLines == b.yLines && a.xSpacing == b.xSpacing &&
           a.ySpacing == b.ySpacing && a.xMin == b.xMin && a.yMin == b.yMin &&
           a.logScale == b.logScale;
}

std::string SpanText(const char* name, const AxisSpan& span, double precision) {
    const double tolerance = (span.high - span.low) * precision;
    return std::string(name) + " from " + ShortNumberText(span.low, tolerance) + " to " +
           ShortNumberText(span.high, tolerance);
}

}  // namespace

ExploreView::ExploreView(FrmZephyl& form, ExploreEvaluator::Sampler sampler)
    : QWidget(&form, Qt::Window),
      form_(form),
      evaluator_(new ExploreEvaluator(this, std::move(sampler))) {
    setWindowTitle(QStringLiteral("Explore"));
    resize(kInitialSize);
    CreateControls();
    NameControls();
    colors_ = ReadColors();
    Canvas->SetRange(MainRange());
    ConnectForm();
    OnExpressionEdited();
}

ExploreView::~ExploreView() = default;

void ExploreView::CreateControls() {
    Canvas = new ExploreCanvas(this);
    LblReadout = new QLabel(this);
    LblReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblMessage = new QLabel(this);
    LblMessage->setWordWrap(true);
    LblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblMessage->setMinimumHeight(LblMessage->fontMetrics().height());
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    Progress->setFixedWidth(Progress->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16);
    Progress->hide();
    CmdBack = new QPushButton(QStringLiteral("Back"), this);
    CmdHome = new QPushButton(QStringLiteral("Home"), this);
    CmdUseThisRange = new QPushButton(QStringLiteral("Use This Range"), this);
    for (QPushButton* button : {CmdBack, CmdHome, CmdUseThisRange}) {
        button->setAutoDefault(false);
        ClickOnEnter(button);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(LblReadout, 1);
    row->addWidget(Progress);
    row->addWidget(CmdBack);
    row->addWidget(CmdHome);
    row->addWidget(CmdUseThisRange);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Canvas, 1);
    column->addWidget(LblMessage);
    column->addLayout(row);
    setTabOrder(Canvas, CmdBack);
    setTabOrder(CmdBack, CmdHome);
    setTabOrder(CmdHome, CmdUseThisRange);
}

void ExploreView::NameControls() {
    Canvas->setAccessibleName(QStringLiteral("Figure"));
    LblReadout->setAccessibleName(QStringLiteral("Readout"));
    LblMessage->setAccessibleName(QStringLiteral("Messages"));
    Progress->setAccessibleName(QStringLiteral("Evaluating"));
    CmdBack->setAccessibleName(QStringLiteral("Back"));
    CmdBack->setAccessibleDescription(QStringLiteral("The view before the last change"));
    CmdHome->setAccessibleName(QStringLiteral("Home"));
    CmdHome->setAccessibleDescription(QStringLiteral("The main window's range"));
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
    Canvas->onPointer = [this](std::optional<QPointF> position) { ShowReadout(position); };
    connect(CmdBack, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(CmdHome, &QPushButton::clicked, this, [this] { GoHome(); });
    connect(CmdUseThisRange, &QPushButton::clicked, this, [this] { UseThisRange(); });
    connect(evaluator_, &ExploreEvaluator::Finished, this,
            [this](const std::shared_ptr<const ExploreResult>& result) { OnFinished(result); });
    connect(evaluator_, &ExploreEvaluator::Progress, this,
            [this](int percent) { OnProgress(percent); });
    connect(form_.TxtExpression, &QLineEdit::textChanged, this, [this] { OnExpressionEdited(); });
    connect(&form_, &FrmZephyl::ColorsChanged, this, [this] { OnColorsChanged(); });
    connect(form_.Chklogged, &QCheckBox::toggled, this, [this] { Evaluate(); });
}

const ViewRange& ExploreView::Range() const {
    return Canvas->Range();
}

std::shared_ptr<const ExploreResult> ExploreView::Shown() const {
    return Canvas->Shown();
}

void ExploreView::SetRange(const ViewRange& range) {
    if (!IsExplorable(range)) return;
    RememberRange();
    Canvas->SetRange(range);
    Evaluate();
}

void ExploreView::OnRangeRequest(const ViewRange& range, bool ongoing) {
    // A pan is one step back, however many moves it took.
    if (ongoing || panning_) {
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
    if (history_.size() > kBackSteps) history_.pop_front();
}

void ExploreView::GoBack() {
    if (history_.empty()) return;
    Canvas->SetRange(history_.back());
    history_.pop_back();
    Evaluate();
}

void ExploreView::GoHome() {
    SetRange(MainRange());
}

void ExploreView::UseThisRange() {
    const ViewRange& range = Range();
    const double xTolerance = (range.x.high - range.x.low) * kFieldPrecision;
    const double yTolerance = (range.y.high - range.y.low) * kFieldPrecision;
    form_.Text1[0]->SetText(ShortNumberText(range.x.low, xTolerance));
    form_.Text1[1]->SetText(ShortNumberText(range.x.high, xTolerance));
    form_.Text1[4]->SetText(ShortNumberText(range.y.low, yTolerance));
    form_.Text1[5]->SetText(ShortNumberText(range.y.high, yTolerance));
}

ViewRange ExploreView::MainRange() const {
    const ViewRange range = PointRange(form_.ReadGridSettings());
    return IsExplorable(range) ? range : kFallbackRange;
}

FigureColors ExploreView::ReadColors() const {
    FigureColors colors;
    colors.levels = form_.Levels();
    colors.levelCount = ChooseLevelCount(form_.TxtLevels->Text()).count;
    colors.holeColor = form_.PicHoleColor->BackColor();
    return colors;
}

void ExploreView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Evaluate();
}

void ExploreView::Evaluate() {
    Describe();
    if (expression_.empty() || !isVisible()) return;
    const GridSettings grid =
        CentredGrid(Range(), Canvas->MapPoints(), form_.Chklogged->isChecked());
    if (anyRequest_ && SameGrid(grid, requested_) && requestedExpression_ == expression_) return;
    anyRequest_ = true;
    requested_ = grid;
    requestedExpression_ = expression_;
    running_.start();
    evaluator_->Request({expression_, grid, colors_, colorsVersion_});
}

void ExploreView::OnFinished(const std::shared_ptr<const ExploreResult>& result) {
    Progress->hide();
    if (result->colorsVersion == colorsVersion_) {
        Canvas->SetShown(result);
    } else {
        auto recolored = std::make_shared<ExploreResult>(*result);
        Recolor(recolored->content, *recolored->grid, colors_);
        recolored->colorsVersion = colorsVersion_;
        Canvas->SetShown(recolored);
    }
    Describe();
}

void ExploreView::OnProgress(int percent) {
    if (running_.elapsed() < kQuietMilliseconds) return;
    Progress->setValue(percent);
    Progress->show();
}

// A text that does not compile leaves the last one that did on show, marked out of date; before
// any did, the view names the text typed and says why it is refused.
void ExploreView::OnExpressionEdited() {
    const std::string text = form_.TxtExpression->Text();
    CExpression trial;
    fault_ = CompileText(trial, text);
    QStringList notice;
    if (fault_) {
        for (const std::string& line : RefusalLines(*fault_)) notice << ToQString(line);
        if (expression_.empty()) Canvas->SetTitle(ToQString(text));
    } else {
        expression_ = text;
        readoutEngine_ = std::move(trial);
        textNotes_ = ExpressionHints(text);
        const std::string names = NotXOrYNote(NamesNotXOrY(readoutEngine_));
        if (!names.empty()) textNotes_.push_back(names);
        Canvas->SetTitle(ToQString(text));
    }
    Canvas->SetNotice(notice);
    ShowMessages();
    Evaluate();
}

void ExploreView::ShowMessages() {
    QStringList lines;
    for (const std::string& note : textNotes_) lines << ToQString(note);
    LblMessage->setText(lines.join(QLatin1Char('\n')));
    Describe();
}

void ExploreView::OnColorsChanged() {
    colors_ = ReadColors();
    ++colorsVersion_;
    if (const std::shared_ptr<const ExploreResult> shown = Shown()) OnFinished(shown);
}

void ExploreView::ShowReadout(std::optional<QPointF> position) {
    if (!position) {
        readout_.clear();
    } else {
        const std::optional<double> z =
            expression_.empty() ? std::nullopt
                                : EvaluatePoint(readoutEngine_, PointVariables(readoutEngine_),
                                                position->x(), position->y());
        readout_ =
            ProbeCaption(static_cast<float>(position->x()), static_cast<float>(position->y()), z);
    }
    LblReadout->setText(ToQString(readout_));
    Describe();
}

void ExploreView::Describe() {
    std::string description = SpanText("x", Range().x, kDescribedPrecision) + ", " +
                              SpanText("y", Range().y, kDescribedPrecision);
    if (!expression_.empty()) description = "f(x,y) = " + expression_ + "; " + description;
    for (const QString& line : Canvas->Notice()) description += "; " + ToStdString(line);
    if (!readout_.empty()) description += "; " + readout_;
    Canvas->setAccessibleDescription(ToQString(description));
}

std::optional<double> ExploreView::ShownValueAt(QPoint canvasPixel) const {
    const std::shared_ptr<const ExploreResult> shown = Shown();
    if (!shown) return std::nullopt;
    const GridResult& grid = *shown->grid;
    const GridSettings& s = grid.settings;
    const GridSettings current =
        CentredGrid(Range(), Canvas->MapPoints(), form_.Chklogged->isChecked());
    if (!SameGrid(s, current)) return std::nullopt;
    const QRectF map = Canvas->MapRect();
    const QPointF centre = QPointF(canvasPixel) + QPointF(0.5, 0.5);
    if (!map.contains(centre)) return std::nullopt;
    const int column = static_cast<int>((centre.x() - map.left()) / map.width() * s.xLines);
    const int rowFromTop = static_cast<int>((centre.y() - map.top()) / map.height() * s.yLines);
    const size_t index = static_cast<size_t>(column) * s.yLines + (s.yLines - 1 - rowFromTop);
    if (index >= grid.gridValues.size() || grid.isHole[index]) return std::nullopt;
    return grid.gridValues[index];
}
