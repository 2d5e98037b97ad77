#pragma once

#include <cmath>

// Sines, cosines and hyperbolic tangents four at a time. With OMBREK_VECTOR_MATH (set by the build on x86-64 glibc,
// where the maths library ships its vector variants in libmvec) one call computes all four lanes
// with the SSE2 entry points, which run on any x86-64 processor; everywhere else each lane is a
// call of the scalar function. The two agree to within a couple of units in the last place.
#ifndef OMBREK_VECTOR_MATH
#define OMBREK_VECTOR_MATH 0
#endif

#if OMBREK_VECTOR_MATH
#if !defined(__x86_64__) || !defined(__GLIBC__)
#error "OMBREK_VECTOR_MATH needs glibc's libmvec on x86-64"
#endif
#include <xmmintrin.h>

extern "C" __m128 _ZGVbN4v_sinf(__m128);
extern "C" __m128 _ZGVbN4v_cosf(__m128);
extern "C" __m128 _ZGVbN4v_tanhf(__m128);
#endif

namespace vectormath
{
constexpr bool usesLibmvec = OMBREK_VECTOR_MATH != 0;

inline void sin4(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    _mm_storeu_ps(out, _ZGVbN4v_sinf(_mm_loadu_ps(in)));
#else
    for (int k = 0; k < 4; ++k)
        out[k] = std::sin(in[k]);
#endif
}

inline void cos4(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    _mm_storeu_ps(out, _ZGVbN4v_cosf(_mm_loadu_ps(in)));
#else
    for (int k = 0; k < 4; ++k)
        out[k] = std::cos(in[k]);
#endif
}

inline void tanh4(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    _mm_storeu_ps(out, _ZGVbN4v_tanhf(_mm_loadu_ps(in)));
#else
    for (int k = 0; k < 4; ++k)
        out[k] = std::tanh(in[k]);
#endif
}
} // namespace vectormath
