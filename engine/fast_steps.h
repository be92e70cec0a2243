#pragma once
// The double form's steps over a frame of points, also built with each wider kind's
// instructions; StepFor takes those of the active vector kind. Each gives the bits of the
// baseline steps: the same operations, none fused.
#include "engine/fast_program.h"

FastStep Avx2StepFor(FastKind kind, int16_t code, Operands operands);
FastStep Avx512StepFor(FastKind kind, int16_t code, Operands operands);
