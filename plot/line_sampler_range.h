#pragma once
// The z range of a block of points, in loops that run over several points at once.
#include "engine/block_evaluator.h"

// The range of count values, NaNs passed over; infinities stand for a block without values.
ValueRange RangeOfValues(const double* values, int count);
