// The library functions in vectors: every kind gives the scalar function's bits, on every length
// (the last values go through a padded vector), and all stay within 1 ulp of the true value.
#include "engine/vector_math.h"

#include <gtest/gtest.h>
#include <sleef.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/math_kernels.h"
#include "tests/engine/forced_vector_kind.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ties an array function to its scalar counterpart and to a long double function that serves as
// the true value.
struct Function1 {
    const char* name;
    ArrayFunction1 array;
    double (*scalar)(double);
    long double (*reference)(long double);
    double low, high;  // the sweep of arguments for the accuracy
};

// The sweeps stay where the error can be measured: tan stops short of its pole near 1.5708, and
// exp between -700 and 700 neither overflows nor becomes subnormal.
const Function1 kFunctions[] = {
    {"sin", vector_math::Sin, kernel::LibSin, sinl, -10, 10},
    {"cos", vector_math::Cos, kernel::LibCos, cosl, -10, 10},
    {"tan", vector_math::Tan, kernel::LibTan, tanl, -1.5, 1.5},
    {"atan", vector_math::Atan, kernel::LibAtan, atanl, -20, 20},
    {"log", vector_math::Log, kernel::LibLog, logl, 1e-3, 1e3},
    {"exp", vector_math::Exp, kernel::LibExp, expl, -700, 700},
};

// Ordinary arguments, then the edges: zeros, infinities, NaN, the largest and the smallest.
std::vector<double> Arguments(double low, double high, int count) {
    // The fixed seed gives the same arguments on every run, so a failure can be repeated.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> within(low, high);
    std::vector<double> a;
    for (int k = 0; k < count; ++k) a.push_back(within(random));
    // 710 and -746 lie just beyond the points where exp overflows, about 709.78, and where it
    // rounds to zero, about -745.13.
    for (double e : {0.0, -0.0, kInf, -kInf, std::nan(""), 1e300, -1e300, 5e-324, 1e-310, 1.0, -1.0,
                     710.0, -746.0, 1e22})
        a.push_back(e);
    return a;
}

// Comparing bits tells 0.0 from -0.0, which == does not. All NaNs are first turned into one
// pattern, so their sign and payload do not count.
uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(std::isnan(v) ? std::nan("") : v);
}

TEST(VectorMath, EveryKindGivesTheScalarBitsAtEveryLength) {
    // With the 14 edge values at the end this makes 1014 arguments. The short lengths below see
    // ordinary values only; the edges are reached by the full length.
    const std::vector<double> args = Arguments(-50, 50, 1000);
    for (VectorKind kind : AvailableVectorKinds()) {
        ForcedVectorKind forced(kind);
        for (const Function1& f : kFunctions) {
            // The lengths lie on and around multiples of 8, the number of doubles in a 512-bit
            // vector, so full vectors, leftovers and arrays shorter than one vector all occur.
            for (int n : {1, 2, 3, 5, 7, 8, 9, 15, 17, static_cast<int>(args.size())}) {
                std::vector<double> out(static_cast<size_t>(n));
                f.array(args.data(), out.data(), n);
                for (int k = 0; k < n; ++k) {
                    ASSERT_EQ(Bits(out[k]), Bits(f.scalar(args[k])))
                        << f.name << "(" << args[k] << ") " << VectorKindName(kind) << " n " << n;
                }
            }
        }
        // Both lists end with the same edge values, so each edge is raised to itself, such as 0 ^
        // 0 and infinity ^ infinity. Negative bases with fractional powers add NaN results.
        std::vector<double> base = Arguments(-3, 3, 500), power = Arguments(-30, 30, 500);
        base.resize(power.size(), 2.0);
        std::vector<double> out(base.size());
        vector_math::Pow(base.data(), power.data(), out.data(), static_cast<int>(out.size()));
        for (size_t k = 0; k < out.size(); ++k) {
            ASSERT_EQ(Bits(out[k]), Bits(kernel::LibPow(base[k], power[k])))
                << "pow(" << base[k] << ", " << power[k] << ") " << VectorKindName(kind);
        }
    }
}

// The error of v in units of the last place of the double nearest the true value r.
double UlpError(double v, long double r) {
    const double nearest = static_cast<double>(r);
    // The gap from the nearest double to the next one away from zero; for 1.0 it is 2^-52. An
    // infinite value would give infinity minus infinity, so callers must pass a finite r.
    const double ulp = std::nextafter(std::fabs(nearest), kInf) - std::fabs(nearest);
    // Subtracting in long double lets a fraction of an ulp show where that type is wider than
    // double.
    return static_cast<double>(std::fabs(static_cast<long double>(v) - r) / ulp);
}

// Only the scalar functions are measured. The bound carries over to the vector kinds because the
// test above holds them to the same bits.
TEST(VectorMath, EveryFunctionIsWithinOneUlp) {
    for (const Function1& f : kFunctions) {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> within(f.low, f.high);
        double worst = 0;
        for (int k = 0; k < 200000; ++k) {
            const double a = within(random);
            worst = std::max(worst, UlpError(f.scalar(a), f.reference(a)));
        }
        std::printf("%-5s largest error %.3f ulp on [%g, %g]\n", f.name, worst, f.low, f.high);
        EXPECT_LE(worst, 1.0) << f.name;
    }
    std::mt19937_64 random(12);
    // Bases stay positive so that every fractional power is real.
    std::uniform_real_distribution<double> base(0.01, 10), power(-30, 30);
    double worst = 0;
    for (int k = 0; k < 200000; ++k) {
        const double a = base(random), b = power(random);
        const long double r = powl(a, b);
        // Leaves out results for which the gap in UlpError would be undefined or meaningless.
        if (std::isfinite(static_cast<double>(r)) && r != 0)
            worst = std::max(worst, UlpError(kernel::LibPow(a, b), r));
    }
    std::printf("pow   largest error %.3f ulp on [0.01, 10] ^ [-30, 30]\n", worst);
    EXPECT_LE(worst, 1.0) << "pow";
}

// Code may use the constant in place of the call without changing a single bit of the result.
TEST(VectorMath, TheConstantsAreTheLibrarysOwnResults) {
    EXPECT_EQ(std::bit_cast<uint64_t>(kernel::LibAtan(1.0)),
              std::bit_cast<uint64_t>(kernel::kQuarterPi));
    EXPECT_EQ(std::bit_cast<uint64_t>(kernel::LibLog(10.0)),
              std::bit_cast<uint64_t>(kernel::kLn10));
}

TEST(VectorMath, KindsAreNamedAndOnlyThoseThereCanBeForced) {
    for (VectorKind kind :
         {VectorKind::Scalar, VectorKind::Sse2, VectorKind::Avx2, VectorKind::Avx512}) {
        EXPECT_EQ(VectorKindNamed(VectorKindName(kind)), kind);
        const VectorKind before = ActiveVectorKind();
        // Forcing a kind the machine lacks must return false and leave the active kind as it was.
        const bool forced = ForceVectorKind(kind);
        EXPECT_EQ(forced, VectorKindAvailable(kind));
        EXPECT_EQ(ActiveVectorKind(), forced ? kind : before);
        // Puts back the kind found at the start, since it is shared state that the next pass and
        // later tests read.
        ForceVectorKind(before);
    }
    EXPECT_FALSE(VectorKindNamed("avx"));
    // SSE2 belongs to the x86-64 baseline, so this test expects to run on such a processor.
    EXPECT_TRUE(VectorKindAvailable(VectorKind::Sse2));
}

}  // namespace
