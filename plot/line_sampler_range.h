#pragma once
// The z range of a block of points, in loops that run over several points at once.

// The smallest and largest value, as tracking them one by one in order with strict comparisons
// finds them: a NaN is passed over, and of equal values (0 and -0) the first is kept. Infinities
// stand for a block without values.
struct BlockRange {
    double lo, hi;
};

// Of count values.
BlockRange RangeOfValues(const double* values, int count);
