// LinePixels with the avx512f instructions, enabled for this file's own code only: the inline
// functions of the headers stay as every other file builds them.
#include <cstddef>
#include <cstdint>

#include "figure/map_line_pixels.h"
#include "figure/map_line_pixels_wide.h"
#include "plot/levels.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

namespace {

#include "figure/map_line_pixels_body.h"

}  // namespace

bool Avx512LinePixels(const double* values, const uint8_t* holes, size_t count,
                      const LinePalette& palette, uint32_t* out) {
    return ChunkedLinePixels(values, holes, count, palette, out);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
