#pragma once
// The exploring view's colour range: a list of modes and, for a fixed range, its minimum and
// maximum fields, enabled only then. The main window has none: it keeps the grid's own range.
#include <QWidget>

#include "rules/color_range_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;

class ExploreColorRange : public QWidget {
    Q_OBJECT
  public:
    explicit ExploreColorRange(QWidget* parent);

    QLabel* LblColorRange;
    QComboBox* CmbColorRange;  // in the order of ColorRangeModeNames(), "Auto" at first
    QLineEdit* TxtRangeMin;
    QLineEdit* TxtRangeMax;

    // What the controls give; refused fields give the grid's own range and say why.
    ColorRangeChoice Choice(bool logScale) const;
    // Sets the mode and, for a fixed range, the fields' texts; Changed is not sent.
    void SetRange(const ColorRange& range);

  Q_SIGNALS:
    // A mode was picked, or a field's edit finished (Enter, or the field left after a change).
    void Changed();
};
