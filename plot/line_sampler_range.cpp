#include "plot/line_sampler_range.h"

#include <cstring>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Two doubles at once on any x86-64 (and as two scalars elsewhere). Each lane keeps what strict
// comparisons keep, so that the lanes together hold every value's part in the range.
typedef double Pair __attribute__((vector_size(16)));

Pair Load(const double* p) {
    Pair pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
}

Pair Lower(Pair e, Pair lo) {
    return e < lo ? e : lo;
}
Pair Higher(Pair e, Pair hi) {
    return e > hi ? e : hi;
}

void TakeOne(double e, ValueRange& r) {
    r.lo = e < r.lo ? e : r.lo;
    r.hi = e > r.hi ? e : r.hi;
}

void TakePair(Pair lo, Pair hi, ValueRange& r) {
    for (int l = 0; l < 2; ++l) {
        r.lo = lo[l] < r.lo ? lo[l] : r.lo;
        r.hi = hi[l] > r.hi ? hi[l] : r.hi;
    }
}

}  // namespace

// Four pairs side by side: each comparison waits only on its own lane's last one.
ValueRange RangeOfValues(const double* values, int count) {
    const Pair none = Pair{} + kInf;
    Pair lo0 = none, lo1 = none, lo2 = none, lo3 = none;
    Pair hi0 = -none, hi1 = -none, hi2 = -none, hi3 = -none;
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const Pair e0 = Load(values + k), e1 = Load(values + k + 2);
        const Pair e2 = Load(values + k + 4), e3 = Load(values + k + 6);
        lo0 = Lower(e0, lo0);
        lo1 = Lower(e1, lo1);
        lo2 = Lower(e2, lo2);
        lo3 = Lower(e3, lo3);
        hi0 = Higher(e0, hi0);
        hi1 = Higher(e1, hi1);
        hi2 = Higher(e2, hi2);
        hi3 = Higher(e3, hi3);
    }
    ValueRange r{kInf, -kInf};
    TakePair(Lower(lo0, lo1), Higher(hi0, hi1), r);
    TakePair(Lower(lo2, lo3), Higher(hi2, hi3), r);
    for (; k < count; ++k) TakeOne(values[k], r);
    KeepFirstZero(values, count, r);
    return r;
}
