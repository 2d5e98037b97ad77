#include "EngineTestSupport.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Slap, chaos and swing all 0: hits strike as soon as the ghost gate allows.
EngineParams immediateParams()
{
    EngineParams p;
    p.mapx = 0.0f;
    p.mapy = 0.0f;
    p.slap = 0.0f;
    p.gate = 0.0f;
    return p;
}

// Renders one sample at a time until the strike count moves; returns the sample index, or -1.
int samplesUntilStrike(KnockEngine& engine, int limit)
{
    const uint32_t before = engine.strikeSerial;
    float l, r;
    for (int i = 0; i < limit; ++i)
    {
        engine.render(&l, &r, 1, nullptr, nullptr);
        if (engine.strikeSerial != before)
            return i;
    }
    return -1;
}
} // namespace

TEST(HitScheduling, KickNoteKicksWithoutDrawingCountingOrQueueing)
{
    auto engine = makePreparedEngine(immediateParams());
    engine->strike(60, 1.0f);
    engine->noteOn(62, 1.0f);
    ASSERT_EQ(engine->queueCount, 1);
    const uint32_t rng = engine->rng;
    const float chaos = engine->chaos;

    for (float velocity : { 1.0f, 0.0f }) // the kick note kicks whatever its velocity
    {
        engine->samplesSinceKick = 500;
        engine->noteOn(36, velocity);
        EXPECT_EQ(engine->samplesSinceKick, 0);
        EXPECT_EQ(engine->rng, rng);
        EXPECT_EQ(engine->chaos, chaos);
        EXPECT_EQ(engine->hitCount, 1);
        EXPECT_EQ(engine->queueCount, 1); // waiting hits stay and meet the gate
    }
    const Voice& v = engine->voiceSlots[0];
    EXPECT_TRUE(v.releasing);
    EXPECT_FLOAT_EQ(v.releaseStep, 1.0f / 96.0f);

    // The kick note follows the parameter.
    EngineParams p = immediateParams();
    p.kicknote = 40;
    engine->setParams(p);
    engine->noteOn(36, 1.0f);
    EXPECT_EQ(engine->hitCount, 2);
    EXPECT_EQ(engine->queueCount, 2);
}

TEST(HitScheduling, DensityDrawIsConsumedForEveryAudibleNote)
{
    struct Case
    {
        float density;
        int expectedHits;
    };
    for (const Case c : { Case { 0.0f, 0 }, Case { 1.0f, 40 } })
    {
        EngineParams p = immediateParams();
        p.density = c.density;
        p.slap = 1.0f;
        auto engine = makePreparedEngine(p);
        uint32_t reference = engine->rng;
        for (int i = 0; i < 40; ++i)
        {
            engine->noteOn(60 + (i % 12), 0.8f);
            randomDraw(reference);
        }
        engine->noteOn(61, 0.0f); // velocity 0: no draw
        engine->noteOn(61, -1.0f);
        EXPECT_EQ(engine->rng, reference) << c.density;
        EXPECT_EQ(engine->hitCount, c.expectedHits) << c.density;
        EXPECT_EQ(engine->queueCount, c.expectedHits) << c.density;
    }

    // In between, the draw decides: density 0.5 keeps roughly half.
    EngineParams p = immediateParams();
    p.density = 0.5f;
    p.slap = 1.0f;
    auto engine = makePreparedEngine(p);
    uint32_t reference = engine->rng;
    int expected = 0;
    for (int i = 0; i < 60; ++i)
    {
        engine->noteOn(70, 1.0f);
        expected += randomDraw(reference) < 0.5f ? 1 : 0;
    }
    EXPECT_EQ(engine->hitCount, expected);
    EXPECT_GT(expected, 15);
    EXPECT_LT(expected, 45);
}

TEST(HitScheduling, FullQueueDropsTheNewHitButCountsIt)
{
    EngineParams p;
    p.slap = 1.0f; // 30 ms: nothing falls due while the queue fills
    auto engine = makePreparedEngine(p);
    for (int i = 0; i < 64; ++i)
        engine->noteOn(60, 1.0f);
    ASSERT_EQ(engine->queueCount, 64);
    const PendingHit last = engine->queue[63];

    const float chaosBefore = engine->chaos;
    engine->noteOn(72, 1.0f);
    EXPECT_EQ(engine->hitCount, 65);
    EXPECT_EQ(engine->queueCount, 64);
    EXPECT_NE(engine->chaos, chaosBefore);
    EXPECT_EQ(engine->queue[63].note, last.note);
    for (const PendingHit& h : engine->queue)
        EXPECT_NE(h.note, 72);

    // Once an entry has struck there is room again.
    const int first = samplesUntilStrike(*engine, 48000);
    ASSERT_GE(first, 0);
    EXPECT_LT(engine->queueCount, 64);
    engine->noteOn(73, 1.0f);
    EXPECT_EQ(engine->queue[engine->queueCount - 1].note, 73);
}

TEST(HitScheduling, DelayTermsFollowTheMapPoint)
{
    struct Case
    {
        float mapx, mapy, slap;
        int firstWait, secondWait; // the second accepted hit swings
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0, 0 },
        { 0.0f, 0.0f, 0.5f, 720, 720 },   // 15 ms of slap
        { 0.0f, 1.0f, 0.0f, 0, 672 },     // 14 ms of swing on the second hit
        // At (1, 1) chaos and swing vanish and the delay is 0.4 of the slap; in single precision
        // 1 - 0.6 is 0.39999998, so 12 ms lands just below 576 samples.
        { 1.0f, 1.0f, 1.0f, 575, 575 },
    };
    for (const Case& c : cases)
    {
        EngineParams p;
        p.mapx = c.mapx;
        p.mapy = c.mapy;
        p.slap = c.slap;
        auto engine = makePreparedEngine(p);
        engine->noteOn(60, 1.0f);
        engine->noteOn(60, 1.0f);
        EXPECT_EQ(engine->queue[0].wait, c.firstWait) << c.mapx << "," << c.mapy;
        EXPECT_EQ(engine->queue[1].wait, c.secondWait) << c.mapx << "," << c.mapy;
    }

    // Toward (1, 0) the chaos term adds up to 18 ms, following the logistic map.
    EngineParams p;
    p.mapx = 1.0f;
    p.mapy = 0.0f;
    p.slap = 0.0f;
    auto engine = makePreparedEngine(p);
    const float chaos = (1.0f - engine->chaos) * (engine->chaos * 3.91f);
    engine->noteOn(60, 1.0f);
    EXPECT_EQ(engine->chaos, chaos);
    EXPECT_EQ(engine->queue[0].wait, static_cast<int>(1.0f * 18.0f * chaos * 0.001f * 48000.0f));
}

TEST(HitScheduling, ChaosLeavingTheOpenIntervalRestarts)
{
    auto engine = makePreparedEngine(immediateParams());
    engine->chaos = 0.5f; // 3.91 * 0.25 = 0.9775: stays
    engine->noteOn(60, 1.0f);
    EXPECT_FLOAT_EQ(engine->chaos, 0.9775f);
    engine->chaos = 0.99999f; // maps to about 0.00004: forced back
    engine->noteOn(60, 1.0f);
    EXPECT_EQ(engine->chaos, 0.37f);
}

TEST(HitScheduling, HitStrikesMaxOfWaitAndOneMinusOneSamplesAfterItsEvent)
{
    struct Case
    {
        float slap;
        int expectedIndex;
    };
    for (const Case c : { Case { 0.0f, 0 }, Case { 0.5f, 719 } })
    {
        EngineParams p = immediateParams();
        p.slap = c.slap;
        auto engine = makePreparedEngine(p);
        engine->noteOn(60, 1.0f);
        EXPECT_EQ(samplesUntilStrike(*engine, 2000), c.expectedIndex) << c.slap;
        EXPECT_EQ(engine->queueCount, 0);
        EXPECT_EQ(activeVoices(*engine), 1);
    }
}

TEST(HitScheduling, GhostGateHoldsDueHitsUntilItOpens)
{
    struct Case
    {
        double rate;
        int gateSamples;
    };
    for (const Case c : { Case { 48000.0, 2016 }, Case { 44100.0, 1852 } })
    {
        EngineParams p = immediateParams();
        p.gate = 0.35f;
        p.slap = 100.0f / (30.0f * 0.001f * static_cast<float>(c.rate)) + 1e-4f; // due 100 samples later
        auto engine = makePreparedEngine(p, c.rate);
        EXPECT_EQ(engine->gateSamplesTarget(), c.gateSamples);

        engine->noteOn(60, 1.0f);
        ASSERT_EQ(engine->queue[0].wait, 100);
        engine->kick();
        // The sample in which samplesSinceKick reaches the gate length is the strike sample.
        EXPECT_EQ(samplesUntilStrike(*engine, 10000), c.gateSamples - 1) << c.rate;
        EXPECT_EQ(engine->samplesSinceKick, c.gateSamples);
    }
}

TEST(HitScheduling, GhostGateRestartsWithEachKickAndReleaseAllLeavesItOpen)
{
    EngineParams p = immediateParams();
    p.gate = 0.35f;
    auto engine = makePreparedEngine(p);
    engine->kick();
    engine->noteOn(60, 1.0f); // due at once, held
    renderSamples(*engine, 1000);
    EXPECT_EQ(engine->strikeSerial, 0u);
    engine->noteOn(36, 1.0f); // a second kick restarts the gate
    EXPECT_EQ(samplesUntilStrike(*engine, 5000), 2015);

    // releaseAll drops what waits but does not close the gate.
    engine->noteOn(60, 1.0f);
    engine->noteOn(62, 1.0f);
    engine->releaseAll();
    EXPECT_EQ(engine->queueCount, 0);
    for (const Voice& v : engine->voiceSlots)
    {
        EXPECT_TRUE(!v.active || v.releasing);
    }
    engine->noteOn(64, 1.0f);
    EXPECT_EQ(samplesUntilStrike(*engine, 10), 0);

    // With gate 0 nothing is held even right after a kick.
    engine->setParams(immediateParams());
    engine->kick();
    engine->noteOn(65, 1.0f);
    EXPECT_EQ(samplesUntilStrike(*engine, 10), 0);
}

TEST(HitScheduling, DueHitsStrikeInSlotOrderAndMovedEntriesAreCountedOnce)
{
    auto engine = makePreparedEngine(immediateParams());
    // Entry 0 is due now, entry 1 in 3 samples, entry 2 now: 0 strikes, 2 moves into slot 0
    // and is counted down in the same pass, so both due hits strike in the first sample.
    engine->queue[0] = PendingHit { 1, 60, 1.0f };
    engine->queue[1] = PendingHit { 4, 62, 1.0f };
    engine->queue[2] = PendingHit { 1, 64, 1.0f };
    engine->queueCount = 3;
    renderSamples(*engine, 1);
    EXPECT_EQ(engine->strikeSerial, 2u);
    ASSERT_EQ(engine->queueCount, 1);
    EXPECT_EQ(engine->queue[0].note, 62);
    EXPECT_EQ(engine->queue[0].wait, 3);
    // Slot order: note 60 struck first and took slot 0.
    EXPECT_EQ(engine->voiceSlots[0].serial, 1u);
    EXPECT_NEAR(engine->voiceSlots[0].modeFreq[0], 523.25f, 0.5f); // note 60 one octave up
    renderSamples(*engine, 3);
    EXPECT_EQ(engine->strikeSerial, 3u);
}

TEST(SidechainDetector, FiresOnceThenSleepsForTheHoldOff)
{
    auto engine = makePreparedEngine();
    float l, r;
    const float one = 1.0f, zero = 0.0f;
    engine->render(&l, &r, 1, &one, nullptr);
    EXPECT_EQ(engine->samplesSinceKick, 1); // fired in this very sample
    EXPECT_EQ(engine->kickHoldoff, 3840);

    for (int i = 0; i < 3839; ++i)
        engine->render(&l, &r, 1, &zero, nullptr);
    // A fresh transient at the last sample of the hold-off does not fire...
    engine->scFast = engine->scSlow = 0.0f;
    engine->render(&l, &r, 1, &one, nullptr);
    EXPECT_EQ(engine->samplesSinceKick, 3841);
    // ...the next sample, 3841 after the first kick, does.
    engine->scFast = engine->scSlow = 0.0f;
    engine->render(&l, &r, 1, &one, nullptr);
    EXPECT_EQ(engine->samplesSinceKick, 1);
}

TEST(SidechainDetector, BurstsOfTransientsFireAtMostOncePer3841Samples)
{
    auto engine = makePreparedEngine();
    const int n = 48000 * 2;
    std::vector<float> sc(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i)
        if (i % 700 < 40)
            sc[static_cast<size_t>(i)] = (i % 2 == 0) ? 0.9f : -0.9f;

    std::vector<int> fires;
    float l, r;
    for (int i = 0; i < n; ++i)
    {
        engine->render(&l, &r, 1, &sc[static_cast<size_t>(i)], &sc[static_cast<size_t>(i)]);
        if (engine->samplesSinceKick == 1)
            fires.push_back(i);
    }
    ASSERT_GE(fires.size(), 3u);
    for (size_t k = 1; k < fires.size(); ++k)
        EXPECT_GE(fires[k] - fires[k - 1], 3841);
}

TEST(SidechainDetector, MonoUsesLeftForBothAndMissingLeftSwitchesItOff)
{
    // A step of 0.03: as mono it averages 0.03 and fires; with a silent right it averages
    // 0.015, below the 0.02 floor.
    const int n = 2000;
    std::vector<float> step(static_cast<size_t>(n), 0.03f), silence(static_cast<size_t>(n), 0.0f);
    std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));

    auto mono = makePreparedEngine();
    mono->render(l.data(), r.data(), n, step.data(), nullptr);
    EXPECT_LT(mono->samplesSinceKick, n);

    auto stereo = makePreparedEngine();
    stereo->render(l.data(), r.data(), n, step.data(), silence.data());
    EXPECT_EQ(stereo->samplesSinceKick, 1 << 30);
    EXPECT_GT(stereo->scFast, 0.0f);

    auto off = makePreparedEngine();
    off->scFast = 0.5f;
    off->kickHoldoff = 7;
    off->render(l.data(), r.data(), n, nullptr, step.data());
    EXPECT_EQ(off->samplesSinceKick, 1 << 30);
    EXPECT_EQ(off->scFast, 0.5f);
    EXPECT_EQ(off->kickHoldoff, 7);
}

TEST(SidechainDetector, KickFromSidechainReleasesVoices)
{
    auto engine = makePreparedEngine(immediateParams());
    engine->strike(60, 1.0f);
    engine->strike(67, 1.0f);
    std::vector<float> sc(200, 0.0f);
    sc[100] = 1.0f;
    std::vector<float> l(200), r(200);
    engine->render(l.data(), r.data(), 200, sc.data(), nullptr);
    EXPECT_EQ(engine->samplesSinceKick, 100);
    // 2 ms releases: both voices end 96 samples after the kick.
    EXPECT_EQ(activeVoices(*engine), 0);
}

TEST(SamplesSinceKick, SaturatesAtTwoToTheThirty)
{
    auto engine = makePreparedEngine();
    engine->samplesSinceKick = (1 << 30) - 2;
    renderSamples(*engine, 5);
    EXPECT_EQ(engine->samplesSinceKick, 1 << 30);
}
