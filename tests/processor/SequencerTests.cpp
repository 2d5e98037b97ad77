// The two-ring sequencer: the hit rule, the step hash, and the notes it emits
// for a beat range, called directly on a prepared processor.

#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"
#include "Sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
struct EmittedNote
{
    int offset;
    int channel;
    int note;
    int velocity; // MIDI byte

    bool operator== (const EmittedNote& other) const
    {
        return offset == other.offset && channel == other.channel && note == other.note && velocity == other.velocity;
    }
};

std::vector<EmittedNote> notesOf (const juce::MidiBuffer& midi)
{
    std::vector<EmittedNote> notes;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        EXPECT_TRUE (message.isNoteOn());
        notes.push_back ({ metadata.samplePosition, message.getChannel(), message.getNoteNumber(), message.getVelocity() });
    }

    return notes;
}

int positiveModulo (int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

std::vector<int> hitSteps (int steps, int hits, int rotation, int from, int to)
{
    std::vector<int> result;

    for (int i = from; i <= to; ++i)
        if (isEuclideanHit (steps, hits, rotation, i))
            result.push_back (i);

    return result;
}

class SequencerTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    // A new processor runs at 124 BPM until a host reports a tempo.
    static constexpr double samplesPerBeat = sampleRate * 60.0 / 124.0;

    OmbrekProcessor processor;

    void SetUp() override
    {
        prepare (processor, sampleRate, 512);
    }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    // Ring A playing every one of its 16 steps, ring B silent.
    void everyStepOnRingAOnly()
    {
        set ("seqstepsa", 16);
        set ("seqhitsa", 16);
        set ("seqhitsb", 0);
    }

    static int samplesFor (double beats) { return static_cast<int> (std::ceil (beats * samplesPerBeat)); }

    std::vector<EmittedNote> run (double startBeat, double endBeat, int channel = 1)
    {
        processor.runSequencer (startBeat, endBeat, samplesFor (endBeat - startBeat), channel);
        return notesOf (processor.sequencerMidi);
    }
};
} // namespace

TEST (EuclideanHitRule, PlacesHitsAsEvenlyAsWholeStepsAllow)
{
    struct Case
    {
        int steps, hits, rotation;
        std::vector<int> expected;
    };

    const Case cases[] = {
        { 16, 5, 0, { 0, 4, 7, 10, 13 } },
        { 16, 5, 2, { 2, 6, 9, 12, 15 } },
        { 7, 2, 0, { 0, 4 } },
        { 8, 3, 0, { 0, 3, 6 } },
        { 4, 4, 0, { 0, 1, 2, 3 } },
        { 4, 9, 1, { 0, 1, 2, 3 } }, // more hits than steps: every step
        { 16, 1, 15, { 15 } },
        { 2, 1, 0, { 0 } },
        { 16, 0, 0, {} },
        { 0, 3, 0, {} },
        { -4, 3, 0, {} },
        { 8, -1, 0, {} },
    };

    for (const auto& c : cases)
    {
        const int span = std::max (c.steps, 1);
        EXPECT_EQ (hitSteps (c.steps, c.hits, c.rotation, 0, span - 1), c.expected)
            << c.steps << " steps, " << c.hits << " hits, rotation " << c.rotation;
    }
}

TEST (EuclideanHitRule, AnyIndexMapsOntoTheRing)
{
    // Negative indices (before the song's start) and indices past the ring's
    // length play the pattern of their position on the ring.
    const int shapes[][3] = { { 16, 5, 2 }, { 7, 2, 0 }, { 5, 3, 4 }, { 13, 6, 11 } };

    for (const auto& s : shapes)
        for (int i = -100; i <= 100; ++i)
            EXPECT_EQ (isEuclideanHit (s[0], s[1], s[2], i), isEuclideanHit (s[0], s[1], s[2], positiveModulo (i, s[0])))
                << s[0] << "/" << s[1] << "/" << s[2] << " at " << i;

    EXPECT_EQ (hitSteps (16, 5, 0, -16, -1), (std::vector<int> { -16, -12, -9, -6, -3 }));
    EXPECT_EQ (hitSteps (7, 2, 0, -7, -1), (std::vector<int> { -7, -3 }));

    // Extreme indices and rotations must not overflow.
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    EXPECT_EQ (isEuclideanHit (16, 5, 2, lowest), isEuclideanHit (16, 5, 2, 0));         // lowest ≡ 0 (mod 16)
    EXPECT_EQ (isEuclideanHit (16, 5, 2, highest), isEuclideanHit (16, 5, 2, 15));       // highest ≡ 15 (mod 16)
    EXPECT_EQ (isEuclideanHit (7, 3, highest, 0), isEuclideanHit (7, 3, highest % 7, 0));
    EXPECT_TRUE (isEuclideanHit (highest, highest, 0, lowest));
}

TEST (StepHash, GivesTheStatedValues)
{
    EXPECT_EQ (stepHash (4471, 0, 12), 0.58152729f);
    EXPECT_EQ (stepHash (0, 0, 0), 0.0f);
}

TEST (StepHash, StaysInUnitIntervalAndSpreadsOverIt)
{
    float lowest = 1.0f, highest = 0.0f;
    std::set<float> distinct;

    for (int seed : { 0, 1, 4471, 9999, -7 })
        for (int stream : { 12, 13, 14, 30, 31, 32 })
            for (int step = -300; step <= 300; ++step)
            {
                const float value = stepHash (seed, step, stream);
                ASSERT_GE (value, 0.0f);
                ASSERT_LT (value, 1.0f);
                lowest = std::min (lowest, value);
                highest = std::max (highest, value);
                distinct.insert (value);
            }

    EXPECT_LT (lowest, 0.01f);
    EXPECT_GT (highest, 0.99f);
    EXPECT_GT (distinct.size(), 17000u); // 18030 draws, essentially all different
    EXPECT_NE (stepHash (4471, 0, 12), stepHash (4471, 0, 13));
    EXPECT_NE (stepHash (4471, 0, 12), stepHash (4472, 0, 12));
    EXPECT_NE (stepHash (4471, 0, 12), stepHash (4471, 1, 12));
}

TEST_F (SequencerTest, DefaultRingsPlayOnTheirStepsAtExactOffsets)
{
    // Layout defaults of the rings: A 16/5 rotation 2, B 7/2, "1/16", note 60.
    set ("seqskew", 0.0f);
    set ("seqspread", 0.0f);

    for (const double start : { 0.0, 1.3, -2.05, 37.125 })
    {
        const double end = start + 6.0;
        std::vector<EmittedNote> expected;

        for (int i = static_cast<int> (std::floor (start / 0.25)) - 1; i <= static_cast<int> (std::floor (end / 0.25)); ++i)
        {
            const double t = i * 0.25;

            if (t < start || t >= end)
                continue;

            const int offset = static_cast<int> ((t - start) * samplesPerBeat);
            const int a = positiveModulo (i, 16), b = positiveModulo (i, 7);

            if (a == 2 || a == 6 || a == 9 || a == 12 || a == 15)
                expected.push_back ({ offset, 1, 60, -1 });

            if (b == 0 || b == 4)
                expected.push_back ({ offset, 1, 67, -1 });
        }

        auto notes = run (start, end);

        for (auto& n : notes)
        {
            // With skew 0 the velocity lies in [0.5, 0.8).
            EXPECT_GE (n.velocity, 64);
            EXPECT_LE (n.velocity, 102);
            n.velocity = -1;
        }

        EXPECT_EQ (notes, expected) << "start beat " << start;
        EXPECT_EQ (processor.ringStepA.load(), static_cast<int> (std::floor (start / 0.25)));
        EXPECT_EQ (processor.ringStepB.load(), static_cast<int> (std::floor (start / 0.25)));
    }
}

TEST_F (SequencerTest, VelocityRangeFollowsSkew)
{
    set ("seqhitsa", 16);
    set ("seqstepsb", 7);
    set ("seqhitsb", 7);

    struct Case
    {
        float skew;
        int lowestByte, highestByte; // v * 127 rounded for v in [0.5, top)
    };

    for (const Case c : { Case { 0.0f, 64, 102 }, Case { 0.5f, 64, 114 }, Case { 1.0f, 64, 127 } })
    {
        set ("seqskew", c.skew);
        const auto notes = run (0.0, 64.0);
        ASSERT_EQ (notes.size(), 512u);

        int lowest = 127, highest = 0;

        for (const auto& n : notes)
        {
            lowest = std::min (lowest, n.velocity);
            highest = std::max (highest, n.velocity);
        }

        EXPECT_GE (lowest, c.lowestByte) << "skew " << c.skew;
        EXPECT_LE (highest, c.highestByte) << "skew " << c.skew;
        // 512 draws reach close to both ends of the range.
        EXPECT_LE (lowest, c.lowestByte + 2) << "skew " << c.skew;
        EXPECT_GE (highest, c.highestByte - 2) << "skew " << c.skew;
    }
}

TEST_F (SequencerTest, SkewDelaysHitsWithinTheirStepAndSwingsOddSteps)
{
    everyStepOnRingAOnly();
    const double stepLength = 0.25;
    const double oneSample = 1.0 / (samplesPerBeat * stepLength); // in steps

    for (const float skew : { 0.0f, 0.5f, 1.0f })
    {
        set ("seqskew", skew);
        const auto notes = run (0.0, 16.0);
        ASSERT_EQ (notes.size(), 64u); // delays stay inside the step, so note k is step k

        double longest = 0.0;

        for (size_t k = 0; k < notes.size(); ++k)
        {
            const double delay = notes[k].offset / samplesPerBeat / stepLength - static_cast<double> (k);
            const bool odd = (k % 2) == 1;

            EXPECT_GT (delay, -oneSample) << "step " << k; // offsets are truncated
            EXPECT_LT (delay, (odd ? 0.54 : 0.42) * skew + 1e-9) << "step " << k << ", skew " << skew;

            if (odd)
            {
                EXPECT_GT (delay, 0.12 * skew - oneSample) << "step " << k << ", skew " << skew;
            }

            longest = std::max (longest, delay);
        }

        if (skew == 0.0f)
        {
            EXPECT_LT (longest, 1e-9);
        }
        else
        {
            EXPECT_GT (longest, 0.4 * skew);
        }
    }
}

TEST_F (SequencerTest, SpreadReachesIntoTheIntervalTable)
{
    everyStepOnRingAOnly();
    set ("seqnote", 48);

    struct Case
    {
        float spread;
        std::set<int> intervals; // exactly the intervals that 256 hits reach
    };

    const Case cases[] = {
        { 0.0f, { 0 } },
        { 0.001f, { 0 } },
        { 0.25f, { 0, 7, 12 } },                // index r * 2.5: 0..2
        { 0.5f, { 0, 7, 12, 3, 5 } },           // index r * 5: 0..4
        { 1.0f, { 0, 7, 12, 3, 5, 10, -5, 15, 19, -2 } },
    };

    for (const auto& c : cases)
    {
        set ("seqspread", c.spread);
        std::set<int> seen;

        for (const auto& n : run (0.0, 64.0))
            seen.insert (n.note - 48);

        EXPECT_EQ (seen, c.intervals) << "spread " << c.spread;
    }
}

TEST_F (SequencerTest, RingBPlaysSevenSemitonesAboveRingA)
{
    set ("seqskew", 0.0f);
    set ("seqspread", 0.0f);
    set ("seqnote", 84);
    set ("seqhitsa", 0);
    set ("seqstepsb", 7);
    set ("seqhitsb", 7);

    const auto notes = run (0.0, 2.0);
    ASSERT_EQ (notes.size(), 8u);

    for (const auto& n : notes)
        EXPECT_EQ (n.note, 91);
}

TEST_F (SequencerTest, RateSetsTheStepLength)
{
    everyStepOnRingAOnly();
    set ("seqskew", 0.0f);

    struct Case
    {
        int rate;
        double stepLength;
        size_t hitsBefore2_9; // steps that start in [0, 2.9) beats
    };

    const Case cases[] = {
        { 0, 0.25, 12 }, { 1, 1.0 / 6.0, 18 }, { 2, 0.5, 6 }, { 3, 0.75, 4 }, { 4, 1.25, 3 }, { 5, 0.125, 24 },
    };

    for (const auto& c : cases)
    {
        set ("seqrate", static_cast<float> (c.rate));
        const auto notes = run (0.0, 2.9);
        ASSERT_EQ (notes.size(), c.hitsBefore2_9) << "rate " << c.rate;

        for (size_t k = 0; k < notes.size(); ++k)
            EXPECT_NEAR (notes[k].offset, k * c.stepLength * samplesPerBeat, 1.0) << "rate " << c.rate << ", step " << k;
    }

    // "1/16T": six steps per beat, so one beat holds exactly six hits.
    set ("seqrate", 1.0f);
    EXPECT_EQ (run (0.0, 1.0).size(), 6u);
    EXPECT_EQ (run (10.0, 11.0).size(), 6u);
    EXPECT_EQ (processor.ringStepA.load(), 60);
}

TEST_F (SequencerTest, EachHitComesOnceFromTheBlockThatHoldsItsTime)
{
    // With full skew many hits are delayed past the end of the block in which
    // their step begins; splitting the range anywhere must not lose or repeat one.
    set ("seqskew", 1.0f);
    set ("seqspread", 1.0f);
    set ("seqhitsa", 11);
    set ("seqhitsb", 5);

    const double span = 8.0;
    const auto whole = run (0.0, span);
    ASSERT_GT (whole.size(), 40u);

    for (const double blockBeats : { 0.25, 0.05, 0.0137, 0.3, 0.125, 1.0 / 6.0 })
    {
        std::vector<EmittedNote> joined;
        std::vector<double> joinedBeats;

        for (int k = 0;; ++k)
        {
            const double start = k * blockBeats;
            const double end = (k + 1) * blockBeats;

            if (start >= span)
                break;

            for (const auto& n : run (start, std::min (end, span)))
            {
                joined.push_back (n);
                joinedBeats.push_back (start + n.offset / samplesPerBeat);
            }
        }

        ASSERT_EQ (joined.size(), whole.size()) << "blocks of " << blockBeats << " beats";

        for (size_t k = 0; k < whole.size(); ++k)
        {
            EXPECT_EQ (joined[k].note, whole[k].note);
            EXPECT_EQ (joined[k].velocity, whole[k].velocity);
            EXPECT_NEAR (joinedBeats[k], whole[k].offset / samplesPerBeat, 1.01 / samplesPerBeat);
        }
    }
}

TEST_F (SequencerTest, HitDelayedPastABlockEndComesInTheNextBlock)
{
    // Ring A's step 9 (odd, so swung by at least 0.12 of a step) starts at beat
    // 2.25; the first block ends 0.01 beats later, before the hit sounds.
    set ("seqskew", 1.0f);
    set ("seqspread", 0.0f);
    set ("seqhitsb", 0);

    const auto reference = run (2.0, 3.0); // steps 8 to 11: only 9 is a hit
    ASSERT_EQ (reference.size(), 1u);
    const double hitBeat = 2.0 + reference[0].offset / samplesPerBeat;
    ASSERT_GT (hitBeat, 2.25 + 0.12 * 0.25 - 1e-4);

    EXPECT_TRUE (run (2.0, 2.26).empty());

    const auto next = run (2.26, 2.6);
    ASSERT_EQ (next.size(), 1u);
    EXPECT_NEAR (next[0].offset, (hitBeat - 2.26) * samplesPerBeat, 1.0);
    EXPECT_EQ (next[0].note, reference[0].note);
    EXPECT_EQ (next[0].velocity, reference[0].velocity);

    EXPECT_TRUE (run (2.6, 2.9).empty()); // the hit is not emitted again
}

TEST_F (SequencerTest, HitsExactlyOnABlockBoundaryBelongToTheLaterBlock)
{
    set ("seqskew", 0.0f);
    everyStepOnRingAOnly();

    const auto before = run (0.5, 1.0);
    const auto after = run (1.0, 1.5);
    ASSERT_EQ (before.size(), 2u); // steps 2 and 3
    ASSERT_EQ (after.size(), 2u);  // steps 4 and 5
    EXPECT_EQ (after[0].offset, 0);
}

TEST_F (SequencerTest, SameSeedAndPositionGiveTheSameNotes)
{
    set ("seqskew", 0.7f);
    set ("seqspread", 0.8f);

    const auto first = run (17.3, 21.3);
    ASSERT_FALSE (first.empty());

    run (40.0, 41.0); // a jump elsewhere and back: the range plays again
    EXPECT_EQ (run (17.3, 21.3), first);

    OmbrekProcessor other;
    other.setRateAndBufferSizeDetails (sampleRate, 512);
    other.prepareToPlay (sampleRate, 512);

    for (const char* id : { "seqskew", "seqspread" })
    {
        auto* mine = processor.parameters.getParameter (id);
        other.parameters.getParameter (id)->setValueNotifyingHost (mine->getValue());
    }

    other.runSequencer (17.3, 21.3, samplesFor (4.0), 1);
    EXPECT_EQ (notesOf (other.sequencerMidi), first);

    set ("seed", 4472);
    EXPECT_NE (run (17.3, 21.3), first);
}

TEST_F (SequencerTest, PublishesTheStepAtTheBlockStart)
{
    struct Case
    {
        int rate;
        double startBeat;
        int expected;
    };

    const Case cases[] = {
        { 0, 0.0, 0 },    { 0, 20.0, 80 },  { 0, 20.2, 80 },   { 0, -0.01, -1 }, { 0, -0.25, -1 },
        { 0, -1.1, -5 },  { 2, 20.0, 40 },  { 1, -1.0, -6 },   { 5, 3.0, 24 },   { 4, 1000.0, 800 },
    };

    for (const auto& c : cases)
    {
        set ("seqrate", static_cast<float> (c.rate));
        run (c.startBeat, c.startBeat + 0.01);
        EXPECT_EQ (processor.ringStepA.load(), c.expected) << "rate " << c.rate << ", beat " << c.startBeat;
        EXPECT_EQ (processor.ringStepB.load(), c.expected) << "rate " << c.rate << ", beat " << c.startBeat;
    }

    // A ring without hits still publishes its step.
    set ("seqrate", 0.0f);
    set ("seqhitsa", 0);
    set ("seqhitsb", 0);
    processor.runSequencer (5.0, 5.5, samplesFor (0.5), 1);
    EXPECT_TRUE (processor.sequencerMidi.isEmpty());
    EXPECT_EQ (processor.ringStepA.load(), 20);
    EXPECT_EQ (processor.ringStepB.load(), 20);
}

TEST_F (SequencerTest, EmptyOrBrokenRangesEmitNothing)
{
    set ("seqhitsa", 16);
    set ("seqhitsb", 7);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        double startBeat, endBeat;
        int sampleCount;
    };

    // An empty range (tempo 0 or a block of 0 samples), a backwards one, and
    // ranges without finite ends (no sample rate, a broken host position).
    const Case cases[] = {
        { 4.0, 4.0, 512 }, { 4.0, 4.0, 0 }, { 4.1, 4.0, 512 }, { 4.0, inf, 512 }, { -inf, 4.0, 512 },
        { nan, nan, 512 }, { 4.0, nan, 512 }, { 1e300, 2e300, 512 },
    };

    for (const auto& c : cases)
    {
        processor.runSequencer (c.startBeat, c.endBeat, c.sampleCount, 1);
        EXPECT_TRUE (processor.sequencerMidi.isEmpty()) << c.startBeat << " .. " << c.endBeat;
    }

    processor.runSequencer (4.0, 4.0, 0, 1);
    EXPECT_EQ (processor.ringStepA.load(), 16);

    // Each run starts from an empty buffer.
    processor.runSequencer (0.0, 1.0, samplesFor (1.0), 1);
    ASSERT_FALSE (processor.sequencerMidi.isEmpty());
    processor.runSequencer (4.0, 4.0, 0, 1);
    EXPECT_TRUE (processor.sequencerMidi.isEmpty());
}

TEST_F (SequencerTest, OffsetsStayInsideTheBlock)
{
    // A block shorter than its beat range (the host's count and tempo disagree)
    // clamps offsets to its last sample.
    everyStepOnRingAOnly();
    set ("seqskew", 0.0f);
    processor.runSequencer (0.0, 4.0, 100, 5);

    const auto notes = notesOf (processor.sequencerMidi);
    ASSERT_EQ (notes.size(), 16u);
    EXPECT_EQ (notes.front().offset, 0);

    for (const auto& n : notes)
    {
        EXPECT_LE (n.offset, 99);
        EXPECT_EQ (n.channel, 5);
    }

    EXPECT_EQ (notes.back().offset, 99);
}

TEST_F (SequencerTest, AbsurdRangesWalkAtMostTheBoundPerRing)
{
    // Every step of both rings is a hit, so each step walked inside the range
    // becomes a note: the note count shows how far the walk went.
    set ("seqstepsa", 16);
    set ("seqhitsa", 16);
    set ("seqstepsb", 16);
    set ("seqhitsb", 16);
    set ("seqskew", 0.0f);
    set ("seqspread", 0.0f);
    set ("seqrate", 5.0f); // "1/32"

    struct Case
    {
        double startBeat, endBeat;
    };

    // A block at 1e9 BPM, one spanning nearly every 32-bit step index, one
    // reaching past them, and one starting near the top of the index range.
    const Case cases[] = { { 0.0, 177777.8 }, { -2.6e8, 2.6e8 }, { 0.0, 1.0e300 }, { 2.6e8, 1.0e12 } };

    for (const auto& c : cases)
    {
        processor.runSequencer (c.startBeat, c.endBeat, 512, 1);

        int ringA = 0, ringB = 0;

        for (const auto& n : notesOf (processor.sequencerMidi))
        {
            EXPECT_GE (n.offset, 0);
            EXPECT_LE (n.offset, 511);
            ++(n.note == 60 ? ringA : ringB);
        }

        // The walk starts one step before the block's first, which sounds before it.
        SCOPED_TRACE (testing::Message() << c.startBeat << " .. " << c.endBeat);
        EXPECT_EQ (ringA, maxSequencerStepsPerRing - 1);
        EXPECT_EQ (ringB, maxSequencerStepsPerRing - 1);
        EXPECT_EQ (processor.ringStepA.load(), static_cast<int> (std::floor (c.startBeat * 8.0)));
    }
}
