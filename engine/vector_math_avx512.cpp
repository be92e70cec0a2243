// SLEEF's deterministic 8-wide forms; this file alone is built with their instructions.
#include <sleef.h>

#include "engine/vector_math_forms.h"

namespace {

using vector_math_forms::Run1;
using vector_math_forms::Run2;
using V = __m512d;

}  // namespace

const VectorFunctions kAvx512Functions = {
    Run1<V, 8, Sleef_cinz_sind8_u10avx512fnofma>, Run1<V, 8, Sleef_cinz_cosd8_u10avx512fnofma>,
    Run1<V, 8, Sleef_cinz_tand8_u10avx512fnofma>, Run1<V, 8, Sleef_cinz_atand8_u10avx512fnofma>,
    Run1<V, 8, Sleef_cinz_logd8_u10avx512fnofma>, Run1<V, 8, Sleef_cinz_expd8_u10avx512fnofma>,
    Run2<V, 8, Sleef_cinz_powd8_u10avx512fnofma>,
};
