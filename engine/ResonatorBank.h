#pragma once

#ifndef OMBREK_RESONATOR_SSE
#if defined(__SSE__) || defined(_M_X64)
#define OMBREK_RESONATOR_SSE 1
#else
#define OMBREK_RESONATOR_SSE 0
#endif
#endif

#if OMBREK_RESONATOR_SSE
#include <xmmintrin.h>
#endif

// A voice's twelve two-pole resonators (six modes on each channel) held as working copies while
// the voice renders a run of samples. The twelve are laid out as the voice's [channel][mode]
// arrays; every lane computes y = (y1 * b1 + x * gain) - b2 * y2 in single precision in exactly
// that order, so the results are the same bit for bit as twelve separate updates. On x86 the
// twelve lanes are three vector registers.
class ResonatorBank
{
public:
    static constexpr int lanes = 12;

    void loadState(const float* y1In, const float* y2In)
    {
#if OMBREK_RESONATOR_SSE
        for (int k = 0; k < 3; ++k)
        {
            y1[k] = _mm_loadu_ps(y1In + 4 * k);
            y2[k] = _mm_loadu_ps(y2In + 4 * k);
        }
#else
        for (int k = 0; k < lanes; ++k)
        {
            y1[k] = y1In[k];
            y2[k] = y2In[k];
        }
#endif
    }

    void storeState(float* y1Out, float* y2Out) const
    {
#if OMBREK_RESONATOR_SSE
        for (int k = 0; k < 3; ++k)
        {
            _mm_storeu_ps(y1Out + 4 * k, y1[k]);
            _mm_storeu_ps(y2Out + 4 * k, y2[k]);
        }
#else
        for (int k = 0; k < lanes; ++k)
        {
            y1Out[k] = y1[k];
            y2Out[k] = y2[k];
        }
#endif
    }

    void loadCoefficients(const float* gainIn, const float* b1In, const float* b2In)
    {
#if OMBREK_RESONATOR_SSE
        for (int k = 0; k < 3; ++k)
        {
            gain[k] = _mm_loadu_ps(gainIn + 4 * k);
            b1[k] = _mm_loadu_ps(b1In + 4 * k);
            b2[k] = _mm_loadu_ps(b2In + 4 * k);
        }
#else
        for (int k = 0; k < lanes; ++k)
        {
            gain[k] = gainIn[k];
            b1[k] = b1In[k];
            b2[k] = b2In[k];
        }
#endif
    }

    // Feeds x to all twelve; left and right are the outputs of lanes 0..5 and 6..11, each summed
    // from 0 in lane order.
    void step(float x, float& left, float& right)
    {
#if OMBREK_RESONATOR_SSE
        alignas(16) float out[lanes];
        const __m128 xv = _mm_set1_ps(x);
        for (int k = 0; k < 3; ++k)
        {
            const __m128 y = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(y1[k], b1[k]), _mm_mul_ps(xv, gain[k])),
                                        _mm_mul_ps(b2[k], y2[k]));
            y2[k] = y1[k];
            y1[k] = y;
            _mm_store_ps(out + 4 * k, y);
        }
#else
        float out[lanes];
        for (int k = 0; k < lanes; ++k)
        {
            const float y = (y1[k] * b1[k] + x * gain[k]) - b2[k] * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            out[k] = y;
        }
#endif
        float l = 0.0f;
        for (int k = 0; k < lanes / 2; ++k)
            l += out[k];
        float r = 0.0f;
        for (int k = lanes / 2; k < lanes; ++k)
            r += out[k];
        left = l;
        right = r;
    }

    // Feeds count (1 to 4) consecutive samples x[0..count) and writes each sample's sums to
    // left[j] and right[j], as count calls of step would; lanes from count on are set to 0.
    void stepFour(const float* x, int count, float* left, float* right)
    {
#if OMBREK_RESONATOR_SSE
        __m128 o[4][3];
        for (int j = 0; j < 4; ++j)
        {
            if (j < count)
            {
                const __m128 xv = _mm_set1_ps(x[j]);
                for (int k = 0; k < 3; ++k)
                {
                    const __m128 y = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(y1[k], b1[k]), _mm_mul_ps(xv, gain[k])),
                                                _mm_mul_ps(b2[k], y2[k]));
                    y2[k] = y1[k];
                    y1[k] = y;
                    o[j][k] = y;
                }
            }
            else
            {
                for (int k = 0; k < 3; ++k)
                    o[j][k] = _mm_setzero_ps();
            }
        }
        // After the transposes o[m][k] holds lane 4k + m of the four samples.
        for (int k = 0; k < 3; ++k)
            _MM_TRANSPOSE4_PS(o[0][k], o[1][k], o[2][k], o[3][k]);
        __m128 l = _mm_setzero_ps();
        l = _mm_add_ps(l, o[0][0]);
        l = _mm_add_ps(l, o[1][0]);
        l = _mm_add_ps(l, o[2][0]);
        l = _mm_add_ps(l, o[3][0]);
        l = _mm_add_ps(l, o[0][1]);
        l = _mm_add_ps(l, o[1][1]);
        __m128 r = _mm_setzero_ps();
        r = _mm_add_ps(r, o[2][1]);
        r = _mm_add_ps(r, o[3][1]);
        r = _mm_add_ps(r, o[0][2]);
        r = _mm_add_ps(r, o[1][2]);
        r = _mm_add_ps(r, o[2][2]);
        r = _mm_add_ps(r, o[3][2]);
        _mm_storeu_ps(left, l);
        _mm_storeu_ps(right, r);
#else
        for (int j = 0; j < 4; ++j)
        {
            if (j < count)
            {
                step(x[j], left[j], right[j]);
            }
            else
            {
                left[j] = 0.0f;
                right[j] = 0.0f;
            }
        }
#endif
    }

private:
#if OMBREK_RESONATOR_SSE
    __m128 y1[3];
    __m128 y2[3];
    __m128 gain[3];
    __m128 b1[3];
    __m128 b2[3];
#else
    float y1[lanes];
    float y2[lanes];
    float gain[lanes];
    float b1[lanes];
    float b2[lanes];
#endif
};
