#pragma once

#include "VectorMath.h"

#include <cmath>

// Passes up to 0.7 unchanged and bends everything above it smoothly toward 1.
inline float softClip(float v)
{
    const float magnitude = std::fabs(v);
    if (magnitude <= 0.7f)
        return v;
    const float clipped = 0.7f + 0.3f * std::tanh((magnitude - 0.7f) / 0.3f);
    return v < 0.0f ? -clipped : clipped;
}

// The same curve for four samples; the four hyperbolic tangents are taken in one call, and only
// when a sample exceeds 0.7.
inline void softClip4(const float* in, float* out)
{
#if OMBREK_VECTOR_MATH
    const __m128 v = _mm_loadu_ps(in);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 magnitude = _mm_andnot_ps(signBit, v);
    const __m128 knee = _mm_set1_ps(0.7f);
    // Not "at most 0.7", so that not-a-number takes the curve as in softClip.
    const __m128 bend = _mm_cmpnle_ps(magnitude, knee);
    if (_mm_movemask_ps(bend) == 0)
    {
        _mm_storeu_ps(out, v);
        return;
    }
    alignas(16) float arg[4];
    alignas(16) float t[4];
    _mm_store_ps(arg, _mm_div_ps(_mm_sub_ps(magnitude, knee), _mm_set1_ps(0.3f)));
    vectormath::tanh4(arg, t);
    const __m128 clipped = _mm_add_ps(knee, _mm_mul_ps(_mm_set1_ps(0.3f), _mm_load_ps(t)));
    const __m128 signedClipped = _mm_xor_ps(clipped, _mm_and_ps(_mm_cmplt_ps(v, _mm_setzero_ps()), signBit));
    _mm_storeu_ps(out, _mm_or_ps(_mm_and_ps(bend, signedClipped), _mm_andnot_ps(bend, v)));
#else
    for (int k = 0; k < 4; ++k)
        out[k] = softClip(in[k]);
#endif
}
