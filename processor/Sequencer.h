#pragma once

// The two-ring Euclidean sequencer: rings A and B in the host's tempo and song
// position. Every note follows from the parameters, "seed" and the absolute step
// index alone, so the same song position always plays the same notes.

#include <array>
#include <atomic>
#include <cstdint>

class OmbrekProcessor;

// What both ring calls of one block share.
struct SequencerContext
{
    double startBeat;           // host ppq position at the block's first sample
    double stepLength;          // beats per step
    double endBeat;             // beat position just after the block's last sample
    float skew;                 // "seqskew", 0..1
    std::int32_t seed;          // "seed", 0..9999
    std::int32_t sampleCount;   // samples in the block
    double samplesPerBeat;      // at the host's tempo, floored at 20 BPM
    std::int32_t baseNote;      // "seqnote", 36..84
    float spread;               // "seqspread", 0..1
    OmbrekProcessor& processor; // owner of the sequencer's MIDI buffer
    std::int32_t midiChannel;   // 1..16
};

// Step length in sixteenth notes for each "seqrate" choice.
inline constexpr std::array<double, 6> stepSixteenths { 1.0, 0.6666666666666666, 2.0, 3.0, 5.0, 0.5 };

// Note offsets in semitones that "seqspread" reaches into.
inline constexpr std::array<int, 10> spreadIntervals { 0, 7, 12, 3, 5, 10, -5, 15, 19, -2 };

// The most step indices one ring walks in one block. A host reporting an absurd
// tempo (a corrupt project, a broken tempo map) would otherwise make one block
// walk and emit millions of steps; the steps past this bound are skipped. At
// "1/32", the shortest step, a block of b beats walks at most b x 8 + 3
// indices, so nothing is skipped while tempo x block length / sample rate stays
// below 2380 BPM·s: an 8192-sample block at 44.1 kHz up to 12 800 BPM, a
// 16384-sample block up to 6400 BPM. Each insert into the framework's MIDI
// buffer walks the events before it, so the busiest block's cost grows with the
// square of the bound.
inline constexpr int maxSequencerStepsPerRing = 320;

// Bytes the framework's MIDI buffer stores for one note-on: its sample
// position, its size and the three message bytes.
inline constexpr int midiNoteOnStorageBytes = 4 + 2 + 3;

// Storage for the sequencer's busiest block, reserved before the audio thread
// runs, so that emitting notes never grows the MIDI buffers.
inline constexpr int sequencerMidiReserveBytes = 2 * maxSequencerStepsPerRing * midiNoteOnStorageBytes;

// Random streams per ring: timing base + 1, spread base + 2, velocity base + 3.
inline constexpr int ringAStreamBase = 11;
inline constexpr int ringBStreamBase = 29;
inline constexpr int ringBNoteOffset = 7;

// Whether step `stepIndex` of a ring with `steps` steps, `hits` hits and
// `rotation` sounds. Any index, negative ones included, maps onto the ring.
bool isEuclideanHit (int steps, int hits, int rotation, int stepIndex) noexcept;

// Uniform number in [0, 1) from a seed, a step index and a stream.
float stepHash (int seed, int stepIndex, int stream) noexcept;

// Emits one ring's note-ons for the block into the processor's sequencer MIDI
// and publishes the ring's step at the block's start. Walks at most
// maxSequencerStepsPerRing step indices, from the step before the block's first.
void emitRingSteps (const SequencerContext& context, int steps, int hits, int rotation,
                    int streamBase, int noteOffset, std::atomic<int>& publishedStep);
