#pragma once

#include <cmath>
#include <cstdint>

#ifndef OMBREK_LANES4_SSE
#if defined(__SSE2__) || defined(_M_X64)
#define OMBREK_LANES4_SSE 1
#else
#define OMBREK_LANES4_SSE 0
#endif
#endif

#if OMBREK_LANES4_SSE
#include <emmintrin.h>
#endif

// Four single-precision lanes for running four consecutive samples of a stage side by side.
// Each operation is the plain IEEE operation per lane, so a lane's result is the same bit for
// bit as the scalar code; on x86 a value is one SSE register. Masks come from int32 flags that
// are 0 (off) or -1 (on).
namespace lanes4
{
#if OMBREK_LANES4_SSE
using Vec = __m128;
using Mask = __m128;

inline Vec load(const float* p)
{
    return _mm_loadu_ps(p);
}
inline void store(float* p, Vec v)
{
    _mm_storeu_ps(p, v);
}
inline Vec splat(float x)
{
    return _mm_set1_ps(x);
}
inline Vec add(Vec a, Vec b)
{
    return _mm_add_ps(a, b);
}
inline Vec sub(Vec a, Vec b)
{
    return _mm_sub_ps(a, b);
}
inline Vec mul(Vec a, Vec b)
{
    return _mm_mul_ps(a, b);
}
inline Vec abs(Vec a)
{
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), a);
}
inline Mask mask(const int32_t* flags)
{
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)));
}
// Lane k of a where the mask is on, of b elsewhere.
inline Vec select(Mask m, Vec a, Vec b)
{
    return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
}
// Bit k set where lane k of a is below lane k of b.
inline int lessBits(Vec a, Vec b)
{
    return _mm_movemask_ps(_mm_cmplt_ps(a, b));
}
inline bool any(Mask m)
{
    return _mm_movemask_ps(m) != 0;
}
// Lane k on where bit k of bits (0 to 15) is set. From a constant table, so that a mask never
// waits on recent scalar stores.
inline Mask maskOfBits(unsigned bits)
{
    alignas(16) static constexpr int32_t table[16][4] = {
        { 0, 0, 0, 0 },   { -1, 0, 0, 0 },   { 0, -1, 0, 0 },   { -1, -1, 0, 0 },
        { 0, 0, -1, 0 },  { -1, 0, -1, 0 },  { 0, -1, -1, 0 },  { -1, -1, -1, 0 },
        { 0, 0, 0, -1 },  { -1, 0, 0, -1 },  { 0, -1, 0, -1 },  { -1, -1, 0, -1 },
        { 0, 0, -1, -1 }, { -1, 0, -1, -1 }, { 0, -1, -1, -1 }, { -1, -1, -1, -1 },
    };
    return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(table[bits & 15u])));
}
#else
struct Vec
{
    float v[4];
};
struct Mask
{
    int32_t m[4];
};

inline Vec load(const float* p)
{
    return { { p[0], p[1], p[2], p[3] } };
}
inline void store(float* p, Vec a)
{
    for (int k = 0; k < 4; ++k)
        p[k] = a.v[k];
}
inline Vec splat(float x)
{
    return { { x, x, x, x } };
}
inline Vec add(Vec a, Vec b)
{
    for (int k = 0; k < 4; ++k)
        a.v[k] = a.v[k] + b.v[k];
    return a;
}
inline Vec sub(Vec a, Vec b)
{
    for (int k = 0; k < 4; ++k)
        a.v[k] = a.v[k] - b.v[k];
    return a;
}
inline Vec mul(Vec a, Vec b)
{
    for (int k = 0; k < 4; ++k)
        a.v[k] = a.v[k] * b.v[k];
    return a;
}
inline Vec abs(Vec a)
{
    for (int k = 0; k < 4; ++k)
        a.v[k] = std::fabs(a.v[k]);
    return a;
}
inline Mask mask(const int32_t* flags)
{
    return { { flags[0], flags[1], flags[2], flags[3] } };
}
inline Vec select(Mask m, Vec a, Vec b)
{
    for (int k = 0; k < 4; ++k)
        a.v[k] = m.m[k] != 0 ? a.v[k] : b.v[k];
    return a;
}
inline int lessBits(Vec a, Vec b)
{
    int bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= a.v[k] < b.v[k] ? 1 << k : 0;
    return bits;
}
inline bool any(Mask m)
{
    return (m.m[0] | m.m[1] | m.m[2] | m.m[3]) != 0;
}
inline Mask maskOfBits(unsigned bits)
{
    Mask m;
    for (int k = 0; k < 4; ++k)
        m.m[k] = ((bits >> k) & 1u) != 0 ? -1 : 0;
    return m;
}
#endif
} // namespace lanes4
