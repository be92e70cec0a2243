/*
 * Shows a row of controls for each parameter and keeps the values and ranges behind them. A typed
 * value or a slider move is written to values_, ShowRow refills the row from there, and onChanged
 * is called with the whole set. Play has no path of its own: a timer moves the slider, and the
 * slider's signal does the rest. While code fills the widgets in, showing_ is set, so that the
 * slider's signal is not taken for a user's move. Rows are known by their index, so playing stops
 * before they are rebuilt.
 */
#include "window/explore_parameters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "engine/ascii_case.h"
#include "figure/axis_ticks.h"
#include "plot/number_reading.h"
#include "window/accessibility.h"
#include "window/toolkit/qt_text.h"

namespace {

constexpr const char* kNotSetText = "not set";
constexpr const char* kPlayText = "Play";
constexpr const char* kStopText = "Stop";
// Range fields this many digits wide; the value field a little wider.
constexpr int kRangeDigits = 7;
constexpr int kValueDigits = 10;

QString NumberText(double value) {
    return ToQString(ShortestNumberText(value));
}

std::optional<double> FieldNumber(const QLineEdit* field) {
    return ParseWholeNumber(ToStdString(field->text()));
}

int DigitsWide(const QWidget* widget, int digits) {
    return widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * digits +
           widget->fontMetrics().height();
}

}  // namespace

double SliderValue(double low, double high, int position) {
    const double step = (high - low) / kSliderSteps;
    // The ends are returned as they are, so that shortening the number cannot move them.
    if (position <= 0) return low;
    if (position >= kSliderSteps) return high;
    // Dividing as int would give 0 at each position short of the end. A quarter of the way from -2
    // to 2 gives -2 + 4 * 0.25 = -1.
    const double raw = low + (high - low) * (static_cast<double>(position) / kSliderSteps);
    // Half a step is close enough, and reads as the short number the user would type.
    const std::optional<double> shortened = ParseWholeNumber(ShortNumberText(raw, step / 2));
    return shortened.value_or(raw);
}

int SliderPosition(double low, double high, double value) {
    // Written this way round, the test also catches an end that is NaN. A NaN value would pass
    // through the clamp below and has no int to be cast to.
    if (!(high > low) || std::isnan(value)) return 0;
    const double share = (value - low) / (high - low);
    // A value outside the range rests at the nearer end: 15 in a range of 0 to 10 is a share of
    // 1.5, held to kSliderSteps. Clamping before the cast also keeps a huge share from overflowing
    // int.
    return static_cast<int>(
        std::clamp(std::round(share * kSliderSteps), 0.0, static_cast<double>(kSliderSteps)));
}

ExploreParameters::ExploreParameters(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setColumnStretch(3, 1);
    setAccessibleName(QStringLiteral("Parameters"));
    playTimer_.setInterval(kPlayMilliseconds);
    connect(&playTimer_, &QTimer::timeout, this, [this] { PlayStep(); });
    hide();
}

void ExploreParameters::SetNames(const std::vector<std::string>& names) {
    if (names == names_) return;
    // playing_ is an index into rows_, so playing ends while the old rows are still there to have
    // their button reset.
    StopPlaying();
    names_ = names;
    Rebuild();
}

void ExploreParameters::SetValues(const ParameterSet& values) {
    values_ = values;
    for (const ParameterRow& row : rows_) ShowRow(row);
}

// Left to QWidget's destructor, the rows would go after this class's own members, and their last
// signals could reach handlers that use those.
ExploreParameters::~ExploreParameters() {
    DropRows();
}

// A focused field that goes reports its editing finished: by then it must reach nothing here.
void ExploreParameters::DropRows() {
    for (ParameterRow& row : rows_) {
        for (QWidget* widget : std::initializer_list<QWidget*>{row.label, row.value, row.low,
                                                               row.slider, row.high, row.play}) {
            widget->disconnect(this);
            delete widget;
        }
    }
    rows_.clear();
}

void ExploreParameters::Rebuild() {
    DropRows();
    for (size_t k = 0; k < names_.size(); ++k) AddRow(static_cast<int>(k), names_[k]);
    setVisible(!rows_.empty());
}

void ExploreParameters::AddRow(int index, const std::string& name) {
    ParameterRow row;
    row.name = name;
    const QString shownName = ToQString(name);
    row.label = new QLabel(shownName + QStringLiteral(" ="), this);
    row.value = new QLineEdit(this);
    row.value->setPlaceholderText(QString::fromLatin1(kNotSetText));
    row.value->setFixedWidth(DigitsWide(row.value, kValueDigits));
    row.low = new QLineEdit(this);
    row.high = new QLineEdit(this);
    for (QLineEdit* field : {row.low, row.high}) {
        field->setFixedWidth(DigitsWide(field, kRangeDigits));
    }
    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setRange(0, kSliderSteps);
    row.slider->setPageStep(kSliderSteps / 10);
    row.play = new QPushButton(QString::fromLatin1(kPlayText), this);
    row.play->setAutoDefault(false);
    ClickOnEnter(row.play);
    row.label->setBuddy(row.value);
    row.value->setAccessibleName(shownName);
    row.low->setAccessibleName(shownName + QStringLiteral(" from"));
    row.high->setAccessibleName(shownName + QStringLiteral(" to"));
    row.slider->setAccessibleName(shownName + QStringLiteral(" slider"));
    row.play->setAccessibleName(QStringLiteral("Play ") + shownName);
    row.play->setAccessibleDescription(QStringLiteral("Sweeps the value through its range"));
    grid_->addWidget(row.label, index, 0);
    grid_->addWidget(row.value, index, 1);
    grid_->addWidget(row.low, index, 2);
    grid_->addWidget(row.slider, index, 3);
    grid_->addWidget(row.high, index, 4);
    grid_->addWidget(row.play, index, 5);
    // The handlers hold the index, not the row's address, which would go stale as rows_ grows. It
    // fits because Rebuild adds the rows in order to an empty list.
    const size_t at = static_cast<size_t>(index);
    connect(row.value, &QLineEdit::editingFinished, this, [this, at] { OnValueTyped(at); });
    connect(row.low, &QLineEdit::editingFinished, this, [this, at] { OnRangeTyped(at); });
    connect(row.high, &QLineEdit::editingFinished, this, [this, at] { OnRangeTyped(at); });
    connect(row.slider, &QSlider::valueChanged, this,
            [this, at](int position) { OnSlider(at, position); });
    connect(row.play, &QPushButton::clicked, this, [this, at] { TogglePlay(at); });
    rows_.push_back(row);
    ShowRow(rows_.back());
}

// The fields and the slider from the value and the range: code filling them in is no user's
// change.
void ExploreParameters::ShowRow(const ParameterRow& row) {
    // The key is in upper case, so names differing only in case share a range. DropRows leaves
    // spans_ alone, so a name that goes and comes back finds its range again.
    const Span span = spans_[AsciiUpperCase(row.name)];
    const std::optional<double> value = values_.Find(row.name);
    const bool wasShowing = showing_;
    // Setting the slider sends valueChanged: without this mark, a value of 15 over a range of 0 to
    // 10 would come back through OnSlider as 10.
    showing_ = true;
    row.value->setText(value ? NumberText(*value) : QString());
    row.value->setAccessibleDescription(value ? QString() : QString::fromLatin1(kNotSetText));
    row.low->setText(NumberText(span.low));
    row.high->setText(NumberText(span.high));
    row.slider->setValue(value ? SliderPosition(span.low, span.high, *value) : kSliderSteps / 2);
    showing_ = wasShowing;
}

// An empty field unsets the parameter; a text that is no number is undone.
void ExploreParameters::OnValueTyped(size_t index) {
    const ParameterRow& row = rows_[index];
    const QString text = row.value->text().trimmed();
    const std::optional<double> typed = FieldNumber(row.value);
    if (text.isEmpty()) {
        values_.Unset(row.name);
    } else if (typed && std::isfinite(*typed)) {
        values_.Set(row.name, *typed);
    }
    ShowRow(row);
    Changed();
}

// A range whose ends are not two finite numbers, low below high, is undone.
void ExploreParameters::OnRangeTyped(size_t index) {
    const ParameterRow& row = rows_[index];
    const std::optional<double> low = FieldNumber(row.low), high = FieldNumber(row.high);
    // The width is checked too: -1e308 and 1e308 are finite, but their difference overflows to
    // infinity and would leave SliderValue no usable step.
    if (low && high && *low < *high && std::isfinite(*high - *low)) {
        spans_[AsciiUpperCase(row.name)] = Span{*low, *high};
    }
    ShowRow(row);
}

void ExploreParameters::OnSlider(size_t index, int position) {
    if (showing_) return;
    const ParameterRow& row = rows_[index];
    const Span span = spans_[AsciiUpperCase(row.name)];
    values_.Set(row.name, SliderValue(span.low, span.high, position));
    ShowRow(row);
    Changed();
}

void ExploreParameters::TogglePlay(size_t index) {
    // Asked before StopPlaying sets playing_ to -1. A click on the playing row only stops it; a
    // click on another row moves the playing there.
    const bool again = playing_ == static_cast<int>(index);
    StopPlaying();
    if (again) return;
    playing_ = static_cast<int>(index);
    const ParameterRow& row = rows_[index];
    row.play->setText(QString::fromLatin1(kStopText));
    // From the start, unless part of the range is still ahead.
    if (row.slider->value() >= kSliderSteps) row.slider->setValue(0);
    // An unset parameter's slider already stands in the middle, so no signal would come to give it
    // a value. OnSlider is called directly, and the sweep starts from there.
    if (!values_.Find(row.name)) OnSlider(index, row.slider->value());
    playTimer_.start();
}

void ExploreParameters::StopPlaying() {
    playTimer_.stop();
    if (playing_ >= 0 && static_cast<size_t>(playing_) < rows_.size()) {
        rows_[static_cast<size_t>(playing_)].play->setText(QString::fromLatin1(kPlayText));
    }
    playing_ = -1;
}

void ExploreParameters::PlayStep() {
    // A tick that finds the owner busy leaves the slider where it is, so slow work stretches the
    // sweep instead of dropping steps from it.
    if (playing_ < 0 || (busy && busy())) return;
    QSlider* slider = rows_[static_cast<size_t>(playing_)].slider;
    const int next = std::min(kSliderSteps, slider->value() + kSliderSteps / kPlaySteps);
    slider->setValue(next);
    if (next >= kSliderSteps) StopPlaying();
}

// Neither SetValues nor a range edit comes here: the first is the owner's own doing, and the
// second changes no value.
void ExploreParameters::Changed() {
    if (onChanged) onChanged(values_);
}
