// Every operator row with a double kernel, checked on its own against its operation on values: the
// per-point step and the block step of each operand form must give the value's bits where the
// operation succeeds, mark a domain error where its guard fails, and give no finite number where
// it fails otherwise. So a row whose kernel or step differs from its operation fails here, by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/apply.h"
#include "engine/fast_program.h"
#include "engine/operators.h"
#include "tests/engine/dyn_describe.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Arguments around the edges of every domain: signs and zeros, the unit interval, whole numbers,
// multiples of right angles, overflow, the smallest numbers.
const std::vector<double> kArguments = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    -0.5,
    2.0,
    -2.0,
    3.0,
    -3.5,
    0.999999,
    1.5,
    10.0,
    45.0,
    90.0,
    -180.0,
    1e-300,
    -1e-300,
    4.9e-324,
    710.0,
    -745.5,
    1e300,
    -1e300,
    2.5,
    1e10,
    2147483647.0,
    -2147483648.0,
    2147483647.5,   // rounds beyond the 32-bit range
    -2147483648.5,  // rounds to its even neighbour, within it
    1.5707963267948966,
    3.14159265358979,
};

const std::vector<double> kNotFinite = {kInf, -kInf, kNaN};

// What the operation on values gives for double arguments.
struct Expected {
    bool domainError = false;
    bool fails = false;  // a failing step other than a domain error
    double value = 0;
};

Expected OnValues(const OperatorRow& row, double a, double b) {
    Expected e;
    const DynValue va(a), vb(b);
    const char* domainError = nullptr;
    DynStatus status = CheckGuard(row, va, vb, domainError);
    if (domainError != nullptr) {
        e.domainError = true;
        return e;
    }
    DynValue out;
    if (status == DynStatus::Ok) status = ApplyRow(row, va, vb, vb, out);
    if (status == DynStatus::Ok) status = out.ToDouble(e.value);
    e.fails = status != DynStatus::Ok;
    return e;
}

// What a step gave for one point.
struct Got {
    double value = 0;
    bool domainError = false;  // the block step marked it, or the point step was unsure
};

std::string Where(const OperatorRow& row, const char* path, double a, double b) {
    return std::string(row.symbol) + " " + path + " at " + std::to_string(a) + ", " +
           std::to_string(b);
}

void Check(const OperatorRow& row, const char* path, double a, double b, const Got& got) {
    const Expected e = OnValues(row, a, b);
    const std::string where = Where(row, path, a, b);
    if (e.domainError) {
        EXPECT_TRUE(got.domainError) << where;
    } else if (e.fails) {
        EXPECT_FALSE(std::isfinite(got.value)) << where << " gave " << got.value;
    } else {
        EXPECT_FALSE(got.domainError) << where;
        EXPECT_EQ(std::bit_cast<uint64_t>(got.value), std::bit_cast<uint64_t>(e.value))
            << where << " gave " << got.value << ", the value " << e.value;
    }
}

// A frame over the given points, with room for a few levels and two variables.
struct TestFrame {
    explicit TestFrame(int count)
        : levels(static_cast<size_t>(FastProgram::kLevels) * count),
          domainError(count),
          declined(count),
          v(count),
          v2(count, 1.0) {
        frame.levels = levels.data();
        frame.stride = count;
        frame.count = count;
        frame.domainError = domainError.data();
        frame.declined = declined.data();
        frame.vars[0] = v.data();
        frame.vars[1] = v2.data();
    }
    std::vector<double> levels;
    std::vector<uint8_t> domainError, declined;
    std::vector<double> v, v2;
    FastFrame frame;

    Got At(int level, int i) const {
        return {frame.Level(level)[i], domainError[static_cast<size_t>(i)] != 0};
    }
};

bool IsKernelRow(const OperatorRow& row, Shape shape) {
    return row.form != DoubleForm::None && row.shape == shape;
}

// The block step of a one-argument row over every argument at once, and its point step.
void CheckUnary(const OperatorRow& row, const std::vector<double>& arguments) {
    const int n = static_cast<int>(arguments.size());
    TestFrame t(n);
    std::copy(arguments.begin(), arguments.end(), t.frame.Level(1));
    t.frame.depth = 1;
    FastOp op;
    op.kind = FastKind::Apply1;
    op.code = row.code;
    StepFor(op.kind, row.code, Operands::StackTop)(op, t.frame);
    const PointStep point = PointStepFor(op.kind, row.code, Operands::StackTop);
    for (int i = 0; i < n; ++i) {
        const double a = arguments[static_cast<size_t>(i)];
        Check(row, "block", a, a, t.At(1, i));
        PointFrame p;
        const double r = point(op, a, p);
        Check(row, "point", a, a, {r, !p.sure});
    }
}

struct Pair {
    double a, b;
};

std::vector<Pair> PairsOf(const std::vector<double>& as, const std::vector<double>& bs) {
    std::vector<Pair> pairs;
    for (double a : as) {
        for (double b : bs) pairs.push_back({a, b});
    }
    return pairs;
}

// Sets up the frame and the step of one operand form so that the step computes f(a, b) at each
// point; the level of the result.
int Prepare(Operands form, const std::vector<Pair>& pairs, TestFrame& t, FastOp& op) {
    op.operands = form;
    op.var = 0;
    op.var2 = 1;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        switch (form) {
            case Operands::StackTop:
                t.frame.Level(1)[i] = p.a;
                t.frame.Level(2)[i] = p.b;
                t.frame.depth = 2;
                break;
            case Operands::TopOfVariables:  // b * 1
            case Operands::TopOfVariableConstant:
                op.inner = op::Multiply;
                op.k = 1.0;
                [[fallthrough]];
            case Operands::TopVariable:
            case Operands::TopProduct:  // b * 1
                t.frame.Level(1)[i] = p.a;
                t.v[i] = p.b;
                t.frame.depth = 1;
                break;
            case Operands::TopConstant:
                t.frame.Level(1)[i] = p.a;
                op.k = p.b;
                t.frame.depth = 1;
                break;
            case Operands::ConstantTop:
                op.k = p.a;
                t.frame.Level(1)[i] = p.b;
                t.frame.depth = 1;
                break;
            case Operands::VariableVariable:
                t.v[i] = p.a;
                t.v2[i] = p.b;
                t.frame.depth = 0;
                break;
            case Operands::TopTop:
                t.frame.Level(1)[i] = p.a;
                t.frame.depth = 1;
                break;
            case Operands::VariableConstant:
                t.v[i] = p.a;
                op.k = p.b;
                t.frame.depth = 0;
                break;
        }
    }
    return 1;
}

// The point step of the same form, from the same values.
double RunPoint(PointStep step, const FastOp& op, Pair p, PointFrame& f) {
    const bool fromVariable =
        op.operands == Operands::VariableVariable || op.operands == Operands::VariableConstant;
    const double vars[2] = {fromVariable ? p.a : p.b,
                            op.operands == Operands::VariableVariable ? p.b : 1.0};
    f.vars = vars;
    switch (op.operands) {
        case Operands::StackTop:
            f.below[f.depth++] = p.a;
            return step(op, p.b, f);
        case Operands::ConstantTop:
            return step(op, p.b, f);
        case Operands::VariableVariable:
        case Operands::VariableConstant:
            return step(op, 0.0, f);
        default:
            return step(op, p.a, f);
    }
}

// The block step of a two-argument row in one operand form, and its point step.
void CheckBinary(const OperatorRow& row, Operands form, const std::vector<Pair>& all) {
    const bool perPair = form == Operands::TopConstant || form == Operands::ConstantTop ||
                         form == Operands::VariableConstant;
    std::vector<std::vector<Pair>> groups;
    if (perPair) {
        // One point alone, and every point of one constant in one block, so that the loop's
        // vector body runs as well as its last few points.
        for (const Pair& p : all) groups.push_back({p});
        for (const Pair& p : all) {
            const bool second = form != Operands::ConstantTop;
            const double k = second ? p.b : p.a;
            auto same = [&](const std::vector<Pair>& g) {
                const double gk = second ? g[0].b : g[0].a;
                return g.size() > 1 && std::bit_cast<uint64_t>(gk) == std::bit_cast<uint64_t>(k);
            };
            auto group = std::find_if(groups.begin(), groups.end(), same);
            if (group == groups.end()) {
                groups.push_back({p, p});  // the pair twice: a block of more than one point
            } else {
                group->push_back(p);
            }
        }
    } else {
        groups.push_back(all);
    }
    static const char* const names[] = {"StackTop",    "TopVariable",      "TopConstant",
                                        "ConstantTop", "VariableVariable", "TopTop",
                                        "TopProduct",  "VariableConstant"};
    const std::string path = std::string("block ") + names[static_cast<int>(form)];
    const std::string pointPath = std::string("point ") + names[static_cast<int>(form)];
    for (std::vector<Pair> pairs : groups) {
        if (form == Operands::TopTop) {
            for (Pair& p : pairs) p.b = p.a;
        }
        TestFrame t(static_cast<int>(pairs.size()));
        FastOp op;
        op.kind = FastKind::Apply2;
        op.code = row.code;
        const int level = Prepare(form, pairs, t, op);
        StepFor(op.kind, row.code, form)(op, t.frame);
        const PointStep point = PointStepFor(op.kind, row.code, form);
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Pair p = pairs[i];
            Check(row, path.c_str(), p.a, p.b, t.At(level, static_cast<int>(i)));
            PointFrame f;
            const double r = RunPoint(point, op, p, f);
            Check(row, pointPath.c_str(), p.a, p.b, {r, !f.sure});
        }
    }
}

TEST(RowKernels, EveryOneArgumentKernelGivesWhatItsOperationGives) {
    int rows = 0;
    for (const OperatorRow& row : kOperators) {
        if (!IsKernelRow(row, Shape::One)) continue;
        ++rows;
        CheckUnary(row, kArguments);
    }
    EXPECT_GE(rows, 22);  // the unary minus and every function of one number
}

TEST(RowKernels, EveryTwoArgumentKernelGivesWhatItsOperationGivesInEveryOperandForm) {
    const std::vector<Pair> pairs = PairsOf(kArguments, kArguments);
    int rows = 0;
    for (const OperatorRow& row : kOperators) {
        if (!IsKernelRow(row, Shape::Two)) continue;
        ++rows;
        for (int form = 0; form < kOperandForms; ++form) {
            CheckBinary(row, static_cast<Operands>(form), pairs);
        }
    }
    EXPECT_GE(rows, 12);  // arithmetic, the power and POW, the six comparisons
}

// The whole-number rows round each operand to even and fail beyond 32 bits: the edges of that
// rounding and of that range, of the double's own range, and the values no number holds.
const std::vector<double> kWholeNumberEdges = {
    0.5,
    -0.5,
    1.5,
    -1.5,
    2.5,
    -2.5,
    0.49999999999999994,
    -0.0,
    0.0,
    7.0,
    -7.0,
    3.0,
    -3.0,
    -1.0,
    2147483646.5,   // 2^31 - 1.5: to its even neighbour below the top
    2147483647.0,   // the largest
    2147483647.5,   // 2^31 - 0.5: rounds to 2^31, beyond
    2147483648.0,   // 2^31
    2147483648.5,   // 2^31 + 0.5
    -2147483647.5,  // to -2^31
    -2147483648.0,  // the smallest
    -2147483648.5,  // -2^31 - 0.5: to -2^31, within
    -2147483649.5,
    -2147483650.0,
    4294967296.0,        // 2^32: its low 32 bits are those of 0
    4294967297.0,        // 2^32 + 1
    -4294967295.0,       // -(2^32 - 1), low bits those of 1
    2251799813685248.0,  // 2^51: where the rounding shift runs out
    -2251799813685248.0,
    2251799813685247.5,
    4503599627370496.0,  // 2^52
    6755399441055744.0,  // 2^52 + 2^51
    -6755399441055744.0,
    9007199254740993.0,  // above 2^53
    1e300,
    -1e300,
    4.9e-324,  // subnormals
    -4.9e-324,
    2.2250738585072009e-308,
    kInf,
    -kInf,
    kNaN,
};

// The rows that round their operands (SGN takes its argument as it is, and only finite ones).
bool IsWholeNumberRow(const OperatorRow& row) {
    return row.form == DoubleForm::Integer && !row.needsFiniteArguments;
}

TEST(RowKernels, WholeNumberRowsGiveTheirOperationsBitsOnTheEdgesOfRoundingAndRange) {
    const std::vector<Pair> pairs = PairsOf(kWholeNumberEdges, kWholeNumberEdges);
    int rows = 0;
    for (const OperatorRow& row : kOperators) {
        if (!IsWholeNumberRow(row)) continue;
        ++rows;
        if (IsKernelRow(row, Shape::One)) CheckUnary(row, kWholeNumberEdges);
        if (!IsKernelRow(row, Shape::Two)) continue;
        for (int form = 0; form < kOperandForms; ++form) {
            CheckBinary(row, static_cast<Operands>(form), pairs);
        }
    }
    EXPECT_GE(rows, 6);  // NOT, \, MOD, AND, OR, XOR
}

// The division rows take their quotient from a reciprocal and correct it by one step: pairs of
// 32-bit integers where that step is needed or nearly, exact multiples of large divisors and
// their neighbours, and divisors near 2^31, over whole blocks and with each divisor a constant.
TEST(RowKernels, WholeNumberDivisionGivesItsOperationsBitsOnRandomIntegers) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    std::uniform_int_distribution<int> small(-3, 3);
    std::vector<Pair> pairs;
    for (int n = 0; n < 400; ++n) {
        const double j = n % 4 == 0 ? any(random) >> (n % 31) : any(random);
        const double q = j == 0 ? 0 : std::trunc(any(random) / j);
        pairs.push_back({static_cast<double>(any(random)), j});
        const double multiple = q * j + small(random);  // near a multiple of j
        if (std::fabs(multiple) <= 2147483648.0) pairs.push_back({multiple, j});
    }
    for (const Pair p : std::vector<Pair>(pairs)) pairs.push_back({p.a + 0.5, p.b - 0.5});
    for (const OperatorRow& row : kOperators) {
        if (row.code != op::Mod && row.code != op::IntDivide) continue;
        for (const Operands form : {Operands::StackTop, Operands::VariableVariable}) {
            CheckBinary(row, form, pairs);
        }
        std::vector<Pair> sameDivisor;  // one block for each of a few divisors
        for (const Pair& p : pairs) {
            for (size_t k = 0; k < 8; ++k) sameDivisor.push_back({p.a, pairs[k].b});
        }
        CheckBinary(row, Operands::TopConstant, sameDivisor);
        CheckBinary(row, Operands::VariableConstant, sameDivisor);
    }
}

TEST(RowKernels, EveryConstantIsItsValue) {
    for (const OperatorRow& row : kOperators) {
        if (row.code == op::Push || row.shape != Shape::Push) continue;
        ASSERT_NE(row.constant, nullptr) << row.symbol;
        const DynValue value = ConstantValue(row);
        ASSERT_EQ(value.Kind(), DynKind::Double) << row.symbol;
        EXPECT_EQ(std::bit_cast<uint64_t>(row.constant()),
                  std::bit_cast<uint64_t>(value.AsDouble()))
            << row.symbol;
    }
}

// A failed step leaves a value that is no finite number; no later step may turn it back into one
// (exp(-inf) is 0, atn(inf) is pi/2, inf > 1 is true), or the failure would pass for a value.
TEST(RowKernels, NoKernelTurnsAFailedValueIntoANumber) {
    std::vector<double> withFinite = kNotFinite;
    withFinite.insert(withFinite.end(), {0.0, -1.0, 2.0});
    for (const OperatorRow& row : kOperators) {
        if (IsKernelRow(row, Shape::One)) {
            for (double a : kNotFinite) {
                TestFrame t(1);
                t.frame.Level(1)[0] = a;
                t.frame.depth = 1;
                FastOp op;
                op.kind = FastKind::Apply1;
                op.code = row.code;
                StepFor(op.kind, row.code, Operands::StackTop)(op, t.frame);
                EXPECT_FALSE(std::isfinite(t.frame.Level(1)[0])) << Where(row, "block", a, a);
                PointFrame p;
                const double r = PointStepFor(op.kind, row.code, Operands::StackTop)(op, a, p);
                EXPECT_FALSE(std::isfinite(r)) << Where(row, "point", a, a);
            }
        }
        if (!IsKernelRow(row, Shape::Two)) continue;
        for (const Pair& p : PairsOf(withFinite, withFinite)) {
            if (std::isfinite(p.a) && std::isfinite(p.b)) continue;
            TestFrame t(1);
            FastOp op;
            op.kind = FastKind::Apply2;
            op.code = row.code;
            Prepare(Operands::StackTop, {p}, t, op);
            StepFor(op.kind, row.code, Operands::StackTop)(op, t.frame);
            EXPECT_FALSE(std::isfinite(t.frame.Level(1)[0])) << Where(row, "block", p.a, p.b);
        }
    }
}

}  // namespace
