// The sequencer as a host drives it: processBlock with a play head, block after
// block, the notes reaching the engine on the filter channel.

#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"
#include "Sequencer.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
struct PlayedNote
{
    double beat; // song position of the note's sample
    int channel;
    int note;
    int velocity;
};

class SequencerThroughProcessBlock : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    OmbrekProcessor processor;
    TestPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer hostMidi;

    void SetUp() override
    {
        processor.setPlayHead (&playHead);
        prepare (processor, sampleRate, blockSize);
    }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    // Plays one block and returns the sequencer's notes in it; the play head
    // then moves on by the block.
    std::vector<PlayedNote> playBlock (int numSamples = blockSize)
    {
        const double startBeat = playHead.ppq.value_or (0.0);
        const double samplesPerBeat = sampleRate * 60.0 / playHead.bpm.value_or (124.0);

        processor.sequencerMidi.clear(); // so that a block without a run shows no notes
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, hostMidi);

        std::vector<PlayedNote> notes;

        for (const auto metadata : processor.sequencerMidi)
        {
            const auto message = metadata.getMessage();
            notes.push_back ({ startBeat + metadata.samplePosition / samplesPerBeat, message.getChannel(),
                               message.getNoteNumber(), message.getVelocity() });
        }

        playHead.advance (numSamples, sampleRate);
        return notes;
    }

    std::vector<PlayedNote> playBlocks (int count)
    {
        std::vector<PlayedNote> all;

        for (int b = 0; b < count; ++b)
            for (const auto& n : playBlock())
                all.push_back (n);

        return all;
    }
};

// A processor whose two rings sound on every step, without skew or spread,
// so that ring A plays note 60 and ring B note 67 on each step at its start.
struct EveryStepProcessor
{
    OmbrekProcessor processor;
    TestPlayHead playHead;

    EveryStepProcessor (double sampleRate, int blockSize, int rate)
    {
        processor.setPlayHead (&playHead);

        for (const char* id : { "seqstepsa", "seqhitsa", "seqstepsb", "seqhitsb" })
            setParameter (processor, id, 16.0f);

        setParameter (processor, "seqskew", 0.0f);
        setParameter (processor, "seqspread", 0.0f);
        setParameter (processor, "seqrate", static_cast<float> (rate));
        prepare (processor, sampleRate, blockSize);
    }

    // Plays one block; returns the notes of ring A and of ring B in it.
    std::pair<int, int> playBlock (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer hostMidi;
        processor.processBlock (buffer, hostMidi);

        std::pair<int, int> counts { 0, 0 };

        for (const auto metadata : processor.sequencerMidi)
            ++(metadata.getMessage().getNoteNumber() == 60 ? counts.first : counts.second);

        return counts;
    }
};

bool isDefaultRingAHit (int i)
{
    const int p = ((i % 16) + 16) % 16;
    return p == 2 || p == 6 || p == 9 || p == 12 || p == 15;
}

bool isDefaultRingBHit (int i)
{
    const int p = ((i % 7) + 7) % 7;
    return p == 0 || p == 4;
}
} // namespace

TEST_F (SequencerThroughProcessBlock, NotesFollowTheSongPositionOnTheFilterChannel)
{
    set ("seqskew", 0.0f);
    set ("seqspread", 0.0f);

    struct Case
    {
        int channelParameter;
        int expectedChannel; // "all channels" sends on channel 1
    };

    for (const Case c : { Case { 0, 1 }, Case { 3, 3 }, Case { 16, 16 } })
    {
        set ("channel", static_cast<float> (c.channelParameter));
        playHead.bpm = 120.0;
        playHead.ppq = 0.6;

        const int hitsBefore = processor.hitCounter.load();
        const auto notes = playBlocks (200); // about 4.27 beats

        std::vector<PlayedNote> expected;

        for (int i = 3; i * 0.25 < playHead.ppq.value(); ++i)
        {
            if (isDefaultRingAHit (i))
                expected.push_back ({ i * 0.25, c.expectedChannel, 60, 0 });

            if (isDefaultRingBHit (i))
                expected.push_back ({ i * 0.25, c.expectedChannel, 67, 0 });
        }

        ASSERT_EQ (notes.size(), expected.size()) << "channel " << c.channelParameter;

        for (size_t k = 0; k < notes.size(); ++k)
        {
            EXPECT_NEAR (notes[k].beat, expected[k].beat, 1.0 / 24000.0) << "note " << k;
            EXPECT_EQ (notes[k].note, expected[k].note) << "note " << k;
            EXPECT_EQ (notes[k].channel, c.expectedChannel) << "note " << k;
        }

        // Every note got past the channel filter into the engine.
        EXPECT_EQ (processor.hitCounter.load() - hitsBefore, static_cast<int> (notes.size()));
    }
}

TEST_F (SequencerThroughProcessBlock, SkewedNotesAcrossBlocksMatchOneLongRange)
{
    // Started before the song's start, so negative steps play too.
    set ("seqskew", 1.0f);
    set ("seqspread", 1.0f);
    set ("seqhitsa", 9);
    set ("seqhitsb", 4);
    playHead.bpm = 133.0;
    playHead.ppq = -0.3;

    const auto played = playBlocks (300);
    const double endBeat = playHead.ppq.value();
    const double samplesPerBeat = sampleRate * 60.0 / 133.0;

    processor.runSequencer (-0.3, endBeat, static_cast<int> (std::ceil ((endBeat + 0.3) * samplesPerBeat)), 1);

    std::vector<PlayedNote> reference;

    for (const auto metadata : processor.sequencerMidi)
    {
        const auto message = metadata.getMessage();
        reference.push_back ({ -0.3 + metadata.samplePosition / samplesPerBeat, message.getChannel(),
                               message.getNoteNumber(), message.getVelocity() });
    }

    ASSERT_GT (reference.size(), 20u);
    ASSERT_EQ (played.size(), reference.size());

    for (size_t k = 0; k < played.size(); ++k)
    {
        EXPECT_NEAR (played[k].beat, reference[k].beat, 1.01 / samplesPerBeat) << "note " << k;
        EXPECT_EQ (played[k].note, reference[k].note) << "note " << k;
        EXPECT_EQ (played[k].velocity, reference[k].velocity) << "note " << k;
    }
}

TEST_F (SequencerThroughProcessBlock, WithoutAHostTempoPlaysAt124Bpm)
{
    set ("seqskew", 0.0f);
    set ("seqhitsb", 0);
    playHead.bpm.reset();
    playHead.ppq = 0.0;

    const auto notes = playBlocks (30);
    ASSERT_FALSE (notes.empty());

    // Ring A's first hit is step 2, half a beat in: sample 11612 at 124 BPM.
    const double firstSample = notes.front().beat * sampleRate * 60.0 / 124.0;
    EXPECT_NEAR (notes.front().beat, 0.5, 1e-4);
    EXPECT_NEAR (firstSample, 11612.9, 1.0);
}

TEST_F (SequencerThroughProcessBlock, PublishedStepsHoldWhileTheSequencerDoesNotRun)
{
    set ("seqhitsa", 16);
    set ("seqhitsb", 7);

    playHead.ppq = 10.0;
    EXPECT_FALSE (playBlock().empty());
    EXPECT_EQ (processor.ringStepA.load(), 40);
    EXPECT_EQ (processor.ringStepB.load(), 40);
    EXPECT_TRUE (processor.transportPlaying.load());

    // Each of these blocks runs no sequencer: the steps keep the last playing
    // block's start and no note reaches the engine.
    struct Situation
    {
        const char* what;
        bool playing, hasPosition, hasPpq, seqOn, attached;
        bool reportsPlaying;
    };

    const Situation situations[] = {
        { "transport stopped", false, true, true, true, true, false },
        { "sequencer switched off", true, true, true, false, true, true },
        { "position without ppq", true, true, false, true, true, false },
        { "play head without position", true, false, true, true, true, false },
        { "no play head", true, true, true, true, false, false },
    };

    for (const auto& s : situations)
    {
        playHead.playing = s.playing;
        playHead.hasPosition = s.hasPosition;
        playHead.ppq = s.hasPpq ? std::optional<double> (20.0) : std::nullopt;
        set ("seqon", s.seqOn ? 1.0f : 0.0f);
        processor.setPlayHead (s.attached ? &playHead : nullptr);

        const int hitsBefore = processor.hitCounter.load();
        EXPECT_TRUE (playBlock().empty()) << s.what;
        EXPECT_EQ (processor.ringStepA.load(), 40) << s.what;
        EXPECT_EQ (processor.ringStepB.load(), 40) << s.what;
        EXPECT_EQ (processor.transportPlaying.load(), s.reportsPlaying) << s.what;
        EXPECT_EQ (processor.hitCounter.load(), hitsBefore) << s.what;

        playHead.playing = true;
        playHead.hasPosition = true;
        set ("seqon", 1.0f);
        processor.setPlayHead (&playHead);
    }
}

TEST_F (SequencerThroughProcessBlock, EmptyBeatRangesPublishStepsButPlayNothing)
{
    set ("seqskew", 0.0f);
    set ("seqhitsa", 16);
    set ("seqhitsb", 7);

    // A host tempo of 0: the block covers no beats.
    playHead.bpm = 0.0;
    playHead.ppq = 3.0;
    int hitsBefore = processor.hitCounter.load();
    EXPECT_TRUE (playBlock().empty());
    EXPECT_EQ (processor.ringStepA.load(), 12);
    EXPECT_EQ (processor.hitCounter.load(), hitsBefore);

    // A block of 0 samples, exactly on a step that would otherwise sound.
    playHead.bpm = 120.0;
    playHead.ppq = 5.0;
    hitsBefore = processor.hitCounter.load();
    EXPECT_TRUE (playBlock (0).empty());
    EXPECT_EQ (processor.ringStepA.load(), 20);
    EXPECT_EQ (processor.ringStepB.load(), 20);
    EXPECT_EQ (processor.hitCounter.load(), hitsBefore);

    // The next real block from the same position plays that step.
    const auto notes = playBlock();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_DOUBLE_EQ (notes[0].beat, 5.0);
}

TEST (SequencerAtExtremeTempos, AbsurdHostTemposPlayAtMostTheBoundPerBlock)
{
    // A corrupt project or a broken tempo map: one block would span millions of steps.
    for (const double bpm : { 1.0e9, static_cast<double> (std::numeric_limits<float>::max()) })
    {
        SCOPED_TRACE (testing::Message() << bpm << " BPM");
        EveryStepProcessor p (48000.0, 512, 5);
        p.playHead.bpm = bpm;
        p.playHead.ppq = 0.0;

        juce::AudioBuffer<float> buffer (2, 512);
        int notes = 0;

        for (int b = 0; b < 8; ++b)
        {
            buffer.clear();
            const auto [ringA, ringB] = p.playBlock (buffer);
            notes += ringA + ringB;

            EXPECT_LE (ringA, maxSequencerStepsPerRing) << "block " << b;
            EXPECT_LE (ringB, maxSequencerStepsPerRing) << "block " << b;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block " << b;

            p.playHead.advance (512, 48000.0);
        }

        // The first block, from the song's start, is cut at the bound.
        EXPECT_GE (notes, 2 * (maxSequencerStepsPerRing - 1));
        EXPECT_GT (p.processor.hitCounter.load(), 0);
    }
}

TEST (SequencerAtExtremeTempos, EveryStepSoundsAtTheFastestMusicalSettings)
{
    // Blocks that join, every step a hit: the notes of each ring must be every
    // step whose time lies in the covered range, once. The first cases are the
    // fastest that stay under the bound ("1/32" walks eight steps a beat); the
    // last one passes it, to show the bound lies just beyond them.
    struct Case
    {
        double sampleRate;
        int blockSize;
        double bpm;
        int rate;
        bool allSteps;
    };

    const Case cases[] = {
        { 44100.0, 8192, 12000.0, 5, true },  // 297 steps a block
        { 44100.0, 16384, 6000.0, 5, true },  // 297
        { 44100.0, 32768, 3000.0, 5, true },  // 297
        { 22050.0, 8192, 6000.0, 5, true },   // 297
        { 96000.0, 2048, 999.0, 1, true },    // "1/16T"
        { 192000.0, 256, 300.0, 5, true },
        { 44100.0, 8192, 13500.0, 5, false }, // 334: past the bound
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.blockSize << " samples at " << c.sampleRate << " Hz, " << c.bpm
                                         << " BPM, rate " << c.rate);
        EveryStepProcessor p (c.sampleRate, c.blockSize, c.rate);
        p.playHead.bpm = c.bpm;
        p.playHead.ppq = 0.3;

        const double stepLength = stepSixteenths[static_cast<size_t> (c.rate)] * 0.25;
        const double firstBeat = *p.playHead.ppq;
        juce::AudioBuffer<float> buffer (2, c.blockSize);
        int ringA = 0, ringB = 0, busiestBlock = 0;

        for (int b = 0; b < 4; ++b)
        {
            const auto [a, bNotes] = p.playBlock (buffer);
            ringA += a;
            ringB += bNotes;
            busiestBlock = std::max (busiestBlock, a);
            p.playHead.advance (c.blockSize, c.sampleRate);
        }

        // Steps i with firstBeat <= i x stepLength < the last block's end.
        const auto stepsInRange = static_cast<int> (std::ceil (*p.playHead.ppq / stepLength) - std::ceil (firstBeat / stepLength));

        if (c.allSteps)
        {
            EXPECT_EQ (ringA, stepsInRange);
            EXPECT_EQ (ringB, stepsInRange);
        }
        else
        {
            // Blocks that start between steps also walk the two steps before their first note.
            EXPECT_LT (ringA, stepsInRange);
            EXPECT_GE (busiestBlock, maxSequencerStepsPerRing - 2);
            EXPECT_LE (busiestBlock, maxSequencerStepsPerRing);
        }
    }
}
