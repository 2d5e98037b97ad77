#pragma once

#include <cmath>

// Sines, cosines and hyperbolic tangents four or eight at a time. With OMBREK_VECTOR_MATH (set by
// the build on x86-64 glibc, where the maths library ships its vector variants in libmvec) one
// call computes four lanes through the SSE2 entry points, which run on any x86-64 processor, and
// eight lanes through the AVX2 entry points on processors that have AVX2 (checked once at load).
// Everywhere else each lane is a call of the scalar function. They all agree to within a couple
// of units in the last place.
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
#include <immintrin.h>
extern "C" __attribute__((target("avx2"))) __m256 _ZGVdN8v_sinf(__m256);
extern "C" __attribute__((target("avx2"))) __m256 _ZGVdN8v_cosf(__m256);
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

#if OMBREK_VECTOR_MATH
namespace detail
{
// Whether this processor and its system run AVX2 code; set once when the module loads.
extern const bool hasAvx2;

__attribute__((target("avx2"))) inline void sin8Avx2(const float* in, float* out)
{
    _mm256_storeu_ps(out, _ZGVdN8v_sinf(_mm256_loadu_ps(in)));
}

__attribute__((target("avx2"))) inline void cos8Avx2(const float* in, float* out)
{
    _mm256_storeu_ps(out, _ZGVdN8v_cosf(_mm256_loadu_ps(in)));
}
} // namespace detail
#endif

// Whether eight-lane calls run as one AVX2 call on this processor.
inline bool hasAvx2()
{
#if OMBREK_VECTOR_MATH
    return detail::hasAvx2;
#else
    return false;
#endif
}

inline void sin8(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    if (detail::hasAvx2)
    {
        detail::sin8Avx2(in, out);
        return;
    }
#endif
    sin4(in, out);
    sin4(in + 4, out + 4);
}

inline void cos8(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    if (detail::hasAvx2)
    {
        detail::cos8Avx2(in, out);
        return;
    }
#endif
    cos4(in, out);
    cos4(in + 4, out + 4);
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
