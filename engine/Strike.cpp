#include "KnockEngine.h"

#include "Clamp01.h"
#include "Exciters.h"
#include "Partials.h"
#include "Random.h"

#include <cmath>
#include <cstring>

namespace
{
int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr float twoPi = 6.2831855f;
} // namespace

void KnockEngine::strike(int note, float velocity)
{
    const float sr = sampleRate;

    // Body: the selected one, or with probability "wander" a random named body.
    int body = params.body;
    if (params.wander > 0.0f)
    {
        const float d1 = randomDraw(rng);
        if (d1 < params.wander)
        {
            const float d2 = randomDraw(rng);
            body = (static_cast<int>(d2 * 24.0f) % 24) + 1;
        }
    }

    const PartialSet P = computePartials(params.mapx, params.mapy, params.scale, body);
    // Anything outside the named rows sounds as the map, so it must not index the table either.
    const float bodyDamp = (body >= 1 && body < bodyCount) ? bodyTable[body].damping : 1.0f;

    strikePhase = std::fmod(strikePhase + 0.618034f, 1.0f);

    const float x = clamp01(params.mapx);
    const float y = clamp01(params.mapy);
    const float w10 = (1.0f - y) * x;
    const float w01 = (1.0f - x) * y;
    const float w11 = y * x;

    const float d = randomDraw(rng);
    driftWalk = (2.0f * d - 1.0f) * 0.3f + driftWalk * 0.7f;
    const float driftFactor = std::exp2(clamp01(params.drift) * 50.0f * driftWalk * (w10 + 0.5f) / 1200.0f);

    const int octave = clampInt(params.octave, 0, 3);
    const int semitone = note + 12 * octave;
    const float f0 = std::exp2(static_cast<float>(semitone - 69) / 12.0f) * 440.0f * driftFactor;

    // Voice cap: the oldest sounding voice fades out in 1 ms once the cap is reached.
    const int cap = clampInt(params.voices, 1, 6);
    int sounding = 0;
    int oldest = -1;
    for (int s = 0; s < voiceCount; ++s)
    {
        const Voice& v = voiceSlots[s];
        if (v.active && !v.releasing)
        {
            ++sounding;
            if (oldest < 0 || v.serial < voiceSlots[oldest].serial)
                oldest = s;
        }
    }
    if (sounding >= cap && oldest >= 0)
    {
        voiceSlots[oldest].releasing = 1;
        voiceSlots[oldest].releaseStep = 1.0f / (0.001f * sr);
    }

    // Slot: the first idle one, else the quietest fading one, else slot 0.
    int slot = -1;
    for (int s = 0; s < voiceCount && slot < 0; ++s)
        if (!voiceSlots[s].active)
            slot = s;
    if (slot < 0)
    {
        for (int s = 0; s < voiceCount; ++s)
            if (voiceSlots[s].releasing && (slot < 0 || voiceSlots[s].releaseGain < voiceSlots[slot].releaseGain))
                slot = s;
    }
    if (slot < 0)
        slot = 0;

    Voice& v = voiceSlots[slot];
    v.active = 1;
    v.releasing = 0;
    v.releaseGain = 1.0f;
    v.releaseStep = 0.0f;
    ++strikeSerial;
    v.serial = strikeSerial;
    v.age = 0;
    v.quietRun = 0;
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < Voice::modeCount; ++i)
        {
            v.y1[c][i] = 0.0f;
            v.y2[c][i] = 0.0f;
        }
    }

    xorshift32Step(rng);
    v.rng = seedState(rng);

    // Exciter: the hammer curves, or a row of the exciter table.
    const float br = clamp01((0.6f * velocity + 0.4f) * params.hardness);
    const ExcitationShape shape = shapeExcitation(params.hammer, params.exciter, br, sr);
    const float contactMs = shape.contactMs;
    const float noise = shape.noise;
    v.bouncesLeft = shape.bounces;
    v.bounceSpacing = shape.bounceSpacing;
    v.bounceStart = 0;
    v.bounceGain = 1.0f;

    // Contact pulse and noise burst; the noise lasts at least 1 ms.
    const int32_t contact = static_cast<int32_t>(contactMs * 0.001f * sr);
    v.contactSamples = contact > 1 ? contact : 1;
    const float F = std::pow(velocity, 1.3f) * (0.8f * br + 0.6f) * 0.5f;
    v.contactAmp = (1.0f - noise) * F / (static_cast<float>(v.contactSamples) * 0.637f);
    const int32_t noiseLength = static_cast<int32_t>(std::fmax(1.0f, contactMs) * 0.001f * sr);
    v.noiseSamples = noiseLength > 2 ? noiseLength : 2;
    v.noiseAmp = 2.0f * F * noise / std::sqrt(static_cast<float>(v.noiseSamples));

    // Modes.
    const float J = 1.0f + 4.0f * clamp01(params.tail);
    const float K = (clamp01(params.decay) * 292.0f + 8.0f) * J;
    const float L = clamp01(params.material);
    const float roll = (0.45f * L + 0.55f) * (0.25f * br + 0.75f);
    const float wobble = 0.35f * w01 + 0.15f;
    const float D = (1.4f - 1.48f * L) * bodyDamp;
    const float Tmax = 340.0f * J;
    for (int i = 0; i < Voice::modeCount; ++i)
    {
        const float fi = static_cast<float>(i);
        const float M = std::sin((0.37f * fi + strikePhase) * twoPi);
        v.modeFreq[i] = f0 * P.ratio[i];
        v.modeAmp[i] = std::pow(roll, fi) * P.amp[i] * (M * wobble + 1.0f);
        float T = K / (fi * D + 1.0f) * (0.08f * M + 1.0f);
        // Upper partials of a strongly damped body can turn the divisor negative: 3 ms floor.
        if (!(T < Tmax))
            T = Tmax;
        if (T < 3.0f)
            T = 3.0f;
        v.modeRadius[i] = std::exp(-6.91f / (T * 0.001f * sr));
    }

    v.detuneHz = 12.0f * clamp01(params.lr);

    // Thump: a sine on the first partial brought below 400 Hz, gliding down from 1.6 times.
    v.thumpAmp = clamp01(params.thump) * velocity * 0.38f;
    v.thumpPhase = 0.0f;
    float tf = P.ratio[0] * f0;
    while (tf > 400.0f && std::isfinite(tf))
        tf *= 0.5f;
    tf = std::fmax(tf, 30.0f);
    v.thumpInc = tf * twoPi / sr;
    v.thumpGlide = 1.6f;
    v.thumpGlideCoef = std::exp(-1.0f / (0.025f * sr));
    v.thumpDecay = std::exp(-6.91f / (std::fmin(0.6f * K + 90.0f, 900.0f) * 0.001f * sr));

    // Pitch drop: the modes start (1 + depth) times higher.
    v.dropEnv = 1.0f;
    v.dropDepth = clamp01(params.snap) * 0.5f * (0.5f * velocity + 0.5f);
    v.dropDecay = std::exp(-1.0f / ((clamp01(params.snap) * 20.0f + 2.0f) * 0.001f * sr));
    v.dropCountdown = 16;
    v.updateModeCoefficients(sr);

    // FM click, toward the map corner (0, 1).
    v.fmCarrierInc = std::fmin(0.4f * sr, 2.0f * f0) * twoPi / sr;
    v.fmModInc = std::fmin(0.45f * sr, (1.316f * L + 1.414f) * 2.0f * f0) * twoPi / sr;
    v.fmCarrierPhase = 0.0f;
    v.fmModPhase = 0.0f;
    v.fmIndex = 3.0f * br + 3.0f;
    v.fmIndexDecay = std::exp(-1.0f / (0.01f * sr));
    v.fmAmp = 0.6f * w01 * velocity * 0.3f;
    v.fmAmpDecay = std::exp(-6.91f / (K * 0.5f * 0.001f * sr));

    // Dust burst, growing, lengthening and brightening toward the corner (1, 0).
    v.dustAmp = (0.5f * w10 + 0.25f) * clamp01(params.dust) * velocity * 0.5f;
    const int32_t dustLength = static_cast<int32_t>((10.0f * w10 + 20.0f) * 0.001f * sr);
    v.dustSamples = dustLength > 1 ? dustLength : 1;
    v.dustFilter.clearState();
    v.dustFilter.setCoefficients(2500.0f + 3500.0f * clamp01(w11 + 0.5f * w10), 0.5f, sr);

    // Swell noise from 15 ms to 60 ms, toward the corner (1, 1).
    v.swellAmp = w11 * 0.3f * velocity * (0.5f * clamp01(params.dust) + 0.5f);
    v.swellStart = static_cast<int32_t>(0.015f * sr);
    v.swellSamples = static_cast<int32_t>(0.045f * sr);
    v.swellFilter.clearState();
    v.swellFilter.setCoefficients(1800.0f, 0.7f, sr);

    // Comb pair on the third partial, toward the corner (1, 1).
    v.combMix = 0.8f * w11;
    v.combFeedback = std::fmin(0.12f * L + 0.82f, 0.94f);
    const float cf = P.ratio[2] * f0;
    v.combLenL = clampInt(static_cast<int>(sr / std::fmax(50.0f, cf)), 2, Voice::combCapacity - 1);
    v.combLenR = clampInt(static_cast<int>(sr / std::fmax(50.0f, cf + 3.0f * v.detuneHz)), 2, Voice::combCapacity - 1);
    v.combPosL = 0;
    v.combPosR = 0;
    v.combLpL = 0.0f;
    v.combLpR = 0.0f;
    if (v.combMix > 0.001f)
    {
        std::memset(v.combL, 0, sizeof(float) * static_cast<size_t>(v.combLenL));
        std::memset(v.combR, 0, sizeof(float) * static_cast<size_t>(v.combLenR));
    }
}
