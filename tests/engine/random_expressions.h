#pragma once
// Random expression texts for the differential tests: nested operations over leaves that a test may
// widen. The operations are the operator table's rows, so that every row is in the comparisons by
// itself: mostly those the double form takes, now and then those only the general evaluator runs
// (texts).
#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/operators.h"

class ExpressionMaker {
  public:
    // moreFunctions: the general evaluator's rows a third of the time instead of an eighth.
    explicit ExpressionMaker(uint64_t seed, std::vector<std::string> extraLeaves = {},
                             bool moreFunctions = false)
        : random_(seed), extraLeaves_(std::move(extraLeaves)), moreFunctions_(moreFunctions) {
        for (const OperatorRow& row : kOperators) {
            if (row.code == op::Push) continue;
            if (row.shape == Shape::Push) {
                constants_.emplace_back(row.symbol);
            } else if (row.shape == Shape::One || row.shape == Shape::Two ||
                       row.shape == Shape::Three) {
                (row.form == DoubleForm::None ? general_ : doubles_).push_back(&row);
            }
        }
    }

    std::string Make(int depth) {
        if (depth == 0 || Pick(4) == 0) return Leaf();
        if (Pick(moreFunctions_ ? 3 : 8) == 0) {
            // Texts grow with their arguments: leaves and single operations only.
            return Apply(*general_[Pick(general_.size())], std::min(depth - 1, 1));
        }
        return Apply(*doubles_[Pick(doubles_.size())], depth - 1);
    }

    // The rows the texts are made of.
    size_t RowCount() const { return doubles_.size() + general_.size(); }

  private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    // An operator between or before its operands, a function with its arguments in parentheses.
    std::string Apply(const OperatorRow& row, int depth) {
        const std::string symbol(row.symbol);
        if (row.argCount == 0 && row.shape == Shape::Two) {
            return "(" + Make(depth) + " " + symbol + " " + Make(depth) + ")";
        }
        if (row.argCount == 0) return symbol + "(" + Make(depth) + ")";
        std::string text = symbol + "(" + Make(depth);
        for (int k = 1; k < row.argCount; ++k) text += ", " + Make(depth);
        return text + ")";
    }

    std::string Leaf() {
        // -0 and -(0) are integer zeros, which have no sign, unlike -0.0.
        static const char* const leaves[] = {"X",    "Y",  "X",       "Y",     "0",  "1",
                                             "2",    "-1", "0.5",     "-0.0",  "-0", "-(0)",
                                             "3.25", "PI", "(1 < 2)", "100000"};
        const size_t named = std::size(leaves) + constants_.size();
        const size_t pick = Pick(named + extraLeaves_.size());
        if (pick < std::size(leaves)) return leaves[pick];
        if (pick < named) return constants_[pick - std::size(leaves)];
        return extraLeaves_[pick - named];
    }

    std::mt19937_64 random_;
    std::vector<std::string> extraLeaves_;
    bool moreFunctions_;
    std::vector<const OperatorRow*> doubles_, general_;
    std::vector<std::string> constants_;
};
