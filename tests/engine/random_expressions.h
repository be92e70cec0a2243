#pragma once
// Random expression texts for the differential tests: nested operations that the double form takes,
// a few that it declines, over leaves that a test may widen.
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

class ExpressionMaker {
  public:
    explicit ExpressionMaker(uint64_t seed, std::vector<std::string> extraLeaves = {},
                             bool moreFunctions = false)
        : random_(seed), extraLeaves_(std::move(extraLeaves)), moreFunctions_(moreFunctions) {}

    std::string Make(int depth) {
        if (depth == 0 || Pick(4) == 0) return Leaf();
        static const char* const binary[] = {"+",  "-", "*",  "/", "^",  "<",
                                             "<=", ">", ">=", "=", "<>", "MOD"};
        static const char* const unary[] = {"SIN", "COS",  "TAN",  "ATN",   "SQR", "LOG", "LN",
                                            "EXP", "ASIN", "ACOS", "ABS",   "INT", "FIX", "SGN",
                                            "SEC", "CSC",  "COT",  "SIN_D", "-"};
        if (moreFunctions_ && Pick(8) == 0) return Call();
        if (Pick(3) == 0) {
            const char* f = unary[Pick(std::size(unary))];
            return std::string(f) + "(" + Make(depth - 1) + ")";
        }
        const char* op = binary[Pick(std::size(binary))];
        return "(" + Make(depth - 1) + " " + op + " " + Make(depth - 1) + ")";
    }

  private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    std::string Leaf() {
        // -0 and -(0) are integer zeros, which have no sign, unlike -0.0.
        static const char* const leaves[] = {"X",    "Y",  "X",       "Y",     "0",  "1",
                                             "2",    "-1", "0.5",     "-0.0",  "-0", "-(0)",
                                             "3.25", "PI", "(1 < 2)", "100000"};
        const size_t pick = Pick(std::size(leaves) + extraLeaves_.size());
        return pick < std::size(leaves) ? leaves[pick] : extraLeaves_[pick - std::size(leaves)];
    }
    // Operations of the general evaluator only: integers, choices, texts.
    std::string Call() {
        const std::string a = Make(1), b = Make(1);
        switch (Pick(6)) {
            case 0:
                return "IIF(" + a + " > 0, " + b + ", " + Make(1) + ")";
            case 1:
                return "MIN(" + a + ", " + b + ")";
            case 2:
                return "(" + a + " \\ 3)";
            case 3:
                return "LEN(" + a + ")";
            case 4:
                return "(" + a + " & '')";
            default:
                return "(" + a + " AND " + b + ")";
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> extraLeaves_;
    bool moreFunctions_;
};
