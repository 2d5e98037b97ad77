#include "VectorMath.h"

// Building with OMBREK_VECTOR_MATH_AVX2=0 keeps every processor on the four-lane calls.
#ifndef OMBREK_VECTOR_MATH_AVX2
#define OMBREK_VECTOR_MATH_AVX2 1
#endif

#if OMBREK_VECTOR_MATH
namespace vectormath::detail
{
namespace
{
bool detectAvx2()
{
#if OMBREK_VECTOR_MATH_AVX2
    // The check covers the system's support for the wide registers as well as the processor's.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}
} // namespace

const bool hasAvx2 = detectAvx2();
} // namespace vectormath::detail
#endif
