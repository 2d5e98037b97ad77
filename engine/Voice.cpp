#include "Voice.h"

#include "KnockEngine.h"
#include "Random.h"
#include "ResonatorBank.h"
#include "VectorMath.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;

// Samples per batch: each sine stage is one four-lane call per batch.
constexpr int batchCapacity = 4;

// One batch after its first pass. The stages that do not depend on the resonators' output
// (contact and noise windows, bounces, pitch drop, thump, FM, dust and swell, with the noise
// draws in their order) run ahead sample by sample and leave here what the second pass needs:
// the sine arguments with their factors, the filtered dust and swell, and which stage ran in
// which sample. Unused lanes hold 0.
struct Batch
{
    alignas(16) float contactArg[batchCapacity] = {};
    alignas(16) float noiseArg[batchCapacity] = {};
    alignas(16) float thumpArg[batchCapacity] = {};
    alignas(16) float fmModArg[batchCapacity] = {};
    alignas(16) float fmArg[batchCapacity] = {};
    float contactScale[batchCapacity];
    float noiseScale[batchCapacity];
    float thumpScale[batchCapacity];
    float fmIndex[batchCapacity];
    float fmCarrier[batchCapacity];
    float fmScale[batchCapacity];
    float dust[batchCapacity];
    float swell[batchCapacity];
    bool contactOn[batchCapacity];
    bool noiseOn[batchCapacity];
    bool thumpOn[batchCapacity];
    bool fmOn[batchCapacity];
    bool dustOn[batchCapacity];
    bool swellOn[batchCapacity];
    bool anyContact = false;
    bool anyNoise = false;
    bool anyThump = false;
    bool anyFm = false;
    bool retuned = false;
};

// The longest batch of at most want samples in which the pitch drop retunes the resonators
// only in the first sample and the voice cannot end before the last one, so that a batch
// leaves the voice exactly as the same samples rendered one at a time would.
int batchLength(const Voice& v, int want, int32_t ageLimit)
{
    if (!v.active)
        return 1;
    int length = want;
    if (v.dropEnv > 0.0001f && v.dropCountdown > 1 && v.dropCountdown - 1 < length)
        length = v.dropCountdown - 1;
    if (v.releasing)
    {
        float g = v.releaseGain;
        for (int j = 0; j < length; ++j)
        {
            g -= v.releaseStep;
            if (g <= 0.0f)
            {
                length = j + 1;
                break;
            }
        }
    }
    // The age limit can end the voice in sample j once age + j + 1 > ageLimit; the quiet
    // test once its run and the age have both passed their marks.
    const long long ageEnd = static_cast<long long>(ageLimit) - v.age;
    const long long quietRunEnd = 1024LL - v.quietRun;
    const long long swellEnd = static_cast<long long>(v.swellStart) + v.swellSamples - v.age;
    long long first = quietRunEnd > swellEnd ? quietRunEnd : swellEnd;
    if (ageEnd < first)
        first = ageEnd;
    if (first < 0)
        first = 0;
    if (first + 1 < length)
        length = static_cast<int>(first + 1);
    return length;
}

void runAhead(Voice& v, Batch& b, int length, float sampleRate)
{
    for (int j = 0; j < length; ++j)
    {
        const int32_t age = v.age + j;

        // Excitation: a half-sine contact pulse and a half-sine-windowed noise burst.
        b.contactOn[j] = false;
        b.noiseOn[j] = false;
        const int32_t d = age - v.bounceStart;
        if (d >= 0)
        {
            const float dh = static_cast<float>(d) + 0.5f;
            if (d < v.contactSamples)
            {
                b.contactOn[j] = true;
                b.anyContact = true;
                b.contactArg[j] = dh * pi / static_cast<float>(v.contactSamples);
                b.contactScale[j] = v.contactAmp * v.bounceGain;
            }
            if (d < v.noiseSamples && v.noiseAmp > 0.0f)
            {
                const float u = randomDraw(v.rng);
                b.noiseOn[j] = true;
                b.anyNoise = true;
                b.noiseArg[j] = dh / static_cast<float>(v.noiseSamples) * pi;
                b.noiseScale[j] = (2.0f * u - 1.0f) * (v.noiseAmp * v.bounceGain);
            }
        }

        // Bounces: each weaker and sooner than the contact before it.
        if (v.bouncesLeft > 0 && d >= v.bounceSpacing)
        {
            --v.bouncesLeft;
            v.bounceStart = age;
            v.bounceGain *= 0.55f;
            const int32_t spacing = static_cast<int32_t>(static_cast<float>(v.bounceSpacing) * 0.72f);
            v.bounceSpacing = spacing > 1 ? spacing : 1;
        }

        // Pitch drop: the resonators are retuned every 16 samples while it lasts.
        if (v.dropEnv > 0.0001f)
        {
            v.dropEnv *= v.dropDecay;
            if (--v.dropCountdown <= 0)
            {
                v.updateModeCoefficients(sampleRate);
                v.dropCountdown = 16;
                b.retuned = true;
            }
        }

        b.thumpOn[j] = false;
        if (v.thumpAmp > 0.00001f)
        {
            v.thumpPhase = v.thumpGlide * v.thumpInc + v.thumpPhase;
            if (v.thumpPhase > twoPi)
                v.thumpPhase -= twoPi;
            v.thumpGlide = (v.thumpGlide - 1.0f) * v.thumpGlideCoef + 1.0f;
            b.thumpOn[j] = true;
            b.anyThump = true;
            b.thumpArg[j] = v.thumpPhase;
            b.thumpScale[j] = v.thumpAmp;
            v.thumpAmp *= v.thumpDecay;
        }

        b.fmOn[j] = false;
        if (v.fmAmp > 0.00001f)
        {
            v.fmModPhase += v.fmModInc;
            if (v.fmModPhase > twoPi)
                v.fmModPhase -= twoPi;
            v.fmCarrierPhase += v.fmCarrierInc;
            if (v.fmCarrierPhase > twoPi)
                v.fmCarrierPhase -= twoPi;
            b.fmOn[j] = true;
            b.anyFm = true;
            b.fmModArg[j] = v.fmModPhase;
            b.fmIndex[j] = v.fmIndex;
            b.fmCarrier[j] = v.fmCarrierPhase;
            b.fmScale[j] = v.fmAmp;
            v.fmIndex *= v.fmIndexDecay;
            v.fmAmp *= v.fmAmpDecay;
        }

        b.dustOn[j] = false;
        if (age < v.dustSamples && v.dustAmp > 0.0f)
        {
            const float u = randomDraw(v.rng);
            const float band = v.dustFilter.tickBand(2.0f * u - 1.0f);
            b.dustOn[j] = true;
            b.dust[j] = (1.0f - static_cast<float>(age) / static_cast<float>(v.dustSamples)) * (v.dustAmp * band);
        }

        b.swellOn[j] = false;
        if (v.swellAmp > 0.0f && v.swellStart <= age && age < v.swellStart + v.swellSamples)
        {
            const float e = static_cast<float>(age - v.swellStart) / static_cast<float>(v.swellSamples);
            const float u = randomDraw(v.rng);
            const float band = v.swellFilter.tickBand(2.0f * u - 1.0f);
            b.swellOn[j] = true;
            b.swell[j] = v.swellAmp * band * e * e;
        }
    }
}
} // namespace

void Voice::updateModeCoefficients(float sampleRate)
{
    constexpr int lanes = 2 * modeCount;
    const float bend = dropEnv * dropDepth + 1.0f;
    alignas(16) float w[lanes];
    alignas(16) float sines[lanes];
    alignas(16) float cosines[lanes];
    bool silent[lanes];
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < modeCount; ++i)
        {
            const int k = c * modeCount + i;
            float f = bend * modeFreq[i];
            if (c == 1)
                f += detuneHz;
            silent[k] = f >= 0.45f * sampleRate || modeAmp[i] <= 0.0f;
            w[k] = silent[k] ? 0.0f : f * twoPi / sampleRate;
        }
    }
    for (int k = 0; k < lanes; k += 4)
    {
        vectormath::sin4(w + k, sines + k);
        vectormath::cos4(w + k, cosines + k);
    }
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < modeCount; ++i)
        {
            const int k = c * modeCount + i;
            if (silent[k])
            {
                gain[c][i] = 0.0f;
                b1[c][i] = 0.0f;
                b2[c][i] = 0.0f;
                continue;
            }
            const float r = modeRadius[i];
            b1[c][i] = cosines[k] * 2.0f * r;
            b2[c][i] = r * r;
            gain[c][i] = sines[k] * modeAmp[i];
        }
    }
}

void Voice::renderVoice(const KnockEngine& engine, float& sumL, float& sumR)
{
    renderVoiceRun(engine, &sumL, &sumR, 1);
}

void Voice::renderVoiceRun(const KnockEngine& engine, float* sumL, float* sumR, int count)
{
    const float sampleRate = engine.sampleRate;
    const int32_t ageLimit = static_cast<int32_t>(3.0f * sampleRate);

    ResonatorBank bank;
    bank.loadState(&y1[0][0], &y2[0][0]);
    bank.loadCoefficients(&gain[0][0], &b1[0][0], &b2[0][0]);

    int done = 0;
    bool ended = false;
    while (done < count && !ended)
    {
        const int want = count - done < batchCapacity ? count - done : batchCapacity;
        const int length = batchLength(*this, want, ageLimit);
        Batch b;
        runAhead(*this, b, length, sampleRate);
        if (b.retuned)
            bank.loadCoefficients(&gain[0][0], &b1[0][0], &b2[0][0]);

        alignas(16) float contactSin[batchCapacity];
        alignas(16) float noiseSin[batchCapacity];
        alignas(16) float thumpSin[batchCapacity];
        alignas(16) float fmSin[batchCapacity];
        if (b.anyContact)
            vectormath::sin4(b.contactArg, contactSin);
        if (b.anyNoise)
            vectormath::sin4(b.noiseArg, noiseSin);
        if (b.anyThump)
            vectormath::sin4(b.thumpArg, thumpSin);
        if (b.anyFm)
        {
            alignas(16) float modSin[batchCapacity];
            vectormath::sin4(b.fmModArg, modSin);
            for (int j = 0; j < length; ++j)
                if (b.fmOn[j])
                    b.fmArg[j] = modSin[j] * b.fmIndex[j] + b.fmCarrier[j];
            vectormath::sin4(b.fmArg, fmSin);
        }

        for (int j = 0; j < length; ++j)
        {
            float x = 0.0f;
            if (b.contactOn[j])
                x = contactSin[j] * b.contactScale[j];
            if (b.noiseOn[j])
                x += noiseSin[j] * b.noiseScale[j];

            // Resonators: both channels take the same excitation.
            float L;
            float R;
            bank.step(x, L, R);

            if (b.thumpOn[j])
            {
                const float s = thumpSin[j] * b.thumpScale[j];
                L += s;
                R += s;
            }
            if (b.fmOn[j])
            {
                const float s = fmSin[j] * b.fmScale[j];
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

            if (b.dustOn[j])
            {
                L += b.dust[j];
                R += b.dust[j];
            }
            if (b.swellOn[j])
            {
                L += b.swell[j];
                R -= 0.6f * b.swell[j];
            }

            if (releasing)
            {
                releaseGain -= releaseStep;
                if (releaseGain <= 0.0f)
                {
                    // The fade has ended: this sample adds nothing.
                    active = 0;
                    ended = true;
                    break;
                }
                L *= releaseGain;
                R *= releaseGain;
            }

            ++age;
            sumL[done + j] += L;
            sumR[done + j] += R;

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

            if (age > ageLimit)
                active = 0;
            if (!active)
            {
                ended = true;
                break;
            }
        }
        done += length;
    }

    bank.storeState(&y1[0][0], &y2[0][0]);
}
