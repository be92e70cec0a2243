#pragma once
// Parameters: the names of an expression that are neither x nor y, given values by the user. A
// parameter left unset keeps what the engine gives such a name (Empty, counting as 0), so that the
// same text gives the same picture wherever no value was given.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expression.h"

struct ParameterValue {
    std::string name;  // as the user wrote it; matched without regard to letter case
    double value = 0;
    bool operator==(const ParameterValue&) const = default;
};

// The values given, one per name (letter case aside); a name absent is unset.
class ParameterSet {
  public:
    // Gives the name its value, replacing the one it had.
    void Set(std::string_view name, double value);
    void Unset(std::string_view name);
    std::optional<double> Find(std::string_view name) const;
    bool Empty() const { return values_.empty(); }
    const std::vector<ParameterValue>& Values() const { return values_; }
    bool operator==(const ParameterSet&) const = default;

  private:
    std::vector<ParameterValue> values_;  // in the order they were first set
};

// One parameter stepped over a range, a frame for each value: from first at frame 1 to last at
// frame `frames`, evenly (first alone for a single frame).
struct ParameterSweep {
    std::string name;
    double first = 0, last = 0;
    int frames = 1;
};
inline constexpr int kMostFrames = 9999;
// The value at frame (1 to frames), each computed afresh from its number; the last is last exactly.
double SweepValue(const ParameterSweep& sweep, int frame);

// The parameters of a compiled expression in the engine's name order (NamesNotXOrY).
std::vector<std::string> ParametersOf(CExpression& engine);

// Gives each of the engine's parameters its value from the set, or Empty where it is unset. A
// sampling run copies these values into every thread's clone of the engine.
void ApplyParameters(CExpression& engine, const ParameterSet& set);

// Of the names, those the set gives no value.
std::vector<std::string> UnsetNames(const std::vector<std::string>& names, const ParameterSet& set);
// The set's names that are none of the names (letter case aside), in the set's order.
std::vector<std::string> NamesNotAmong(const ParameterSet& set,
                                       const std::vector<std::string>& names);

// "a = 2, b = 0.5": the names that the set gives a value, in the order of names, each value in
// the fewest digits that read back as it; empty when none is set.
std::string ParameterValuesText(const std::vector<std::string>& names, const ParameterSet& set);
// The fewest digits that read back as the value: 2, 0.5, -1e-07.
std::string ShortestNumberText(double value);
