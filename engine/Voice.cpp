#include "Voice.h"

#include "KnockEngine.h"
#include "Random.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;
} // namespace

void Voice::updateModeCoefficients(float sampleRate)
{
    const float bend = dropEnv * dropDepth + 1.0f;
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < modeCount; ++i)
        {
            float f = bend * modeFreq[i];
            if (c == 1)
                f += detuneHz;
            if (f >= 0.45f * sampleRate || modeAmp[i] <= 0.0f)
            {
                gain[c][i] = 0.0f;
                b1[c][i] = 0.0f;
                b2[c][i] = 0.0f;
                continue;
            }
            const float w = f * twoPi / sampleRate;
            const float r = modeRadius[i];
            b1[c][i] = std::cos(w) * 2.0f * r;
            b2[c][i] = r * r;
            gain[c][i] = std::sin(w) * modeAmp[i];
        }
    }
}

void Voice::renderVoice(const KnockEngine& engine, float& sumL, float& sumR)
{
    const float sampleRate = engine.sampleRate;

    // Excitation: a half-sine contact pulse and a half-sine-windowed noise burst.
    float x = 0.0f;
    const int32_t d = age - bounceStart;
    if (d >= 0)
    {
        const float dh = static_cast<float>(d) + 0.5f;
        if (d < contactSamples)
            x = std::sin(dh * pi / static_cast<float>(contactSamples)) * (contactAmp * bounceGain);
        if (d < noiseSamples && noiseAmp > 0.0f)
        {
            const float u = randomDraw(rng);
            x += std::sin(dh / static_cast<float>(noiseSamples) * pi) * ((2.0f * u - 1.0f) * (noiseAmp * bounceGain));
        }
    }

    // Bounces: each weaker and sooner than the contact before it.
    if (bouncesLeft > 0 && d >= bounceSpacing)
    {
        --bouncesLeft;
        bounceStart = age;
        bounceGain *= 0.55f;
        const int32_t spacing = static_cast<int32_t>(static_cast<float>(bounceSpacing) * 0.72f);
        bounceSpacing = spacing > 1 ? spacing : 1;
    }

    // Pitch drop: the resonators are retuned every 16 samples while it lasts.
    if (dropEnv > 0.0001f)
    {
        dropEnv *= dropDecay;
        if (--dropCountdown <= 0)
        {
            updateModeCoefficients(sampleRate);
            dropCountdown = 16;
        }
    }

    // Resonators: both channels take the same excitation. The twelve updates are independent,
    // so they run as one flat loop; each channel then sums its modes in order.
    float out[2 * modeCount];
    {
        float* const state1 = &y1[0][0];
        float* const state2 = &y2[0][0];
        const float* const g = &gain[0][0];
        const float* const c1 = &b1[0][0];
        const float* const c2 = &b2[0][0];
        for (int k = 0; k < 2 * modeCount; ++k)
        {
            const float y = (state1[k] * c1[k] + x * g[k]) - c2[k] * state2[k];
            state2[k] = state1[k];
            state1[k] = y;
            out[k] = y;
        }
    }
    float L = 0.0f;
    float R = 0.0f;
    for (int i = 0; i < modeCount; ++i)
        L += out[i];
    for (int i = 0; i < modeCount; ++i)
        R += out[modeCount + i];

    if (thumpAmp > 0.00001f)
    {
        thumpPhase = thumpGlide * thumpInc + thumpPhase;
        if (thumpPhase > twoPi)
            thumpPhase -= twoPi;
        thumpGlide = (thumpGlide - 1.0f) * thumpGlideCoef + 1.0f;
        const float s = std::sin(thumpPhase) * thumpAmp;
        thumpAmp *= thumpDecay;
        L += s;
        R += s;
    }

    if (fmAmp > 0.00001f)
    {
        fmModPhase += fmModInc;
        if (fmModPhase > twoPi)
            fmModPhase -= twoPi;
        fmCarrierPhase += fmCarrierInc;
        if (fmCarrierPhase > twoPi)
            fmCarrierPhase -= twoPi;
        const float s = std::sin(std::sin(fmModPhase) * fmIndex + fmCarrierPhase) * fmAmp;
        fmIndex *= fmIndexDecay;
        fmAmp *= fmAmpDecay;
        L += s;
        R += s;
    }

    // Comb pair: feedback lines with a one-pole low-pass in the loop, cross-faded with the dry voice.
    if (combMix > 0.001f)
    {
        {
            const float v = combL[combPosL];
            combLpL = (v - combLpL) * 0.45f + combLpL;
            const float w = combLpL * combFeedback + L;
            combL[combPosL] = w;
            if (++combPosL >= combLenL)
                combPosL = 0;
            L = L + (w * 0.55f - L) * combMix;
        }
        {
            const float v = combR[combPosR];
            combLpR = (v - combLpR) * 0.45f + combLpR;
            const float w = combLpR * combFeedback + R;
            combR[combPosR] = w;
            if (++combPosR >= combLenR)
                combPosR = 0;
            R = R + (w * 0.55f - R) * combMix;
        }
    }

    if (age < dustSamples && dustAmp > 0.0f)
    {
        const float u = randomDraw(rng);
        const float v = dustFilter.tickBand(2.0f * u - 1.0f);
        const float s = (1.0f - static_cast<float>(age) / static_cast<float>(dustSamples)) * (dustAmp * v);
        L += s;
        R += s;
    }

    if (swellAmp > 0.0f && swellStart <= age && age < swellStart + swellSamples)
    {
        const float e = static_cast<float>(age - swellStart) / static_cast<float>(swellSamples);
        const float u = randomDraw(rng);
        const float v = swellFilter.tickBand(2.0f * u - 1.0f);
        const float s = swellAmp * v * e * e;
        L += s;
        R -= 0.6f * s;
    }

    if (releasing)
    {
        releaseGain -= releaseStep;
        if (releaseGain <= 0.0f)
        {
            // The fade has ended: this sample adds nothing.
            active = 0;
            return;
        }
        L *= releaseGain;
        R *= releaseGain;
    }

    ++age;
    sumL += L;
    sumR += R;

    if (std::fabs(L) + std::fabs(R) < 0.00002f)
    {
        ++quietRun;
        if (quietRun > 1024 && age > swellStart + swellSamples)
            active = 0;
    }
    else
    {
        quietRun = 0;
    }

    if (age > static_cast<int32_t>(3.0f * sampleRate))
        active = 0;
}
