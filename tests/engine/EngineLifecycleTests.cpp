/*
 * Checks KnockEngine's seeding, the state it holds when constructed, how render behaves before
 * prepare, what prepare sets up, how parameter changes are picked up, and what reset clears. The
 * tests read engine fields directly and compare them with pinned values. A parameter set through
 * setParams reaches derived state such as floorCutoff and the floor filter coefficients only once
 * render runs, even for zero samples. Reseeding happens only when the seed changes, and neither
 * reset nor prepare sets the strike serial back.
 */
#include "EngineTestSupport.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// chaos is fmod(seed × 0.618034, 1) × 0.8 + 0.1; for 4471 the product is about 2763.23, giving
// about 0.284, and seed 0 gives 0.1.
TEST(EngineRandom, ReseedWithDefaultSeedGivesKnownState)
{
    KnockEngine engine;
    engine.reseed(4471);
    EXPECT_EQ(engine.rng, 0xB7F7718Au);
    EXPECT_FLOAT_EQ(engine.chaos, 0.283984393f);
    EXPECT_FLOAT_EQ(engine.strikePhase, 0.974914551f);
    EXPECT_FLOAT_EQ(randomDraw(engine.rng), 0.378993034f);

    engine.reseed(0);
    EXPECT_FLOAT_EQ(engine.chaos, 0.1f);
    EXPECT_EQ(engine.strikePhase, 0.0f);
}

// seedState must never return 0, and randomDraw must stay in [0, 1) over a long run.
TEST(EngineRandom, SeedStateIsNeverZeroAndDrawStaysBelowOne)
{
    // Every seed maps to a usable xorshift state (0 would stick at 0 forever).
    for (uint32_t s : { 0u, 1u, 0x61C88647u, 0xFFFFFFFFu, 4471u })
        EXPECT_NE(seedState(s), 0u) << s;

    uint32_t state = 0xFFFFFFFFu; // a step from here gives the largest top bits soon
    for (int i = 0; i < 100000; ++i)
    {
        const float d = randomDraw(state);
        ASSERT_GE(d, 0.0f);
        ASSERT_LT(d, 1.0f);
    }
}

// For -3, fmod gives -0.854102, so chaos is about -0.583; the state is seeded from -3 cast to
// uint32_t, which wraps it.
TEST(EngineRandom, NegativeSeedTakesTruncatedRemainder)
{
    KnockEngine engine;
    engine.reseed(-3);
    // fmod keeps the dividend's sign: -3 * 0.618034 = -1.854102 -> -0.854102.
    EXPECT_NEAR(engine.chaos, std::fmod(-3.0f * 0.618034f, 1.0f) * 0.8f + 0.1f, 1e-7f);
    EXPECT_LT(engine.strikePhase, 0.0f);
    EXPECT_EQ(engine.rng, seedState(static_cast<uint32_t>(-3)));
}

// The constructed state before prepare: no echo buffer, zero echo length, and no active voices.
TEST(EngineLifecycle, ConstructedEngineHoldsDefaults)
{
    KnockEngine engine;
    EXPECT_EQ(engine.sampleRate, 48000.0f);
    EXPECT_EQ(engine.params.seed, 4471);
    EXPECT_EQ(engine.params.kicknote, 36);
    EXPECT_FLOAT_EQ(engine.params.floor, 350.0f);
    EXPECT_EQ(engine.rng, 0x9E3779B9u);
    EXPECT_FLOAT_EQ(engine.chaos, 0.37f);
    EXPECT_EQ(engine.samplesSinceKick, 1 << 30);
    EXPECT_EQ(engine.echoBuffer, nullptr);
    EXPECT_EQ(engine.echoLength, 0);
    EXPECT_EQ(engine.echoDelay, 1.0f);
    EXPECT_EQ(activeVoices(engine), 0);
}

// The 7.0 fill proves render writes zeros. The queue wait, rng, sidechain follower and kick
// counter must all stay as they were, even with a sidechain of 1.0.
TEST(EngineLifecycle, RenderBeforePrepareIsSilentAndChangesNothing)
{
    auto engine = std::make_unique<KnockEngine>();
    engine->noteOn(60, 1.0f); // queued with the constructed rate, waits for audio
    ASSERT_EQ(engine->queueCount, 1);
    const uint32_t rngBefore = engine->rng;
    const int waitBefore = engine->queue[0].wait;

    float left[64], right[64];
    std::fill(std::begin(left), std::end(left), 7.0f);
    std::fill(std::begin(right), std::end(right), 7.0f);
    float sidechain[64];
    std::fill(std::begin(sidechain), std::end(sidechain), 1.0f);
    engine->render(left, right, 64, sidechain, nullptr);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(left[i], 0.0f);
        EXPECT_EQ(right[i], 0.0f);
    }
    EXPECT_EQ(engine->queueCount, 1);
    EXPECT_EQ(engine->queue[0].wait, waitBefore);
    EXPECT_EQ(engine->rng, rngBefore);
    EXPECT_EQ(engine->scFast, 0.0f);
    EXPECT_EQ(engine->samplesSinceKick, 1 << 30);
    EXPECT_EQ(activeVoices(*engine), 0);
}

// Echo line length scales with the sample rate, and the smoothing and sidechain constants
// correspond to 960, 24 and 7200 samples, which at 48 kHz are 20 ms, 0.5 ms and 150 ms.
TEST(EngineLifecycle, PrepareSizesEchoLineAndStartsEchoAtTargets)
{
    struct Case
    {
        double rate;
        int echoLength;
    };
    for (const Case c : { Case { 48000.0, 100803 }, Case { 44100.0, 92613 } })
    {
        auto engine = makePreparedEngine(EngineParams {}, c.rate);
        EXPECT_EQ(engine->echoLength, c.echoLength) << c.rate;
        ASSERT_NE(engine->echoBuffer, nullptr);
    }

    auto engine = makePreparedEngine();
    EXPECT_EQ(engine->echoDelay, 17419.0f);
    // Default map point (0.32, 0.62): (1 - 0.62)(1 - 0.32) 0.45.
    EXPECT_FLOAT_EQ(engine->echoSend, (1.0f - 0.62f) * (1.0f - 0.32f) * 0.45f);
    EXPECT_EQ(engine->floorCutoff, 350.0f);
    EXPECT_FLOAT_EQ(engine->echoSmooth, std::exp(-1.0f / 960.0f));
    EXPECT_FLOAT_EQ(engine->scFastAttack, std::exp(-1.0f / 24.0f));
    EXPECT_FLOAT_EQ(engine->scSlowRelease, std::exp(-1.0f / 7200.0f));
}

// At 40 bpm the delay is 60 / 40 × 0.75 × 48000 = 54000 samples, and at 240 bpm it is 9000; the
// delay starts at its target with no glide.
TEST(EngineLifecycle, EchoDelayTargetFollowsClampedTempo)
{
    struct Case
    {
        float tempo;
        float expectedDelay;
    };
    // 60 / t * 0.75 * 48000, t held to 40..240; a NaN tempo takes the upper bound.
    const Case cases[] = {
        { 124.0f, 17419.0f }, { 40.0f, 54000.0f }, { 10.0f, 54000.0f }, { 240.0f, 9000.0f },
        { 1000.0f, 9000.0f }, { std::numeric_limits<float>::quiet_NaN(), 9000.0f },
    };
    for (const Case& c : cases)
    {
        EngineParams p;
        p.tempo = c.tempo;
        auto engine = makePreparedEngine(p);
        EXPECT_EQ(engine->delayTargetValue(), c.expectedDelay) << c.tempo;
        EXPECT_EQ(engine->echoDelay, c.expectedDelay) << c.tempo;
    }
}

// The cutoff is held to 30..1000 Hz, and NaN becomes 1000. The late path must reach the same
// cutoff and coefficients as setting the floor before prepare.
TEST(EngineLifecycle, FloorCutoffClampsAndUpdatesOnlyOnChange)
{
    struct Case
    {
        float floor;
        float cutoff;
    };
    const Case cases[] = {
        { 350.0f, 350.0f }, { 20.0f, 30.0f }, { 5000.0f, 1000.0f }, { 1000.0f, 1000.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1000.0f },
    };
    for (const Case& c : cases)
    {
        EngineParams p;
        p.floor = c.floor;
        auto engine = makePreparedEngine(p);
        EXPECT_EQ(engine->floorCutoff, c.cutoff) << c.floor;

        // A NaN floor arriving after prepare acts as 1000 Hz as well.
        auto late = makePreparedEngine();
        late->setParams(p);
        // A zero-length render with null buffers only applies the pending parameters.
        late->render(nullptr, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(late->floorCutoff, c.cutoff) << c.floor;
        EXPECT_EQ(late->floorFilter[0].a1, engine->floorFilter[0].a1) << c.floor;
        EXPECT_EQ(late->floorFilter[3].a3, engine->floorFilter[3].a3) << c.floor;
    }

    // A change of half a hertz or less leaves the coefficients as they were.
    auto engine = makePreparedEngine();
    const SvfSection before = engine->floorFilter[1];
    EngineParams p;
    p.floor = 350.5f;
    engine->setParams(p);
    engine->render(nullptr, nullptr, 0, nullptr, nullptr);
    // 350.5 Hz is within half a hertz of 350, so neither the cutoff nor the coefficients move; 351
    // Hz does update both.
    EXPECT_EQ(engine->floorCutoff, 350.0f);
    EXPECT_EQ(engine->floorFilter[1].a1, before.a1);

    p.floor = 351.0f;
    engine->setParams(p);
    engine->render(nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(engine->floorCutoff, 351.0f);
    EXPECT_NE(engine->floorFilter[1].a1, before.a1);
}

// Overwrites the random state by hand so that any reseed would show.
TEST(EngineLifecycle, SetParamsReseedsOnlyWhenSeedChanges)
{
    auto engine = makePreparedEngine();
    engine->rng = 12345u;
    engine->chaos = 0.5f;
    engine->strikePhase = 0.25f;
    engine->driftWalk = 0.125f;

    EngineParams p;
    p.mapx = 0.9f;
    for (int block = 0; block < 10; ++block)
        engine->setParams(p);
    EXPECT_EQ(engine->rng, 12345u);
    EXPECT_EQ(engine->chaos, 0.5f);
    EXPECT_EQ(engine->strikePhase, 0.25f);
    EXPECT_EQ(engine->params.mapx, 0.9f);

    // Only a new seed reseeds, and the result must match reseed(4472) on a fresh engine.
    p.seed = 4471 + 1;
    engine->setParams(p);
    KnockEngine reference;
    reference.reseed(4472);
    EXPECT_EQ(engine->rng, reference.rng);
    EXPECT_EQ(engine->chaos, reference.chaos);
    EXPECT_EQ(engine->strikePhase, reference.strikePhase);
    EXPECT_EQ(engine->driftWalk, 0.125f); // not part of the reseed
    EXPECT_EQ(engine->params.seed, 4472);
}

// Two direct strikes bring the serial to 2; the note queued before render has not struck after 100
// samples, or the serial would be higher.
TEST(EngineLifecycle, ResetClearsSoundAndQueueButKeepsStrikeSerial)
{
    EngineParams p;
    p.slap = 1.0f; // long enough that the second note still waits
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    engine->strike(64, 1.0f);
    engine->noteOn(67, 1.0f);
    renderSamples(*engine, 100);
    engine->noteOn(69, 1.0f);
    ASSERT_EQ(engine->strikeSerial, 2u);
    ASSERT_GT(engine->queueCount, 0);

    engine->reset();
    EXPECT_EQ(activeVoices(*engine), 0);
    EXPECT_EQ(engine->queueCount, 0);
    EXPECT_EQ(engine->hitCount, 0);
    EXPECT_EQ(engine->echoWrite, 0);
    EXPECT_EQ(engine->strikeSerial, 2u);
    // Both echo channels are cleared, 2 × echoLength samples in all.
    for (int i = 0; i < 2 * engine->echoLength; ++i)
        ASSERT_EQ(engine->echoBuffer[static_cast<size_t>(i)], 0.0f);

    // prepare at a new rate does not set the serial back either: the next strike makes it 3.
    engine->prepare(96000.0);
    engine->strike(60, 1.0f);
    EXPECT_EQ(engine->strikeSerial, 3u);

    // After a reset the output is silent until something strikes.
    float l[256], r[256];
    // After the reset, with no voices and a zeroed echo line, left plus right is exactly 0 for
    // every sample.
    engine->reset();
    engine->render(l, r, 256, nullptr, nullptr);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(l[i] + r[i], 0.0f);
}
