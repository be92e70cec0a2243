/*
 * Offers a list of modes with a minimum and a maximum field, and reports edits of them through one
 * signal, Changed. No choice is stored here: Choice reads the controls afresh at each call.
 * SetRange goes the other way and fills them in silently.
 */
#include "window/explore_color_range.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "plot/parameters.h"
#include "window/toolkit/qt_text.h"

namespace {

// A field is this many digits wide, and gives up room down to the fewer in a small window.
constexpr int kFieldCharacters = 10;
constexpr int kFewestFieldCharacters = 4;

QLineEdit* RangeField(QWidget* parent, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(name);
    field->setAccessibleName(QStringLiteral("Color Range ") + name);
    const int digit = field->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a digit 8 pixels wide, the field may shrink to 32 pixels and grow to 80.
    field->setMinimumWidth(digit * kFewestFieldCharacters);
    field->setMaximumWidth(digit * kFieldCharacters);
    return field;
}

}  // namespace

ExploreColorRange::ExploreColorRange(QWidget* parent) : QWidget(parent) {
    LblColorRange = new QLabel(QStringLiteral("Color Range:"), this);
    CmbColorRange = new QComboBox(this);
    for (std::string_view name : ColorRangeModeNames()) CmbColorRange->addItem(ToQString(name));
    CmbColorRange->setAccessibleName(QStringLiteral("Color Range"));
    LblColorRange->setBuddy(CmbColorRange);
    TxtRangeMin = RangeField(this, QStringLiteral("Minimum"));
    TxtRangeMax = RangeField(this, QStringLiteral("Maximum"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(LblColorRange);
    row->addWidget(CmbColorRange);
    row->addWidget(TxtRangeMin);
    row->addWidget(TxtRangeMax);
    row->addStretch(1);
    const auto enableFields = [this] {
        // The index is compared with the enum's number, so ColorRangeModeNames() must list the
        // modes in the enum's order.
        const bool fixed = CmbColorRange->currentIndex() == static_cast<int>(ColorRangeMode::Fixed);
        TxtRangeMin->setEnabled(fixed);
        TxtRangeMax->setEnabled(fixed);
    };
    // Run once by hand: the first item became current before the connection below existed.
    enableFields();
    connect(CmbColorRange, &QComboBox::currentIndexChanged, this, [this, enableFields] {
        enableFields();
        Q_EMIT Changed();
    });
    for (QLineEdit* field : {TxtRangeMin, TxtRangeMax}) {
        connect(field, &QLineEdit::editingFinished, this, [this] { Q_EMIT Changed(); });
    }
}

ColorRangeChoice ExploreColorRange::Choice(bool logScale) const {
    return ReadColorRangeFields(CmbColorRange->currentIndex(), ToStdString(TxtRangeMin->text()),
                                ToStdString(TxtRangeMax->text()), logScale);
}

void ExploreColorRange::SetRange(const ColorRange& range) {
    // Blocks only this widget's own Changed. The list still signals a new index, so the fields are
    // enabled or disabled to match.
    const QSignalBlocker blocker(this);
    CmbColorRange->setCurrentIndex(static_cast<int>(range.mode));
    // Other modes leave the fields' texts alone, so the last fixed range is still there when Fixed
    // is picked again.
    if (range.mode != ColorRangeMode::Fixed) return;
    TxtRangeMin->setText(ToQString(ShortestNumberText(range.low)));
    TxtRangeMax->setText(ToQString(ShortestNumberText(range.high)));
}
