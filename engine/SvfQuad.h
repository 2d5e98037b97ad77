#pragma once

#include "SvfSection.h"

#ifndef OMBREK_SVF_QUAD_SSE
#if defined(__SSE__) || defined(_M_X64)
#define OMBREK_SVF_QUAD_SSE 1
#else
#define OMBREK_SVF_QUAD_SSE 0
#endif
#endif

#if OMBREK_SVF_QUAD_SSE
#include <xmmintrin.h>
#endif

// Four filter sections ticked side by side. Each lane does exactly the single-precision
// arithmetic of SvfSection::tick in the same order, so the results are the same bit for bit
// as four separate sections; on x86 the four run in one vector register.
class SvfQuad
{
public:
#if OMBREK_SVF_QUAD_SSE
    using Lanes = __m128;

    static Lanes make(float l0, float l1, float l2, float l3) { return _mm_setr_ps(l0, l1, l2, l3); }

    template <int index>
    static float lane(Lanes v)
    {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, index));
    }
#else
    struct Lanes
    {
        float v[4];
    };

    static Lanes make(float l0, float l1, float l2, float l3) { return { { l0, l1, l2, l3 } }; }

    template <int index>
    static float lane(Lanes v)
    {
        return v.v[index];
    }
#endif

    void load(const SvfSection& l0, const SvfSection& l1, const SvfSection& l2, const SvfSection& l3)
    {
        s1 = make(l0.s1, l1.s1, l2.s1, l3.s1);
        s2 = make(l0.s2, l1.s2, l2.s2, l3.s2);
        a1 = make(l0.a1, l1.a1, l2.a1, l3.a1);
        a2 = make(l0.a2, l1.a2, l2.a2, l3.a2);
        a3 = make(l0.a3, l1.a3, l2.a3, l3.a3);
        k = make(l0.k, l1.k, l2.k, l3.k);
    }

    // Writes the integrator states back; the coefficients never change here.
    void storeStates(SvfSection& l0, SvfSection& l1, SvfSection& l2, SvfSection& l3) const
    {
        l0.s1 = lane<0>(s1);
        l1.s1 = lane<1>(s1);
        l2.s1 = lane<2>(s1);
        l3.s1 = lane<3>(s1);
        l0.s2 = lane<0>(s2);
        l1.s2 = lane<1>(s2);
        l2.s2 = lane<2>(s2);
        l3.s2 = lane<3>(s2);
    }

#if OMBREK_SVF_QUAD_SSE
    void tick(Lanes x, Lanes& low, Lanes& high)
    {
        const __m128 two = _mm_set1_ps(2.0f);
        const __m128 d = _mm_sub_ps(x, s2);
        const __m128 band = _mm_add_ps(_mm_mul_ps(a2, d), _mm_mul_ps(a1, s1));
        low = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a2, s1), s2), _mm_mul_ps(a3, d));
        s1 = _mm_sub_ps(_mm_mul_ps(two, band), s1);
        s2 = _mm_sub_ps(_mm_mul_ps(two, low), s2);
        high = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(k, band)), low);
    }
#else
    void tick(Lanes x, Lanes& low, Lanes& high)
    {
        for (int i = 0; i < 4; ++i)
        {
            const float d = x.v[i] - s2.v[i];
            const float band = a2.v[i] * d + a1.v[i] * s1.v[i];
            low.v[i] = (a2.v[i] * s1.v[i] + s2.v[i]) + a3.v[i] * d;
            s1.v[i] = 2.0f * band - s1.v[i];
            s2.v[i] = 2.0f * low.v[i] - s2.v[i];
            high.v[i] = (x.v[i] - k.v[i] * band) - low.v[i];
        }
    }
#endif

private:
    Lanes s1 {};
    Lanes s2 {};
    Lanes a1 {};
    Lanes a2 {};
    Lanes a3 {};
    Lanes k {};
};
