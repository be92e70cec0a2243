#pragma once
// The exploring view's parameter rows: for each name of the function that is neither x nor y (in
// the engine's order), its value typed or set by a slider over an editable range, and a button
// that plays the range through. A parameter never given a value says "not set" and stays Empty,
// as the main window plots it.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plot/parameters.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// Where a slider's positions put a parameter: position 0 at low, kSliderSteps at high, each value
// in the fewest digits that tell the positions apart (so 0.02, not 0.020000000000000018).
inline constexpr int kSliderSteps = 1000;
double SliderValue(double low, double high, int position);
// The position nearest the value, within 0 to kSliderSteps.
int SliderPosition(double low, double high, double value);

struct ParameterRow {
    std::string name;
    QLabel* label = nullptr;
    QLineEdit* value = nullptr;  // empty while not set
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    QSlider* slider = nullptr;
    QPushButton* play = nullptr;  // "Play", "Stop" while playing
};

class ExploreParameters : public QWidget {
    Q_OBJECT
  public:
    explicit ExploreParameters(QWidget* parent);
    ~ExploreParameters() override;

    // A play steps only while this says the last step is not still being drawn, so that every
    // step is shown however long a drawing takes.
    std::function<bool()> busy;
    // After every change of a value by the user, a slider or a play.
    std::function<void(const ParameterSet&)> onChanged;

    // The rows for these names; a name kept from before keeps its value and range.
    void SetNames(const std::vector<std::string>& names);
    // Values given from outside (the command line); onChanged is not called.
    void SetValues(const ParameterSet& values);
    const ParameterSet& Values() const { return values_; }
    const std::vector<ParameterRow>& Rows() const { return rows_; }
    // The row playing its range, or -1.
    int Playing() const { return playing_; }

    // Between play steps at the least: about 25 a second.
    static constexpr int kPlayMilliseconds = 40;
    // A play goes through its range in this many steps.
    static constexpr int kPlaySteps = 100;

  private:
    struct Span {
        double low = -10, high = 10;
    };
    void Rebuild();
    void DropRows();
    void AddRow(int index, const std::string& name);
    void ShowRow(const ParameterRow& row);
    void OnValueTyped(size_t index);
    void OnRangeTyped(size_t index);
    void OnSlider(size_t index, int position);
    void TogglePlay(size_t index);
    void StopPlaying();
    void PlayStep();
    void Changed();

    QGridLayout* grid_;
    std::vector<std::string> names_;
    std::vector<ParameterRow> rows_;
    ParameterSet values_;
    std::map<std::string, Span> spans_;  // by the name's upper case; kept while the view is open
    QTimer playTimer_;
    int playing_ = -1;
    bool showing_ = false;  // the rows are being filled in by code, not by the user
};
