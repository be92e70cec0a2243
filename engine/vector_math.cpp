/*
 * Chooses at run time which table of array functions the calls in vector_math go through. The
 * first use of Chosen settles a kind from ZEPHYL_VECTOR or from what the processor supports, and
 * stores it beside a pointer to that kind's table. Active reads the pointer afresh for every call,
 * so ForceVectorKind and UseVectorFunctions take effect from the next call on.
 */
#include "engine/vector_math.h"

#include <sleef.h>

#include <atomic>
#include <cstdlib>

#include "engine/vector_math_forms.h"

namespace {

template <auto f>
void Scalar1(const double* a, double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = f(a[i]);
}

template <auto f>
void Scalar2(const double* a, const double* b, double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = f(a[i], b[i]);
}

const VectorFunctions kScalarFunctions = {
    Scalar1<Sleef_cinz_sind1_u10purec>, Scalar1<Sleef_cinz_cosd1_u10purec>,
    Scalar1<Sleef_cinz_tand1_u10purec>, Scalar1<Sleef_cinz_atand1_u10purec>,
    Scalar1<Sleef_cinz_logd1_u10purec>, Scalar1<Sleef_cinz_expd1_u10purec>,
    Scalar2<Sleef_cinz_powd1_u10purec>,
};

// Indexed by the value of VectorKind in both directions, so the order must match the enumerators
// and the length the bound in VectorKindNamed.
constexpr std::string_view kNames[] = {"scalar", "sse2", "avx2", "avx512"};

const VectorFunctions& FunctionsOf(VectorKind kind) {
    switch (kind) {
        case VectorKind::Scalar:
            return kScalarFunctions;
        case VectorKind::Sse2:
            return kSse2Functions;
        case VectorKind::Avx2:
            return kAvxFunctions;  // SLEEF's AVX forms: its AVX2 ones fuse multiply-adds
        case VectorKind::Avx512:
            break;
    }
    return kAvx512Functions;
}

VectorKind WidestKind() {
    if (VectorKindAvailable(VectorKind::Avx512)) return VectorKind::Avx512;
    if (VectorKindAvailable(VectorKind::Avx2)) return VectorKind::Avx2;
    return VectorKind::Sse2;
}

// An unknown name, or a kind the processor lacks, falls through to the widest: "avx512" on a
// processor that stops at AVX2 gives Avx2.
VectorKind StartingKind() {
    const char* named = std::getenv("ZEPHYL_VECTOR");
    if (named != nullptr) {
        const std::optional<VectorKind> kind = VectorKindNamed(named);
        if (kind && VectorKindAvailable(*kind)) return *kind;
    }
    return WidestKind();
}

struct Choice {
    std::atomic<VectorKind> kind;
    std::atomic<const VectorFunctions*> functions;
};

// Initialised once, on the first call, so a change to the environment variable after that has no
// effect.
Choice& Chosen() {
    static Choice chosen{StartingKind(), &FunctionsOf(StartingKind())};
    return chosen;
}

}  // namespace

bool VectorKindAvailable(VectorKind kind) {
    switch (kind) {
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            return true;
        case VectorKind::Avx2:
            return __builtin_cpu_supports("avx2");
        case VectorKind::Avx512:
            break;
    }
    return __builtin_cpu_supports("avx512f");
}

VectorKind ActiveVectorKind() {
    return Chosen().kind.load(std::memory_order_relaxed);
}

bool ForceVectorKind(VectorKind kind) {
    if (!VectorKindAvailable(kind)) return false;
    Chosen().kind.store(kind, std::memory_order_relaxed);
    Chosen().functions.store(&FunctionsOf(kind), std::memory_order_relaxed);
    return true;
}

// Keeps a pointer, not a copy, so the table must outlive its use. The kind is left alone, and
// ActiveVectorKind goes on reporting the previous one.
void UseVectorFunctions(const VectorFunctions& functions) {
    Chosen().functions.store(&functions, std::memory_order_relaxed);
}

std::optional<VectorKind> VectorKindNamed(std::string_view name) {
    for (int k = 0; k < 4; ++k) {
        if (kNames[k] == name) return static_cast<VectorKind>(k);
    }
    return std::nullopt;
}

std::string_view VectorKindName(VectorKind kind) {
    return kNames[static_cast<int>(kind)];
}

const VectorFunctions& vector_math::Active() {
    return *Chosen().functions.load(std::memory_order_relaxed);
}
