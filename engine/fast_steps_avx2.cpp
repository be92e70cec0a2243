// The frame steps with the avx2 instructions, enabled for this file's own code only: the inline
// functions of the headers stay as every other file builds them.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/fast_steps.h"
#include "engine/operators.h"
#include "engine/variable.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// These instructions cut doubles toward zero in their lanes (SSE2 has no such instruction).
constexpr bool kLanesTruncate = true;

#include "engine/fast_steps_body.h"

}  // namespace

FastStep Avx2StepFor(FastKind kind, int16_t code, Operands operands, Branches branches,
                     int16_t inner) {
    return StepsFor(kind, code, operands, branches, inner).frame;
}

const BlockLoops& Avx2BlockLoops() {
    return kBlockLoops;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
