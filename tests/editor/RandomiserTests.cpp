// The page's randomiser: seeded values, draw order, locks, ranges and which
// parameters each roll may write.

#include "RandomiserFixture.h"

#include <algorithm>
#include <set>

using namespace behaviour_test;

namespace
{
struct Expected
{
    const char* id;
    float value;
};

// Compares each parameter's plain value within half a millionth, which is enough for the
// six-decimal literals the tests use, and streams the id so a failure names the parameter.
void expectValues (OmbrekPanel& page, const std::vector<Expected>& expected)
{
    for (const auto& e : expected)
        EXPECT_NEAR (page.getParameterValue (e.id), e.value, 0.5e-6f) << e.id;
}

class RandomiserTest : public PageTest
{
};
} // namespace

// Seed 1000 with no locks must reproduce these exact values, so reordering any draw shifts every
// later value; the written order then checks that the parameters are written in the same sequence
// as the draws, with seed last.
TEST_F (RandomiserTest, SeedThousandWithoutLocksWritesTheKnownValuesInDrawOrder)
{
    // The recorder is built before the roll so it captures only the roll's writes.
    WriteRecorder recorder (processor);
    page->rollFromSeed (1000);

    // scale and density come out as exact steps rather than draws mapped into a range; 0.625 is
    // five eighths, since density is a count of eighths.
    expectValues (*page, { { "mapx", 0.089581f }, { "mapy", 0.968768f }, { "hammer", 0.193499f },
                           { "hardness", 0.270450f }, { "snap", 0.114602f }, { "drift", 0.336677f },
                           { "lr", 0.370434f }, { "material", 0.247896f }, { "dust", 0.306899f },
                           { "decay", 0.222462f }, { "scale", 2.0f }, { "slap", 0.758090f },
                           { "density", 0.625f }, { "seed", 1000.0f } });

    const std::vector<std::string> order { "mapx", "mapy", "hammer", "hardness", "snap", "drift", "lr", "material",
                                           "dust", "decay", "scale", "slap", "density", "seed" };
    EXPECT_EQ (recorder.writtenIds(), order);
    EXPECT_TRUE (recorder.eachWriteInItsOwnGesture());
}

// With the map locked, mapx and mapy take no draw, so hammer receives the first one and every
// value after it differs from the unlocked run.
TEST_F (RandomiserTest, SeedThousandWithTheMapLockedAtTheCentreGivesTheFirstDrawToHammer)
{
    // At the centre every corner weight is 0.25, so the remaining ranges are the even mix of all
    // four corners.
    page->setParameterValue ("mapx", 0.5f);
    page->setParameterValue ("mapy", 0.5f);
    // The arguments are the sound, map and rhythm locks, in that order, as the case table in the
    // section-lock test uses them.
    setLocks (false, true, false);

    WriteRecorder recorder (processor);
    page->rollFromSeed (1000);

    expectValues (*page, { { "mapx", 0.5f }, { "mapy", 0.5f }, { "hammer", 0.169791f }, { "hardness", 0.785165f },
                           { "snap", 0.267678f }, { "drift", 0.119490f }, { "lr", 0.150193f },
                           { "material", 0.537606f }, { "dust", 0.520210f }, { "decay", 0.278640f },
                           { "scale", 1.0f }, { "slap", 0.271656f }, { "density", 0.5f }, { "seed", 1000.0f } });

    // Only the absence of map writes is checked here; the values above already pin down everything
    // else.
    const auto ids = recorder.writtenIds();
    EXPECT_EQ (std::count (ids.begin(), ids.end(), "mapx"), 0);
    EXPECT_EQ (std::count (ids.begin(), ids.end(), "mapy"), 0);
}

// mapx is compared exactly because seed zero's first draw yields exactly 0; mapy needs a
// tolerance.
TEST_F (RandomiserTest, SeedZeroPutsTheMapInTheTopLeftCorner)
{
    page->rollFromSeed (0);
    EXPECT_EQ (value ("mapx"), 0.0f);
    EXPECT_NEAR (value ("mapy"), 0.000985f, 0.5e-6f);
    EXPECT_EQ (value ("seed"), 0.0f);
}

// Records every history parameter after seed 4321, runs the page's other random operations, then
// re-rolls the same seed and compares only the seeded ids.
TEST_F (RandomiserTest, ASeedBringsBackItsValuesWhateverHappenedInBetween)
{
    page->rollFromSeed (4321);
    std::vector<float> first;
    for (auto* id : historyParameterIds)
        first.push_back (normalised (id));

    // Dice, nudges and hand-turned knobs move the page's own generator and the
    // values, but not what the seed gives.
    page->rollSound (true);
    page->rollSequencer();
    page->nudge();
    page->rollSection (1);
    page->setParameterValue ("hammer", 0.9f);

    page->rollFromSeed (4321);
    // This set matches the ids an unlocked seeded roll writes; other history parameters may
    // legitimately differ and are skipped.
    const std::set<std::string> seeded { "mapx", "mapy", "hammer", "hardness", "snap", "scale", "drift",
                                         "lr",   "material", "dust", "slap", "decay", "density", "seed" };
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
    {
        if (seeded.count (historyParameterIds[k]) != 0)
        {
            // Exact equality: the seed must give bit-identical values, not merely close ones.
            EXPECT_EQ (normalised (historyParameterIds[k]), first[k]) << historyParameterIds[k];
        }
    }
}

TEST_F (RandomiserTest, SeededRollSkipsLockedSectionsAndMovesLaterDrawsUp)
{
    struct Case
    {
        bool sound, map, rhythm;
        std::vector<std::string> written;
    };
    // Each lock removes its own group: sound removes hammer through decay plus scale, map removes
    // mapx and mapy, and rhythm removes slap and density. seed is written in every case.
    const std::vector<Case> cases {
        { true, false, false, { "mapx", "mapy", "slap", "density", "seed" } },
        { false, false, true,
          { "mapx", "mapy", "hammer", "hardness", "snap", "drift", "lr", "material", "dust", "decay", "scale", "seed" } },
        { true, true, false, { "slap", "density", "seed" } },
        { true, true, true, { "seed" } },
    };

    for (const auto& c : cases)
    {
        // Locks are set before the recorder is built, so lock changes are not counted as roll
        // writes.
        setLocks (c.sound, c.map, c.rhythm);
        WriteRecorder recorder (processor);
        page->rollFromSeed (1000);
        EXPECT_EQ (recorder.writtenIds(), c.written) << c.sound << c.map << c.rhythm;
    }

    // With the sound locked, the draws after the map go to slap and density:
    // slap takes the draw that hammer would have had.
    page->setParameterValue ("mapx", 0.0f);
    page->setParameterValue ("mapy", 0.0f);
    setLocks (true, true, false);
    page->rollFromSeed (1000);
    // A fresh generator seeded with 1000 gives the draw the page used. Slap's bounds at this
    // corner are 0 to 0.3, so the value must equal exactly 0 + 0.3 * u.
    juce::Random g (1000);
    const float u = g.nextFloat();
    EXPECT_EQ (value ("slap"), 0.0f + 0.3f * u);
}

// With every lock on, a seeded roll writes only the seed. Rolling the current seed therefore
// changes nothing and adds no history entry, while a different seed adds exactly one.
TEST_F (RandomiserTest, EveryLockOnChangesOnlyTheSeedAndPushesOnlyWhenItDiffers)
{
    setLocks (true, true, true);
    const int seed = juce::roundToInt (value ("seed"));
    const auto entries = history().size();

    page->rollFromSeed (seed);
    EXPECT_EQ (history().size(), entries) << "the same seed again leaves the sound as the current entry has it";

    // The modulo keeps the new seed within 0 to 9999; for example, 9997 becomes 2.
    page->rollFromSeed ((seed + 5) % 10000);
    EXPECT_EQ (history().size(), entries + 1);
    EXPECT_EQ (value ("seed"), (float) ((seed + 5) % 10000));
}

// cornerRange blends each bound by the corner weights and maps one uniform draw as lo + (hi - lo)
// * u. At the centre, hammer's blended bounds are 0.125 and 0.625.
TEST_F (RandomiserTest, CornerRangeMixesTheBoundsByTheCornerWeights)
{
    struct Case
    {
        float x, y;
        const char* id;
        float lo, hi;
    };
    const std::vector<Case> cases {
        { 0.5f, 0.5f, "hammer", 0.125f, 0.625f }, // every weight 0.25
        { 0.0f, 0.0f, "hammer", 0.0f, 0.45f },    // TORR alone
        { 1.0f, 0.0f, "drift", 0.3f, 0.8f },      // SNED alone
        { 0.0f, 1.0f, "slap", 0.4f, 0.9f },       // FULL alone
        { 1.0f, 1.0f, "material", 0.6f, 1.0f },   // KALL alone
        { -3.0f, 7.0f, "dust", 0.2f, 0.6f },      // clamped to FULL
    };

    for (const auto& c : cases)
    {
        const auto weights = CornerWeights::atPoint (c.x, c.y);
        // The leading 0.0f makes this a float sum; the four weights must add to exactly 1.
        EXPECT_EQ (0.0f + weights.w00 + weights.w10 + weights.w01 + weights.w11, 1.0f);

        for (int seed : { 1, 77, 5000 })
        {
            // reference replays the same stream, so after the call g and reference must still be
            // in step.
            juce::Random g (seed), reference (seed);
            const float u = reference.nextFloat();
            const float r = page->cornerRange (cornerBoundsFor (c.id), g, weights);
            EXPECT_NEAR (r, c.lo + (c.hi - c.lo) * u, 1e-6f) << c.id << " at " << c.x << "," << c.y;
            EXPECT_GE (r, c.lo);
            EXPECT_LE (r, c.hi);
            // Equal next integers prove cornerRange consumed exactly one draw.
            EXPECT_EQ (g.nextInt(), reference.nextInt()) << "exactly one draw";
        }
    }
}

// pickScale returns a choice from 0 to 3 with corner-weighted shares. At the centre each share is
// the mean of the four corners; for example, choice 0 is (0.4 + 0 + 0 + 0.2) / 4 = 0.15, and
// choice 2 is (0.6 + 0.4 + 0.8 + 0.1) / 4 = 0.475.
TEST_F (RandomiserTest, PickScaleFollowsTheCornersPreferences)
{
    struct Case
    {
        float x, y;
        std::array<float, 4> share;
    };
    const std::vector<Case> cases {
        { 0.0f, 0.0f, { 0.4f, 0.0f, 0.6f, 0.0f } },
        { 1.0f, 0.0f, { 0.0f, 0.5f, 0.4f, 0.1f } },
        { 0.0f, 1.0f, { 0.0f, 0.1f, 0.8f, 0.1f } },
        { 1.0f, 1.0f, { 0.2f, 0.3f, 0.1f, 0.4f } },
        { 0.5f, 0.5f, { 0.15f, 0.225f, 0.475f, 0.15f } },
    };

    constexpr int draws = 4000;
    for (const auto& c : cases)
    {
        // A fixed seed makes the 4000-draw counts reproducible, so the 0.03 tolerance cannot
        // flake.
        juce::Random g (99);
        std::array<int, 4> counts {};
        for (int i = 0; i < draws; ++i)
        {
            const int k = page->pickScale (g, CornerWeights::atPoint (c.x, c.y));
            ASSERT_GE (k, 0);
            ASSERT_LE (k, 3);
            ++counts[(size_t) k];
        }
        for (size_t k = 0; k < 4; ++k)
        {
            // A choice with zero share must never appear at all; the others only need to come near
            // their share.
            if (c.share[k] == 0.0f)
                EXPECT_EQ (counts[k], 0) << "choice " << k << " at " << c.x << "," << c.y;
            else
                EXPECT_NEAR ((float) counts[k] / draws, c.share[k], 0.03f) << "choice " << k;
        }
    }
}

// Over 300 seeds the density count must stay inside the corner's range and reach both ends. At
// 1,0, for example, that is 2/8 to 6/8 inclusive.
TEST_F (RandomiserTest, SeededDensityStaysWithinTheCornersHitCount)
{
    struct Case
    {
        float x, y;
        int lo, hi;
    };
    for (const auto& c : std::vector<Case> { { 1.0f, 0.0f, 2, 6 }, { 1.0f, 1.0f, 4, 8 }, { 0.0f, 0.0f, 3, 6 } })
    {
        page->setParameterValue ("mapx", c.x);
        page->setParameterValue ("mapy", c.y);
        // Sound and map are locked, so the map stays at the chosen corner and only the rhythm
        // section rolls.
        setLocks (true, true, false);
        std::set<int> seen;
        for (int seed = 0; seed < 300; ++seed)
        {
            page->rollFromSeed (seed);
            const float n = value ("density") * 8.0f;
            ASSERT_EQ (n, std::round (n)) << "density is a count of eighths";
            ASSERT_GE ((int) n, c.lo) << "seed " << seed;
            ASSERT_LE ((int) n, c.hi) << "seed " << seed;
            seen.insert ((int) n);
        }
        // Seeing both bounds shows the range is inclusive at each end, not just bounded.
        EXPECT_EQ (*seen.begin(), c.lo);
        EXPECT_EQ (*seen.rbegin(), c.hi);
    }
}

// Each operation must write exactly its listed ids, in order, each write in its own gesture and
// never any id from neverRolledIds. Twenty repeats catch writes that only appear for some draws.
TEST_F (RandomiserTest, EachOperationWritesItsParametersInOrderAndNeverTheOthers)
{
    struct Case
    {
        const char* name;
        std::function<void (OmbrekPanel&)> run;
        std::vector<std::string> written;
    };
    // Every lock on: dice, "KNACK!" and the section dice ignore the locks.
    const std::vector<Case> lockedCases {
        { "rollSound(true)", [] (OmbrekPanel& p) { p.rollSound (true); }, writes::knock },
        { "rollSound(false)", [] (OmbrekPanel& p) { p.rollSound (false); }, writes::soundDie },
        { "rollSequencer", [] (OmbrekPanel& p) { p.rollSequencer(); }, writes::sequenceDie },
        { "rollSection(0)", [] (OmbrekPanel& p) { p.rollSection (0); }, writes::sectionDie[0] },
        { "rollSection(1)", [] (OmbrekPanel& p) { p.rollSection (1); }, writes::sectionDie[1] },
        { "rollSection(2)", [] (OmbrekPanel& p) { p.rollSection (2); }, writes::sectionDie[2] },
        { "nudge", [] (OmbrekPanel& p) { p.nudge(); }, { "seed" } },
    };
    // With the locks off, nudge writes its full list; with every lock on, it moves only the seed.
    const std::vector<Case> unlockedCases {
        { "nudge", [] (OmbrekPanel& p) { p.nudge(); }, writes::nudge },
        { "rollFromSeed", [] (OmbrekPanel& p) { p.rollFromSeed (77); }, writes::roll },
    };

    auto check = [&] (const std::vector<Case>& cases) {
        for (const auto& c : cases)
        {
            for (int repeat = 0; repeat < 20; ++repeat)
            {
                WriteRecorder recorder (processor);
                c.run (*page);
                const auto ids = recorder.writtenIds();
                ASSERT_EQ (ids, c.written) << c.name;
                ASSERT_TRUE (recorder.eachWriteInItsOwnGesture()) << c.name;
                for (const auto& never : neverRolledIds)
                    ASSERT_EQ (std::count (ids.begin(), ids.end(), never), 0) << c.name << " wrote " << never;
            }
        }
    };

    // The whole locked batch runs first, then the locks are cleared for the unlocked batch.
    setLocks (true, true, true);
    check (lockedCases);
    setLocks (false, false, false);
    check (unlockedCases);
}

TEST_F (RandomiserTest, RollSequencerFollowsItsDrawOrderAndStaysInRange)
{
    // Access::random exposes the page's own generator; seeding it makes each roll replayable with
    // a twin generator.
    auto& random = Access::random (*page);
    std::set<int> hitsB, hitsA;

    for (int seed = 1; seed <= 400; ++seed)
    {
        random.setSeed (seed);
        page->rollSequencer();

        juce::Random g (seed);
        // The replay must call the generator in the page's order: steps A, steps B, hits A,
        // rotation, hits B, rate, skew, spread.
        const int stepsA = sequencerStepChoices[(size_t) g.nextInt (10)];
        const int stepsB = sequencerStepChoices[(size_t) g.nextInt (10)];
        // Hits A is 1 + nextInt(stepsA / 2); for example, 8 steps gives nextInt(4), so 1 to 4
        // hits.
        const int expectedHitsA = g.nextInt (std::max (1, stepsA / 2)) + 1;
        // Rotation is below both the step count and 16.
        const int expectedRot = g.nextInt (std::min (stepsA, 16));
        // Hits B has no +1, so 8 steps gives 0 to 3 and ring B can be empty.
        const int expectedHitsB = g.nextInt (std::max (1, stepsB / 2));
        const int expectedRate = sequencerRateChoices[(size_t) g.nextInt (8)];
        const float expectedSkew = g.nextFloat() * 0.8f;
        const float expectedSpread = g.nextFloat() * 0.7f;

        ASSERT_EQ (value ("seqstepsa"), (float) stepsA);
        ASSERT_EQ (value ("seqstepsb"), (float) stepsB);
        ASSERT_EQ (value ("seqhitsa"), (float) expectedHitsA);
        ASSERT_EQ (value ("seqrot"), (float) expectedRot);
        ASSERT_EQ (value ("seqhitsb"), (float) expectedHitsB);
        ASSERT_EQ (value ("seqrate"), (float) expectedRate);
        ASSERT_NEAR (value ("seqskew"), expectedSkew, 1e-6f);
        ASSERT_NEAR (value ("seqspread"), expectedSpread, 1e-6f);

        ASSERT_GE (expectedHitsA, 1);
        ASSERT_LE (expectedHitsA, stepsA / 2);
        ASSERT_LT (expectedRot, stepsA);
        ASSERT_LE (expectedHitsB, std::max (0, stepsB / 2 - 1));
        ASSERT_LT (value ("seqskew"), 0.8f);
        ASSERT_LT (value ("seqspread"), 0.7f);
        hitsA.insert (expectedHitsA);
        hitsB.insert (expectedHitsB);
    }
    EXPECT_EQ (*hitsA.begin(), 1) << "ring A never empty";
    EXPECT_EQ (*hitsB.begin(), 0) << "ring B may come out empty";
}

// rollSound draws body, exciter, thump, tail and wander, then material, hardness, decay and floor
// only when withMaterial is set. Body is nextInt(24) + 1, so it is 1 to 24 and never 0.
TEST_F (RandomiserTest, RollSoundFollowsItsDrawOrderAndNeverPicksTheMapBody)
{
    auto& random = Access::random (*page);
    int thumpZero = 0, tailZero = 0, wanderZero = 0;
    constexpr int rolls = 1000;

    for (int seed = 1; seed <= rolls; ++seed)
    {
        // Even seeds include the material draws and odd seeds skip them, so both paths are
        // covered.
        const bool withMaterial = (seed % 2) == 0;
        random.setSeed (seed);
        page->rollSound (withMaterial);

        juce::Random g (seed);
        // Mirrors rollWithChance: one draw decides zero, and only otherwise is a second draw
        // scaled by b. The lambdas must be called in the page's order.
        auto chance = [&g] (float a, float b) { return g.nextFloat() < a ? 0.0f : g.nextFloat() * b; };
        const int body = g.nextInt (24) + 1;
        const int exciter = g.nextInt (10);
        const float thump = chance (0.5f, 0.7f);
        const float tail = chance (0.5f, 0.6f);
        const float wander = chance (0.7f, 0.5f);

        ASSERT_NE (value ("body"), 0.0f);
        ASSERT_EQ (value ("body"), (float) body);
        ASSERT_EQ (value ("exciter"), (float) exciter);
        ASSERT_NEAR (value ("thump"), thump, 1e-6f);
        ASSERT_NEAR (value ("tail"), tail, 1e-6f);
        ASSERT_NEAR (value ("wander"), wander, 1e-6f);
        if (withMaterial)
        {
            ASSERT_NEAR (value ("material"), g.nextFloat(), 1e-6f);
            ASSERT_NEAR (value ("hardness"), g.nextFloat() * 0.7f + 0.3f, 1e-6f);
            ASSERT_NEAR (value ("decay"), g.nextFloat() * 0.5f + 0.1f, 1e-6f);
            ASSERT_NEAR (value ("floor"), g.nextFloat() * 0.4f + 0.45f, 1e-6f);
        }
        thumpZero += value ("thump") == 0.0f;
        tailZero += value ("tail") == 0.0f;
        wanderZero += value ("wander") == 0.0f;
    }
    // Over 1000 rolls the share of zero values should approach each chance argument.
    EXPECT_NEAR (thumpZero / (float) rolls, 0.5f, 0.05f);
    EXPECT_NEAR (tailZero / (float) rolls, 0.5f, 0.05f);
    EXPECT_NEAR (wanderZero / (float) rolls, 0.7f, 0.05f);
}

// Below the chance, one draw returns 0 with no second draw; otherwise a second draw is scaled by
// the maximum. The nextInt comparison checks the draw count.
TEST_F (RandomiserTest, RollWithChanceDrawsOnceForZeroAndTwiceOtherwise)
{
    auto& random = Access::random (*page);
    for (int seed = 1; seed <= 200; ++seed)
    {
        random.setSeed (seed);
        const float r = page->rollWithChance (0.5f, 0.7f);
        juce::Random g (seed);
        const float u = g.nextFloat();
        if (u < 0.5f)
            ASSERT_EQ (r, 0.0f);
        else
            ASSERT_EQ (r, g.nextFloat() * 0.7f);
        ASSERT_EQ (random.nextInt(), g.nextInt()) << "draw count for seed " << seed;
    }
}

// nudge counts the seed on by one, wrapping 9999 to 0, and moves the map by at most 0.06 and the
// other unlocked values by at most 0.07, on normalised values.
TEST_F (RandomiserTest, NudgeMovesUnlockedValuesALittleAndCountsTheSeedOn)
{
    page->setParameterValue ("seed", 9999.0f);
    std::map<std::string, float> before;
    for (auto* id : historyParameterIds)
        before[id] = normalised (id);

    page->nudge();

    EXPECT_EQ (value ("seed"), 0.0f) << "9999 wraps to 0";
    for (const char* id : { "mapx", "mapy" })
        EXPECT_LE (std::abs (normalised (id) - before[id]), 0.06f + 1e-6f) << id;
    for (const char* id : { "hammer", "hardness", "snap", "drift", "lr", "material", "dust", "decay", "slap" })
        EXPECT_LE (std::abs (normalised (id) - before[id]), 0.07f + 1e-6f) << id;

    page->nudge();
    EXPECT_EQ (value ("seed"), 1.0f);
}

// Jitter clamps to 0..1. Starting at 1 with amount 0.5, the result lies in 0.5..1, and across 50
// tries some upward moves must land exactly on 1; the same holds at the low end.
TEST_F (RandomiserTest, JitterStaysInsideTheUnitRange)
{
    auto& random = Access::random (*page);
    random.setSeed (5);
    bool pinnedHigh = false, pinnedLow = false;
    for (int i = 0; i < 50; ++i)
    {
        page->setParameterValue ("dust", 1.0f);
        page->jitterParameter ("dust", 0.5f);
        const float high = normalised ("dust");
        ASSERT_GE (high, 0.5f);
        ASSERT_LE (high, 1.0f);
        pinnedHigh |= high == 1.0f;

        page->setParameterValue ("dust", 0.0f);
        page->jitterParameter ("dust", 0.5f);
        const float low = normalised ("dust");
        ASSERT_GE (low, 0.0f);
        ASSERT_LE (low, 0.5f);
        pinnedLow |= low == 0.0f;
    }
    EXPECT_TRUE (pinnedHigh);
    EXPECT_TRUE (pinnedLow);

    // Inside the range the move is (u - 0.5) * 2 * amount on the normalised value.
    for (int seed = 1; seed <= 20; ++seed)
    {
        page->setParameterValue ("dust", 0.4f);
        random.setSeed (seed);
        page->jitterParameter ("dust", 0.07f);
        juce::Random g (seed);
        const float u = g.nextFloat();
        // Example: u = 0.75 gives 0.4 + 0.5 * 0.07 = 0.435. The expression is written to match the
        // page's arithmetic so exact equality holds.
        EXPECT_EQ (normalised ("dust"), 0.4f + ((u - 0.5f) + (u - 0.5f)) * 0.07f) << "seed " << seed;
    }
}

// Plain values are clamped to each range and snapped where the range is stepped: scale 2.4 becomes
// 2, seed 12.6 becomes 13, 20000 becomes 9999, and output -30 becomes -24.
TEST_F (RandomiserTest, SetParameterValueSnapsToTheRangeAndIgnoresUnknownIds)
{
    struct Case
    {
        const char* id;
        float written, read;
    };
    const std::vector<Case> cases {
        { "mapx", 1.7f, 1.0f },  { "mapx", -0.2f, 0.0f },   { "scale", 2.4f, 2.0f },
        { "scale", 9.0f, 3.0f }, { "seed", 12.6f, 13.0f },  { "seed", 20000.0f, 9999.0f },
        { "body", 0.0f, 0.0f },  { "output", -3.0f, -3.0f }, { "output", -30.0f, -24.0f },
    };
    for (const auto& c : cases)
    {
        page->setParameterValue (c.id, c.written);
        EXPECT_NEAR (value (c.id), c.read, 1e-4f) << c.id << " <- " << c.written;
    }

    // An unknown id must produce no recorded event at all.
    WriteRecorder recorder (processor);
    page->setParameterValue ("nosuchparameter", 0.5f);
    EXPECT_TRUE (recorder.events.empty());
}

// rollSection(1) takes one integer from the page generator to seed a private generator, then draws
// scale, drift and lr from that generator.
TEST_F (RandomiserTest, SectionDieSeedsItsOwnGeneratorFromOnePageDraw)
{
    auto& random = Access::random (*page);
    page->setParameterValue ("mapx", 0.25f);
    page->setParameterValue ("mapy", 0.75f);
    const auto weights = CornerWeights::atPoint (0.25f, 0.75f);

    random.setSeed (31337);
    page->rollSection (1);

    juce::Random pageCopy (31337);
    // The replay seeds its own generator from the same first page draw, widened to int64.
    juce::Random g ((juce::int64) pageCopy.nextInt());
    const int scale = page->pickScale (g, weights);
    const float drift = page->cornerRange (cornerBoundsFor ("drift"), g, weights);
    const float lr = page->cornerRange (cornerBoundsFor ("lr"), g, weights);
    EXPECT_EQ (value ("scale"), (float) scale);
    EXPECT_NEAR (value ("drift"), drift, 1e-6f);
    EXPECT_NEAR (value ("lr"), lr, 1e-6f);
    // The page generator must have advanced by exactly that one draw.
    EXPECT_EQ (random.nextInt(), pageCopy.nextInt()) << "one draw from the page generator";
}
