#pragma once
// Part of the engine's public interface: one compiled expression evaluated over many points at a
// time, points that share their x and differ in y, as a grid is sampled line by line.
#include <cstdint>
#include <memory>
#include <string_view>

class CExpression;

// What evaluating one point of a block found.
enum class BlockOutcome : uint8_t {
    Value,  // the number of the point's result is in values
    Hole,   // Value would report the point failed (ErrorCode 5)
    Exact,  // undecided here: the point is to be evaluated on its own by Value
};

// The smallest and largest of some values, as tracking them one by one in order with strict
// comparisons finds them: of equal values (0 and -0) the first is kept.
struct ValueRange {
    double lo, hi;
};

// A range of values found in any order has the right numbers, but a zero's sign may be another
// zero's: where a zero is the smallest or the largest, this takes the first zero's.
void KeepFirstZero(const double* values, int count, ValueRange& range);

class CBlockEvaluator {
  public:
    static constexpr int kMaxPoints = 256;

    // Takes engine's compiled program and the current values of its variables; each point's
    // coordinates go to the variables named xName and yName (without regard to letter case), where
    // the engine has them. While this is in use, engine must not be compiled again nor its other
    // variables changed.
    CBlockEvaluator(CExpression& engine, std::string_view xName, std::string_view yName);
    ~CBlockEvaluator();
    CBlockEvaluator(CBlockEvaluator&&) noexcept;
    CBlockEvaluator& operator=(CBlockEvaluator&&) noexcept;

    // False when no point can be decided here, so that every outcome would be Exact.
    bool Usable() const;

    // The points (x, ys[k]) for k < count, count at most kMaxPoints. Each hole is a point where
    // Value fails, and each value the number Value's result stands for, bit for bit: the double it
    // gives, or as a double the integer or truth value it gives, or the value of the variable whose
    // reference it gives (the expression "x" gives x itself). values[k] is written for every point,
    // but means something only for a Value. Binds nothing into the engine's variables. True when
    // every outcome is Value.
    bool Evaluate(double x, const double* ys, int count, double* values, BlockOutcome* outcomes);
    // The same, and the range of the values of the points whose outcome is Value, found as they
    // are copied out; where some outcome is not Value, every other point's value is NaN.
    bool Evaluate(double x, const double* ys, int count, double* values, BlockOutcome* outcomes,
                  ValueRange& range);

  private:
    bool Run(double x, const double* ys, int count, double* values, BlockOutcome* outcomes,
             ValueRange* range);

    struct State;
    std::unique_ptr<State> state_;
};
