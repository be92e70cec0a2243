#pragma once
// The double form's steps over a frame of points, also built with each wider kind's
// instructions; StepFor takes those of the active vector kind. Each gives the bits of the
// baseline steps: the same operations, none fused.
#include <cstdint>

#include "engine/block_evaluator.h"
#include "engine/fast_program.h"

FastStep Avx2StepFor(FastKind kind, int16_t code, Operands operands, Branches branches,
                     int16_t inner);
FastStep Avx512StepFor(FastKind kind, int16_t code, Operands operands, Branches branches,
                       int16_t inner);

// The loops over a block's values, of one vector kind: whether some value is no finite double,
// and the same while copying the values out, as kNotFiniteBit of what they give, also with the
// values' range (meaningful where all are finite); and a value written over a level, as a value
// worked out once is spread to every point.
struct BlockLoops {
    uint64_t (*notFiniteBits)(const double* values, int count);
    uint64_t (*copyNotFiniteBits)(const double* values, int count, double* out);
    uint64_t (*copyRangeNotFiniteBits)(const double* values, int count, double* out,
                                       ValueRange& range);
    // The values of the points whose outcome is Value copied out, NaN for the others, and the
    // range of those values.
    void (*copyValuesInRange)(const double* values, const BlockOutcome* outcomes, int count,
                              double* out, ValueRange& range);
    void (*fill)(double* out, int count, double value);
};
constexpr uint64_t kNotFiniteBit = 0x8000000000000000;

const BlockLoops& ActiveBlockLoops();
const BlockLoops& Avx2BlockLoops();
const BlockLoops& Avx512BlockLoops();
