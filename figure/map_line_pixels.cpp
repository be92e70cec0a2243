/*
 * Hands a line of map pixels to the loops built for the vector kind in use; each build gives the
 * same bits.
 */
#include "figure/map_line_pixels.h"

#include <cstddef>
#include <cstdint>

#include "engine/vector_math.h"
#include "figure/map_line_pixels_wide.h"
#include "plot/levels.h"

namespace {

#include "figure/map_line_pixels_body.h"

}  // namespace

bool LinePixels(const double* values, const uint8_t* holes, size_t count,
                const LinePalette& palette, uint32_t* out) {
    switch (ActiveVectorKind()) {
        case VectorKind::Avx512:
            return Avx512LinePixels(values, holes, count, palette, out);
        case VectorKind::Avx2:
            return Avx2LinePixels(values, holes, count, palette, out);
        // Neither kind has a build of its own here: both take the copy of the loops included
        // above.
        case VectorKind::Scalar:
        case VectorKind::Sse2:
            break;
    }
    return ChunkedLinePixels(values, holes, count, palette, out);
}
