/*
 * Renders single voices sample by sample and checks their timing and output: the contact pulse and
 * its bounces, the release end, ending on silence and on age, stereo identity and detune,
 * generator draws, pitch-drop retuning, and the swell's channel mirroring. bareParams clears comb,
 * swell, FM, dust, drift and pitch drop, so each case turns on only what it examines. Voices are
 * read from the engine's slots after a strike, sometimes with fields overwritten by hand so that
 * one exact sample can be predicted.
 */
#include "EngineTestSupport.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Map corner (0, 0) without dust: no comb, swell, FM or dust, so the resonators and the
// excitation are all a voice sounds.
EngineParams bareParams()
{
    EngineParams p;
    p.mapx = 0.0f;
    p.mapy = 0.0f;
    p.dust = 0.0f;
    p.drift = 0.0f;
    p.snap = 0.0f;
    return p;
}

// Renders one voice alone for up to limit samples; returns how many samples it rendered.
int renderUntilInactive(const KnockEngine& engine, Voice& v, int limit)
{
    // Each sample starts from zero sums, and the output is thrown away. The returned count
    // includes the sample in which the voice ended; -1 means it was still active after limit
    // samples.
    for (int i = 0; i < limit; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(engine, l, r);
        if (!v.active)
            return i + 1;
    }
    return -1;
}
} // namespace

TEST(Voice, FirstSampleUsesContactPulseAtHalfASample)
{
    auto engine = makePreparedEngine(bareParams());
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    v.noiseAmp = 0.0f;
    // With the noise zeroed and one contact sample, the pulse is sin(0.5 pi) times contactAmp,
    // which is exactly contactAmp.
    v.contactSamples = 1;
    float l = 0.0f, r = 0.0f;
    v.renderVoice(*engine, l, r);
    // With one sample of contact, sin(0.5 * pi) = 1: the pulse is exactly contactAmp.
    float expected = 0.0f;
    // The resonators start from zero state, so the first output is just the input times each
    // mode's left gain, summed.
    for (int i = 0; i < 6; ++i)
        expected += v.contactAmp * v.gain[0][i];
    EXPECT_EQ(l, expected);
    EXPECT_EQ(v.age, 1);

    // A longer pulse starts at sin(0.5 pi / n).
    engine->strike(60, 1.0f);
    Voice& w = engine->voiceSlots[1];
    w.noiseAmp = 0.0f;
    ASSERT_GT(w.contactSamples, 1);
    float l2 = 0.0f, r2 = 0.0f;
    w.renderVoice(*engine, l2, r2);
    float expected2 = 0.0f;
    // The pulse value at d samples into the contact is sin((d + 0.5) pi / n) * contactAmp; at the
    // first sample d is 0.
    const float x = std::sin(0.5f * 3.1415927f / static_cast<float>(w.contactSamples)) * w.contactAmp;
    for (int i = 0; i < 6; ++i)
        expected2 += x * w.gain[0][i];
    EXPECT_FLOAT_EQ(l2, expected2);
}

TEST(Voice, BouncesRestartTheContactWeakerAndSooner)
{
    EngineParams p = bareParams();
    p.exciter = 8; // STUDS
    p.hardness = 0.0f;
    p.decay = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    ASSERT_EQ(v.bounceSpacing, 2371);

    // Each spacing is the previous one times 0.72, truncated: 2371 to 1707 (1707.12), then to 1229
    // (1229.04). A bounce fires when the age reaches bounceStart plus the spacing.
    const int expectedAges[3] = { 2371, 2371 + 1707, 2371 + 1707 + 1229 };
    int seen = 0;
    for (int i = 0; i < 6000 && seen < 3; ++i)
    {
        const int ageBefore = v.age;
        const int left = v.bouncesLeft;
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
        if (v.bouncesLeft != left)
        {
            EXPECT_EQ(ageBefore, expectedAges[seen]);
            EXPECT_EQ(v.bounceStart, ageBefore);
            // The k-th bounce scales the pulse by 0.55^k.
            EXPECT_FLOAT_EQ(v.bounceGain, std::pow(0.55f, static_cast<float>(seen + 1)));
            ++seen;
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(v.bouncesLeft, 0);
    // The third bounce leaves the spacing at trunc(1229 * 0.72) = 884, although no bounces remain.
    EXPECT_EQ(v.bounceSpacing, static_cast<int>(1229 * 0.72f));
}

TEST(Voice, BouncedPulseBeginsAtDOneInTheNextSample)
{
    auto engine = makePreparedEngine(bareParams());
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    v.noiseAmp = 0.0f;
    v.contactSamples = 4;
    v.bouncesLeft = 1;
    // One bounce after 10 samples: after rendering ages 0..10, bounceStart is 10.
    v.bounceSpacing = 10;
    for (int i = 0; i < 11; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
    }
    ASSERT_EQ(v.bounceStart, 10);
    // Sample of age 11: d = 1. Feed the resonators with a known state to read x back.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 6; ++i)
            v.y1[c][i] = v.y2[c][i] = 0.0f;
    float l = 0.0f, r = 0.0f;
    v.renderVoice(*engine, l, r);
    // At age 11, d = 11 - 10 = 1, so the pulse is sin(1.5 pi / 4) times the bounce-weakened
    // amplitude.
    const float x = std::sin(1.5f * 3.1415927f / 4.0f) * (v.contactAmp * 0.55f);
    float expected = 0.0f;
    for (int i = 0; i < 6; ++i)
        expected += x * v.gain[0][i];
    EXPECT_FLOAT_EQ(l, expected);
}

TEST(Voice, ReleaseEndsInItsLastStepWithoutAddingThatSample)
{
    struct Case
    {
        float step;
        int samples;
    };
    // At 48 kHz: 2 ms ends in the 96th release sample, 1 ms in the 49th, since the
    // single-precision 1/48 is a little below the exact value.
    for (const Case c : { Case { 1.0f / (0.002f * 48000.0f), 96 }, Case { 1.0f / (0.001f * 48000.0f), 49 } })
    {
        EngineParams p = bareParams();
        p.decay = 1.0f;
        auto engine = makePreparedEngine(p);
        engine->strike(60, 1.0f);
        Voice& v = engine->voiceSlots[0];
        v.releasing = 1;
        v.releaseStep = c.step;
        int ageAtEnd = -1;
        for (int i = 0; i < 200; ++i)
        {
            float l = 0.0f, r = 0.0f;
            const int ageBefore = v.age;
            v.renderVoice(*engine, l, r);
            if (!v.active)
            {
                // On the ending sample the voice adds nothing to the sums and its age does not
                // advance, so the end age is one less than the count.
                EXPECT_EQ(i + 1, c.samples);
                EXPECT_EQ(l, 0.0f);
                EXPECT_EQ(r, 0.0f);
                EXPECT_EQ(v.age, ageBefore);
                ageAtEnd = v.age;
                break;
            }
        }
        EXPECT_EQ(ageAtEnd, c.samples - 1);
    }
}

TEST(Voice, SilentVoiceEndsWhenQuietPastTheSwellWindow)
{
    auto engine = makePreparedEngine(bareParams());
    engine->strike(60, 0.0f); // velocity 0: every stage has amplitude 0
    Voice& v = engine->voiceSlots[0];
    // Velocity 0 ends the voice in the sample right after the swell window closes at age 2880.
    EXPECT_EQ(renderUntilInactive(*engine, v, 10000), 2881);
    EXPECT_EQ(v.age, 2881);
    EXPECT_EQ(v.swellStart + v.swellSamples, 2880);

    // The quiet run restarts on any audible sample. The ended voice's slot is taken again.
    engine->strike(60, 0.0f);
    Voice& w = engine->voiceSlots[0];
    ASSERT_TRUE(w.active);
    for (int i = 0; i < 2000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        w.renderVoice(*engine, l, r);
    }
    // thumpDecay 0 makes the thump audible for exactly one sample.
    w.thumpAmp = 0.5f; // one loud sample
    w.thumpDecay = 0.0f;
    const int rendered = renderUntilInactive(*engine, w, 10000);
    // 1026 counts the loud sample plus the 1025 quiet samples after it; the window has already
    // closed, since 2000 + 1026 is past 2880.
    EXPECT_EQ(rendered, 1025 + 1);
}

TEST(Voice, AgeLimitEndsEveryVoiceAfterThreeSeconds)
{
    auto engine = makePreparedEngine(bareParams());
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    // A thump that never decays keeps the voice from going quiet.
    v.thumpAmp = 0.5f;
    v.thumpDecay = 1.0f;
    // 144000 samples is 3 s at 48 kHz; the voice ends on the next sample, with its age at 144001.
    EXPECT_EQ(renderUntilInactive(*engine, v, 200000), 144001);
    EXPECT_EQ(v.age, 144001);
}

TEST(Voice, ChannelsMatchWithoutDetuneSwellOrComb)
{
    EngineParams p = bareParams();
    // lr 0 means no detune, so the thump, noise, pitch drop, FM and dust must all produce exactly
    // equal channels for 4000 samples.
    p.lr = 0.0f;
    p.thump = 1.0f;
    p.hammer = 1.0f; // noisy
    p.snap = 0.8f;
    p.mapy = 0.7f; // FM on, no swell or comb while mapx is 0
    p.dust = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    ASSERT_GT(v.fmAmp, 0.0f);
    ASSERT_GT(v.noiseAmp, 0.0f);
    for (int i = 0; i < 4000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
        ASSERT_EQ(l, r) << i;
    }

    // With detune the channels part.
    p.lr = 1.0f;
    engine->setParams(p);
    engine->strike(60, 1.0f);
    Voice& w = engine->voiceSlots[1];
    bool differs = false;
    for (int i = 0; i < 4000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        w.renderVoice(*engine, l, r);
        differs = differs || l != r;
    }
    EXPECT_TRUE(differs);
}

TEST(Voice, GeneratorAdvancesOnlyForNoiseDustAndSwell)
{
    EngineParams p = bareParams();
    // With hammer 0 the noise amplitude is 0, and bareParams keeps dust and swell off, so nothing
    // may draw from the generator.
    p.hammer = 0.0f; // "TRÄ": no noise
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    ASSERT_EQ(v.noiseAmp, 0.0f);
    const uint32_t before = v.rng;
    for (int i = 0; i < 3000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
    }
    EXPECT_EQ(v.rng, before);

    // Noise burst, dust and swell each take one draw per sample while they run.
    p.hammer = 1.0f;
    p.mapx = 1.0f;
    p.mapy = 1.0f;
    p.dust = 1.0f;
    engine->setParams(p);
    engine->strike(60, 1.0f);
    Voice& w = engine->voiceSlots[1];
    uint32_t reference = w.rng;
    int expectedDraws = 0;
    // Each running stage takes one draw per sample: the noise for its first noiseSamples, the dust
    // for its first dustSamples, and the swell inside its window.
    for (int age = 0; age < 3000; ++age)
    {
        expectedDraws += age < w.noiseSamples ? 1 : 0;
        expectedDraws += age < w.dustSamples ? 1 : 0;
        expectedDraws += (age >= w.swellStart && age < w.swellStart + w.swellSamples) ? 1 : 0;
    }
    for (int i = 0; i < 3000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        w.renderVoice(*engine, l, r);
    }
    // The expected generator state is found by replaying the counted draws as xorshift steps on
    // the strike-time state.
    for (int i = 0; i < expectedDraws; ++i)
        xorshift32Step(reference);
    EXPECT_EQ(w.rng, reference);
}

TEST(Voice, PitchDropRetunesEvery16SamplesUntilItFades)
{
    EngineParams p = bareParams();
    p.snap = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    const float startB1 = v.b1[0][0];
    for (int i = 0; i < 15; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
    }
    // The first 15 samples keep the starting coefficients; the 16th retunes them and resets the
    // countdown to 16.
    EXPECT_EQ(v.b1[0][0], startB1);
    float l = 0.0f, r = 0.0f;
    v.renderVoice(*engine, l, r);
    EXPECT_NE(v.b1[0][0], startB1);
    EXPECT_EQ(v.dropCountdown, 16);

    // Once the envelope is spent the coefficients stay.
    for (int i = 0; i < 20000 && v.dropEnv > 0.0001f; ++i)
        v.renderVoice(*engine, l, r);
    ASSERT_LE(v.dropEnv, 0.0001f);
    const float finalB1 = v.b1[0][0];
    const float finalEnv = v.dropEnv;
    for (int i = 0; i < 64; ++i)
        v.renderVoice(*engine, l, r);
    EXPECT_EQ(v.b1[0][0], finalB1);
    EXPECT_EQ(v.dropEnv, finalEnv);
}

TEST(Voice, SwellPullsTheRightChannelOpposite)
{
    EngineParams p = bareParams();
    p.mapx = 1.0f;
    p.mapy = 1.0f;
    p.dust = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    Voice& v = engine->voiceSlots[0];
    // Strip everything but the swell.
    v.contactAmp = 0.0f;
    v.noiseAmp = 0.0f;
    v.dustAmp = 0.0f;
    v.combMix = 0.0f;
    v.thumpAmp = 0.0f;
    int checked = 0;
    for (int i = 0; i < 2880; ++i)
    {
        float l = 0.0f, r = 0.0f;
        v.renderVoice(*engine, l, r);
        if (i < v.swellStart)
        {
            ASSERT_EQ(l, 0.0f);
        }
        else if (l != 0.0f)
        {
            // After the swell starts, the right channel is always -0.6 times the left.
            ASSERT_FLOAT_EQ(r, -0.6f * l);
            ++checked;
        }
    }
    // Over 2000 checked samples shows that the swell runs through most of the window, not just a
    // few samples.
    EXPECT_GT(checked, 2000);
}
