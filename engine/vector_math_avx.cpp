// SLEEF's deterministic 4-wide forms; this file alone is built with their instructions.
#include <sleef.h>

#include "engine/vector_math_forms.h"

namespace {

using vector_math_forms::Run1;
using vector_math_forms::Run2;
using V = __m256d;

}  // namespace

const VectorFunctions kAvxFunctions = {
    Run1<V, 4, Sleef_cinz_sind4_u10avx>, Run1<V, 4, Sleef_cinz_cosd4_u10avx>,
    Run1<V, 4, Sleef_cinz_tand4_u10avx>, Run1<V, 4, Sleef_cinz_atand4_u10avx>,
    Run1<V, 4, Sleef_cinz_logd4_u10avx>, Run1<V, 4, Sleef_cinz_expd4_u10avx>,
    Run2<V, 4, Sleef_cinz_powd4_u10avx>,
};
