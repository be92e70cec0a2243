// SLEEF's deterministic 2-wide forms; this file alone is built with their instructions.
#include <sleef.h>

#include "engine/vector_math_forms.h"

namespace {

using vector_math_forms::Run1;
using vector_math_forms::Run2;
using V = __m128d;

}  // namespace

const VectorFunctions kSse2Functions = {
    Run1<V, 2, Sleef_cinz_sind2_u10sse2>, Run1<V, 2, Sleef_cinz_cosd2_u10sse2>,
    Run1<V, 2, Sleef_cinz_tand2_u10sse2>, Run1<V, 2, Sleef_cinz_atand2_u10sse2>,
    Run1<V, 2, Sleef_cinz_logd2_u10sse2>, Run1<V, 2, Sleef_cinz_expd2_u10sse2>,
    Run2<V, 2, Sleef_cinz_powd2_u10sse2>,
};
