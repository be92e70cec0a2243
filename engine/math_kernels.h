#pragma once
// The double formulas of the language, shared by the general evaluator and the double paths so
// that all give the same bits. The library functions are SLEEF's deterministic 1-ulp ones, whose
// vector forms (vector_math.h) give the same bits as these scalar ones.
#include <sleef.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace kernel {

// One value through SLEEF's two-lane SSE2 form, which every x86-64 processor has: the same bits
// as its portable scalar form, in less time.
#if defined(__SSE2__)
template <auto f>
inline double OneLane(double a) {
    return _mm_cvtsd_f64(f(_mm_set1_pd(a)));
}
template <auto f>
inline double OneLane(double a, double b) {
    return _mm_cvtsd_f64(f(_mm_set1_pd(a), _mm_set1_pd(b)));
}
#define ZEPHYL_LIB(sse2, purec) OneLane<sse2>
#else
#define ZEPHYL_LIB(sse2, purec) purec
#endif

inline double LibSin(double a) {
    return ZEPHYL_LIB(Sleef_cinz_sind2_u10sse2, Sleef_cinz_sind1_u10purec)(a);
}
inline double LibCos(double a) {
    return ZEPHYL_LIB(Sleef_cinz_cosd2_u10sse2, Sleef_cinz_cosd1_u10purec)(a);
}
inline double LibTan(double a) {
    return ZEPHYL_LIB(Sleef_cinz_tand2_u10sse2, Sleef_cinz_tand1_u10purec)(a);
}
inline double LibAtan(double a) {
    return ZEPHYL_LIB(Sleef_cinz_atand2_u10sse2, Sleef_cinz_atand1_u10purec)(a);
}
inline double LibLog(double a) {
    return ZEPHYL_LIB(Sleef_cinz_logd2_u10sse2, Sleef_cinz_logd1_u10purec)(a);
}
inline double LibExp(double a) {
    return ZEPHYL_LIB(Sleef_cinz_expd2_u10sse2, Sleef_cinz_expd1_u10purec)(a);
}
inline double LibPow(double a, double b) {
    return ZEPHYL_LIB(Sleef_cinz_powd2_u10sse2, Sleef_cinz_powd1_u10purec)(a, b);
}
#undef ZEPHYL_LIB

// atan(1), which the library gives correctly rounded (a test checks it), as a constant so that
// the formulas built on it fold and vectorise.
inline constexpr double kQuarterPi = 0.78539816339744830961566084581987572;
inline double QuarterPi() {
    return kQuarterPi;
}

// The square is one correctly rounded multiplication; pow gives the same or a less exact result.
inline double Power(double a, double b) {
    return b == 2.0 ? a * a : LibPow(a, b);
}

// ln 10 as the library gives it (correctly rounded; a test checks it), so that one point's LOG
// takes one logarithm, not two.
inline constexpr double kLn10 = 2.30258509299404568401799145468436421;

inline double Log10(double a) {
    return LibLog(a) / kLn10;
}

// The arctangent identities, with the true values at the ends where the identity divides by zero.
inline double Asin(double a) {
    if (a == 1.0) return 2 * QuarterPi();
    if (a == -1.0) return -2 * QuarterPi();
    return LibAtan(a / std::sqrt(-a * a + 1));
}

inline double Acos(double a) {
    if (a == 1.0) return 0.0;
    if (a == -1.0) return 4 * QuarterPi();
    return LibAtan(-a / std::sqrt(-a * a + 1)) + 2 * QuarterPi();
}

// Degrees to radians as the language defines it: multiply first, divide by 45 afterwards.
inline double DegreesToRadians(double a) {
    return (a * QuarterPi()) / 45.0;
}

inline double Deg() {
    return QuarterPi() / 45.0;
}
inline double Rad() {
    return 45.0 / QuarterPi();
}
inline constexpr double kPi = 3.14159265358979;
inline double Pi() {
    return kPi;
}

// A truth value as the number it counts as.
inline double Truth(bool holds) {
    return holds ? -1.0 : 0.0;
}

// -1, 0 or 1 as a is below, equal to or above b; the one ordering of numbers.
inline int Order(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// MIN and MAX: the first argument where it is strictly smaller (larger), otherwise the second.
inline double Smaller(double a, double b) {
    return a < b ? a : b;
}
inline double Larger(double a, double b) {
    return a > b ? a : b;
}

// IIF: b where a is true (not 0), otherwise c.
inline double Choice(double a, double b, double c) {
    return a != 0 ? b : c;
}

inline double Negate(double a) {
    return -a;
}
inline double Abs(double a) {
    return std::fabs(a);
}
inline double Floor(double a) {
    return std::floor(a);
}
inline double Trunc(double a) {
    return std::trunc(a);
}
inline double Sign(double a) {
    return a < 0 ? -1.0 : a > 0 ? 1.0 : 0.0;
}
inline double Sqr(double a) {
    return std::sqrt(a);  // NaN below 0, where the language fails
}
inline double Ln(double a) {
    return LibLog(a);
}
inline double Exp(double a) {
    return LibExp(a);
}
inline double Sin(double a) {
    return LibSin(a);
}
inline double Cos(double a) {
    return LibCos(a);
}
inline double Tan(double a) {
    return LibTan(a);
}
inline double Atn(double a) {
    return LibAtan(a);
}
inline double Sec(double a) {
    return 1.0 / LibCos(a);
}
inline double Csc(double a) {
    return 1.0 / LibSin(a);
}
inline double Cot(double a) {
    return 1.0 / LibTan(a);
}
inline double SinD(double a) {
    return LibSin(DegreesToRadians(a));
}
inline double CosD(double a) {
    return LibCos(DegreesToRadians(a));
}
inline double TanD(double a) {
    return LibTan(DegreesToRadians(a));
}

// The whole-number operators on doubles: each operand rounded as RoundToInt32 rounds it (halves to
// even), and NaN wherever the general evaluator fails (an operand beyond the 32-bit range, a zero
// divisor, a quotient too large). Plain double and 64-bit integer arithmetic, with conditions
// joined with & and chosen with ?: on values, so that the loops over these vectorise even in
// SSE2, which has no conversion between doubles and integers of 64 bits.
inline constexpr double kNoInteger = __builtin_nan("");

// 2^52 + 2^51. For |a| < 2^51, a + kRoundingShift lies in [2^52, 2^53), where the doubles are the
// whole numbers: the addition itself rounds a (to even on a tie, in the default mode, as
// nearbyint) and subtracting the shift again is exact. The sum's mantissa holds 2^51 plus that
// whole number, so its low 32 bits are the number in two's complement. Any a of 2^51 or more in
// size, an infinity or a NaN ends beyond the 32-bit range or unordered, and fails the range test.
inline constexpr double kRoundingShift = 6755399441055744.0;

// a rounded to a whole number, kept in the shifted form that carries its bits.
struct ShiftedWhole {
    double shifted;
    double rounded;  // +0 for a zero, of whatever sign a was
    bool fits;       // within the 32-bit range
};

inline ShiftedWhole ShiftedToWhole(double a) {
    const double shifted = a + kRoundingShift;
    const double rounded = shifted - kRoundingShift;
    // Tested on a itself, beside the rounding: the halves at the ends round to even.
    const bool fits = (a >= -2147483648.5) & (a < 2147483647.5);
    return {shifted, rounded, fits};
}

inline double RoundedToInt32(double a) {
    const ShiftedWhole w = ShiftedToWhole(a);
    return w.fits ? w.rounded : kNoInteger;
}

// The 32-bit integer in the low bits of `low` as a double: with its sign bit flipped it is the
// integer plus 2^31, which, put in the mantissa of 2^52, gives 2^52 + 2^31 + it exactly.
inline double WholeOfLowBits(uint64_t low) {
    constexpr uint64_t kTwoTo52 = 0x4330000000000000;
    constexpr double kOffset = 4503601774854144.0;  // 2^52 + 2^31
    return std::bit_cast<double>(kTwoTo52 | ((low & 0xFFFFFFFF) ^ 0x80000000)) - kOffset;
}

// A divisor of 0 as NaN, so that the quotient and remainder are NaN by their own arithmetic.
inline double Divisor(double j) {
    return j != 0 ? j : kNoInteger;
}

struct WholeDivision {
    double quotient, remainder;
};

// i divided by j, both whole numbers within the 32-bit range (j not 0) or NaN, cut toward zero,
// given r = 1 / j rounded. Then i r is within 2^-52 of i / j in ratio, 2^-21 for |i| <= 2^31:
// rounded to the nearest whole number q it leaves i - q j smaller than |j| in size, and exact
// (whole numbers below 2^33). Where that has the sign opposite to i's, one more |j| toward i's
// side gives the remainder of the division cut toward zero, and q one step toward zero its
// quotient. No zero here is -0: i is +0 when it is 0, a difference of equal numbers is +0, and
// the step leaves no zero. A NaN, which no test below takes, stays one. Selects on values, and
// no branch on a sign, so that the loops vectorise.
inline WholeDivision DividedWhole(double i, double j, double r) {
    const double q = (i * r + kRoundingShift) - kRoundingShift;
    const double m = i - q * j;
    const bool beyond = m * i < 0;  // no overflow: both below 2^32 in size; then q is not 0
    return {beyond ? q - std::copysign(1.0, q) : q, beyond ? m + std::copysign(j, i) : m};
}

// For processors that cut toward zero in their vector lanes: the reciprocal of a whole divisor j
// (1 to 2^31 in size, or NaN), rounded, then one step further from zero (its bits plus one:
// never an infinity or a subnormal). For whole i, |i| <= 2^31, with Q the quotient i / j cut
// toward zero and u = 2^-53, the rounded product p of i and it, in size, lies above |i / j| >=
// |Q| (so p >= |Q|, Q being a double) and below |i / j| (1 + 4u) <= |Q| + 1 - (1 - 2^-20) / |j|,
// while half the gap below |Q| + 1 is at most u (|Q| + 1) <= 2^-21 / |j|: so p < |Q| + 1, and p
// cut toward zero is Q exactly, with no correction. Then i - Q j is exact as in DividedWhole,
// with i's sign; its zeros are +0, and so is the product Q j where i is 0. Q may be -0.
inline double ReciprocalBeyond(double j) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(1.0 / j) + 1);
}

inline WholeDivision TruncatedWhole(double i, double j, double beyond) {
    const double q = std::trunc(i * beyond);
    return {q, i - q * j};
}

// The remainder alone, for lanes that cut toward zero only in converting to 32-bit integers
// (SSE2), given ReciprocalBeyond of |j|: the remainder by |j| is the one by j (it takes i's
// sign), and by |j| the quotient, from -2^31 to 2^31 - 1, always converts. A NaN, whose
// conversion is undefined, converts as 0: i - q |j| is NaN anyway.
inline double RemainderByConversion(double i, double absJ, double beyond) {
    const double t = i * beyond;
    const double q = static_cast<double>(static_cast<int32_t>(t == t ? t : 0.0));
    return i - q * absJ;
}

// The quotient in the 32-bit range, else NaN. Only -2^31 \ -1 leaves it, above it: no quotient
// of 32-bit integers is more than 2^31 in size. A NaN fails the test.
inline double QuotientInRange(const WholeDivision& d) {
    return d.quotient <= 2147483647.0 ? d.quotient : kNoInteger;
}

inline double WholeQuotient(double a, double b) {
    const double j = Divisor(RoundedToInt32(b));
    return QuotientInRange(DividedWhole(RoundedToInt32(a), j, 1.0 / j));
}

inline double WholeRemainder(double a, double b) {
    const double j = Divisor(RoundedToInt32(b));
    return DividedWhole(RoundedToInt32(a), j, 1.0 / j).remainder;
}

enum class Bitwise { And, Or, Xor };

// The operation on the shifted forms' bits works on their low 32 bits as on the integers; the
// bits above are dropped. An operand's zero has no sign here: its bits are those of +0's.
// For XOR no low bits need taking out: a shifted form's 52 mantissa bits are 2^51 + n, which
// is n in two's complement with bit 51 flipped, so two forms' bits XORed are n XOR m in two's
// complement, exponents gone, and XORed with the shift's bits once more the shifted form of
// n XOR m.
template <Bitwise op>
inline double BitwiseOf(double a, double b) {
    const ShiftedWhole i = ShiftedToWhole(a), j = ShiftedToWhole(b);
    const auto p = std::bit_cast<uint64_t>(i.shifted);
    const auto q = std::bit_cast<uint64_t>(j.shifted);
    if constexpr (op == Bitwise::Xor) {
        const double shifted =
            std::bit_cast<double>(p ^ q ^ std::bit_cast<uint64_t>(kRoundingShift));
        return (i.fits & j.fits) ? shifted - kRoundingShift : kNoInteger;
    }
    const uint64_t r = op == Bitwise::And ? (p & q) : op == Bitwise::Or ? (p | q) : (p ^ q);
    return (i.fits & j.fits) ? WholeOfLowBits(r) : kNoInteger;
}

inline double BitwiseNot(double a) {
    const ShiftedWhole i = ShiftedToWhole(a);
    return i.fits ? WholeOfLowBits(~std::bit_cast<uint64_t>(i.shifted)) : kNoInteger;
}

inline double Add(double a, double b) {
    return a + b;
}
inline double Subtract(double a, double b) {
    return a - b;
}
inline double Multiply(double a, double b) {
    return a * b;
}
inline double Divide(double a, double b) {
    return a / b;
}

}  // namespace kernel
