/*
 * Builds one processor per input and drives it with a script read off the bytes: a bus layout, a
 * sample rate and prepared block size, then one to twelve blocks. Each block may carry parameter
 * moves, a program change, a play head with extreme tempos and positions, a sidechain texture and
 * MIDI events. After every processBlock each output sample must be finite. Past the end every
 * range() yields its lower bound, so an empty input still runs: stereo on both buses, 22050 Hz,
 * and one zero-sample block preceded by a change to program -2.
 */
#include "FuzzTargets.h"
#include "FuzzInput.h"

#include "OmbrekProcessor.h"
#include "TestPlayHead.h"

#include <cmath>
#include <limits>

namespace
{
// Indexed by range (0, 5), so an exhausted input picks the first rate.
constexpr double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

// The output is never offered a disabled set; only the sidechain input may be disabled.
juce::AudioChannelSet pickSet (FuzzInput& in, bool allowDisabled)
{
    switch (in.range (0, allowDisabled ? 2 : 1))
    {
        case 0:  return juce::AudioChannelSet::stereo();
        case 1:  return juce::AudioChannelSet::mono();
        default: return juce::AudioChannelSet::disabled();
    }
}

// Values 6 to 8 all land in the default, so three out of nine picks give an ordinary 20 to 300 BPM
// tempo and the rest are zero, negative, huge, NaN or infinite.
double pickTempo (FuzzInput& in)
{
    switch (in.range (0, 8))
    {
        case 0:  return 0.0;
        case 1:  return -120.0;
        case 2:  return 1.0e9;
        case 3:  return std::numeric_limits<double>::quiet_NaN();
        case 4:  return std::numeric_limits<double>::infinity();
        case 5:  return static_cast<double> (std::numeric_limits<float>::max());
        default: return 20.0 + 280.0 * in.unit();
    }
}

// Values 4 to 6 give a position of 0 to 64 beats; the others are negative, 1e12, NaN or exactly
// zero.
double pickPosition (FuzzInput& in)
{
    switch (in.range (0, 6))
    {
        case 0:  return -4.0 * in.unit();
        case 1:  return 1.0e12;
        case 2:  return std::numeric_limits<double>::quiet_NaN();
        case 3:  return 0.0;
        default: return 64.0 * in.unit();
    }
}

void addMidi (FuzzInput& in, juce::MidiBuffer& midi, int numSamples)
{
    const int events = in.range (0, 12);

    for (int e = 0; e < events; ++e)
    {
        const int channel = in.range (1, 16);
        // A zero-sample block still gets its events, all at position 0.
        const int position = numSamples > 0 ? in.range (0, numSamples - 1) : 0;
        const int note = in.range (0, 127);

        juce::MidiMessage message;
        // Cases 0 and 1 both make a note-on, so note-ons come twice as often as any other kind.
        switch (in.range (0, 7))
        {
            case 0:
            case 1:  message = juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (in.range (0, 127))); break;
            case 2:  message = juce::MidiMessage::noteOff (channel, note); break;
            // One of the two controller numbers that stop sound, chosen by one bit.
            case 3:  message = juce::MidiMessage::controllerEvent (channel, in.flag() ? 120 : 123, 0); break;
            case 4:  message = juce::MidiMessage::controllerEvent (channel, in.range (0, 127), in.range (0, 127)); break;
            case 5:  message = juce::MidiMessage::pitchWheel (channel, in.range (0, 16383)); break;
            case 6:  message = juce::MidiMessage::programChange (channel, in.range (0, 127)); break;
            default: message = juce::MidiMessage::channelPressureChange (channel, in.range (0, 127)); break;
        }
        midi.addEvent (message, position);
    }
}
} // namespace

int fuzzProcessBlock (const uint8_t* data, size_t size)
{
    FuzzInput in (data, size);

    // A fresh processor for each input, so no state leaks between inputs.
    OmbrekProcessor processor;

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (pickSet (in, false));
    layout.inputBuses.add (pickSet (in, true));
    // Every layout pickSet can produce must be accepted.
    FUZZ_CHECK (processor.setBusesLayout (layout));

    const double sampleRate = sampleRates[in.range (0, 5)];
    // Can be smaller than the blocks later passed to processBlock, which go up to 4096 samples.
    const int preparedBlock = in.range (1, 4096);
    processor.prepareToPlay (sampleRate, preparedBlock);

    TestPlayHead playHead;
    processor.setPlayHead (&playHead);

    auto& parameters = processor.getParameters();
    const int blocks = in.range (1, 12);

    for (int b = 0; b < blocks; ++b)
    {
        // Parameter moves across the full range, as automation would send them.
        const int moves = in.range (0, 6);
        for (int m = 0; m < moves; ++m)
        {
            auto* parameter = parameters[in.range (0, parameters.size() - 1)];
            const int kind = in.range (0, 3);
            parameter->setValue (kind == 0 ? 0.0f : kind == 1 ? 1.0f : in.unit());
        }

        // One block in sixteen asks for a program from -2 to 42, including numbers outside the
        // program list on both sides.
        if (in.range (0, 15) == 0)
            processor.setCurrentProgram (in.range (-2, 42));

        playHead.hasPosition = in.range (0, 7) != 0;
        // True unless both bits are zero, so the play head reports playing about three times in
        // four.
        playHead.playing = in.flag() || in.flag();
        // Cleared every block so that a tempo or position from the previous block does not carry
        // over.
        playHead.bpm.reset();
        playHead.ppq.reset();
        if (in.range (0, 5) != 0)
            playHead.bpm = pickTempo (in);
        if (in.range (0, 5) != 0)
            playHead.ppq = pickPosition (in);

        // One block in eight has zero samples.
        const int numSamples = in.range (0, 7) == 0 ? 0 : in.range (1, 4096);
        const int channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, numSamples);

        // The sidechain input: silence, a kick-like burst or loud noise.
        const int inputs = processor.getTotalNumInputChannels();
        // Texture 2 is a fixed pattern in -4 to +4: for sample 0 of channel 0 the modulo gives 0,
        // so the value is 4 × (0 − 1) = -4.
        const int texture = in.range (0, 2);
        for (int ch = 0; ch < inputs; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, texture == 0 ? 0.0f
                                         : texture == 1 ? (i < 200 ? 0.9f : 0.0f)
                                                        : 4.0f * (static_cast<float> ((i * 7919 + ch * 104729) % 2001) / 1000.0f - 1.0f));

        juce::MidiBuffer midi;
        addMidi (in, midi, numSamples);

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                FUZZ_CHECK (std::isfinite (buffer.getSample (ch, i)));

        // Only a finite position below 1e9 is moved on, so NaN and 1e12 stay as they are for the
        // next block.
        if (playHead.ppq.has_value() && std::isfinite (*playHead.ppq) && *playHead.ppq < 1.0e9)
            playHead.advance (numSamples, sampleRate);
    }

    // The play head is declared after the processor and is destroyed first, so the processor must
    // stop pointing at it before the function returns.
    processor.setPlayHead (nullptr);
    return 0;
}
