/*
 * Checks the output path's parts against fixed numbers: the soft clipper's transfer values, the
 * decibel-to-gain mapping, the filter section's coefficients and its three outputs, a four-lane
 * filter that must match four separate sections bit for bit, the two-section high-pass floor, and
 * the tempo-synced ping-pong echo. Filter responses are measured with sineGain, which drives a
 * section with a sine and compares RMS after a settling period. Engine-level tests build a
 * prepared engine through makePreparedEngine and read its public fields (floorFilter, echoSend,
 * echoBuffer, echoDelay) directly.
 */
#include "EngineTestSupport.h"
#include "SoftClip.h"
#include "SvfQuad.h"
#include "SvfSection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Steady-state gain (output RMS over input RMS) of a chain of sections for a sine at f Hz.
template <typename Tick>
float sineGain(float f, float sampleRate, Tick tick)
{
    // Sums of squares are kept in double so rounding over tens of thousands of terms does not bias
    // the ratio; both sums cover the same samples, so the square root of their quotient is the RMS
    // ratio.
    double in = 0.0, out = 0.0;
    // Half a second of output is discarded so the start-up transient does not count; at 48 kHz the
    // loop runs 72000 samples and measures the last 48000.
    const int settle = static_cast<int>(sampleRate / 2);
    for (int i = 0; i < settle + static_cast<int>(sampleRate); ++i)
    {
        // The phase is computed from i on every sample rather than accumulated, so it does not
        // drift over the run.
        const float x = std::sin(6.2831855f * f * static_cast<float>(i) / sampleRate);
        const float y = tick(x);
        if (i >= settle)
        {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    return static_cast<float>(std::sqrt(out / in));
}

float db(float g)
{
    // A gain of 0 would give minus infinity here.
    return 20.0f * std::log10(g);
}
} // namespace

TEST(SoftClip, StatedValues)
{
    struct Case
    {
        float in;
        float out;
    };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.7f, 0.7f }, { -0.7f, -0.7f }, { 1.0f, 0.92848f },
        { -1.0f, -0.92848f }, { 2.0f, 0.99990f }, { 0.9f, 0.87483f },
    };
    // Inputs up to 0.7 in magnitude pass unchanged; larger ones bend symmetrically toward 1, so
    // 1.0 gives 0.92848 and 2.0 already 0.9999.
    for (const Case& c : cases)
        EXPECT_NEAR(softClip(c.in), c.out, 5e-6f) << c.in;
    // Exact equality at 0.7 pins the edge of the unchanged region with no rounding allowed.
    EXPECT_EQ(softClip(0.7f), 0.7f);
    // Even -1e30 must come out within unit magnitude.
    for (float v : { 10.0f, 1e6f, -1e30f })
        EXPECT_LE(std::fabs(softClip(v)), 1.0f) << v;
}

TEST(OutputStage, OutputGainFollowsDecibels)
{
    struct Case
    {
        float db;
        float gain;
    };
    // The expected gains are 0.9 times 10^(dB/20): -24 dB gives 0.9 * 0.0631 = 0.0568 and +6 dB
    // gives 0.9 * 1.9953 = 1.7957, so 0 dB means 0.9, not 1.
    for (const Case c : { Case { -24.0f, 0.0568f }, Case { 0.0f, 0.9f }, Case { 6.0f, 1.7957f } })
    {
        KnockEngine engine;
        engine.params.output = c.db;
        EXPECT_NEAR(engine.outputGainValue(), c.gain, 5e-5f) << c.db;
    }
}

TEST(SvfSection, CoefficientsFollowTheRuleAndClampTheCutoff)
{
    SvfSection s;
    // A fresh section starts with damping 1.414 before any coefficients are set.
    EXPECT_EQ(s.k, 1.414f);
    s.s1 = 0.25f;
    s.setCoefficients(1000.0f, 0.7f, 48000.0f);
    // The expected values use g = tan(pi f / sr); at 1 kHz and 48 kHz g is about 0.0655.
    const float g = std::tan(3.1415927f * 1000.0f / 48000.0f);
    EXPECT_FLOAT_EQ(s.a1, 1.0f / ((g + 0.7f) * g + 1.0f));
    EXPECT_FLOAT_EQ(s.a2, s.a1 * g);
    EXPECT_FLOAT_EQ(s.a3, s.a2 * g);
    EXPECT_EQ(s.k, 0.7f);
    EXPECT_EQ(s.s1, 0.25f); // states are left alone

    SvfSection high, limit, low, floor5;
    // A 1e9 Hz request must give the same a1 as 0.45 of the rate, and -50 Hz the same as 5 Hz, so
    // out-of-range cutoffs are clamped before tan is taken.
    high.setCoefficients(1e9f, 1.0f, 48000.0f);
    limit.setCoefficients(0.45f * 48000.0f, 1.0f, 48000.0f);
    EXPECT_EQ(high.a1, limit.a1);
    low.setCoefficients(-50.0f, 1.0f, 48000.0f);
    floor5.setCoefficients(5.0f, 1.0f, 48000.0f);
    EXPECT_EQ(low.a1, floor5.a1);
    EXPECT_TRUE(std::isfinite(high.a3));
}

TEST(SvfSection, OutputsAreLowBandAndHigh)
{
    const float sr = 48000.0f;
    // which picks the output, 0 low, 1 band, 2 high; each call builds a fresh 1 kHz section with k
    // = 1 so measurements share no state.
    auto gainOf = [sr](float f, int which) {
        SvfSection s;
        s.setCoefficients(1000.0f, 1.0f, sr);
        return sineGain(f, sr, [&s, which](float x) {
            const SvfSection::Outputs o = s.tick(x);
            return which == 0 ? o.low : (which == 1 ? o.band : o.high);
        });
    };
    EXPECT_NEAR(gainOf(50.0f, 0), 1.0f, 0.01f);  // low passes the bass
    // At 10 kHz, a decade above the cutoff, the low output must fall below 0.02.
    EXPECT_LT(gainOf(10000.0f, 0), 0.02f);
    EXPECT_NEAR(gainOf(1000.0f, 1), 1.0f, 0.01f); // band peaks at the cutoff with k = 1
    EXPECT_LT(gainOf(50.0f, 1), 0.06f);
    EXPECT_NEAR(gainOf(15000.0f, 2), 1.0f, 0.02f); // high passes the treble
    // At 50 Hz, over four octaves below the cutoff, the high output must fall under 0.01.
    EXPECT_LT(gainOf(50.0f, 2), 0.01f);
}

TEST(SvfQuad, LanesMatchSeparateSectionsBitForBit)
{
    // The sections differ in cutoff, damping and even sample rate, so every lane carries distinct
    // coefficients.
    SvfSection sections[4];
    sections[0].setCoefficients(500.0f, 1.0f, 48000.0f);
    sections[1].setCoefficients(2600.0f, 0.9f, 48000.0f);
    sections[2].setCoefficients(350.0f, 1.306f, 44100.0f);
    sections[3].setCoefficients(21000.0f, 0.541f, 48000.0f);
    // Nonzero starting states check that load copies s1 and s2 into the lanes along with the
    // coefficients.
    sections[2].s1 = 0.3f;
    sections[3].s2 = -0.2f;
    SvfQuad quad;
    quad.load(sections[0], sections[1], sections[2], sections[3]);

    uint32_t seed = 12345u;
    for (int i = 0; i < 5000; ++i)
    {
        float x[4];
        for (float& v : x)
        {
            // A linear congruential step; the top 24 bits times 2^-24 give a value in [0, 1), then
            // mapped to [-1, 1).
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) * 5.96046448e-08f * 2.0f - 1.0f;
        }
        SvfQuad::Lanes low, high;
        quad.tick(SvfQuad::make(x[0], x[1], x[2], x[3]), low, high);
        const float lows[4] = { SvfQuad::lane<0>(low), SvfQuad::lane<1>(low), SvfQuad::lane<2>(low), SvfQuad::lane<3>(low) };
        const float highs[4] = { SvfQuad::lane<0>(high), SvfQuad::lane<1>(high), SvfQuad::lane<2>(high), SvfQuad::lane<3>(high) };
        for (int k = 0; k < 4; ++k)
        {
            const SvfSection::Outputs o = sections[k].tick(x[k]);
            // Exact equality requires the quad to perform the same float operations in the same
            // order as SvfSection::tick.
            ASSERT_EQ(lows[k], o.low) << i << " lane " << k;
            ASSERT_EQ(highs[k], o.high) << i << " lane " << k;
        }
    }
    // The copies get states of 99, so the check only passes if storeStates writes both states of
    // every lane.
    SvfSection back[4] = { sections[0], sections[1], sections[2], sections[3] };
    for (SvfSection& b : back)
        b.s1 = b.s2 = 99.0f;
    quad.storeStates(back[0], back[1], back[2], back[3]);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(back[k].s1, sections[k].s1);
        EXPECT_EQ(back[k].s2, sections[k].s2);
    }
}

TEST(OutputStage, FloorCascadeRisesThreeDecibelsAtCutoffAndSettlesAtUnity)
{
    auto engine = makePreparedEngine();
    const float sr = engine->sampleRate;
    // Each call copies the two left-channel floor sections, so measuring leaves the engine's
    // filters alone and starts from their current states.
    auto cascadeGain = [&](float f) {
        SvfSection a = engine->floorFilter[0];
        SvfSection b = engine->floorFilter[1];
        return sineGain(f, sr, [&](float x) { return b.tickHigh(a.tickHigh(x)); });
    };
    // The two high-pass sections in series give about +3 dB at 350 Hz, a peak near +4 dB somewhere
    // between 360 and 1400 Hz, unity at 8 kHz and below -40 dB at 60 Hz.
    EXPECT_NEAR(db(cascadeGain(350.0f)), 3.0f, 0.5f);
    float peak = 0.0f;
    // The sweep steps up by 3% per point, about 46 points across the range.
    for (float f = 360.0f; f < 1400.0f; f *= 1.03f)
        peak = std::fmax(peak, db(cascadeGain(f)));
    EXPECT_NEAR(peak, 4.0f, 0.5f);
    EXPECT_NEAR(db(cascadeGain(8000.0f)), 0.0f, 0.1f);
    EXPECT_LT(db(cascadeGain(60.0f)), -40.0f);
    // The right channel's sections carry the same coefficients.
    EXPECT_EQ(engine->floorFilter[2].a1, engine->floorFilter[0].a1);
    EXPECT_EQ(engine->floorFilter[3].k, 0.541f);
}

TEST(OutputStage, EchoPingPongsAtThreeQuartersOfABeat)
{
    // A short knock at the map corner (0, 0), where the echo send is full.
    EngineParams p;
    p.mapx = 0.0f;
    p.mapy = 0.0f;
    p.decay = 0.0f;
    p.dust = 0.0f;
    p.snap = 0.0f;
    p.slap = 0.0f;
    p.gate = 0.0f;
    auto engine = makePreparedEngine(p);
    // At (0, 0) the send is 0.45, the level the comment above calls full.
    ASSERT_FLOAT_EQ(engine->echoSend, 0.45f);
    engine->noteOn(69, 1.0f);

    // The test expects a delay of 17419 samples at default parameters and 48 kHz; three repeats
    // plus a window need 3 * 17419 + 4000 = 56257 rendered samples.
    const int delay = 17419;
    const std::vector<float> out = renderStereo(*engine, 3 * delay + 4000);
    // Sums squares of one channel over [from, to); channel 0 is left and 1 right, following
    // renderStereo's interleaving.
    auto energy = [&out](int from, int to, int channel) {
        double e = 0.0;
        for (int i = from; i < to; ++i)
            e += static_cast<double>(out[static_cast<size_t>(2 * i + channel)]) * out[static_cast<size_t>(2 * i + channel)];
        return e;
    };
    // Each repeat is measured over a 4000-sample window starting at a multiple of the delay.
    const int w = 4000;
    // Nothing between the knock and its first repeat.
    EXPECT_LT(energy(w, delay - 10, 0) + energy(w, delay - 10, 1), 1e-12);
    // The first repeat is on the left, the second on the right, the third on the left again.
    EXPECT_GT(energy(delay, delay + w, 0), 1e-4);
    // Below 1e-12 on the other channel shows each repeat lands on one side only.
    EXPECT_LT(energy(delay, delay + w, 1), 1e-12);
    EXPECT_GT(energy(2 * delay, 2 * delay + w, 1), 1e-7);
    EXPECT_LT(energy(2 * delay, 2 * delay + w, 0), 1e-12);
    // The thresholds drop from 1e-4 to 1e-7 to 1e-10 as each pass through the feedback loses
    // level.
    EXPECT_GT(energy(3 * delay, 3 * delay + w, 0), 1e-10);
    // Each pass loses energy.
    EXPECT_LT(energy(2 * delay, 2 * delay + w, 1), energy(delay, delay + w, 0));

    // With mapx at 1 nothing enters the line.
    p.mapx = 1.0f;
    auto dry = makePreparedEngine(p);
    // With a send of exactly zero, the line must stay all zeros after a full delay plus a window.
    EXPECT_EQ(dry->echoSend, 0.0f);
    dry->noteOn(69, 1.0f);
    renderSamples(*dry, delay + w);
    // The first 2 * echoLength entries of echoBuffer are checked.
    for (int i = 0; i < 2 * dry->echoLength; ++i)
        ASSERT_EQ(dry->echoBuffer[static_cast<size_t>(i)], 0.0f) << i;
}

TEST(OutputStage, EchoDelayGlidesAfterTempoChange)
{
    auto engine = makePreparedEngine();
    EngineParams p;
    // At tempo 62 the expected target is 34838 samples, exactly twice the starting 17419.
    p.tempo = 62.0f;
    engine->setParams(p);
    // After one sample echoDelay has moved above 17419 but by less than 100, so the change glides
    // rather than jumps.
    renderSamples(*engine, 1);
    EXPECT_GT(engine->echoDelay, 17419.0f);
    EXPECT_LT(engine->echoDelay, 17419.0f + 100.0f);
    renderSamples(*engine, 48000); // 50 time constants
    // In single precision the glide stalls once a step falls below half a unit in the last
    // place: near 34838 that leaves it within two samples of the target.
    EXPECT_NEAR(engine->echoDelay, 34838.0f, 2.0f);
}
