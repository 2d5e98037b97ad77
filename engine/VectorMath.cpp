#include "VectorMath.h"

#if OMBREK_VECTOR_MATH
namespace vectormath::detail
{
namespace
{
bool detectAvx2()
{
    // The check covers the system's support for the wide registers as well as the processor's.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
} // namespace

const bool hasAvx2 = detectAvx2();
} // namespace vectormath::detail
#endif
