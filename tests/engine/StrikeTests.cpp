/*
 * Checks what one strike sets up in the engine and in a voice, and the exciter shapes a strike
 * reads. It covers how many steps the engine generator takes, the note, octave and drift
 * frequency, the voice cap and which slot is taken, fallbacks for out-of-range bodies and
 * exciters, and the per-voice fields for contact, bounces, thump, decay, comb, dust, pitch drop
 * and the frequency limit. Each case builds a prepared engine from EngineParams, strikes, and
 * reads `voiceSlots` directly. The local helpers split active voices into fading and sounding
 * ones.
 */
#include "EngineTestSupport.h"
#include "Exciters.h"
#include "Partials.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// No drift and no pitch drop, so a voice's modes sit exactly on f0 times the partials.
EngineParams plainParams()
{
    EngineParams p;
    p.drift = 0.0f;
    p.snap = 0.0f;
    return p;
}

// Counts slots that are both active and fading; inactive slots never count, whatever their
// releasing flag holds.
int releasingVoices(const KnockEngine& engine)
{
    int count = 0;
    for (const Voice& v : engine.voiceSlots)
        count += (v.active && v.releasing) ? 1 : 0;
    return count;
}

// Sounding means active and not fading, found as the active count minus the fading count.
int soundingVoices(const KnockEngine& engine)
{
    return activeVoices(engine) - releasingVoices(engine);
}
} // namespace

TEST(Strike, DrawOrderFromTheEngineGenerator)
{
    struct Case
    {
        float wander;
        int steps; // wander draws, then the drift draw and the voice-seeding step
    };
    // With wander 0 the engine takes two generator steps per strike. With wander 1 it takes four,
    // so wander costs two draws.
    for (const Case c : { Case { 0.0f, 2 }, Case { 1.0f, 4 } })
    {
        EngineParams p = plainParams();
        p.wander = c.wander;
        auto engine = makePreparedEngine(p);
        // The expected state is replayed on a copy with the same xorshift step, so it matches only
        // if the strike takes exactly that many steps.
        uint32_t reference = engine->rng;
        for (int i = 0; i < c.steps; ++i)
            xorshift32Step(reference);
        engine->strike(60, 1.0f);
        EXPECT_EQ(engine->rng, reference) << c.wander;
        // The voice generator is seeded from the engine state after its last step.
        EXPECT_EQ(engine->voiceSlots[0].rng, seedState(reference)) << c.wander;
    }
}

TEST(Strike, WanderPicksANamedBodyFromTheSecondDraw)
{
    EngineParams p = plainParams();
    p.wander = 1.0f;
    p.scale = 2;
    auto engine = makePreparedEngine(p);
    // Thirty strikes in a row, so each pass replays the draws from whatever state the previous
    // strike left behind.
    for (int k = 0; k < 30; ++k)
    {
        uint32_t reference = engine->rng;
        // The first draw is discarded; only the second one picks the body.
        randomDraw(reference);
        // The modulo folds a draw that lands exactly on 24 back to 0, so the body always falls in
        // 1..24.
        const int body = (static_cast<int>(randomDraw(reference) * 24.0f) % 24) + 1;
        ASSERT_GE(body, 1);
        ASSERT_LE(body, 24);
        engine->strike(48, 1.0f);
        const Voice* voice = nullptr;
        // The slot is found by serial rather than by index, because earlier voices may still hold
        // the low slots.
        for (const Voice& v : engine->voiceSlots)
            if (v.serial == engine->strikeSerial)
                voice = &v;
        ASSERT_NE(voice, nullptr);
        // The expected ratios come from the same partial table with the same map position and
        // scale, so any body mismatch shows up as a frequency error.
        const PartialSet P = computePartials(p.mapx, p.mapy, p.scale, body);
        const float f0 = 261.62556f; // note 48 one octave up
        for (int i = 0; i < 6; ++i)
            ASSERT_NEAR(voice->modeFreq[i], f0 * P.ratio[i], f0 * P.ratio[i] * 1e-5f) << body << " " << i;
    }
}

TEST(Strike, FrequencyFollowsNoteAndClampedOctave)
{
    struct Case
    {
        int note;
        int octave;
        float f0;
    };
    // The expected f0 is 440 * 2^((note-69)/12) * 2^octave, with the octave clamped to 0..3. For
    // example, note 36 at octave 1 gives 65.41 * 2 = 130.81. Octave -1 acts as 0, and octave 5
    // acts as 3, giving 440 * 8 = 3520.
    const Case cases[] = {
        { 36, 1, 130.81f }, { 60, 1, 523.25f }, { 69, 0, 440.0f }, { 69, -1, 440.0f },
        { 69, 5, 3520.0f }, { 69, 3, 3520.0f }, { 21, 0, 27.5f },
    };
    for (const Case& c : cases)
    {
        EngineParams p = plainParams();
        p.octave = c.octave;
        auto engine = makePreparedEngine(p);
        engine->strike(c.note, 1.0f);
        // On the map the first ratio is exactly 1.
        // The stated frequencies are given to the hundredth of a hertz.
        EXPECT_NEAR(engine->voiceSlots[0].modeFreq[0], c.f0, 0.005f) << c.note << " octave " << c.octave;
    }
}

TEST(Strike, DriftStaysWithinItsCentsAndWidensTowardCornerOneZero)
{
    struct Case
    {
        float mapx, mapy, maxCents;
    };
    // The limit is 25 cents at corner (0, 0) and at (0.3, 1), and it triples to 75 cents at corner
    // (1, 0).
    for (const Case c : { Case { 0.0f, 0.0f, 25.0f }, Case { 0.3f, 1.0f, 25.0f }, Case { 1.0f, 0.0f, 75.0f } })
    {
        EngineParams p = plainParams();
        p.drift = 1.0f;
        p.mapx = c.mapx;
        p.mapy = c.mapy;
        auto engine = makePreparedEngine(p);
        float widest = 0.0f;
        // 400 strikes give the walk enough room to exceed half its limit, which the lower bound
        // checks, while never going past the limit itself.
        for (int k = 0; k < 400; ++k)
        {
            engine->strike(69, 1.0f);
            ASSERT_LE(std::fabs(engine->driftWalk), 1.0f);
            const Voice* voice = nullptr;
            for (const Voice& v : engine->voiceSlots)
                if (v.serial == engine->strikeSerial)
                    voice = &v;
            // Note 69 lands at 880 Hz with the default octave, so the deviation from 880 Hz is
            // measured in cents.
            const float cents = 1200.0f * std::log2(voice->modeFreq[0] / 880.0f);
            widest = std::fmax(widest, std::fabs(cents));
        }
        EXPECT_LE(widest, c.maxCents + 1e-3f) << c.mapx << "," << c.mapy;
        EXPECT_GT(widest, c.maxCents * 0.5f) << c.mapx << "," << c.mapy;
    }
}

TEST(Strike, VoiceCapOfOneFadesThePreviousVoiceInOneMillisecond)
{
    EngineParams p = plainParams();
    p.voices = 1;
    auto engine = makePreparedEngine(p);
    // With a cap of 1, the second strike cannot reuse slot 0 while it is still fading, so it takes
    // slot 1.
    engine->strike(60, 1.0f);
    engine->strike(62, 1.0f);
    EXPECT_TRUE(engine->voiceSlots[0].releasing);
    // A step of 1/48 per sample fades the old voice out in 48 samples, which is 1 ms at the 48 kHz
    // the engine is prepared with.
    EXPECT_FLOAT_EQ(engine->voiceSlots[0].releaseStep, 1.0f / 48.0f);
    EXPECT_FALSE(engine->voiceSlots[1].releasing);
    EXPECT_EQ(engine->voiceSlots[1].serial, 2u);
    engine->strike(64, 1.0f);
    EXPECT_EQ(soundingVoices(*engine), 1);
    EXPECT_TRUE(engine->voiceSlots[1].releasing);
    EXPECT_EQ(engine->voiceSlots[2].serial, 3u);
}

TEST(Strike, VoiceCapOfSixAndAFallingCap)
{
    EngineParams p = plainParams();
    p.voices = 6;
    p.decay = 1.0f;
    auto engine = makePreparedEngine(p);
    // Six strikes fill the cap exactly, so nothing fades yet.
    for (int k = 0; k < 6; ++k)
        engine->strike(60 + k, 1.0f);
    EXPECT_EQ(soundingVoices(*engine), 6);
    EXPECT_EQ(releasingVoices(*engine), 0);

    // Values outside 1..6 act as the nearest end.
    p.voices = 40;
    engine->setParams(p);
    engine->strike(70, 1.0f);
    // A cap of 40 acts as 6: the seventh strike fades the oldest voice (serial 1 in slot 0) and
    // takes slot 6.
    EXPECT_EQ(soundingVoices(*engine), 6);
    EXPECT_TRUE(engine->voiceSlots[0].releasing); // serial 1, the oldest
    EXPECT_EQ(engine->voiceSlots[6].serial, 7u);

    // Dropping the cap to 1 releases only the oldest at each strike.
    p.voices = 1;
    engine->setParams(p);
    engine->strike(71, 1.0f);
    EXPECT_TRUE(engine->voiceSlots[1].releasing);
    EXPECT_EQ(soundingVoices(*engine), 6);
    engine->strike(72, 1.0f);
    EXPECT_TRUE(engine->voiceSlots[2].releasing);
    EXPECT_EQ(soundingVoices(*engine), 6);

    // A negative cap acts as 1, so the next oldest voice, in slot 3, is faded.
    p.voices = -3;
    engine->setParams(p);
    engine->strike(73, 1.0f);
    EXPECT_TRUE(engine->voiceSlots[3].releasing);
}

TEST(Strike, SlotChoiceTakesFirstIdleThenQuietestFading)
{
    auto engine = makePreparedEngine(plainParams());
    // Every slot is made busy and fading at the same gain, so the choice falls to the quietest
    // fading slot.
    for (Voice& v : engine->voiceSlots)
    {
        v.active = 1;
        v.releasing = 1;
        v.releaseGain = 0.5f;
        v.serial = 100;
    }
    // Slots 7 and 8 tie as quietest; the lower index wins and is restarted, while slot 8 keeps
    // fading.
    engine->voiceSlots[7].releaseGain = 0.1f;
    engine->voiceSlots[8].releaseGain = 0.1f;
    engine->strike(60, 1.0f);
    EXPECT_FALSE(engine->voiceSlots[7].releasing);
    EXPECT_EQ(engine->voiceSlots[7].serial, engine->strikeSerial);
    EXPECT_TRUE(engine->voiceSlots[8].releasing);

    // An idle slot beats any fading slot, even though slot 4 sits before the quieter slots.
    engine->voiceSlots[4].active = 0;
    engine->strike(61, 1.0f);
    EXPECT_EQ(engine->voiceSlots[4].serial, engine->strikeSerial);

    // Ten sounding voices (only reachable by hand): the cap releases the oldest (slot 7,
    // serial 1), and as the only fading slot it is the one taken.
    for (Voice& v : engine->voiceSlots)
    {
        v.active = 1;
        v.releasing = 0;
        v.releaseGain = 1.0f;
    }
    engine->strike(62, 1.0f);
    EXPECT_EQ(engine->voiceSlots[7].serial, engine->strikeSerial);
    EXPECT_FALSE(engine->voiceSlots[7].releasing);
    // A reused slot starts over at age 0, so a reused slot is not carried on from where it
    // stopped.
    EXPECT_EQ(engine->voiceSlots[7].age, 0);
    EXPECT_EQ(releasingVoices(*engine), 0);
}

TEST(Strike, BodyOutsideTheTableSoundsAsTheMap)
{
    auto reference = makePreparedEngine(plainParams());
    reference->strike(60, 1.0f);
    // Bodies below 1 or above 24, including an extreme negative value, must give bit-identical
    // modes to the default-body reference.
    for (int body : { -1, 25, 1000, -2147483647 })
    {
        EngineParams p = plainParams();
        p.body = body;
        auto engine = makePreparedEngine(p);
        engine->strike(60, 1.0f);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(engine->voiceSlots[0].modeFreq[i], reference->voiceSlots[0].modeFreq[i]) << body;
            EXPECT_EQ(engine->voiceSlots[0].modeRadius[i], reference->voiceSlots[0].modeRadius[i]) << body;
        }
    }
}

TEST(Exciter, HammerCurvesAtStatedPoints)
{
    struct Case
    {
        float hammer;
        float contactAtBr0; // contactMs = value * (1.5 - br)
        float noise;
    };
    // Hammer -1 matches hammer 0 and hammer 7 matches hammer 1, so the hammer is clamped to 0..1.
    // The contact time is scaled by 1.5 at br 0 down to 0.5 at br 1; for example, hammer 0 at br
    // 0.5 gives 2.0 ms.
    const Case cases[] = {
        { 0.0f, 2.0f, 0.0f }, { -1.0f, 2.0f, 0.0f }, { 0.25f, 0.95035f, 0.1124625f },
        { 1.0f, 3.99615f, 0.999f }, { 7.0f, 3.99615f, 0.999f },
    };
    for (const Case& c : cases)
    {
        for (float br : { 0.0f, 0.5f, 1.0f })
        {
            const ExcitationShape s = shapeExcitation(c.hammer, 0, br, 48000.0f);
            EXPECT_NEAR(s.contactMs, c.contactAtBr0 * (1.5f - br), 2e-6f) << c.hammer << " br " << br;
            EXPECT_NEAR(s.noise, c.noise, 1e-7f) << c.hammer;
            EXPECT_EQ(s.bounces, 0);
            // Without a bounce, the spacing is 1 and the bounce count is 0, whatever the hammer.
            EXPECT_EQ(s.bounceSpacing, 1);
        }
    }
}

TEST(Exciter, TableRowsReplaceTheHammer)
{
    // Contact factor runs from 1.4 at br 0 to 0.6 at br 1.
    EXPECT_FLOAT_EQ(shapeExcitation(0.5f, 1, 0.0f, 48000.0f).contactMs, 8.4f);
    EXPECT_NEAR(shapeExcitation(0.5f, 1, 1.0f, 48000.0f).contactMs, 3.6f, 1e-5f);
    EXPECT_EQ(shapeExcitation(0.5f, 4, 0.3f, 48000.0f).noise, 1.0f);

    // STUDS: three bounces; the first spacing at br 0 is trunc(1.3 * 38 ms) in samples.
    const ExcitationShape studs = shapeExcitation(0.0f, 8, 0.0f, 48000.0f);
    EXPECT_EQ(studs.bounces, 3);
    // 1.3 * 38 ms = 49.4 ms, which at 48 samples per ms is 2371.2, truncated to 2371.
    EXPECT_EQ(studs.bounceSpacing, 2371);
    EXPECT_EQ(shapeExcitation(0.0f, 8, 1.0f, 48000.0f).bounceSpacing, 1276); // 0.7 * 38 ms
    // At 44.1 kHz, 49.4 ms * 44.1 = 2178.54 samples, truncated to 2178, so the spacing follows the
    // sample rate passed in.
    EXPECT_EQ(shapeExcitation(0.0f, 8, 0.0f, 44100.0f).bounceSpacing, 2178);

    // Anything outside 1..9 uses the hammer.
    for (int exciter : { -1, 10, 99 })
    {
        const ExcitationShape s = shapeExcitation(0.25f, exciter, 0.0f, 48000.0f);
        // Out-of-range exciters fall back to the hammer at br 0, giving the same 0.95035 ms scaled
        // by 1.5 as hammer 0.25 above.
        EXPECT_NEAR(s.contactMs, 0.95035f * 1.5f, 2e-6f) << exciter;
        EXPECT_EQ(s.bounces, 0);
    }

    // The name tables are checked byte for byte, so any change to their encoding fails here.
    EXPECT_STREQ(exciterTable[8].name, "STUDS");
    EXPECT_STREQ(hammerNames[0], "TR\xC3\x84");
    EXPECT_STREQ(hammerNames[2], "ST\xC3\x85L");
    EXPECT_STREQ(materialNames[3], "GLAS");
}

TEST(Strike, ExciterSetsContactNoiseAndBounces)
{
    EngineParams p = plainParams();
    p.exciter = 8;
    // Hardness 0 selects the br 0 end, as the spacing of 2371 shows.
    p.hardness = 0.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    const Voice& v = engine->voiceSlots[0];
    EXPECT_EQ(v.bouncesLeft, 3);
    EXPECT_EQ(v.bounceSpacing, 2371);
    EXPECT_EQ(v.bounceStart, 0);
    EXPECT_EQ(v.bounceGain, 1.0f);
    // 0.3 ms * 1.4 = 0.42 ms: 20 samples of contact; the noise lasts at least 1 ms.
    EXPECT_EQ(v.contactSamples, 20);
    EXPECT_EQ(v.noiseSamples, 48);
    // F = 1 * 0.6 * 0.5; contact share 0.95, noise 0.05.
    EXPECT_FLOAT_EQ(v.contactAmp, 0.95f * 0.3f / (20.0f * 0.637f));
    EXPECT_FLOAT_EQ(v.noiseAmp, 2.0f * 0.3f * 0.05f / std::sqrt(48.0f));
}

TEST(Strike, ThumpSitsOnTheFirstPartialBroughtBelow400Hz)
{
    struct Case
    {
        int note;
        float hz;
    };
    // 1760 -> 880 -> 440 -> 220; 392 stays; 27.5 is raised to 30.
    const Case cases[] = { { 93, 220.0f }, { 81, 220.0f }, { 69, 220.0f }, { 67, 392.0f }, { 21, 30.0f }, { 100, 329.63f } };
    for (const Case& c : cases)
    {
        EngineParams p = plainParams();
        p.octave = 0;
        p.thump = 1.0f;
        auto engine = makePreparedEngine(p);
        engine->strike(c.note, 0.5f);
        const Voice& v = engine->voiceSlots[0];
        // thumpInc is the phase step per sample, 2 pi f / 48000, so it is turned back into hertz
        // here.
        EXPECT_NEAR(v.thumpInc * 48000.0f / 6.2831855f, c.hz, 0.01f) << c.note;
        // The thump amplitude is the velocity times 0.38, so 0.5 gives 0.19.
        EXPECT_FLOAT_EQ(v.thumpAmp, 0.5f * 0.38f);
        EXPECT_EQ(v.thumpGlide, 1.6f);
    }

    // KYRKKLOCKA's first partial is half the note: 440 Hz gives a 220 Hz thump.
    EngineParams p = plainParams();
    p.octave = 0;
    // Body 9 has a first partial at half the note, and 220 Hz is already below 400 Hz, so it is
    // not halved again.
    p.body = 9;
    p.thump = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(69, 1.0f);
    EXPECT_NEAR(engine->voiceSlots[0].thumpInc * 48000.0f / 6.2831855f, 220.0f, 0.01f);
}

TEST(Strike, ModeDecayTimesHaveCeilingAndThreeMillisecondFloor)
{
    // STEN with material 1: D = (1.4 - 1.48) * 2.6 < 0, so 5D + 1 < 0 for the sixth partial.
    EngineParams p = plainParams();
    p.body = 24;
    p.material = 1.0f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    const Voice& v = engine->voiceSlots[0];
    // 3 ms is 144 samples at 48 kHz; the floor sets the radius to exp(-6.91 / 144).
    EXPECT_FLOAT_EQ(v.modeRadius[5], std::exp(-6.91f / (3.0f * 0.001f * 48000.0f)));
    // The floor lifts only the sixth partial, and every lower partial keeps a longer decay than
    // it.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(v.modeRadius[i], v.modeRadius[5]) << i;

    // On the map with material 1, D = -0.08 lengthens the upper partials: with full decay and
    // tail the sixth would last 2500 ms, and the ceiling of 340 * 5 ms holds it.
    p.body = 0;
    p.decay = 1.0f;
    p.tail = 1.0f;
    auto longEngine = makePreparedEngine(p);
    longEngine->strike(60, 1.0f);
    // The ceiling is 1700 ms, or 81600 samples, which is shorter than the uncapped 2500 ms.
    EXPECT_FLOAT_EQ(longEngine->voiceSlots[0].modeRadius[5], std::exp(-6.91f / (1700.0f * 0.001f * 48000.0f)));
    // With D negative, the sixth partial outlasts the first, so its radius is larger.
    EXPECT_LT(longEngine->voiceSlots[0].modeRadius[0], longEngine->voiceSlots[0].modeRadius[5]);
}

TEST(Strike, MapCornerZeroZeroSilencesCombSwellAndFm)
{
    EngineParams p = plainParams();
    p.mapx = 0.0f;
    p.mapy = 0.0f;
    p.dust = 1.0f;
    auto engine = makePreparedEngine(p);
    // The comb line is filled with a marker value so that a skipped clear can be told apart from a
    // clear.
    for (float& s : engine->voiceSlots[0].combL)
        s = 0.25f;
    engine->strike(60, 1.0f);
    const Voice& v = engine->voiceSlots[0];
    EXPECT_EQ(v.combMix, 0.0f);
    EXPECT_EQ(v.swellAmp, 0.0f);
    EXPECT_EQ(v.fmAmp, 0.0f);
    // Dust 1 at corner (0, 0) gives an amplitude of 0.125 and lasts 960 samples, which is 20 ms at
    // 48 kHz.
    EXPECT_FLOAT_EQ(v.dustAmp, 0.25f * 0.5f);
    EXPECT_EQ(v.dustSamples, 960);
    EXPECT_EQ(v.combL[0], 0.25f); // the comb is never read, so it is not cleared

    // At (1, 1) the comb comes in and its lines are cleared.
    p.mapx = 1.0f;
    p.mapy = 1.0f;
    // The earlier voice is still active, so this strike takes slot 1, whose comb is marked in
    // advance.
    engine->setParams(p);
    for (float& s : engine->voiceSlots[1].combL)
        s = 0.25f;
    engine->strike(60, 1.0f);
    const Voice& w = engine->voiceSlots[1];
    EXPECT_FLOAT_EQ(w.combMix, 0.8f);
    EXPECT_GT(w.swellAmp, 0.0f);
    EXPECT_EQ(w.fmAmp, 0.0f);
    EXPECT_EQ(w.dustSamples, 960);
    for (int i = 0; i < w.combLenL; ++i)
        ASSERT_EQ(w.combL[i], 0.0f);
    // Only combLenL samples are cleared; the marker just past that length proves the clear stops
    // at the line's length.
    EXPECT_EQ(w.combL[w.combLenL], 0.25f);
    EXPECT_GE(w.combLenL, 2);
    EXPECT_LE(w.combLenL, 2047);
    EXPECT_LE(w.combLenR, w.combLenL); // the right line is tuned higher by the detune

    // At (1, 0) the dust burst is longest (30 ms) and the rest is off.
    p.mapx = 1.0f;
    p.mapy = 0.0f;
    engine->setParams(p);
    engine->strike(60, 1.0f);
    // 30 ms at 48 kHz is 1440 samples.
    EXPECT_EQ(engine->voiceSlots[2].dustSamples, 1440);
    EXPECT_EQ(engine->voiceSlots[2].combMix, 0.0f);
}

TEST(Strike, PitchDropStartsModesAboveTheirFrequencies)
{
    EngineParams p = plainParams();
    p.snap = 1.0f;
    p.lr = 0.5f;
    auto engine = makePreparedEngine(p);
    engine->strike(60, 1.0f);
    const Voice& v = engine->voiceSlots[0];
    // Snap 1 gives a drop depth of 0.5, so each mode starts at 1.5 times its frequency and is
    // retuned every 16 samples.
    EXPECT_FLOAT_EQ(v.dropDepth, 0.5f);
    EXPECT_EQ(v.dropEnv, 1.0f);
    EXPECT_EQ(v.dropCountdown, 16);
    // lr 0.5 gives the right channel 6 Hz of detune.
    EXPECT_FLOAT_EQ(v.detuneHz, 6.0f);
    const float f = 1.5f * v.modeFreq[0];
    const float w = f * 6.2831855f / 48000.0f;
    // b1 is 2 r cos(w) with w taken from the raised frequency 1.5 f, not from f.
    EXPECT_FLOAT_EQ(v.b1[0][0], std::cos(w) * 2.0f * v.modeRadius[0]);
    const float wr = (f + 6.0f) * 6.2831855f / 48000.0f;
    // The right channel's gain uses the detuned, raised frequency f + 6 Hz.
    EXPECT_FLOAT_EQ(v.gain[1][0], std::sin(wr) * v.modeAmp[0]);
}

TEST(Strike, ModesAtOrAboveTheLimitFallSilent)
{
    EngineParams p = plainParams();
    p.octave = 3;
    auto engine = makePreparedEngine(p);
    // Note 96 at octave 3 is 2093 Hz * 8, which is about 16744 Hz.
    engine->strike(96, 1.0f); // about 16.7 kHz: only the first partial stays below 21.6 kHz
    const Voice& v = engine->voiceSlots[0];
    EXPECT_GT(v.gain[0][0], 0.0f);
    // Silent modes are zeroed in gain and in both feedback coefficients, on both channels, so they
    // neither take input nor ring.
    for (int c = 0; c < 2; ++c)
        for (int i = 1; i < 6; ++i)
        {
            EXPECT_EQ(v.gain[c][i], 0.0f) << c << " " << i;
            EXPECT_EQ(v.b1[c][i], 0.0f);
            EXPECT_EQ(v.b2[c][i], 0.0f);
        }
}
