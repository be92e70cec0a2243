#pragma once
// LinePixels built with wider instructions, each in its own file; LinePixels chooses among them by
// the engine's active vector kind, so ZEPHYL_VECTOR and the tests' forced kinds reach them too.
#include <cstddef>
#include <cstdint>

struct LinePalette;

bool Avx2LinePixels(const double* values, const uint8_t* holes, size_t count,
                    const LinePalette& palette, uint32_t* out);
bool Avx512LinePixels(const double* values, const uint8_t* holes, size_t count,
                      const LinePalette& palette, uint32_t* out);
