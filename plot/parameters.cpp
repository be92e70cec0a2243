/*
 * Keeps the values given to an expression's free names and carries them into the engine.
 * ParametersOf reads the names off the compiled engine, ApplyParameters writes a value to each,
 * and the list and text helpers compare such names with a set. Names are matched through SameName
 * throughout, so "A" and "a" are one parameter. SweepValue only computes a number; storing it with
 * Set and applying the set is left to the caller.
 */
#include "plot/parameters.h"

#include <algorithm>
#include <charconv>

#include "engine/ascii_case.h"
#include "plot/point_variables.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

}  // namespace

void ParameterSet::Set(std::string_view name, double value) {
    // The first spelling stays: setting "a" and then "A" changes only the value.
    for (ParameterValue& given : values_) {
        if (SameName(given.name, name)) {
            given.value = value;
            return;
        }
    }
    values_.push_back({std::string(name), value});
}

void ParameterSet::Unset(std::string_view name) {
    std::erase_if(values_,
                  [name](const ParameterValue& given) { return SameName(given.name, name); });
}

std::optional<double> ParameterSet::Find(std::string_view name) const {
    for (const ParameterValue& given : values_) {
        if (SameName(given.name, name)) return given.value;
    }
    return std::nullopt;
}

double SweepValue(const ParameterSweep& sweep, int frame) {
    // Also keeps the division below from meeting frames - 1 = 0.
    if (sweep.frames <= 1 || frame <= 1) return sweep.first;
    // Returned directly, as the formula's rounding could miss last slightly.
    if (frame >= sweep.frames) return sweep.last;
    // From 0 to 10 in 5 frames, frame 2 has share 1/4 and gives 2.5.
    const double share = static_cast<double>(frame - 1) / (sweep.frames - 1);
    return sweep.first + (sweep.last - sweep.first) * share;
}

std::vector<std::string> ParametersOf(CExpression& engine) {
    return NamesNotXOrY(engine);
}

void ApplyParameters(CExpression& engine, const ParameterSet& set) {
    for (const std::string& name : ParametersOf(engine)) {
        const std::shared_ptr<CVariable> variable = engine.Variable(DynValue(name), false);
        const std::optional<double> value = set.Find(name);
        // An unset name is written too, so that no value from an earlier set lingers.
        variable->Value = value ? DynValue(*value) : DynValue();
    }
}

std::vector<std::string> UnsetNames(const std::vector<std::string>& names,
                                    const ParameterSet& set) {
    std::vector<std::string> unset;
    for (const std::string& name : names) {
        if (!set.Find(name)) unset.push_back(name);
    }
    return unset;
}

std::vector<std::string> NamesNotAmong(const ParameterSet& set,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> strangers;
    for (const ParameterValue& given : set.Values()) {
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return SameName(name, given.name);
        });
        if (!known) strangers.push_back(given.name);
    }
    return strangers;
}

std::string ShortestNumberText(double value) {
    char text[32];
    // to_chars writes no terminating zero, so the returned end bounds the string.
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

std::string ParameterValuesText(const std::vector<std::string>& names, const ParameterSet& set) {
    std::string text;
    for (const std::string& name : names) {
        const std::optional<double> value = set.Find(name);
        if (!value) continue;
        if (!text.empty()) text += ", ";
        text += name + " = " + ShortestNumberText(*value);
    }
    return text;
}
