// The step functions of the double form, over a frame of points and over one point. Included,
// inside an anonymous namespace, by each file that builds the steps for one vector kind, after
// the headers it needs: every copy is its file's own, so no copy built with wider instructions
// can stand in for another file's. Each file says first whether its lanes cut doubles toward
// zero (kLanesTruncate).
// NOLINTBEGIN(misc-definitions-in-headers)

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargestInt32 = 2147483647.0;

// A step that fails in the general evaluator gives an infinity or a NaN here, and so does every
// step after it that uses that value: a row whose kernel could turn such a value back into a
// finite one (exp(-inf) is 0) gets NaN instead. So a point whose values all stayed finite has
// failed nowhere.
// a - a is 0 for a finite a and NaN otherwise; a select on it vectorises, a branch does not.
inline bool Finite(double a) {
    return a - a == 0;
}
// r where every value is finite, else NaN: r - (+0) is r, a zero's sign kept, and the sum of the
// differences is NaN as soon as one is. One subtraction where a select takes four instructions.
template <typename... Values>
inline double UnlessNotFinite(double r, Values... values) {
    return r - (... + (values - values));
}

template <int code>
inline double Value1(double a) {
    constexpr OperatorRow row = Row(code);
    const double r = row.kernel1(a);
    if constexpr (row.needsFiniteArguments) {
        return UnlessNotFinite(r, a);
    } else {
        return r;
    }
}

// A variable's values and a constant are finite wherever a result is taken (the block path leaves
// a point whose y is not to Value, and Value's fast path runs on finite variables only), so only
// the values worked out by earlier steps need the test.
template <int code, bool testA = true, bool testB = true>
inline double Value2(double a, double b) {
    constexpr OperatorRow row = Row(code);
    const double r = row.kernel2(a, b);
    if constexpr (!row.needsFiniteArguments || (!testA && !testB)) {
        return r;
    } else if constexpr (testA && testB) {
        return UnlessNotFinite(r, a, b);
    } else {
        return UnlessNotFinite(r, testA ? a : b);
    }
}

// Whether a two-argument form takes each argument from a level, where it may not be finite.
constexpr bool FirstFromLevel(Operands form) {
    return form != Operands::ConstantTop && form != Operands::VariableVariable &&
           form != Operands::VariableConstant;
}
constexpr bool SecondFromLevel(Operands form) {
    return form == Operands::StackTop || form == Operands::ConstantTop ||
           form == Operands::TopProduct;  // a product of two variables may overflow
}

inline bool GuardHoldsOn(Guard guard, double a, double b) {
    switch (guard) {
        case Guard::NonZeroDivisor:
            return b != 0;
        case Guard::Positive:
            return a > 0;
        case Guard::UnitInterval:
            return (a >= -1) & (a <= 1);
        case Guard::None:
            break;
    }
    return true;
}

template <int code>
inline bool GuardHolds(double a, double b) {
    return GuardHoldsOn(Row(code).guard, a, b);
}

// Eight values side by side, in as many vectors as the kind's width takes, so that each lane's
// comparisons wait only on its own last one.
typedef double Lanes __attribute__((vector_size(64)));
typedef uint64_t LaneBits __attribute__((vector_size(64)));

// Whether the guard does not hold on finite arguments: tests joined without a branch.
template <int code>
inline uint8_t FailsOnFinite(double u, double v) {
    const bool guardFails = !GuardHolds<code>(u, v), finiteU = Finite(u), finiteV = Finite(v);
    return static_cast<uint8_t>(guardFails & finiteU & finiteV);
}

// Eight points' arguments from point i on, in lanes, and the lanes where the guard does not hold
// on them, all ones there. By reference: vectors wider than the kind's own would pass otherwise.
template <int code, typename A, typename B>
inline void GuardFailsAtEight(A a, B b, int i, Lanes& u, Lanes& v, LaneBits& fails) {
    for (int l = 0; l < 8; ++l) {
        u[l] = a(i + l);
        v[l] = b(i + l);
    }
    constexpr Guard guard = Row(code).guard;
    if constexpr (guard == Guard::NonZeroDivisor) {
        fails = (LaneBits)(v == 0);
    } else if constexpr (guard == Guard::Positive) {
        fails = ~(LaneBits)(u > 0);
    } else {
        fails = ~(LaneBits)((u >= -1) & (u <= 1));
    }
}

// Mostly the guard holds everywhere, which a test of eight values at a time, in lanes, finds
// first. It may also fail where an argument is NaN, which marks nothing.
template <int code, typename A, typename B>
bool GuardFailsSomewhere(A a, B b, int i, int n) {
    LaneBits any = {};
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        Lanes u, v;
        LaneBits fails;
        GuardFailsAtEight<code>(a, b, i + j, u, v, fails);
        any |= fails;
    }
    uint64_t some = 0;
    for (int l = 0; l < 8; ++l) some |= any[l];
    for (; j < n; ++j) some |= static_cast<uint64_t>(!GuardHolds<code>(a(i + j), b(i + j)));
    return some != 0;
}

// The marks of a guard with no level below it, eight points at a time: the lanes where it fails
// on finite arguments, narrowed to a byte each.
template <int code, typename A, typename B>
void MarkInLanes(A a, B b, int i, int n, uint8_t* marks) {
    typedef uint8_t EightMarks __attribute__((vector_size(8)));
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        Lanes u, v;
        LaneBits fails;
        GuardFailsAtEight<code>(a, b, i + j, u, v, fails);
        fails &= (LaneBits)((u - u) == 0) & (LaneBits)((v - v) == 0) & 1;
        const EightMarks narrow = __builtin_convertvector(fails, EightMarks);
        uint64_t word = 0, add = 0;
        std::memcpy(&word, marks + j, 8);
        std::memcpy(&add, &narrow, 8);
        word |= add;
        std::memcpy(marks + j, &word, 8);
    }
    for (; j < n; ++j) marks[j] |= FailsOnFinite<code>(a(i + j), b(i + j));
}

// Marks the points where the guard does not hold while every value so far is finite: there the
// general evaluator, which has reached this entry without a failure, reports the domain error.
// The values on levels 1 to below, which the step does not use, count too. Each test is a pass of
// selects over a chunk, with no branch per point, so that it vectorises.
template <int code, typename A, typename B>
void MarkDomainErrors(FastFrame& f, A a, B b, int below) {
    constexpr int kMarkChunk = 256;
    uint8_t fails[kMarkChunk];
    for (int i = 0; i < f.count; i += kMarkChunk) {
        const int n = std::min(kMarkChunk, f.count - i);
        if (!GuardFailsSomewhere<code>(a, b, i, n)) continue;
        f.anyMarked = true;
        uint8_t* marks = f.domainError + i;
        if (below == 0) {  // no level below to look at: straight into the marks
            MarkInLanes<code>(a, b, i, n, marks);
            continue;
        }
        for (int j = 0; j < n; ++j) fails[j] = FailsOnFinite<code>(a(i + j), b(i + j));
        for (int d = 1; d <= below; ++d) {
            const double* level = f.Level(d) + i;
            for (int j = 0; j < n; ++j) fails[j] &= Finite(level[j]);
        }
        for (int j = 0; j < n; ++j) marks[j] |= fails[j];
    }
}

auto At(const double* values) {
    return [values](int i) { return values[i]; };
}
auto Fixed(double k) {
    return [k](int) { return k; };
}

// Steps whose kernel runs a library function go through its array form in chunks, each chunk's
// arguments copied aside first so that the kernel writes over none of them.
constexpr int kChunk = 256;

// Whether point i is a hole already or left to the general evaluator.
inline bool Marked(const FastFrame& f, int i) {
    return (f.domainError[i] | f.declined[i]) != 0;
}

// How a chunk of points goes through a kernel: a chunk with no marked point, or only a few, runs
// whole, the few riding in vectors that run anyway and made NaN afterwards (masked); a chunk with
// many has only its pending points listed in at, and m of them run.
// Pending points that lie side by side, from point first on, run where they are, with no list.
struct ChunkPlan {
    int m = 0;
    bool masked = false;
    int first = 0;
    bool listed = false;  // the m pending points are those listed in at
};

// The pending points of the chunk listed in at; their number. Holes come in runs, so eight points
// are taken at a time, all pending or all marked at once where they are; otherwise every index is
// written and the count moves on past the pending ones, with no branch per point.
int ListPending(const FastFrame& f, int i, int n, int16_t* at) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    int m = 0, j = 0;
    for (; j + 8 <= n; j += 8) {
        uint64_t holes = 0, declined = 0;
        std::memcpy(&holes, f.domainError + i + j, 8);
        std::memcpy(&declined, f.declined + i + j, 8);
        const uint64_t marks = holes | declined;
        const bool someUnmarked = ((marks - kOnes) & ~marks & kHighs) != 0;  // a zero byte
        if (marks == 0) {
            for (int q = 0; q < 8; ++q) at[m + q] = static_cast<int16_t>(j + q);
            m += 8;
        } else if (someUnmarked) {
            for (int q = 0; q < 8; ++q) {
                at[m] = static_cast<int16_t>(j + q);
                m += !Marked(f, i + j + q);
            }
        }
    }
    for (; j < n; ++j) {
        at[m] = static_cast<int16_t>(j);
        m += !Marked(f, i + j);
    }
    return m;
}

// Whether eight points from point i on are all marked: no zero byte among their marks.
inline bool AllEightMarked(const FastFrame& f, int i) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    uint64_t holes = 0, declined = 0;
    std::memcpy(&holes, f.domainError + i, 8);
    std::memcpy(&declined, f.declined + i, 8);
    const uint64_t marks = holes | declined;
    return ((marks - kOnes) & ~marks & kHighs) == 0;
}

// The first and the last pending point of a chunk that has one.
int FirstPending(const FastFrame& f, int i, int n) {
    int j = 0;
    while (j + 8 <= n && AllEightMarked(f, i + j)) j += 8;
    while (Marked(f, i + j)) ++j;
    return j;
}
int LastPending(const FastFrame& f, int i, int n) {
    int j = n - 1;
    while (j >= 7 && AllEightMarked(f, i + j - 7)) j -= 8;
    while (Marked(f, i + j)) --j;
    return j;
}

// A value worked out once for every point is worked out whatever its first point's marks.
ChunkPlan PlanChunk(const FastFrame& f, int i, int n, int16_t* at) {
    if (f.oneForAll || !f.anyMarked) return {n, false};
    int marked = 0;
    for (int j = 0; j < n; ++j) marked += Marked(f, i + j);
    if (marked == 0) return {n, false};
    // Listing the pending points and gathering their arguments costs about what a kernel takes
    // over a quarter of the points.
    if (marked * 4 < n) return {n, true};
    // A guard of one variable's function, as ACOS(x * y) along a line, leaves its holes at the
    // ends: then no list is needed.
    const int m = n - marked;
    const int first = m == 0 ? 0 : FirstPending(f, i, n);
    if (m == 0 || LastPending(f, i, n) - first + 1 == m) return {m, false, first, false};
    return {ListPending(f, i, n, at), false, 0, true};
}

// Outside the pending points that run side by side, the failed values they stand for.
void FillAround(double* chunk, int n, const ChunkPlan& plan) {
    std::fill_n(chunk, plan.first, kNaN);
    std::fill_n(chunk + plan.first + plan.m, n - plan.first - plan.m, kNaN);
}

// The marked points of a chunk that ran whole made NaN, as the failed values they stand for.
void MaskMarked(const FastFrame& f, int i, int n, double* results) {
    for (int j = 0; j < n; ++j) results[j] = Marked(f, i + j) ? kNaN : results[j];
}

template <int code, typename A, typename B>
void RunBinaryInArrays(FastFrame& f, double* out, A a, B b) {
    constexpr OperatorRow row = Row(code);
    double as[kChunk], bs[kChunk], rs[kChunk];
    int16_t at[kChunk];
    for (int i = 0; i < f.count; i += kChunk) {
        const int n = std::min(kChunk, f.count - i);
        const ChunkPlan plan = PlanChunk(f, i, n, at);
        const int m = plan.m;
        double* results = out + i + plan.first;
        if (!plan.listed) {
            for (int j = 0; j < m; ++j) {
                as[j] = a(i + plan.first + j);
                bs[j] = b(i + plan.first + j);
            }
            FillAround(out + i, n, plan);
        } else {
            // Only the pending points go through the kernel; the others are failed already.
            for (int j = 0; j < m; ++j) {
                as[j] = a(i + at[j]);
                bs[j] = b(i + at[j]);
            }
            std::fill_n(out + i, n, kNaN);
            results = rs;
        }
        row.array2(as, bs, results, m);
        if constexpr (row.needsFiniteArguments) {
            for (int j = 0; j < m; ++j) results[j] = UnlessNotFinite(results[j], as[j], bs[j]);
        }
        if (plan.masked) MaskMarked(f, i, n, results);
        if (plan.listed) {
            for (int j = 0; j < m; ++j) out[i + at[j]] = rs[j];
        }
    }
}

template <int code>
void RunUnaryInArrays(FastFrame& f, double* t) {
    constexpr OperatorRow row = Row(code);
    double as[kChunk], rs[kChunk];
    int16_t at[kChunk];
    for (int i = 0; i < f.count; i += kChunk) {
        const int n = std::min(kChunk, f.count - i);
        const ChunkPlan plan = PlanChunk(f, i, n, at);
        const int m = plan.m;
        double* results = t + i + plan.first;
        if (!plan.listed) {
            std::copy_n(results, m, as);
            FillAround(t + i, n, plan);
        } else {
            for (int j = 0; j < m; ++j) as[j] = t[i + at[j]];
            std::fill_n(t + i, n, kNaN);
            results = rs;
        }
        row.array1(as, results, m);
        if constexpr (row.needsFiniteArguments) {
            for (int j = 0; j < m; ++j) results[j] = UnlessNotFinite(results[j], as[j]);
        }
        if (plan.masked) MaskMarked(f, i, n, results);
        if (plan.listed) {
            for (int j = 0; j < m; ++j) t[i + at[j]] = rs[j];
        }
    }
}

// The quotient, a zero made +0 (cut toward zero it may be -0), or the remainder.
template <int code>
inline double WholeResult(const kernel::WholeDivision& d) {
    if constexpr (code == op::Mod) {
        return d.remainder;
    } else {
        return kernel::QuotientInRange({d.quotient + 0.0, d.remainder});
    }
}

// MOD and \ where the lanes cut toward zero: the same bits as the row's kernel, fewer steps.
template <int code>
inline double TruncatedWholeOf(double a, double b) {
    const double j = kernel::Divisor(kernel::RoundedToInt32(b));
    return WholeResult<code>(
        kernel::TruncatedWhole(kernel::RoundedToInt32(a), j, kernel::ReciprocalBeyond(j)));
}

inline double RemainderByConversionOf(double a, double b) {
    const double absJ = std::fabs(kernel::Divisor(kernel::RoundedToInt32(b)));
    return kernel::RemainderByConversion(kernel::RoundedToInt32(a), absJ,
                                         kernel::ReciprocalBeyond(absJ));
}

template <int code>
constexpr bool DividesWholeNumbers() {
    return code == op::Mod || code == op::IntDivide;
}

template <int code, Operands form, typename A, typename B>
void RunBinary(FastFrame& f, double* out, A a, B b, int below) {
    if constexpr (Row(code).guard != Guard::None) MarkDomainErrors<code>(f, a, b, below);
    if constexpr (Row(code).inArrays) {
        RunBinaryInArrays<code>(f, out, a, b);
    } else if constexpr (DividesWholeNumbers<code>() && kLanesTruncate) {
        for (int i = 0; i < f.count; ++i) out[i] = TruncatedWholeOf<code>(a(i), b(i));
    } else if constexpr (code == op::Mod) {
        for (int i = 0; i < f.count; ++i) out[i] = RemainderByConversionOf(a(i), b(i));
    } else {
        constexpr bool testA = FirstFromLevel(form), testB = SecondFromLevel(form);
        for (int i = 0; i < f.count; ++i) out[i] = Value2<code, testA, testB>(a(i), b(i));
    }
}

// A constant divisor is rounded and tested once, outside the loop: left inside, the compiler
// splits the loop on it and leaves the split loops unvectorised. Its reciprocal, correctly
// rounded, is as near as the division needs.
template <int code>
void WholeDivisionByConstant(FastFrame& f, const double* a, double k, double* out) {
    const double j = kernel::Divisor(kernel::RoundedToInt32(k));
    if (!Finite(j)) {
        std::fill_n(out, f.count, kNaN);
        return;
    }
    if constexpr (kLanesTruncate) {
        const double beyond = kernel::ReciprocalBeyond(j);
        for (int i = 0; i < f.count; ++i) {
            out[i] =
                WholeResult<code>(kernel::TruncatedWhole(kernel::RoundedToInt32(a[i]), j, beyond));
        }
        return;
    }
    if constexpr (code == op::Mod) {
        const double absJ = std::fabs(j), beyond = kernel::ReciprocalBeyond(absJ);
        for (int i = 0; i < f.count; ++i) {
            out[i] = kernel::RemainderByConversion(kernel::RoundedToInt32(a[i]), absJ, beyond);
        }
        return;
    }
    const double reciprocal = 1.0 / j;
    for (int i = 0; i < f.count; ++i) {
        const kernel::WholeDivision r =
            kernel::DividedWhole(kernel::RoundedToInt32(a[i]), j, reciprocal);
        if constexpr (code == op::Mod) {
            out[i] = r.remainder;
        } else {
            out[i] = kernel::QuotientInRange(r);
        }
    }
}

template <int code, Operands form>
void Apply2Step(const FastOp& op, FastFrame& f) {
    const int d = f.depth;
    double* t = f.Level(d);
    if constexpr (form == Operands::StackTop) {
        double* s = f.Level(d - 1);
        RunBinary<code, form>(f, s, At(s), At(t), d - 2);
        f.depth = d - 1;
    } else if constexpr (form == Operands::TopVariable) {
        RunBinary<code, form>(f, t, At(t), At(f.vars[op.var]), d - 1);
    } else if constexpr (form == Operands::TopConstant && DividesWholeNumbers<code>()) {
        WholeDivisionByConstant<code>(f, t, op.k, t);
    } else if constexpr (form == Operands::TopConstant) {
        RunBinary<code, form>(f, t, At(t), Fixed(op.k), d - 1);
    } else if constexpr (form == Operands::ConstantTop) {
        RunBinary<code, form>(f, t, Fixed(op.k), At(t), d - 1);
    } else if constexpr (form == Operands::VariableVariable) {
        RunBinary<code, form>(f, f.Level(d + 1), At(f.vars[op.var]), At(f.vars[op.var2]), d);
        f.depth = d + 1;
    } else if constexpr (form == Operands::VariableConstant && DividesWholeNumbers<code>()) {
        WholeDivisionByConstant<code>(f, f.vars[op.var], op.k, f.Level(d + 1));
        f.depth = d + 1;
    } else if constexpr (form == Operands::VariableConstant) {
        RunBinary<code, form>(f, f.Level(d + 1), At(f.vars[op.var]), Fixed(op.k), d);
        f.depth = d + 1;
    } else if constexpr (form == Operands::TopProduct) {
        const double* v = f.vars[op.var];
        const double* v2 = f.vars[op.var2];
        RunBinary<code, form>(
            f, t, At(t), [v, v2](int i) { return Value2<op::Multiply>(v[i], v2[i]); }, d - 1);
    } else {
        RunBinary<code, form>(f, t, At(t), At(t), d - 1);
    }
}

// t := f(t, g(v, v2)) or f(t, g(v, k)), g the row inner: what the step of g and the StackTop step
// of f after it give, in one pass. The second operand is tested as a product's is: g may
// overflow.
template <int code, int inner, bool constantSecond>
void TopOfStep(const FastOp& op, FastFrame& f) {
    double* t = f.Level(f.depth);
    const double* v = f.vars[op.var];
    if constexpr (constantSecond) {
        const double k = op.k;
        RunBinary<code, Operands::TopProduct>(
            f, t, At(t), [v, k](int i) { return Value2<inner, false, false>(v[i], k); },
            f.depth - 1);
    } else {
        const double* v2 = f.vars[op.var2];
        RunBinary<code, Operands::TopProduct>(
            f, t, At(t), [v, v2](int i) { return Value2<inner, false, false>(v[i], v2[i]); },
            f.depth - 1);
    }
}

template <int code, int inner, bool constantSecond>
double TopOfPoint(const FastOp& op, double t, PointFrame& f) {
    const double v = f.vars[op.var];
    const double b = Value2<inner, false, false>(v, constantSecond ? op.k : f.vars[op.var2]);
    f.sure &= GuardHolds<code>(t, b);
    return Value2<code, true, true>(t, b);
}

template <int code>
void Apply1Step(const FastOp&, FastFrame& f) {
    double* t = f.Level(f.depth);
    if constexpr (Row(code).guard != Guard::None) {
        MarkDomainErrors<code>(f, At(t), At(t), f.depth - 1);
    }
    if constexpr (Row(code).inArrays) {
        RunUnaryInArrays<code>(f, t);
    } else {
        for (int i = 0; i < f.count; ++i) t[i] = Value1<code>(t[i]);
    }
}

// b and c from variables or from levels.
template <int code, bool fromLevels>
inline double Value3(double a, double b, double c) {
    constexpr OperatorRow row = Row(code);
    const double r = row.kernel3(a, b, c);
    if constexpr (!row.needsFiniteArguments) {
        return r;
    } else if constexpr (fromLevels) {
        return UnlessNotFinite(r, a, b, c);
    } else {
        return UnlessNotFinite(r, a);
    }
}

// r := f(r, s, t) over the levels, s and t each a level or one finite value for every point,
// which needs no test.
template <int code, bool testS, bool testT, typename S, typename T>
void Run3(FastFrame& f, double* r, S s, T t) {
    constexpr OperatorRow row = Row(code);
    for (int i = 0; i < f.count; ++i) {
        const double a = r[i], b = s(i), c = t(i), v = row.kernel3(a, b, c);
        if constexpr (!row.needsFiniteArguments) {
            r[i] = v;
        } else if constexpr (testS && testT) {
            r[i] = UnlessNotFinite(v, a, b, c);
        } else if constexpr (testS) {
            r[i] = UnlessNotFinite(v, a, b);
        } else if constexpr (testT) {
            r[i] = UnlessNotFinite(v, a, c);
        } else {
            r[i] = UnlessNotFinite(v, a);
        }
    }
}

// StackTop: three levels, of which the two above may hold one value for every point (the
// frame's oneValue), as IIF(x > y, x, 0) has its x and 0; VariableVariable: the top level and
// two variables, as IIF(x > y, x, y) takes them.
template <int code, Operands form>
void Apply3Step(const FastOp& op, FastFrame& f) {
    const int d = f.depth;
    if constexpr (form == Operands::VariableVariable) {
        double* r = f.Level(d);
        const double* s = f.vars[op.var];
        const double* t = f.vars[op.var2];
        for (int i = 0; i < f.count; ++i) r[i] = Value3<code, false>(r[i], s[i], t[i]);
    } else {
        double* r = f.Level(d - 2);
        const double* s = f.Level(d - 1);
        const double* t = f.Level(d);
        const bool oneS = ((f.oneValue >> (d - 1)) & 1u) != 0;
        const bool oneT = ((f.oneValue >> d) & 1u) != 0;
        if (oneS && oneT) {
            Run3<code, false, false>(f, r, Fixed(s[0]), Fixed(t[0]));
        } else if (oneS) {
            Run3<code, false, true>(f, r, Fixed(s[0]), At(t));
        } else if (oneT) {
            Run3<code, true, false>(f, r, At(s), Fixed(t[0]));
        } else {
            Run3<code, true, true>(f, r, At(s), At(t));
        }
        f.depth = d - 2;
    }
}

template <int code, Operands form>
double Apply3Point(const FastOp& op, double t, PointFrame& f) {
    if constexpr (form == Operands::VariableVariable) {
        return Value3<code, false>(t, f.vars[op.var], f.vars[op.var2]);
    } else {
        const double s = f.below[--f.depth];
        const double r = f.below[--f.depth];
        return Value3<code, true>(r, s, t);
    }
}

// IIF(f(a, b), s, t) over two variables a and b, f a row without a guard or a library call, and
// branches that are variables or constants: what the steps give, in one pass.
template <int condition>
inline double ChoiceOf(double a, double b, double s, double t) {
    return Value3<op::Iif, false>(Value2<condition, false, false>(a, b), s, t);
}

constexpr bool FirstBranchConstant(Branches branches) {
    return branches == Branches::ConstantVariable || branches == Branches::ConstantConstant;
}
constexpr bool SecondBranchConstant(Branches branches) {
    return branches == Branches::VariableConstant || branches == Branches::ConstantConstant;
}

// A branch's values: the constant k, or variable v's.
template <bool constant>
auto BranchOf(double k, const double* const* vars, uint8_t v) {
    if constexpr (constant) {
        return Fixed(k);
    } else {
        return At(vars[v]);
    }
}

template <int condition, Branches branches>
void ChoiceStep(const FastOp& op, FastFrame& f) {
    double* out = f.Level(++f.depth);
    const double* a = f.vars[op.var3];
    const double* b = f.vars[op.var4];
    const auto s = BranchOf<FirstBranchConstant(branches)>(op.k, f.vars, op.var);
    const auto t = BranchOf<SecondBranchConstant(branches)>(op.k2, f.vars, op.var2);
    for (int i = 0; i < f.count; ++i) out[i] = ChoiceOf<condition>(a[i], b[i], s(i), t(i));
}

template <int condition, Branches branches>
double ChoicePoint(const FastOp& op, double t, PointFrame& f) {
    f.below[f.depth++] = t;
    const double* v = f.vars;
    double first = op.k, second = op.k2;
    if constexpr (!FirstBranchConstant(branches)) first = v[op.var];
    if constexpr (!SecondBranchConstant(branches)) second = v[op.var2];
    return ChoiceOf<condition>(v[op.var3], v[op.var4], first, second);
}

void PushConstantStep(const FastOp& op, FastFrame& f) {
    std::fill_n(f.Level(++f.depth), f.count, op.k);
}

void PushVariableStep(const FastOp& op, FastFrame& f) {
    std::memcpy(f.Level(++f.depth), f.vars[op.var], static_cast<size_t>(f.count) * sizeof(double));
}

void WholeStep(const FastOp&, FastFrame& f) {
    double* t = f.Level(f.depth);
    // Beyond the 32-bit range the evaluator widens to a double, which this form does not follow.
    // Such points are rare: one pass finds whether there is any, without a store but the value's,
    // so that it vectorises; only then a second marks them.
    unsigned anyBeyond = 0;
    for (int i = 0; i < f.count; ++i) {
        const double r = t[i] + 0.0;  // an integer zero has no sign
        t[i] = r;
        const double size = std::fabs(r);
        anyBeyond |= static_cast<unsigned>(size > kLargestInt32) & static_cast<unsigned>(Finite(r));
    }
    if (anyBeyond == 0) return;
    f.anyMarked = true;
    for (int i = 0; i < f.count; ++i) {
        if (Finite(t[i]) && std::fabs(t[i]) > kLargestInt32) f.declined[i] = 1;
    }
}

// After a product of values of either kind, integers at some points and doubles at others: the
// double product gives the evaluator's bits wherever it multiplies integers too (exactly below
// 2^53, and rounded as the integer product's widening rounds beyond), but for the sign of a zero.
// Integers' zeros are +0 here, so a +0 is what both give; a -0 is the double product's only, and
// is left to the evaluator, which knows the kinds.
constexpr uint64_t kNegativeZero = 0x8000000000000000;

void EitherZeroStep(const FastOp&, FastFrame& f) {
    const double* t = f.Level(f.depth);
    unsigned any = 0;
    for (int i = 0; i < f.count; ++i) any |= std::bit_cast<uint64_t>(t[i]) == kNegativeZero;
    if (any == 0) return;
    f.anyMarked = true;
    for (int i = 0; i < f.count; ++i) {
        if (std::bit_cast<uint64_t>(t[i]) == kNegativeZero) f.declined[i] = 1;
    }
}

double EitherZeroPoint(const FastOp&, double t, PointFrame& f) {
    f.sure &= std::bit_cast<uint64_t>(t) != kNegativeZero;
    return t;
}

// A row's double form says whether it has a double kernel (a test of the pointer itself is no
// constant expression under the sanitizers).
template <int code, Shape shape>
constexpr bool HasKernel() {
    return Row(code).form != DoubleForm::None && Row(code).shape == shape;
}

// One point: a guard that does not hold, or a value the form does not follow, leaves the point to
// the general evaluator.
template <int code>
double Apply1Point(const FastOp&, double t, PointFrame& f) {
    f.sure &= GuardHolds<code>(t, t);
    return Value1<code>(t);
}

template <int code, Operands form>
double Apply2Point(const FastOp& op, double t, PointFrame& f) {
    double a = t, b = t;
    if constexpr (form == Operands::StackTop) {
        a = f.below[--f.depth];
    } else if constexpr (form == Operands::TopVariable) {
        b = f.vars[op.var];
    } else if constexpr (form == Operands::TopConstant) {
        b = op.k;
    } else if constexpr (form == Operands::ConstantTop) {
        a = op.k;
    } else if constexpr (form == Operands::VariableVariable) {
        f.below[f.depth++] = t;
        a = f.vars[op.var];
        b = f.vars[op.var2];
    } else if constexpr (form == Operands::VariableConstant) {
        f.below[f.depth++] = t;
        a = f.vars[op.var];
        b = op.k;
    } else if constexpr (form == Operands::TopProduct) {
        b = Value2<op::Multiply>(f.vars[op.var], f.vars[op.var2]);
    }
    f.sure &= GuardHolds<code>(a, b);
    return Value2<code, FirstFromLevel(form), SecondFromLevel(form)>(a, b);
}

double PushVariablePoint(const FastOp& op, double t, PointFrame& f) {
    f.below[f.depth++] = t;
    return f.vars[op.var];
}

double PushConstantPoint(const FastOp& op, double t, PointFrame& f) {
    f.below[f.depth++] = t;
    return op.k;
}

double WholePoint(const FastOp&, double t, PointFrame& f) {
    t = t + 0.0;
    f.sure &= !(Finite(t) && std::fabs(t) > kLargestInt32);
    return t;
}

// The step functions of one row: over a frame of points and over one point.
struct Steps {
    FastStep frame = nullptr;
    PointStep point = nullptr;
};

template <int code>
constexpr Steps Apply1For() {
    if constexpr (HasKernel<code, Shape::One>()) {
        return {&Apply1Step<code>, &Apply1Point<code>};
    } else {
        return {};
    }
}

// The two operand forms of a three-argument step: levels only, and the top with two variables.
using Steps3 = std::array<Steps, 2>;

template <int code>
constexpr Steps3 Apply3For() {
    if constexpr (HasKernel<code, Shape::Three>()) {
        constexpr Operands vv = Operands::VariableVariable;
        return {
            Steps{&Apply3Step<code, Operands::StackTop>, &Apply3Point<code, Operands::StackTop>},
            Steps{&Apply3Step<code, vv>, &Apply3Point<code, vv>}};
    } else {
        return {};
    }
}

template <int condition, size_t form>
constexpr Steps ChoiceFor() {
    constexpr OperatorRow row = Row(condition);
    if constexpr (HasKernel<condition, Shape::Two>() && row.guard == Guard::None && !row.inArrays) {
        constexpr auto branches = static_cast<Branches>(form);
        return {&ChoiceStep<condition, branches>, &ChoicePoint<condition, branches>};
    } else {
        return {};
    }
}

template <int condition, size_t... forms>
constexpr std::array<Steps, kBranchForms> ChoiceForms(std::index_sequence<forms...>) {
    return {ChoiceFor<condition, forms>()...};
}

template <int code, size_t form>
constexpr Steps Apply2For() {
    if constexpr (HasKernel<code, Shape::Two>()) {
        constexpr auto operands = static_cast<Operands>(form);
        return {&Apply2Step<code, operands>, &Apply2Point<code, operands>};
    } else {
        return {};
    }
}

// The rows of the TopOf forms: f, and g, the row of its second operand.
constexpr std::array<int, 6> kTopOfOuter = {op::Add,    op::Subtract, op::Multiply,
                                            op::Divide, op::Min,      op::Max};
constexpr std::array<int, 5> kTopOfInner = {op::Add, op::Subtract, op::Multiply, op::Min, op::Max};

template <size_t outer, size_t inner, bool constantSecond>
constexpr Steps TopOfFor() {
    constexpr int f = kTopOfOuter[outer], g = kTopOfInner[inner];
    if constexpr (HasKernel<f, Shape::Two>() && HasKernel<g, Shape::Two>() &&
                  Row(g).guard == Guard::None && !Row(g).inArrays && !Row(f).inArrays) {
        return {&TopOfStep<f, g, constantSecond>, &TopOfPoint<f, g, constantSecond>};
    } else {
        return {};
    }
}

template <size_t outer, size_t... inner>
constexpr std::array<std::array<Steps, 2>, kTopOfInner.size()> TopOfRow(
    std::index_sequence<inner...>) {
    return {
        std::array<Steps, 2>{TopOfFor<outer, inner, false>(), TopOfFor<outer, inner, true>()}...};
}

template <size_t... outer>
constexpr auto MakeTopOfTable(std::index_sequence<outer...>) {
    return std::array<std::array<std::array<Steps, 2>, kTopOfInner.size()>, kTopOfOuter.size()>{
        TopOfRow<outer>(std::make_index_sequence<kTopOfInner.size()>())...};
}

constexpr auto kTopOfSteps = MakeTopOfTable(std::make_index_sequence<kTopOfOuter.size()>());

template <size_t n>
constexpr int IndexIn(const std::array<int, n>& codes, int code) {
    for (size_t i = 0; i < n; ++i) {
        if (codes[i] == code) return static_cast<int>(i);
    }
    return -1;
}

Steps TopOfSteps(int16_t code, int16_t inner, Operands operands) {
    const int f = IndexIn(kTopOfOuter, code), g = IndexIn(kTopOfInner, inner);
    if (f < 0 || g < 0) return {};
    const size_t form = operands == Operands::TopOfVariableConstant ? 1 : 0;
    return kTopOfSteps[static_cast<size_t>(f)][static_cast<size_t>(g)][form];
}

template <int code, size_t... forms>
constexpr std::array<Steps, kOperandForms> Apply2Forms(std::index_sequence<forms...>) {
    return {Apply2For<code, forms>()...};
}

template <size_t... codes>
constexpr auto MakeApply1Table(std::index_sequence<codes...>) {
    return std::array<Steps, op::kCount>{Apply1For<static_cast<int>(codes)>()...};
}

template <size_t... codes>
constexpr auto MakeChoiceTable(std::index_sequence<codes...>) {
    return std::array<std::array<Steps, kBranchForms>, op::kCount>{
        ChoiceForms<static_cast<int>(codes)>(std::make_index_sequence<kBranchForms>())...};
}

template <size_t... codes>
constexpr auto MakeApply3Table(std::index_sequence<codes...>) {
    return std::array<Steps3, op::kCount>{Apply3For<static_cast<int>(codes)>()...};
}

template <size_t... codes>
constexpr auto MakeApply2Table(std::index_sequence<codes...>) {
    return std::array<std::array<Steps, kOperandForms>, op::kCount>{
        Apply2Forms<static_cast<int>(codes)>(std::make_index_sequence<kOperandForms>())...};
}

constexpr auto kApply1Steps = MakeApply1Table(std::make_index_sequence<op::kCount>());
constexpr auto kApply2Steps = MakeApply2Table(std::make_index_sequence<op::kCount>());
constexpr auto kApply3Steps = MakeApply3Table(std::make_index_sequence<op::kCount>());
constexpr auto kChoiceSteps = MakeChoiceTable(std::make_index_sequence<op::kCount>());

Steps StepsFor(FastKind kind, int16_t code, Operands operands, Branches branches, int16_t inner) {
    switch (kind) {
        case FastKind::PushVariable:
            return {&PushVariableStep, &PushVariablePoint};
        case FastKind::PushConstant:
            return {&PushConstantStep, &PushConstantPoint};
        case FastKind::Whole:
            return {&WholeStep, &WholePoint};
        case FastKind::EitherZero:
            return {&EitherZeroStep, &EitherZeroPoint};
        case FastKind::Choice:
            if (code < 0 || code >= op::kCount) return {};
            return kChoiceSteps[static_cast<size_t>(code)][static_cast<size_t>(branches)];
        case FastKind::Apply1:
            return code >= 0 && code < op::kCount ? kApply1Steps[static_cast<size_t>(code)]
                                                  : Steps{};
        case FastKind::Apply3:
            if (code < 0 || code >= op::kCount) return {};
            if (operands == Operands::StackTop) return kApply3Steps[static_cast<size_t>(code)][0];
            if (operands == Operands::VariableVariable) {
                return kApply3Steps[static_cast<size_t>(code)][1];
            }
            return {};
        case FastKind::Apply2:
            break;
    }
    if (code < 0 || code >= op::kCount) return {};
    if (operands == Operands::TopOfVariables || operands == Operands::TopOfVariableConstant) {
        return TopOfSteps(code, inner, operands);
    }
    return kApply2Steps[static_cast<size_t>(code)][static_cast<size_t>(operands)];
}

// The block's checks of its results and its y (block_evaluator.cpp).
constexpr uint64_t kExponentBits = 0x7FF0000000000000;
constexpr uint64_t kExponentOne = 0x0010000000000000;

// The sign bit is set when some value is no finite double: only an exponent of all ones carries
// into it when one is added. Integer operations only, so that the loop vectorises; two sums, so
// that it does not wait on one.
inline uint64_t NotFiniteBit(double value) {
    return (std::bit_cast<uint64_t>(value) & kExponentBits) + kExponentOne;
}

uint64_t NotFiniteBits(const double* values, int count) {
    uint64_t any = 0, other = 0;
    int k = 0;
    for (; k + 1 < count; k += 2) {
        any |= NotFiniteBit(values[k]);
        other |= NotFiniteBit(values[k + 1]);
    }
    if (k < count) any |= NotFiniteBit(values[k]);
    return any | other;
}

// The same while copying the values out.
uint64_t CopyNotFiniteBits(const double* values, int count, double* out) {
    uint64_t any = 0, other = 0;
    int k = 0;
    for (; k + 1 < count; k += 2) {
        out[k] = values[k];
        out[k + 1] = values[k + 1];
        any |= NotFiniteBit(values[k]);
        other |= NotFiniteBit(values[k + 1]);
    }
    if (k < count) {
        out[k] = values[k];
        any |= NotFiniteBit(values[k]);
    }
    return any | other;
}

void Fill(double* out, int count, double value) {
    std::fill_n(out, count, value);
}

// CopyNotFiniteBits, and the range of the values while they are at hand, before they go out to
// memory that may be slow to read back. The range means something only where every value is
// finite: then the strict comparisons of any order find the numbers of the one-by-one tracking.
uint64_t CopyRangeNotFiniteBits(const double* values, int count, double* out, ValueRange& range) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Lanes lo = Lanes{} + kInf, hi = Lanes{} - kInf;
    LaneBits bits = {};
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        Lanes e;
        LaneBits b;
        std::memcpy(&e, values + k, sizeof e);
        std::memcpy(&b, values + k, sizeof b);
        std::memcpy(out + k, &e, sizeof e);
        lo = e < lo ? e : lo;
        hi = e > hi ? e : hi;
        bits |= (b & kExponentBits) + kExponentOne;
    }
    range = {kInf, -kInf};
    uint64_t any = 0;
    for (int l = 0; l < 8; ++l) {
        range.lo = lo[l] < range.lo ? lo[l] : range.lo;
        range.hi = hi[l] > range.hi ? hi[l] : range.hi;
        any |= bits[l];
    }
    for (; k < count; ++k) {
        const double e = values[k];
        out[k] = e;
        range.lo = e < range.lo ? e : range.lo;
        range.hi = e > range.hi ? e : range.hi;
        any |= NotFiniteBit(e);
    }
    KeepFirstZero(values, count, range);
    return any;
}

// A block with points that are no values: each value copied out, each other point's NaN, and the
// values' range, the NaNs passed over by the strict comparisons. The selects go to a block of
// their own first, in one pass that vectorises, then out with the range.
void CopyValuesInRange(const double* results, const BlockOutcome* outcomes, int count, double* out,
                       ValueRange& range) {
    double selected[CBlockEvaluator::kMaxPoints];
    for (int k = 0; k < count; ++k) {
        selected[k] = outcomes[k] == BlockOutcome::Value ? results[k] : kNaN;
    }
    CopyRangeNotFiniteBits(selected, count, out, range);
}

constexpr BlockLoops kBlockLoops = {&NotFiniteBits, &CopyNotFiniteBits, &CopyRangeNotFiniteBits,
                                    &CopyValuesInRange, &Fill};

// NOLINTEND(misc-definitions-in-headers)
