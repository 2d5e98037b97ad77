// The fast paths of the render loop against the plain computations they stand for: resonator
// lanes, four-lane stage arithmetic, the vector maths library, the four-lane soft clip, and a
// voice rendered in runs against the same voice rendered one sample per call.

#include "EngineTestSupport.h"
#include "Lanes4.h"
#include "ResonatorBank.h"
#include "SoftClip.h"
#include "VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// One linear congruential step; the multiply and add wrap modulo 2^32 through uint32_t arithmetic.
uint32_t nextRandom(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// Uniform in [lo, hi).
float uniform(uint32_t& seed, float lo, float hi)
{
    // The top 24 bits times 2^-24 give a fraction in [0, 1) that is exact in a float, and the
    // fraction is then scaled onto the range.
    return lo + (hi - lo) * static_cast<float>(nextRandom(seed) >> 8) * 5.96046448e-08f;
}

// Distance in representable floats between two finite values of the same sign.
int32_t ulpDistance(float a, float b)
{
    // For finite floats of one sign, the bit patterns read as integers are ordered like the
    // values, so their difference counts the steps between them. Comparing +0 with -0 is outside
    // this rule.
    int32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return ia > ib ? ia - ib : ib - ia;
}
} // namespace

TEST(ResonatorBank, LanesMatchScalarUpdatesBitForBit)
{
    uint32_t seed = 7u;
    float y1[12], y2[12], gain[12], b1[12], b2[12];
    for (int k = 0; k < 12; ++k)
    {
        y1[k] = uniform(seed, -0.5f, 0.5f);
        y2[k] = uniform(seed, -0.5f, 0.5f);
        gain[k] = uniform(seed, 0.0f, 0.3f);
        const float r = uniform(seed, 0.99f, 0.99999f);
        // b1 = 2 r cos(w) and b2 = r^2 make each mode a two-pole resonator with a radius just
        // below 1, so it rings for a long time without growing.
        b1[k] = std::cos(uniform(seed, 0.01f, 2.5f)) * 2.0f * r;
        b2[k] = r * r;
    }
    // Mode 3 is given all-zero coefficients, so it outputs 0 from then on and still has to add
    // nothing to the left sum.
    gain[3] = 0.0f; // a silent mode
    b1[3] = 0.0f;
    b2[3] = 0.0f;

    ResonatorBank bank;
    bank.loadState(y1, y2);
    bank.loadCoefficients(gain, b1, b2);
    // Plain reference: twelve separate updates, each channel summed from 0 in mode order.
    auto reference = [&](float x, float& left, float& right) {
        float out[12];
        for (int k = 0; k < 12; ++k)
        {
            const float y = (y1[k] * b1[k] + x * gain[k]) - b2[k] * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            out[k] = y;
        }
        left = 0.0f;
        right = 0.0f;
        // Modes 0..5 feed the left channel and modes 6..11 the right.
        for (int k = 0; k < 6; ++k)
            left += out[k];
        for (int k = 6; k < 12; ++k)
            right += out[k];
    };

    for (int round = 0; round < 2000; ++round)
    {
        // Batches of 1 to 4 samples. Every fifth round uses the single-sample step, so the two
        // entry points are interleaved on one shared state. Input is nonzero only every seventh
        // round, so most samples test free ringing.
        const int count = 1 + round % 4;
        float x[4];
        for (float& v : x)
            v = (round % 7 == 0) ? uniform(seed, -1.0f, 1.0f) : 0.0f;
        float left[4], right[4];
        if (round % 5 == 0)
        {
            for (int j = 0; j < count; ++j)
                bank.step(x[j], left[j], right[j]);
        }
        else
        {
            bank.stepFour(x, count, left, right);
        }
        for (int j = 0; j < count; ++j)
        {
            float l, r;
            reference(x[j], l, r);
            ASSERT_EQ(left[j], l) << round << " sample " << j;
            ASSERT_EQ(right[j], r) << round << " sample " << j;
        }
    }
    // After 2000 rounds, the stored state must equal the reference's y1 and y2, showing that the
    // lanes' state is written back to the right modes.
    float backY1[12], backY2[12];
    bank.storeState(backY1, backY2);
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(backY1[k], y1[k]) << k;
        EXPECT_EQ(backY2[k], y2[k]) << k;
    }
}

TEST(Lanes4, OperationsAndSelectsMatchScalarArithmetic)
{
    using namespace lanes4;
    const float a[4] = { 1.5f, -0.0f, 3.0e-7f, -2.25f };
    const float b[4] = { 0.1f, 0.0f, -3.0e-7f, 7.0f };
    // A flag of -1 has every bit set and selects the first argument; 0 selects the second.
    const int32_t flags[4] = { -1, 0, -1, 0 };
    float out[4];

    // The reference computes mul, then sub, then add in the same order, so equality is exact.
    store(out, add(mul(load(a), load(b)), sub(load(b), load(a))));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(out[k], a[k] * b[k] + (b[k] - a[k])) << k;

    // A lane the mask leaves out keeps its value exactly, the sign of zero included.
    store(out, select(mask(flags), add(load(a), splat(1.0f)), load(a)));
    for (int k = 0; k < 4; ++k)
    {
        const float expected = flags[k] != 0 ? a[k] + 1.0f : a[k];
        // The sign is checked apart from the value, because -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(std::signbit(out[k]), std::signbit(expected)) << k;
        EXPECT_EQ(out[k], expected) << k;
    }

    store(out, abs(load(a)));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(out[k], std::fabs(a[k])) << k;
    // Lane 0: 1.5 < 0.1 is false. Lane 1: -0 < 0 is false. Lane 2: 3e-7 < -3e-7 is false. Only
    // lane 3 sets its bit, giving 0b1000.
    EXPECT_EQ(lessBits(load(a), load(b)), 0b1000); // only -2.25 < 7; -0 is not below 0
    EXPECT_TRUE(any(mask(flags)));
    const int32_t none[4] = { 0, 0, 0, 0 };
    EXPECT_FALSE(any(mask(none)));
}

TEST(VectorMath, AgreesWithTheScalarFunctionsLaneByLane)
{
    // Sines over the arguments the voices use (phases up to 2 pi, FM arguments past 12),
    // cosines over the resonator angles, tangents over the clip's range.
    uint32_t seed = 99u;
    int32_t worstSin = 0, worstCos = 0, worstTanh = 0;
    for (int round = 0; round < 20000; ++round)
    {
        alignas(32) float in[8];
        for (float& v : in)
            v = uniform(seed, -1.0f, 13.0f);
        alignas(32) float s8[8], s4[8], c8[8], c4[8];
        // The eight-lane and two four-lane calls see the same arguments, so this checks that the
        // two widths agree within 2.5e-7.
        vectormath::sin8(in, s8);
        vectormath::sin4(in, s4);
        vectormath::sin4(in + 4, s4 + 4);
        for (float& v : in)
            v = uniform(seed, 0.0f, 3.1415927f);
        vectormath::cos8(in, c8);
        vectormath::cos4(in, c4);
        vectormath::cos4(in + 4, c4 + 4);
        for (int k = 0; k < 8; ++k)
        {
            ASSERT_LE(std::fabs(s8[k] - s4[k]), 2.5e-7f) << round;
            ASSERT_LE(std::fabs(c8[k] - c4[k]), 2.5e-7f) << round;
        }
        alignas(16) float clipIn[4], t4[4];
        for (float& v : clipIn)
            v = uniform(seed, -0.5f, 20.0f);
        vectormath::tanh4(clipIn, t4);
        for (int k = 0; k < 4; ++k)
        {
            const float t = std::tanh(clipIn[k]);
            ASSERT_LE(std::fabs(t4[k] - t), 2.5e-7f) << clipIn[k];
            // Near 0 the relative error blows up, so the ulp count is taken only where |tanh|
            // exceeds 1e-3.
            if (std::fabs(t) > 1e-3f)
                worstTanh = std::max(worstTanh, ulpDistance(t4[k], t));
        }
        // Relative agreement where the value is not near a zero of the function.
        alignas(32) float check[8];
        for (int k = 0; k < 8; ++k)
            check[k] = uniform(seed, 0.05f, 3.0f);
        vectormath::sin8(check, s8);
        vectormath::cos8(check, c8);
        for (int k = 0; k < 8; ++k)
        {
            worstSin = std::max(worstSin, ulpDistance(s8[k], std::sin(check[k])));
            // Cosine is compared only below 1.5, where it is still positive and well away from its
            // zero near pi/2.
            if (check[k] < 1.5f)
                worstCos = std::max(worstCos, ulpDistance(c8[k], std::cos(check[k])));
        }
    }
    EXPECT_LE(worstSin, 4);
    EXPECT_LE(worstCos, 4);
    EXPECT_LE(worstTanh, 4);

    // A lane's result depends on its own argument only: the same value gives the same result
    // in every lane, which is what keeps two channels of equal frequency identical.
    alignas(32) float same[8], out[8];
    for (float& v : same)
        v = 1.2345678f;
    vectormath::sin8(same, out);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(out[k], out[0]) << k;
    // The odd lanes hold the same argument while their neighbours hold different ones, so the odd
    // lanes must still agree exactly.
    alignas(32) float mixed[8] = { 0.0f, 1.2345678f, 9.0f, 1.2345678f, -3.0f, 1.2345678f, 0.5f, 1.2345678f };
    vectormath::sin8(mixed, out);
    for (int k = 1; k < 8; k += 2)
        EXPECT_EQ(out[k], out[1]) << k;
    // sin of 0 must be exactly 0, not a tiny residue.
    EXPECT_EQ(out[0], 0.0f);

    // The quarter turn of a one-sample contact pulse is exactly 1.
    for (float& v : same)
        v = 0.5f * 3.1415927f;
    vectormath::sin8(same, out);
    // 0.5f * 3.1415927f is the single-sample pulse's argument, and its sine must be exactly 1 so
    // that such a pulse equals contactAmp.
    EXPECT_EQ(out[0], 1.0f);
}

TEST(SoftClip, FourLanesFollowTheScalarCurve)
{
    struct Case
    {
        float in;
        float out;
    };
    const Case stated[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.7f, 0.7f }, { -0.7f, -0.7f }, { 1.0f, 0.92848f },
        { -1.0f, -0.92848f }, { 2.0f, 0.99990f }, { 0.9f, 0.87483f },
    };
    for (const Case& c : stated)
    {
        // Lane 2 holds the negated input, so its output must be exactly the negated output; lane
        // 3's 0.25 lies in the pass-through band and must come out unchanged.
        float in[4] = { c.in, 0.0f, -c.in, 0.25f };
        float out[4];
        softClip4(in, out);
        EXPECT_NEAR(out[0], c.out, 5e-6f) << c.in;
        EXPECT_EQ(out[2], -out[0]) << c.in;
        EXPECT_EQ(out[3], 0.25f);
    }

    uint32_t seed = 5u;
    for (int round = 0; round < 20000; ++round)
    {
        float in[4], out[4];
        for (float& v : in)
            v = uniform(seed, -3.0f, 3.0f);
        softClip4(in, out);
        for (int k = 0; k < 4; ++k)
        {
            // Up to 0.7 in magnitude the clip is the identity, bit for bit; beyond that the
            // four-lane result may drift up to 2.5e-7 from the scalar curve.
            if (std::fabs(in[k]) <= 0.7f)
            {
                ASSERT_EQ(out[k], in[k]) << in[k]; // passes untouched
            }
            else
            {
                ASSERT_NEAR(out[k], softClip(in[k]), 2.5e-7f) << in[k];
            }
        }
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The extremes: a very large value must stay within 1 without overshooting, NaN must pass
    // through as NaN, and -0.0 must keep its sign.
    float extreme[4] = { 1e30f, -1e30f, nan, -0.0f };
    float out[4];
    softClip4(extreme, out);
    EXPECT_LE(out[0], 1.0f);
    EXPECT_GE(out[1], -1.0f);
    EXPECT_GT(out[0], 0.9999f);
    EXPECT_TRUE(std::isnan(out[2]));
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_TRUE(std::signbit(out[3]));
}

namespace
{
// Every member a sample of the voice changes, compared exactly.
void expectSameVoice(const Voice& a, const Voice& b, const char* what)
{
    // Failures are tagged with the case name. The arrays are compared with memcmp, so even a -0
    // versus +0 or NaN bit difference counts as a mismatch.
    SCOPED_TRACE(what);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.releaseGain, b.releaseGain);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.quietRun, b.quietRun);
    EXPECT_EQ(a.bouncesLeft, b.bouncesLeft);
    EXPECT_EQ(a.bounceSpacing, b.bounceSpacing);
    EXPECT_EQ(a.bounceStart, b.bounceStart);
    EXPECT_EQ(a.bounceGain, b.bounceGain);
    EXPECT_EQ(a.thumpAmp, b.thumpAmp);
    EXPECT_EQ(a.thumpPhase, b.thumpPhase);
    EXPECT_EQ(a.thumpGlide, b.thumpGlide);
    EXPECT_EQ(std::memcmp(a.y1, b.y1, sizeof a.y1), 0);
    EXPECT_EQ(std::memcmp(a.y2, b.y2, sizeof a.y2), 0);
    EXPECT_EQ(std::memcmp(a.gain, b.gain, sizeof a.gain), 0);
    EXPECT_EQ(std::memcmp(a.b1, b.b1, sizeof a.b1), 0);
    EXPECT_EQ(std::memcmp(a.b2, b.b2, sizeof a.b2), 0);
    EXPECT_EQ(a.dropEnv, b.dropEnv);
    EXPECT_EQ(a.dropCountdown, b.dropCountdown);
    EXPECT_EQ(a.fmCarrierPhase, b.fmCarrierPhase);
    EXPECT_EQ(a.fmModPhase, b.fmModPhase);
    EXPECT_EQ(a.fmIndex, b.fmIndex);
    EXPECT_EQ(a.fmAmp, b.fmAmp);
    EXPECT_EQ(a.dustFilter.s1, b.dustFilter.s1);
    EXPECT_EQ(a.dustFilter.s2, b.dustFilter.s2);
    EXPECT_EQ(a.swellFilter.s1, b.swellFilter.s1);
    EXPECT_EQ(a.swellFilter.s2, b.swellFilter.s2);
    EXPECT_EQ(std::memcmp(a.combL, b.combL, sizeof a.combL), 0);
    EXPECT_EQ(std::memcmp(a.combR, b.combR, sizeof a.combR), 0);
    EXPECT_EQ(a.combPosL, b.combPosL);
    EXPECT_EQ(a.combPosR, b.combPosR);
    EXPECT_EQ(a.combLpL, b.combLpL);
    EXPECT_EQ(a.combLpR, b.combLpR);
    EXPECT_EQ(a.rng, b.rng);
}
} // namespace

TEST(VoiceRun, RunsLeaveTheVoiceAsSingleSamplesDo)
{
    struct Case
    {
        const char* what;
        float mapx;
        float mapy;
        int exciter;
        float snap;
        float velocity;
        int startAge;     // the voice is moved forward to this age before the comparison
        float releaseStep; // > 0: the voice fades out during the comparison
        int samples;
    };
    // The fade cases end within the window: 1/96 per sample is 96 samples, and 1/48 is about 48.
    // Velocity 0 ends through the quiet test. Age 143950 plus 120 samples crosses the 144000 age
    // limit.
    const Case cases[] = {
        { "every stage, pitch drop and noise", 0.5f, 0.7f, 0, 1.0f, 1.0f, 0, 0.0f, 4000 },
        { "bounces (STUDS) and dust", 0.9f, 0.1f, 8, 0.3f, 0.8f, 0, 0.0f, 6000 },
        { "comb and swell in the corner", 1.0f, 1.0f, 3, 0.6f, 0.9f, 0, 0.0f, 3500 },
        { "fade ending inside a run", 0.5f, 0.7f, 0, 1.0f, 1.0f, 0, 1.0f / 96.0f, 300 },
        { "fade of 1 ms from the middle", 0.3f, 0.4f, 0, 0.5f, 1.0f, 900, 1.0f / 48.0f, 200 },
        { "silent voice ending by the quiet test", 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0.0f, 3200 },
        { "age limit", 0.5f, 0.7f, 0, 0.0f, 1.0f, 143950, 0.0f, 120 },
    };
    for (const Case& c : cases)
    {
        EngineParams p;
        p.mapx = c.mapx;
        p.mapy = c.mapy;
        p.exciter = c.exciter;
        p.hammer = 1.0f;
        p.snap = c.snap;
        p.thump = 1.0f;
        p.dust = 1.0f;
        p.lr = 0.7f;
        auto engine = makePreparedEngine(p);
        engine->strike(57, c.velocity);
        Voice& v = engine->voiceSlots[0];
        if (c.startAge > 0)
        {
            // Run the voice forward one sample at a time, keeping it alive.
            float l = 0.0f, r = 0.0f;
            // Per-sample rendering stops at age 900. Larger starting ages are then set directly
            // instead of being rendered to.
            while (v.age < c.startAge && v.age < 900)
                v.renderVoice(*engine, l, r);
            if (v.age < c.startAge)
            {
                // When the age is jumped forward, a thump that never decays keeps the voice
                // audible, so it reaches the age limit instead of ending by the quiet test.
                v.age = c.startAge;
                v.thumpAmp = 0.5f;
                v.thumpDecay = 1.0f;
            }
        }
        if (c.releaseStep > 0.0f)
        {
            v.releasing = 1;
            v.releaseStep = c.releaseStep;
        }
        ASSERT_TRUE(v.active) << c.what;

        // Both renderers start from copies of the same voice, so any difference comes from the run
        // path.
        auto single = std::make_unique<Voice>(v);
        auto runs = std::make_unique<Voice>(v);
        std::vector<float> singleL(static_cast<size_t>(c.samples), 0.0f), singleR(singleL);
        std::vector<float> runL(singleL), runR(singleL);
        // The sums already hold something, as they do when other voices have added first.
        for (int i = 0; i < c.samples; ++i)
        {
            singleL[static_cast<size_t>(i)] = runL[static_cast<size_t>(i)] = 0.001f * static_cast<float>(i % 7);
            singleR[static_cast<size_t>(i)] = runR[static_cast<size_t>(i)] = -0.002f * static_cast<float>(i % 5);
        }

        int rendered = 0;
        // The single-sample side stops at the sample where the voice ends, leaving later outputs
        // untouched.
        for (int i = 0; i < c.samples && single->active; ++i, ++rendered)
            single->renderVoice(*engine, singleL[static_cast<size_t>(i)], singleR[static_cast<size_t>(i)]);
        // Runs of varied lengths, as strikes and kicks cut them in the engine.
        const int lengths[] = { 1, 13, 256, 7, 2, 64, 3, 100, 5, 31 };
        for (int done = 0, k = 0; done < c.samples && runs->active; ++k)
        {
            int length = lengths[k % 10];
            if (length > c.samples - done)
                length = c.samples - done;
            // A run may go past the sample where the voice ends. The exact buffer comparison then
            // requires that the run adds nothing after that point.
            runs->renderVoiceRun(*engine, runL.data() + done, runR.data() + done, length);
            done += length;
        }

        EXPECT_EQ(std::memcmp(singleL.data(), runL.data(), singleL.size() * sizeof(float)), 0) << c.what;
        EXPECT_EQ(std::memcmp(singleR.data(), runR.data(), singleR.size() * sizeof(float)), 0) << c.what;
        expectSameVoice(*single, *runs, c.what);
        // The voice must end in every case that fades, has velocity 0, or starts near the age
        // limit; the other cases may still be sounding.
        const bool shouldEnd = c.releaseStep > 0.0f || c.velocity == 0.0f || c.startAge > 100000;
        if (shouldEnd)
        {
            EXPECT_FALSE(single->active) << c.what << ": the case should see the voice end";
        }
        EXPECT_GT(rendered, 0);
    }
}
