#include "Voice.h"

#include "KnockEngine.h"
#include "Lanes4.h"
#include "Random.h"
#include "ResonatorBank.h"
#include "VectorMath.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;

// Samples per batch: one eight-lane sine call per stage, and two groups of four lanes for the
// resonators and the stage arithmetic.
constexpr int batchCapacity = 8;

// One batch after its first pass. The stages that do not depend on the resonators' output
// (contact and noise windows, bounces, pitch drop, thump, FM, the noise draws in their order,
// dust and swell) run ahead through the batch and leave here what the rest needs: the sine
// arguments with their factors, the filtered dust and swell, and in which samples each stage
// ran. Lanes of a stage that does not run stay 0, so every sine call gets harmless arguments.
struct Batch
{
    alignas(16) float contactArg[batchCapacity] = {};
    alignas(16) float noiseArg[batchCapacity] = {};
    alignas(16) float thumpArg[batchCapacity] = {};
    alignas(16) float fmModArg[batchCapacity] = {};
    alignas(16) float contactScale[batchCapacity] = {};
    alignas(16) float noiseScale[batchCapacity] = {};
    alignas(16) float thumpScale[batchCapacity] = {};
    alignas(16) float fmIndex[batchCapacity] = {};
    alignas(16) float fmCarrier[batchCapacity] = {};
    alignas(16) float fmScale[batchCapacity] = {};
    alignas(16) float dust[batchCapacity] = {};
    alignas(16) float swell[batchCapacity] = {};
    // Bit j set: the stage runs in sample j.
    unsigned contactBits = 0;
    unsigned noiseBits = 0;
    unsigned thumpBits = 0;
    unsigned fmBits = 0;
    unsigned dustBits = 0;
    unsigned swellBits = 0;
    bool retuned = false;

    // The sines of the stages that run in the batch.
    alignas(32) float contactSin[batchCapacity];
    alignas(32) float noiseSin[batchCapacity];
    alignas(32) float thumpSin[batchCapacity];
    alignas(32) float fmSin[batchCapacity];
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

// The first pass. The pitch drop, whose retuning calls out, runs as a loop of its own; the
// other stages share one loop with all their state in locals. They share nothing but the
// voice's generator, drawn from for the noise burst, dust and swell in that order per sample.
void runAhead(Voice& v, Batch& b, int length, float sampleRate)
{
    // Pitch drop: the resonators are retuned every 16 samples while it lasts.
    {
        float env = v.dropEnv;
        int32_t countdown = v.dropCountdown;
        const float decay = v.dropDecay;
        for (int j = 0; j < length; ++j)
        {
            if (env > 0.0001f)
            {
                env *= decay;
                if (--countdown <= 0)
                {
                    v.dropEnv = env;
                    v.updateModeCoefficients(sampleRate);
                    countdown = 16;
                    b.retuned = true;
                }
            }
        }
        v.dropEnv = env;
        v.dropCountdown = countdown;
    }

    const int32_t age0 = v.age;

    const int32_t contactSamples = v.contactSamples;
    const int32_t noiseSamples = v.noiseSamples;
    const float contactAmp = v.contactAmp;
    const float noiseAmp = v.noiseAmp;
    const bool noisy = noiseAmp > 0.0f;
    int32_t bouncesLeft = v.bouncesLeft;
    int32_t bounceSpacing = v.bounceSpacing;
    int32_t bounceStart = v.bounceStart;
    float bounceGain = v.bounceGain;

    float thumpPhase = v.thumpPhase;
    float thumpGlide = v.thumpGlide;
    float thumpAmp = v.thumpAmp;
    const float thumpInc = v.thumpInc;
    const float thumpGlideCoef = v.thumpGlideCoef;
    const float thumpDecay = v.thumpDecay;

    float fmModPhase = v.fmModPhase;
    float fmCarrierPhase = v.fmCarrierPhase;
    float fmIndex = v.fmIndex;
    float fmAmp = v.fmAmp;
    const float fmModInc = v.fmModInc;
    const float fmCarrierInc = v.fmCarrierInc;
    const float fmIndexDecay = v.fmIndexDecay;
    const float fmAmpDecay = v.fmAmpDecay;

    uint32_t rng = v.rng;
    SvfSection dustFilter = v.dustFilter;
    SvfSection swellFilter = v.swellFilter;
    const float dustAmp = v.dustAmp;
    const int32_t dustSamples = v.dustSamples;
    const bool dusty = dustAmp > 0.0f;
    const float swellAmp = v.swellAmp;
    const int32_t swellStart = v.swellStart;
    const int32_t swellSamples = v.swellSamples;
    const int32_t swellEnd = swellStart + swellSamples;
    const bool swelling = swellAmp > 0.0f;

    unsigned contactBits = 0;
    unsigned noiseBits = 0;
    unsigned thumpBits = 0;
    unsigned fmBits = 0;
    unsigned dustBits = 0;
    unsigned swellBits = 0;
    for (int j = 0; j < length; ++j)
    {
        const int32_t age = age0 + j;

        // Excitation: a half-sine contact pulse and a half-sine-windowed noise burst.
        const int32_t d = age - bounceStart;
        if (d >= 0)
        {
            const float dh = static_cast<float>(d) + 0.5f;
            if (d < contactSamples)
            {
                contactBits |= 1u << j;
                b.contactArg[j] = dh * pi / static_cast<float>(contactSamples);
                b.contactScale[j] = contactAmp * bounceGain;
            }
            if (d < noiseSamples && noisy)
            {
                noiseBits |= 1u << j;
                b.noiseArg[j] = dh / static_cast<float>(noiseSamples) * pi;
                const float u = randomDraw(rng);
                b.noiseScale[j] = (2.0f * u - 1.0f) * (noiseAmp * bounceGain);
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

        if (thumpAmp > 0.00001f)
        {
            thumpPhase = thumpGlide * thumpInc + thumpPhase;
            if (thumpPhase > twoPi)
                thumpPhase -= twoPi;
            thumpGlide = (thumpGlide - 1.0f) * thumpGlideCoef + 1.0f;
            thumpBits |= 1u << j;
            b.thumpArg[j] = thumpPhase;
            b.thumpScale[j] = thumpAmp;
            thumpAmp *= thumpDecay;
        }

        if (fmAmp > 0.00001f)
        {
            fmModPhase += fmModInc;
            if (fmModPhase > twoPi)
                fmModPhase -= twoPi;
            fmCarrierPhase += fmCarrierInc;
            if (fmCarrierPhase > twoPi)
                fmCarrierPhase -= twoPi;
            fmBits |= 1u << j;
            b.fmModArg[j] = fmModPhase;
            b.fmIndex[j] = fmIndex;
            b.fmCarrier[j] = fmCarrierPhase;
            b.fmScale[j] = fmAmp;
            fmIndex *= fmIndexDecay;
            fmAmp *= fmAmpDecay;
        }

        if (age < dustSamples && dusty)
        {
            const float u = randomDraw(rng);
            const float band = dustFilter.tickBand(2.0f * u - 1.0f);
            dustBits |= 1u << j;
            b.dust[j] = (1.0f - static_cast<float>(age) / static_cast<float>(dustSamples)) * (dustAmp * band);
        }

        if (swelling && swellStart <= age && age < swellEnd)
        {
            const float e = static_cast<float>(age - swellStart) / static_cast<float>(swellSamples);
            const float u = randomDraw(rng);
            const float band = swellFilter.tickBand(2.0f * u - 1.0f);
            swellBits |= 1u << j;
            b.swell[j] = swellAmp * band * e * e;
        }
    }

    b.contactBits = contactBits;
    b.noiseBits = noiseBits;
    b.thumpBits = thumpBits;
    b.fmBits = fmBits;
    b.dustBits = dustBits;
    b.swellBits = swellBits;
    v.bouncesLeft = bouncesLeft;
    v.bounceSpacing = bounceSpacing;
    v.bounceStart = bounceStart;
    v.bounceGain = bounceGain;
    v.thumpPhase = thumpPhase;
    v.thumpGlide = thumpGlide;
    v.thumpAmp = thumpAmp;
    v.fmModPhase = fmModPhase;
    v.fmCarrierPhase = fmCarrierPhase;
    v.fmIndex = fmIndex;
    v.fmAmp = fmAmp;
    v.rng = rng;
    v.dustFilter = dustFilter;
    v.swellFilter = swellFilter;
}

// The excitation of the samples of the batch: the contact pulse and the noise burst, with
// their sines eight lanes at a time.
void excite(Batch& b, int length, float* x)
{
    static_assert(batchCapacity == 8, "one eight-lane call per stage");
    using namespace lanes4;
    if (b.contactBits != 0)
        vectormath::sin8(b.contactArg, b.contactSin);
    if (b.noiseBits != 0)
        vectormath::sin8(b.noiseArg, b.noiseSin);
    for (int g = 0; g < length; g += 4)
    {
        Vec v = splat(0.0f);
        const unsigned contact = (b.contactBits >> g) & 15u;
        if (contact != 0)
            v = select(maskOfBits(contact), mul(load(b.contactSin + g), load(b.contactScale + g)), v);
        const unsigned noise = (b.noiseBits >> g) & 15u;
        if (noise != 0)
            v = select(maskOfBits(noise), add(v, mul(load(b.noiseSin + g), load(b.noiseScale + g))), v);
        store(x + g, v);
    }
}

// Adds the thump sine and the FM click to the resonators' output of the batch.
void addThumpAndFm(Batch& b, int length, float* left, float* right)
{
    using namespace lanes4;
    if (b.thumpBits != 0)
    {
        vectormath::sin8(b.thumpArg, b.thumpSin);
        for (int g = 0; g < length; g += 4)
        {
            const Mask m = maskOfBits((b.thumpBits >> g) & 15u);
            const Vec s = mul(load(b.thumpSin + g), load(b.thumpScale + g));
            store(left + g, select(m, add(load(left + g), s), load(left + g)));
            store(right + g, select(m, add(load(right + g), s), load(right + g)));
        }
    }
    if (b.fmBits != 0)
    {
        alignas(32) float arg[batchCapacity];
        vectormath::sin8(b.fmModArg, b.fmSin);
        for (int g = 0; g < batchCapacity; g += 4)
            store(arg + g, add(mul(load(b.fmSin + g), load(b.fmIndex + g)), load(b.fmCarrier + g)));
        vectormath::sin8(arg, b.fmSin);
        for (int g = 0; g < length; g += 4)
        {
            const Mask m = maskOfBits((b.fmBits >> g) & 15u);
            const Vec s = mul(load(b.fmSin + g), load(b.fmScale + g));
            store(left + g, select(m, add(load(left + g), s), load(left + g)));
            store(right + g, select(m, add(load(right + g), s), load(right + g)));
        }
    }
}

// The rest of the batch sample by sample: comb, dust, swell, release, the sums and the end
// tests. Returns true when the voice has ended.
bool finishBatch(Voice& v, const Batch& b, int length, const float* left, const float* right, float* sumL,
                 float* sumR, int32_t ageLimit)
{
    const bool combOn = v.combMix > 0.001f;
    const float feedback = v.combFeedback;
    const float mix = v.combMix;
    float lpL = v.combLpL;
    float lpR = v.combLpR;
    int32_t posL = v.combPosL;
    int32_t posR = v.combPosR;
    const bool releasing = v.releasing != 0;
    const float releaseStep = v.releaseStep;
    float releaseGain = v.releaseGain;
    int32_t age = v.age;
    int32_t quietRun = v.quietRun;
    const int32_t swellEnd = v.swellStart + v.swellSamples;
    bool ended = false;
    for (int j = 0; j < length; ++j)
    {
        float l = left[j];
        float r = right[j];

        // Comb pair: feedback lines with a one-pole low-pass in the loop, cross-faded with the dry voice.
        if (combOn)
        {
            lpL = (v.combL[posL] - lpL) * 0.45f + lpL;
            const float wl = lpL * feedback + l;
            v.combL[posL] = wl;
            if (++posL >= v.combLenL)
                posL = 0;
            l = l + (wl * 0.55f - l) * mix;

            lpR = (v.combR[posR] - lpR) * 0.45f + lpR;
            const float wr = lpR * feedback + r;
            v.combR[posR] = wr;
            if (++posR >= v.combLenR)
                posR = 0;
            r = r + (wr * 0.55f - r) * mix;
        }

        if ((b.dustBits >> j) & 1u)
        {
            l += b.dust[j];
            r += b.dust[j];
        }
        if ((b.swellBits >> j) & 1u)
        {
            l += b.swell[j];
            r -= 0.6f * b.swell[j];
        }

        if (releasing)
        {
            releaseGain -= releaseStep;
            if (releaseGain <= 0.0f)
            {
                // The fade has ended: this sample adds nothing.
                ended = true;
                break;
            }
            l *= releaseGain;
            r *= releaseGain;
        }

        ++age;
        sumL[j] += l;
        sumR[j] += r;

        bool over = false;
        if (std::fabs(l) + std::fabs(r) < 0.00002f)
        {
            ++quietRun;
            over = quietRun > 1024 && age > swellEnd;
        }
        else
        {
            quietRun = 0;
        }
        if (over || age > ageLimit)
        {
            ended = true;
            break;
        }
    }
    v.releaseGain = releaseGain;
    v.age = age;
    v.quietRun = quietRun;
    if (ended)
        v.active = 0;
    if (combOn)
    {
        v.combLpL = lpL;
        v.combLpR = lpR;
        v.combPosL = posL;
        v.combPosR = posR;
    }
    return ended;
}
} // namespace

void Voice::updateModeCoefficients(float sampleRate)
{
    constexpr int lanes = 2 * modeCount;
    const float bend = dropEnv * dropDepth + 1.0f;
    // All twelve lanes go through calls of one width (eight lanes padded to sixteen where that
    // is a single AVX2 call, else four): without detune both channels then get the very same
    // coefficients.
    alignas(32) float w[16] = {};
    alignas(32) float sines[16];
    alignas(32) float cosines[16];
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
    if (vectormath::hasAvx2())
    {
        for (int k = 0; k < 16; k += 8)
        {
            vectormath::sin8(w + k, sines + k);
            vectormath::cos8(w + k, cosines + k);
        }
    }
    else
    {
        for (int k = 0; k < lanes; k += 4)
        {
            vectormath::sin4(w + k, sines + k);
            vectormath::cos4(w + k, cosines + k);
        }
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

        // Excitation and resonators first: they take no sine unless the contact or the noise
        // burst runs, so they can go ahead while the thump and FM sines are computed.
        alignas(16) float x[batchCapacity];
        excite(b, length, x);
        alignas(16) float left[batchCapacity];
        alignas(16) float right[batchCapacity];
        for (int g = 0; g < length; g += 4)
            bank.stepFour(x + g, length - g < 4 ? length - g : 4, left + g, right + g);
        addThumpAndFm(b, length, left, right);
        ended = finishBatch(*this, b, length, left, right, sumL + done, sumR + done, ageLimit);
        done += length;
    }

    bank.storeState(&y1[0][0], &y2[0][0]);
}
