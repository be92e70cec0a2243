#pragma once
// The ticks of a bar whose values are base-10 logarithms, labelled with the z values they stand
// for (0.1, 1, 10), as a log axis is. Plain arithmetic, no Qt.
#include "figure/axis_ticks.h"

// The first of these that gives four to maxTicks ticks (two where maxTicks is below four): whole
// powers of ten (every n-th to keep within maxTicks), 1, 2 and 5 times them, 1 to 9 times them.
// Failing that, within a decade, evenly spaced z values from NiceTicks at their logarithms; across
// more, the densest of those that fits. A span of one value gets one tick.
AxisTicks LogTicks(const AxisSpan& logSpan, int maxTicks);
