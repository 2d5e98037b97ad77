#include "Sequencer.h"

#include "OmbrekProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

bool isEuclideanHit (int steps, int hits, int rotation, int stepIndex) noexcept
{
    if (steps < 1 || hits < 1)
        return false;

    // 64-bit so that extreme indices and rotations cannot overflow.
    const std::int64_t n = steps;
    const std::int64_t k = hits < steps ? hits : steps;
    const std::int64_t p = ((static_cast<std::int64_t> (stepIndex) - rotation) % n + n) % n;
    return (p * k) % n < k;
}

float stepHash (int seed, int stepIndex, int stream) noexcept
{
    std::uint32_t x = static_cast<std::uint32_t> (seed) * 40503u + static_cast<std::uint32_t> (stream) * 97u;
    x ^= static_cast<std::uint32_t> (stepIndex) * 0x9E3779B1u;

    // lowbias32 finaliser
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;

    return static_cast<float> (x >> 8) * 5.9604645e-08f;
}

namespace
{
// floor() of a beat position in steps as a 32-bit index; saturates instead of
// overflowing, and leaves one index of room below for the step before.
std::int32_t toStepIndex (double steps) noexcept
{
    constexpr double lowest = static_cast<double> (std::numeric_limits<std::int32_t>::min()) + 1.0;
    constexpr double highest = static_cast<double> (std::numeric_limits<std::int32_t>::max());

    if (std::isnan (steps))
        return 0;

    return static_cast<std::int32_t> (std::clamp (steps, lowest, highest));
}
} // namespace

void emitRingSteps (const SequencerContext& context, int steps, int hits, int rotation,
                    int streamBase, int noteOffset, std::atomic<int>& publishedStep)
{
    const auto first = toStepIndex (std::floor (context.startBeat / context.stepLength));
    const auto last = toStepIndex (std::floor (context.endBeat / context.stepLength));

    publishedStep.exchange (first);

    // A beat range without finite ends (no sample rate, a broken host position)
    // would walk billions of steps; it plays nothing.
    if (! std::isfinite (context.startBeat) || ! std::isfinite (context.endBeat))
        return;

    const int channel = juce::jlimit (1, 16, context.midiChannel);

    // A hit is delayed by less than a step, so the step under way at the block's
    // start may still sound in it; starting one step earlier is a safe margin.
    // The walk stops after a fixed number of steps, whatever tempo the host reports.
    const std::int64_t from = static_cast<std::int64_t> (first) - 1;
    const std::int64_t to = std::min (static_cast<std::int64_t> (last), from + maxSequencerStepsPerRing - 1);

    for (std::int64_t wide = from; wide <= to; ++wide)
    {
        const auto i = static_cast<int> (wide);

        if (! isEuclideanHit (steps, hits, rotation, i))
            continue;

        const float r1 = stepHash (context.seed, i, streamBase + 1);
        const float swing = (i & 1) != 0 ? 0.12f : 0.0f;
        const float delay = (r1 * 0.42f * r1 + swing) * context.skew;
        const double time = (static_cast<double> (i) + static_cast<double> (delay)) * context.stepLength;

        // Each hit belongs to the one block whose beat range holds its time.
        if (! (context.startBeat <= time && time < context.endBeat))
            continue;

        const double exactOffset = (time - context.startBeat) * context.samplesPerBeat;
        int offset = 0;

        if (exactOffset >= static_cast<double> (context.sampleCount - 1))
            offset = context.sampleCount - 1;
        else if (exactOffset > 0.0)
            offset = static_cast<int> (exactOffset);

        offset = std::max (offset, 0);

        int note = context.baseNote + noteOffset;

        if (context.spread > 0.001f)
        {
            const float r2 = stepHash (context.seed, i, streamBase + 2);
            const auto j = juce::jlimit (0, 9, static_cast<int> (r2 * context.spread * 10.0f));
            note += spreadIntervals[static_cast<size_t> (j)];
        }

        const float r3 = stepHash (context.seed, i, streamBase + 3);
        const float velocity = juce::jlimit (0.2f, 1.0f, r3 * 0.5f * (context.skew * 0.4f + 0.6f) + 0.5f);

        context.processor.sequencerMidi.addEvent (
            juce::MidiMessage::noteOn (channel, juce::jlimit (0, 127, note), velocity), offset);
    }
}

void OmbrekProcessor::runSequencer (double startBeat, double endBeat, int sampleCount, int midiChannel)
{
    sequencerMidi.clear();

    const int rate = juce::jlimit (0, static_cast<int> (stepSixteenths.size()) - 1, readIntParam ("seqrate"));
    const double stepLength = stepSixteenths[static_cast<size_t> (rate)] * 0.25;

    const float skew = readFloatParam ("seqskew");
    const float spread = readFloatParam ("seqspread");
    const int baseNote = readIntParam ("seqnote");
    const int seed = readIntParam ("seed");

    // The floor keeps a tempo of 0 from dividing by zero.
    const double samplesPerBeat = getSampleRate() * 60.0 / static_cast<double> (std::max (hostTempo, 20.0f));

    const SequencerContext context { startBeat, stepLength, endBeat, skew, seed, sampleCount,
                                     samplesPerBeat, baseNote, spread, *this, midiChannel };

    emitRingSteps (context, readIntParam ("seqstepsa"), readIntParam ("seqhitsa"), readIntParam ("seqrot"),
                   ringAStreamBase, 0, ringStepA);
    emitRingSteps (context, readIntParam ("seqstepsb"), readIntParam ("seqhitsb"), 0,
                   ringBStreamBase, ringBNoteOffset, ringStepB);
}
