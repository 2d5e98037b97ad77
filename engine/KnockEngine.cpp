#include "KnockEngine.h"

#include "Clamp01.h"
#include "Partials.h"
#include "Random.h"
#include "SoftClip.h"
#include "SvfQuad.h"

#include <cmath>
#include <cstring>

namespace
{
// Not-a-number and anything from 1000 Hz up give 1000 Hz.
float limitFloorCutoff(float floorHz)
{
    if (!(floorHz < 1000.0f))
        return 1000.0f;
    return floorHz < 30.0f ? 30.0f : floorHz;
}

// Soft clip in place, four samples at a time; a short tail goes through the same four-lane path,
// so a sample clips the same wherever a block boundary falls.
void softClipStretch(float* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        softClip4(out + i, out + i);
    if (i < count)
    {
        float tail[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (int k = i; k < count; ++k)
            tail[k - i] = out[k];
        softClip4(tail, tail);
        for (int k = i; k < count; ++k)
            out[k] = tail[k - i];
    }
}
} // namespace

void KnockEngine::prepare(double newSampleRate)
{
    sampleRate = static_cast<float>(newSampleRate);
    floorCutoff = limitFloorCutoff(params.floor);
    applyFloorCutoff();

    echoHp[0].setCoefficients(500.0f, 1.0f, sampleRate);
    echoLp[0].setCoefficients(2600.0f, 0.9f, sampleRate);
    echoHp[1].setCoefficients(500.0f, 1.0f, sampleRate);
    echoLp[1].setCoefficients(2600.0f, 0.9f, sampleRate);

    echoLength = 4 + static_cast<int32_t>(2.1f * sampleRate);
    echoBuffer.reset();
    echoBuffer.reset(new float[static_cast<size_t>(2 * echoLength)]);

    echoSmooth = std::exp(-1.0f / (0.02f * sampleRate));
    scFastAttack = std::exp(-1.0f / (0.0005f * sampleRate));
    scFastRelease = std::exp(-1.0f / (0.01f * sampleRate));
    scSlowAttack = std::exp(-1.0f / (0.03f * sampleRate));
    scSlowRelease = std::exp(-1.0f / (0.15f * sampleRate));

    reset();
}

void KnockEngine::reset()
{
    for (Voice& v : voiceSlots)
        v.active = 0;

    for (SvfSection& s : floorFilter)
        s.clearState();
    for (int c = 0; c < 2; ++c)
    {
        echoHp[c].clearState();
        echoLp[c].clearState();
    }
    if (echoBuffer)
        std::memset(echoBuffer.get(), 0, sizeof(float) * static_cast<size_t>(2 * echoLength));

    echoWrite = 0;
    queueCount = 0;
    hitCount = 0;
    strikePhase = 0.0f;
    driftWalk = 0.0f;
    scFast = 0.0f;
    scSlow = 0.0f;
    kickHoldoff = 0;
    samplesSinceKick = kickSaturation;

    reseed(params.seed);

    // A fresh start begins at the targets instead of gliding toward them.
    echoSend = sendTargetValue();
    echoDelay = delayTargetValue();
}

void KnockEngine::setParams(const EngineParams& p)
{
    if (p.seed != params.seed)
        reseed(p.seed);
    params = p;
}

void KnockEngine::reseed(int newSeed)
{
    rng = seedState(static_cast<uint32_t>(newSeed));
    const float seedValue = static_cast<float>(newSeed);
    chaos = std::fmod(seedValue * 0.618034f, 1.0f) * 0.8f + 0.1f;
    strikePhase = std::fmod(seedValue * 0.1234567f, 1.0f);
}

int KnockEngine::gateSamplesTarget() const
{
    return static_cast<int>(clamp01(params.gate) * 120.0f * 0.001f * sampleRate);
}

float KnockEngine::sendTargetValue() const
{
    // The echo is fed only toward the map corner (0, 0).
    return (1.0f - clamp01(params.mapy)) * (1.0f - clamp01(params.mapx)) * 0.45f;
}

float KnockEngine::outputGainValue() const
{
    return std::pow(10.0f, params.output / 20.0f) * 0.9f;
}

float KnockEngine::delayTargetValue() const
{
    // Not-a-number tempo falls to the upper bound, like anything above 240 BPM.
    float t = params.tempo < 240.0f ? params.tempo : 240.0f;
    t = t > 40.0f ? t : 40.0f;
    int32_t samples = static_cast<int32_t>(60.0f / t * 0.75f * sampleRate);
    if (samples > echoLength - 2)
        samples = echoLength - 2;
    if (samples < 1)
        samples = 1;
    return static_cast<float>(samples);
}

void KnockEngine::applyFloorCutoff()
{
    floorFilter[0].setCoefficients(floorCutoff, 1.306f, sampleRate);
    floorFilter[1].setCoefficients(floorCutoff, 0.541f, sampleRate);
    floorFilter[2].setCoefficients(floorCutoff, 1.306f, sampleRate);
    floorFilter[3].setCoefficients(floorCutoff, 0.541f, sampleRate);
}

// The voices' sum over a stretch of a block. Each voice renders as many samples at a time as pass
// without a strike or a kick touching the voices, which keeps its state in registers and lets
// its sines be computed four samples at a time. The voices still add in slot order into every
// sample, so the sums are the same as rendering all of them sample by sample.
struct KnockEngine::VoiceSums
{
    static constexpr int capacity = 256;
    float left[capacity];
    float right[capacity];
    int rendered = 0; // samples of the stretch the voices have rendered so far
};

// Brings the voices up to (not including) the given sample of the stretch.
void KnockEngine::renderVoicesUpTo(VoiceSums& sums, int sample)
{
    const int count = sample - sums.rendered;
    if (count <= 0)
        return;
    for (Voice& v : voiceSlots)
        if (v.active)
            v.renderVoiceRun(*this, sums.left + sums.rendered, sums.right + sums.rendered, count);
    sums.rendered = sample;
}

void KnockEngine::render(float* outL, float* outR, int n, const float* sidechainL, const float* sidechainR)
{
    if (!echoBuffer)
    {
        for (int i = 0; i < n; ++i)
        {
            outL[i] = 0.0f;
            outR[i] = 0.0f;
        }
        return;
    }

    const int gateSamples = gateSamplesTarget();
    const float sendTarget = sendTargetValue();
    const float outputGain = outputGainValue();
    const float delayTarget = delayTargetValue();
    // Written so that a not-a-number floor is applied too (as 1000 Hz), not skipped.
    if (!(std::fabs(params.floor - floorCutoff) <= 0.5f))
    {
        floorCutoff = limitFloorCutoff(params.floor);
        applyFloorCutoff();
    }

    if (n <= 0)
        return;

    const float* const sidechainOther = sidechainR != nullptr ? sidechainR : sidechainL;
    float* const echo = echoBuffer.get();
    const int32_t length = echoLength;
    const float smooth = echoSmooth;

    // Working copies of the output stage's state. Neither the voices nor the strike touch it,
    // and as locals it stays in registers across their calls; it is stored back at the end.
    float delay = echoDelay;
    float send = echoSend;
    int32_t write = echoWrite;
    // The eight sections as two ranks of four lanes: the path into the left line (fed the
    // right repeat), the path into the right line, the left floor and the right floor.
    SvfQuad firstRank;
    SvfQuad secondRank;
    firstRank.load(echoHp[0], echoHp[1], floorFilter[0], floorFilter[2]);
    secondRank.load(echoLp[0], echoLp[1], floorFilter[1], floorFilter[3]);

    VoiceSums sums;
    for (int start = 0; start < n; start += VoiceSums::capacity)
    {
        const int stretch = n - start < VoiceSums::capacity ? n - start : VoiceSums::capacity;
        for (int i = 0; i < stretch; ++i)
        {
            sums.left[i] = 0.0f;
            sums.right[i] = 0.0f;
        }
        sums.rendered = 0;

        // Sidechain, kick counter and due hits, sample by sample; the voices are brought up to
        // a sample before a kick or a strike changes them there.
        for (int i = 0; i < stretch; ++i)
        {
            if (sidechainL != nullptr && followSidechain(sidechainL[start + i], sidechainOther[start + i]))
            {
                renderVoicesUpTo(sums, i);
                kick();
            }

            if (samplesSinceKick < kickSaturation)
                ++samplesSinceKick;

            if (queueCount > 0)
                walkDueHits(gateSamples, sums, i);
        }
        renderVoicesUpTo(sums, stretch);

        for (int i = 0; i < stretch; ++i)
        {
            const float sumL = sums.left[i];
            const float sumR = sums.right[i];

            // Tempo echo: a mono send into the left line, each repeat crossing sides through a band.
            delay = (delay - delayTarget) * smooth + delayTarget;
            send = (send - sendTarget) * smooth + sendTarget;
            const int32_t whole = static_cast<int32_t>(delay);
            int32_t t = write - whole;
            while (t < 0)
                t += length;
            int32_t u = t - 1;
            if (u < 0)
                u += length;
            const float frac = delay - static_cast<float>(whole);
            const float dL = (echo[2 * u] - echo[2 * t]) * frac + echo[2 * t];
            const float dR = (echo[2 * u + 1] - echo[2 * t + 1]) * frac + echo[2 * t + 1];
            const SvfQuad::Lanes in = SvfQuad::make(dR, dL, dL * 0.8f + sumL, dR * 0.8f + sumR);
            SvfQuad::Lanes low1, high1, low2, high2;
            firstRank.tick(in, low1, high1);
            secondRank.tick(high1, low2, high2);
            const float crossToLeft = SvfQuad::lane<0>(low2);
            const float crossToRight = SvfQuad::lane<1>(low2);
            echo[2 * write] = (sumR + sumL) * 0.5f * send + 0.48f * crossToLeft;
            echo[2 * write + 1] = 0.48f * crossToRight;
            if (++write >= length)
                write = 0;

            // The floor: a fourth-order high-pass on the dry sum plus the repeats.
            const float left = SvfQuad::lane<2>(high2);
            const float right = SvfQuad::lane<3>(high2);

            outL[start + i] = left * outputGain;
            outR[start + i] = right * outputGain;
        }

        softClipStretch(outL + start, stretch);
        softClipStretch(outR + start, stretch);
    }

    echoDelay = delay;
    echoSend = send;
    echoWrite = write;
    firstRank.storeStates(echoHp[0], echoHp[1], floorFilter[0], floorFilter[2]);
    secondRank.storeStates(echoLp[0], echoLp[1], floorFilter[1], floorFilter[3]);
}

// Follows the sidechain level; true when the detector fires, which the caller answers with a kick.
bool KnockEngine::followSidechain(float left, float right)
{
    const float in = (std::fabs(left) + std::fabs(right)) * 0.5f;
    scFast = in + (scFast - in) * (in > scFast ? scFastAttack : scFastRelease);
    scSlow = in + (scSlow - in) * (in > scSlow ? scSlowAttack : scSlowRelease);
    if (kickHoldoff > 0)
    {
        --kickHoldoff;
        return false;
    }
    // A fast rise above an absolute floor that stands well above the slow average.
    if (scFast > 0.02f && scFast > 2.5f * scSlow + 0.005f)
    {
        kickHoldoff = static_cast<int32_t>(0.08f * sampleRate);
        return true;
    }
    return false;
}

void KnockEngine::walkDueHits(int gateSamples, VoiceSums& sums, int sample)
{
    int i = 0;
    while (i < queueCount)
    {
        PendingHit& hit = queue[i];
        hit.wait -= 1;
        if (hit.wait > 0)
        {
            ++i;
            continue;
        }
        if (samplesSinceKick < gateSamples)
        {
            // Held by the ghost gate: due again exactly when it opens.
            hit.wait = gateSamples - samplesSinceKick;
            ++i;
            continue;
        }
        const PendingHit due = hit;
        --queueCount;
        if (i != queueCount)
            queue[i] = queue[queueCount];
        renderVoicesUpTo(sums, sample);
        strike(due.note, due.velocity);
    }
}

void KnockEngine::noteOn(int note, float velocity)
{
    if (note == params.kicknote)
    {
        kick();
        return;
    }
    // Written so that a not-a-number velocity is refused as well.
    if (!(velocity > 0.0f))
        return;
    if (randomDraw(rng) >= params.density)
        return;
    ++hitCount;

    chaos = (1.0f - chaos) * (chaos * 3.91f);
    if (chaos < 0.0001f || chaos > 0.9999f)
        chaos = 0.37f;

    if (queueCount >= queueCapacity)
        return;

    const float x = clamp01(params.mapx);
    const float y = clamp01(params.mapy);
    const float swing = (hitCount % 2 == 0) ? 1.0f : 0.0f;
    const float a = x * (1.0f - y) * 18.0f * chaos + clamp01(params.slap) * 30.0f;
    const float b = (1.0f - x) * y * swing * 14.0f + a;
    const int32_t wait = static_cast<int32_t>((1.0f - y * x * 0.6f) * b * 0.001f * sampleRate);

    queue[queueCount] = PendingHit { wait, note, velocity };
    ++queueCount;
}

void KnockEngine::releaseSounding(float step)
{
    for (Voice& v : voiceSlots)
    {
        if (v.active && !v.releasing)
        {
            v.releaseStep = step;
            v.releasing = 1;
        }
    }
}

void KnockEngine::kick()
{
    releaseSounding(1.0f / (0.002f * sampleRate));
    samplesSinceKick = 0;
}

void KnockEngine::releaseAll()
{
    releaseSounding(1.0f / (0.002f * sampleRate));
    queueCount = 0;
}
