// The processor's construction, buses and block processing, checked against a
// second engine driven by hand with exactly the calls the block should make.

#include "KnockEngine.h"
#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// The rate both the processor and the reference engine are prepared at. Equal rates are needed for
// bit-for-bit comparison.
constexpr double sampleRate = 48000.0;
// The factor turning a MIDI velocity byte into the engine's level. 127 times it is exactly 1.0f.
constexpr float velocityScale = 0.007874016f;

// 0 channels gives a disabled bus. Otherwise the canonical set is used: 1 is mono, 2 is stereo,
// and larger counts are refused by the processor.
juce::AudioChannelSet set (int channels)
{
    return channels == 0 ? juce::AudioChannelSet::disabled()
                         : juce::AudioChannelSet::canonicalChannelSet (channels);
}

// One MIDI event of a scenario and whether the engine must see it.
struct Event
{
    // Index of the block whose MIDI buffer carries this event.
    int block;
    // Sample offset inside that block. Scenarios also use offsets outside 0..blockSize-1 to probe
    // how the processor handles them.
    int position;
    juce::MidiMessage message;
    // When false, the reference engine skips the event entirely, both the call and the render
    // split at its position.
    bool reachesEngine;
};

// Runs `blocks` blocks of `blockSize` through a prepared processor, with the
// events of each block in its MIDI buffer and, when given, the two input
// channels in its audio buffer (silence otherwise); returns the stereo output.
std::vector<float> runProcessor (OmbrekProcessor& processor, const std::vector<Event>& events, int blocks, int blockSize,
                                 const float* inL = nullptr, const float* inR = nullptr)
{
    // Output is laid out per block as blockSize left samples followed by blockSize right samples,
    // the same layout runReference builds.
    std::vector<float> out;
    // One buffer is reused for every block, so after processBlock it holds the previous block's
    // output.
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;

        // Every event of the block is added, even those at offsets outside the block such as -3 or
        // 9000.
        for (const auto& e : events)
            if (e.block == b)
                midi.addEvent (e.message, e.position);

        if (inL != nullptr && inR != nullptr)
        {
            buffer.copyFrom (0, 0, inL + b * blockSize, blockSize);
            buffer.copyFrom (1, 0, inR + b * blockSize, blockSize);
        }
        else
        {
            // Clearing keeps the previous block's output from being fed back as sidechain input.
            buffer.clear();
        }

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }

    return out;
}

// The same blocks on a bare engine: render up to each event that reaches the
// engine, then make the call that event stands for. The sidechain channels,
// when given, are fed to the engine alongside the output it renders.
std::vector<float> runReference (const EngineParams& params, const std::vector<Event>& events, int blocks, int blockSize,
                                 const float* scL = nullptr, const float* scR = nullptr)
{
    // The sidechain samples from position `at` of block `b`, or none.
    const auto sidechain = [blockSize] (const float* channel, int b, int at) -> const float* {
        // Points at the sidechain samples from offset `at` of block b. The arrays hold all blocks
        // back to back.
        return channel != nullptr ? channel + b * blockSize + at : nullptr;
    };

    juce::ScopedNoDenormals noDenormals; // as the processor renders
    // A fresh engine for each call, so runs with flipped events start from the same state.
    KnockEngine engine;
    engine.setParams (params);
    engine.prepare (sampleRate);

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), out;

    for (int b = 0; b < blocks; ++b)
    {
        // Parameters are reapplied at the start of every block, mirroring the processor's
        // per-block snapshot.
        engine.setParams (params);
        int done = 0;

        for (const auto& e : events)
        {
            if (e.block != b || ! e.reachesEngine)
                continue;

            // Renders only up to an event's position. Several events at one position therefore
            // share one render, and their calls follow in order.
            if (e.position > done)
            {
                engine.render (left.data() + done, right.data() + done, e.position - done, sidechain (scL, b, done),
                               sidechain (scR, b, done));
                done = e.position;
            }

            // A note-on becomes noteOn with its velocity scaled to 0..1. Any other event marked as
            // reaching, such as controller 120 or 123, becomes releaseAll.
            if (e.message.isNoteOn())
                engine.noteOn (e.message.getNoteNumber(), (float) e.message.getVelocity() * velocityScale);
            else
                engine.releaseAll();
        }

        // Renders the rest of the block after the last event. When no event reached the engine,
        // this is the whole block.
        if (done < blockSize)
            engine.render (left.data() + done, right.data() + done, blockSize - done, sidechain (scL, b, done),
                           sidechain (scR, b, done));

        out.insert (out.end(), left.begin(), left.end());
        out.insert (out.end(), right.begin(), right.end());
    }

    return out;
}

// A named set of events run with the "channel" parameter set to `channel`, where 0 is the "ALLA"
// setting.
struct Scenario
{
    const char* name;
    int channel;
    std::vector<Event> events;
};

// JUCE MIDI channels are numbered 1..16.
juce::MidiMessage noteOn (int channel, int note, int velocity)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

// Controller events with value 0. Only the controller number matters to the scenarios.
juce::MidiMessage controller (int channel, int number)
{
    return juce::MidiMessage::controllerEvent (channel, number, 0);
}

class ProcessorBlocks : public ::testing::Test
{
protected:
    // Removes any play head before preparing, so blocks run without host transport unless a test
    // sets one.
    void SetUp() override
    {
        processor.setPlayHead (nullptr);
        prepare (processor, sampleRate, 512);
    }

    OmbrekProcessor processor;
};
} // namespace

//==============================================================================
TEST (Processor, NewInstanceHasItsBusesProgramAndPublishedValues)
{
    OmbrekProcessor processor;

    EXPECT_EQ (processor.getName(), "OMBREK");
    ASSERT_EQ (processor.getBusCount (false), 1);
    ASSERT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    // The sidechain bus exists but stays disabled until a layout enables it.
    EXPECT_FALSE (processor.getBus (true, 0)->isEnabled());
    EXPECT_FALSE (processor.getBus (true, 0)->isEnabledByDefault());

    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String::fromUTF8 ("Källarping"));
    // Program 0's values replace the layout defaults, e.g. mapx reads 0.08 rather than the table's
    // 0.32.
    EXPECT_EQ (processor.readFloatParam ("mapx"), 0.08f);
    EXPECT_EQ (processor.readIntParam ("seed"), 4471);
    EXPECT_EQ (processor.readFloatParam ("gate"), 0.45f);
    // parameters outside the program keep their layout defaults
    EXPECT_EQ (processor.readIntParam ("body"), 0);
    EXPECT_EQ (processor.readFloatParam ("floor"), 0.766f);
    EXPECT_EQ (processor.readIntParam ("seqstepsa"), 16);

    EXPECT_EQ (processor.hitCounter.load(), 0);
    EXPECT_EQ (processor.ringStepA.load(), -1);
    EXPECT_EQ (processor.ringStepB.load(), -1);
    EXPECT_FALSE (processor.transportPlaying.load());
    // Tempo used before any play head has reported one.
    EXPECT_EQ (processor.hostTempo, 124.0f);
    EXPECT_TRUE (processor.bufferL.empty());
}

TEST (Processor, BusLayoutsAcceptedAndRefused)
{
    struct Case { int output; int sidechain; bool sidechainBusPresent; bool accepted; };

    // Accepted: 1 or 2 output channels, with a sidechain of 0 to 2 channels or no sidechain bus at
    // all. Any layout with 0 or more than 2 outputs, or more than 2 sidechain channels, is
    // refused.
    const Case cases[] {
        { 2, 0, true, true },  { 1, 0, true, true },  { 2, 1, true, true },  { 2, 2, true, true },
        { 1, 2, true, true },  { 1, 1, true, true },  { 2, 0, false, true }, { 1, 0, false, true },
        { 0, 0, true, false }, { 3, 0, true, false }, { 6, 2, true, false }, { 2, 3, true, false },
        { 2, 4, true, false }, { 8, 0, false, false },
    };

    OmbrekProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set (c.output));

        if (c.sidechainBusPresent)
            layout.inputBuses.add (set (c.sidechain));

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << "output " << c.output << ", sidechain " << c.sidechain << (c.sidechainBusPresent ? "" : " (absent)");
    }

    // through the framework, as a host asks for it
    juce::AudioProcessor::BusesLayout monoWithSidechain;
    monoWithSidechain.outputBuses.add (juce::AudioChannelSet::mono());
    monoWithSidechain.inputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (processor.setBusesLayout (monoWithSidechain));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);

    juce::AudioProcessor::BusesLayout surround;
    surround.outputBuses.add (juce::AudioChannelSet::create5point1());
    surround.inputBuses.add (juce::AudioChannelSet::disabled());
    // A refused layout leaves the previous accepted one in place, so the output stays mono.
    EXPECT_FALSE (processor.setBusesLayout (surround));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
}

TEST (Processor, ParameterReadsRoundHalvesToEvenAndSnapshotFillsAll26Values)
{
    OmbrekProcessor processor;

    // raw values straight into the framework's atomics, as a host thread could leave them
    auto* seed = processor.parameters.getRawParameterValue ("seed");
    // Halves go to the even neighbour: 2.5 → 2, 3.5 → 4 and -0.5 → 0. Values off the half round
    // normally, e.g. 7.51 → 8.
    const std::pair<float, int> rounding[] { { 2.5f, 2 }, { 3.5f, 4 }, { -0.5f, 0 }, { 2.49f, 2 }, { 7.51f, 8 } };

    for (const auto& [raw, expected] : rounding)
    {
        seed->store (raw);
        EXPECT_EQ (processor.readIntParam ("seed"), expected) << raw;
        // readFloatParam returns the stored raw value unchanged.
        EXPECT_EQ (processor.readFloatParam ("seed"), raw);
    }

    // An unknown ID reads as 0 from both readers.
    EXPECT_EQ (processor.readIntParam ("nosuchid"), 0);
    EXPECT_EQ (processor.readFloatParam ("nosuchid"), 0.0f);

    // 25 parameters are set here; together with hostTempo they make the 26 snapshot values checked
    // below.
    const std::pair<const char*, float> settings[] {
        { "mapx", 0.11f }, { "mapy", 0.21f }, { "hammer", 0.31f }, { "hardness", 0.41f }, { "snap", 0.51f },
        { "scale", 1.0f }, { "drift", 0.61f }, { "lr", 0.71f }, { "material", 0.81f }, { "dust", 0.91f },
        { "slap", 0.12f }, { "decay", 0.22f }, { "density", 0.32f }, { "seed", 1234.0f }, { "octave", 3.0f },
        { "kicknote", 40.0f }, { "gate", 0.42f }, { "output", -6.5f }, { "body", 7.0f }, { "exciter", 9.0f },
        { "tail", 0.52f }, { "floor", 0.0f }, { "voices", 5.0f }, { "thump", 0.62f }, { "wander", 0.72f },
    };

    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);

    processor.hostTempo = 97.5f;
    auto p = processor.snapshotParams();

    EXPECT_EQ (p.mapx, 0.11f);
    EXPECT_EQ (p.mapy, 0.21f);
    EXPECT_EQ (p.hammer, 0.31f);
    EXPECT_EQ (p.hardness, 0.41f);
    EXPECT_EQ (p.snap, 0.51f);
    EXPECT_EQ (p.scale, 1);
    EXPECT_EQ (p.drift, 0.61f);
    EXPECT_EQ (p.lr, 0.71f);
    EXPECT_EQ (p.material, 0.81f);
    EXPECT_EQ (p.dust, 0.91f);
    EXPECT_EQ (p.slap, 0.12f);
    EXPECT_EQ (p.decay, 0.22f);
    EXPECT_EQ (p.density, 0.32f);
    EXPECT_EQ (p.seed, 1234);
    EXPECT_EQ (p.octave, 3);
    EXPECT_EQ (p.kicknote, 40);
    EXPECT_EQ (p.gate, 0.42f);
    // The 0.1 dB step snaps -6.5 to a grid value that need not be exactly -6.5f.
    EXPECT_NEAR (p.output, -6.5f, 1e-5f); // the 0.1 dB grid, snapped by the framework
    EXPECT_EQ (p.tempo, 97.5f);
    EXPECT_EQ (p.body, 7);
    EXPECT_EQ (p.exciter, 9);
    EXPECT_EQ (p.tail, 0.52f);
    // The snapshot carries floor in Hz, not 0..1: 0 becomes 60 Hz.
    EXPECT_EQ (p.floor, 60.0f);
    EXPECT_EQ (p.voices, 5);
    EXPECT_EQ (p.thump, 0.62f);
    EXPECT_EQ (p.wander, 0.72f);

    setParameter (processor, "floor", 1.0f);
    EXPECT_EQ (processor.snapshotParams().floor, 600.0f);
    setParameter (processor, "floor", 0.766f);
    // Compared exactly, so the snapshot must compute 60 · 10^v in single precision in this same
    // form.
    EXPECT_EQ (processor.snapshotParams().floor, 60.0f * std::pow (10.0f, 0.766f));
}

TEST (Processor, PrepareSizesTheWorkBuffersAndHandsTheEngineTheParameters)
{
    OmbrekProcessor processor;
    setParameter (processor, "seed", 77.0f);
    prepare (processor, 44100.0, 300);

    // Each of the four work buffers is sized to the prepared block size.
    EXPECT_EQ (processor.bufferL.size(), 300u);
    EXPECT_EQ (processor.bufferR.size(), 300u);
    EXPECT_EQ (processor.sidechainL.size(), 300u);
    EXPECT_EQ (processor.sidechainR.size(), 300u);
    EXPECT_EQ (processor.engine->sampleRate, 44100.0f);
    EXPECT_EQ (processor.engine->params.seed, 77);
    EXPECT_EQ (processor.engine->echoLength, 92613);

    // A block size of 0 still gives work buffers of size 1.
    prepare (processor, 48000.0, 0);
    EXPECT_EQ (processor.bufferL.size(), 1u);
    EXPECT_EQ (processor.sidechainR.size(), 1u);

    // releaseResources keeps both the work buffers and the engine's echo buffer.
    processor.releaseResources();
    EXPECT_EQ (processor.bufferL.size(), 1u);
    EXPECT_NE (processor.engine->echoBuffer, nullptr);
}

//==============================================================================
// Event timing, the channel filter, the kick-note pass, velocities, the
// all-notes-off controllers and the host events outside the block. Each
// scenario runs through the processor and through a bare engine fed only the
// events marked as reaching it; then each marked event is flipped once to show
// that its fate is visible in the output.
TEST_F (ProcessorBlocks, EventsReachTheEngineAtTheirPositionsThroughTheChannelFilter)
{
    // Kick note-ons pass the channel filter on any channel and are not counted as hits.
    const int kick = 36;
    const std::vector<Scenario> scenarios {
        { "several events at one position, one at 0",
          0,
          { { 0, 0, noteOn (1, 60, 100), true },
            { 0, 200, noteOn (2, 64, 90), true },
            { 0, 200, noteOn (16, 67, 127), true },
            { 0, 200, noteOn (5, 70, 64), true },
            { 1, 511, noteOn (3, 72, 80), true } } },
        { "channel 3 drops channel 4 but plays channel 3",
          3,
          { { 0, 10, noteOn (3, 60, 100), true },
            { 0, 100, noteOn (4, 62, 100), false },
            { 1, 300, noteOn (3, 65, 100), true } } },
        { "the kick note passes on every channel",
          3,
          { { 0, 0, noteOn (3, 60, 127), true },
            { 2, 50, noteOn (9, kick, 100), true },
            { 3, 0, noteOn (4, 64, 100), false } } },
        { "controller 123 on a foreign channel releases",
          3,
          { { 0, 0, noteOn (3, 60, 127), true },
            { 1, 300, controller (9, 7), false },
            { 1, 400, controller (9, 123), true } } },
        { "controller 120 releases, other messages do nothing",
          0,
          { { 0, 0, noteOn (1, 60, 127), true },
            { 0, 100, juce::MidiMessage::noteOff (1, 60), false },
            { 0, 120, noteOn (1, 62, 0), false },
            { 0, 130, juce::MidiMessage::pitchWheel (1, 9000), false },
            { 0, 140, juce::MidiMessage::programChange (1, 5), false },
            { 1, 20, controller (1, 120), true } } },
        { "velocities 127 and 64 and the lowest byte",
          0,
          { { 0, 0, noteOn (1, 60, 127), true },
            { 0, 256, noteOn (1, 60, 64), true },
            { 1, 100, noteOn (1, 60, 1), true } } },
        { "host events outside the block are not taken",
          0,
          { { 0, 5, noteOn (1, 60, 127), true },
            { 1, -3, noteOn (1, 72, 127), false },
            { 1, 512, noteOn (1, 74, 127), false },
            { 1, 9000, controller (1, 123), false } } },
    };

    constexpr int blocks = 8, blockSize = 512;

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);

        // Restores the same starting state for each scenario: re-prepare, reload program 0, then
        // set the scenario's channel filter.
        auto fresh = [&] {
            prepare (processor, sampleRate, blockSize);
            processor.setCurrentProgram (0);
            setParameter (processor, "channel", (float) scenario.channel);
        };

        fresh();
        // Taken after fresh(), so the reference engine gets exactly the parameters the processor's
        // blocks will snapshot.
        const auto params0 = processor.snapshotParams();
        const auto produced = runProcessor (processor, scenario.events, blocks, blockSize);
        // Asserted because the flip checks below are meaningless if the baseline already differs.
        ASSERT_EQ (produced, runReference (params0, scenario.events, blocks, blockSize));

        // Hits are the note-ons that reach the engine, excluding the kick note. For example, the
        // kick scenario counts only its channel-3 note, giving 1.
        int expectedHits = 0;
        for (const auto& e : scenario.events)
            expectedHits += e.reachesEngine && e.message.isNoteOn() && e.message.getNoteNumber() != kick ? 1 : 0;
        EXPECT_EQ (processor.hitCounter.load(), expectedHits);

        for (size_t i = 0; i < scenario.events.size(); ++i)
        {
            const auto& m = scenario.events[i].message;

            // Only note-ons with nonzero velocity and controllers are flipped. Note-offs,
            // zero-velocity note-ons, pitch wheel and program change are left as they are.
            if (! (m.isNoteOnOrOff() && m.getVelocity() > 0) && ! m.isController())
                continue;

            auto flipped = scenario.events;
            flipped[i].reachesEngine = ! flipped[i].reachesEngine;
            // Keeps a flipped out-of-block event, such as one at 9000, inside 0..511, so the
            // reference never renders past its 512-sample buffers.
            flipped[i].position = juce::jlimit (0, blockSize - 1, flipped[i].position);
            // Flipping one event must change the output, showing that whether it was taken or
            // dropped is audible.
            EXPECT_NE (produced, runReference (params0, flipped, blocks, blockSize)) << "event " << i;
        }
    }
}

// The scenarios above hold the processor to this factor bit for bit; here the
// factor itself is held to the stated values.
TEST (Processor, VelocityBytesBecomeFractionsOf127)
{
    EXPECT_EQ (127.0f * velocityScale, 1.0f);
    // 64 / 127 ≈ 0.503937.
    EXPECT_FLOAT_EQ (64.0f * velocityScale, 0.503937f);
}

TEST_F (ProcessorBlocks, ZeroSampleBlockStillSnapshotsAndPublishes)
{
    TestPlayHead head;
    head.playing = true;
    head.ppq = 8.0;
    head.bpm = 133.0;
    processor.setPlayHead (&head);
    setParameter (processor, "seqon", 0.0f);
    setParameter (processor, "mapx", 0.7f);
    // Set directly on the engine to check that the processor publishes the engine's count even
    // when no samples are rendered.
    processor.engine->hitCount = 7;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 60, 127), 0);
    // A block of 0 samples with a note-on at offset 0 exercises the edge where no position lies
    // inside the block.
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.engine->params.mapx, 0.7f);
    EXPECT_EQ (processor.engine->params.tempo, 133.0f);
    EXPECT_TRUE (processor.transportPlaying.load());
    EXPECT_EQ (processor.hitCounter.load(), 7);          // stored, and the note at 0 was not taken
    EXPECT_EQ (processor.engine->queueCount, 0);
    EXPECT_EQ (midi.getNumEvents(), 1);                   // the host's MIDI is left as it came
    EXPECT_EQ (processor.ringStepA.load(), -1);

    // with the sequencer on, the empty block still publishes the ring steps
    setParameter (processor, "seqon", 1.0f);
    processor.processBlock (empty, midi);
    // Beat 8 at four sixteenths per beat is step 32, which both rings report.
    EXPECT_EQ (processor.ringStepA.load(), 32); // beat 8 in sixteenths
    EXPECT_EQ (processor.ringStepB.load(), 32);
    EXPECT_EQ (processor.engine->queueCount, 0);
}

TEST_F (ProcessorBlocks, PlayHeadGivesTempoAndTransport)
{
    struct Case { const char* name; bool present; bool hasPosition; std::optional<double> bpm; std::optional<double> ppq;
                  bool isPlaying; float tempoAfter; bool playingAfter; };

    // each row starts from the tempo the row before left behind
    const Case cases[] {
        { "no play head", false, false, {}, {}, false, 124.0f, false },
        { "playing with tempo and position", true, true, 90.0, 4.0, true, 90.0f, true },
        { "no position at all", true, false, 140.0, 4.0, true, 90.0f, false },
        { "position without tempo", true, true, {}, 4.0, true, 90.0f, true },
        { "position without ppq", true, true, 100.0, {}, true, 100.0f, false },
        { "stopped", true, true, 110.0, 4.0, false, 110.0f, false },
        { "no play head keeps the last tempo", false, false, {}, {}, false, 110.0f, false },
    };

    // The sequencer stays off for every row.
    setParameter (processor, "seqon", 0.0f);
    TestPlayHead head;
    // One 64-sample buffer with no MIDI serves every row. Only tempo and transport are checked.
    juce::AudioBuffer<float> buffer (2, 64);

    for (const auto& c : cases)
    {
        head.hasPosition = c.hasPosition;
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        head.playing = c.isPlaying;
        processor.setPlayHead (c.present ? &head : nullptr);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        EXPECT_EQ (processor.hostTempo, c.tempoAfter) << c.name;
        EXPECT_EQ (processor.engine->params.tempo, c.tempoAfter) << c.name;
        EXPECT_EQ (processor.transportPlaying.load(), c.playingAfter) << c.name;
    }
}

TEST_F (ProcessorBlocks, MonoOutputIsTheMeanOfLeftAndRight)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    mono.inputBuses.add (juce::AudioChannelSet::disabled());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    // Re-prepares after the layout change, as a host would.
    prepare (processor, sampleRate, 512);

    const std::vector<Event> events { { 0, 0, noteOn (1, 60, 127), true }, { 1, 100, noteOn (1, 67, 90), true } };
    // The reference is rendered in stereo; the mono output is checked against the mean of its two
    // channels.
    const auto reference = runReference (processor.snapshotParams(), events, 4, 512);

    juce::AudioBuffer<float> buffer (1, 512);
    float energy = 0.0f;

    for (int b = 0; b < 4; ++b)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.block == b)
                midi.addEvent (e.message, e.position);

        processor.processBlock (buffer, midi);

        for (int i = 0; i < 512; ++i)
        {
            // Each reference block is 1024 values, 512 left then 512 right.
            const float left = reference[(size_t) (b * 1024 + i)];
            const float right = reference[(size_t) (b * 1024 + 512 + i)];
            // Exact equality, so the processor must form the mean as left · 0.5 + right · 0.5 in
            // this order.
            ASSERT_EQ (buffer.getSample (0, i), left * 0.5f + right * 0.5f) << "block " << b << " sample " << i;
            energy += std::abs (left - right);
        }
    }

    EXPECT_GT (energy, 0.0f); // left and right differ, so the mean is not a copy of either
}

TEST_F (ProcessorBlocks, ChannelsBeyondTheOutputsAreCleared)
{
    // Four channels filled with 0.25 show which channels the processor writes or clears.
    juce::AudioBuffer<float> buffer (4, 256);

    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 256);

    juce::MidiBuffer midi;
    midi.addEvent (noteOn (1, 60, 127), 0);
    processor.processBlock (buffer, midi);

    // Channels 2 and 3 lie beyond the stereo output and must come back silent, not holding the
    // 0.25 fill.
    for (int ch = 2; ch < 4; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << ch << " " << i;

    // Channel 0 was overwritten with rendered output rather than left at its fill value.
    EXPECT_NE (buffer.getSample (0, 255), 0.25f);
}

TEST_F (ProcessorBlocks, BlockLongerThanPreparedGrowsTheBuffersAndKeepsThem)
{
    // Prepared for 256 samples, then fed 1024-sample blocks with an event at 900, past the
    // prepared size.
    prepare (processor, sampleRate, 256);
    const std::vector<Event> events { { 0, 900, noteOn (1, 60, 127), true } };
    const auto produced = runProcessor (processor, events, 2, 1024);

    EXPECT_EQ (processor.bufferL.size(), 1024u);
    EXPECT_EQ (processor.sidechainR.size(), 1024u);
    EXPECT_EQ (produced, runReference (processor.snapshotParams(), events, 2, 1024));

    // A later, shorter block does not shrink the grown buffers.
    runProcessor (processor, {}, 1, 128);
    EXPECT_EQ (processor.bufferL.size(), 1024u);
    EXPECT_EQ (processor.bufferR.size(), 1024u);
}

//==============================================================================
// The sidechain: a loud burst on the input channels trips the engine's kick
// detector and cuts a sounding knock, but only when the bus is enabled.
namespace
{
// A square wave of amplitude `gain`, 8 samples up and 8 down, silent before sample `start`.
std::vector<float> burst (int n, float gain, int start)
{
    std::vector<float> s ((size_t) n, 0.0f);
    for (int i = start; i < n; ++i)
        s[(size_t) i] = gain * (((i / 8) % 2) == 0 ? 1.0f : -1.0f);
    return s;
}
} // namespace

TEST_F (ProcessorBlocks, SidechainFeedsTheEngineOnlyWhenEnabled)
{
    constexpr int n = 512, blocks = 12;
    // Left starts loud at block 2; right starts quieter at block 3, so the channels differ from
    // each other.
    const auto inL = burst (n * blocks, 0.9f, n * 2);
    const auto inR = burst (n * blocks, 0.3f, n * 3);

    // The sidechain pointers the reference engine is expected to receive for each bus width.
    struct Case { const char* name; int sidechainChannels; const float* expectL; const float* expectR; };
    const Case cases[] {
        { "disabled: null pointers, input ignored", 0, nullptr, nullptr },
        { "mono: the same channel on both inputs", 1, inL.data(), inL.data() },
        { "stereo: both channels, copied before the output is written", 2, inL.data(), inR.data() },
    };

    const std::vector<Event> knock { { 0, 0, noteOn (1, 60, 127), true } };
    std::vector<float> withoutSidechain;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (set (c.sidechainChannels));
        ASSERT_TRUE (processor.setBusesLayout (layout));
        // Re-prepared after each layout change so every case starts from a fresh engine.
        prepare (processor, sampleRate, n);

        const auto produced = runProcessor (processor, knock, blocks, n, inL.data(), inR.data());
        const auto expected = runReference (processor.snapshotParams(), knock, blocks, n, c.expectL, c.expectR);
        ASSERT_EQ (produced, expected);

        // The disabled case runs first, so its output exists before the enabled cases compare
        // against it.
        if (c.sidechainChannels == 0)
            withoutSidechain = produced;
        else
            EXPECT_NE (produced, withoutSidechain); // the burst did cut the knock
    }
}
