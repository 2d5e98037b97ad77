// After prepareToPlay, processBlock must not touch the heap. Every allocation
// made on this thread while `counting` is on is counted: global operator new
// everywhere, and on glibc also malloc, calloc and realloc, which the
// framework's containers (MIDI buffers among them) use directly. Outside the
// counted stretches both behave exactly as the defaults, so the other tests of
// this executable are unaffected.

#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
thread_local bool counting = false;
std::atomic<int> allocations { 0 };

void noteAllocation()
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void* allocateOrThrow (std::size_t size)
{
    noteAllocation();

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
 #define OMBREK_COUNTS_MALLOC 1

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
}
#else
 #define OMBREK_COUNTS_MALLOC 0
#endif

namespace
{
// Counts the allocations of one call on this thread.
template <typename Function>
int allocationsDuring (Function&& function)
{
    allocations.store (0);
    counting = true;
    function();
    counting = false;
    return allocations.load();
}

// The MIDI for block b: a few notes, the kick note, note-offs, other
// controllers, and now and then the all-notes-off controllers; every 16th
// block is busy with 64 events.
juce::MidiBuffer midiForBlock (int b, int blockSize)
{
    juce::MidiBuffer midi;
    const int events = b % 16 == 15 ? 64 : b % 4;

    for (int e = 0; e < events; ++e)
    {
        const int position = (e * 37 + b * 11) % blockSize;
        midi.addEvent (juce::MidiMessage::noteOn (1 + (e + b) % 16, 40 + (e * 7 + b) % 40, (juce::uint8) (1 + (e * 29) % 127)),
                       position);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), position);
    }

    if (b % 8 == 3)
        midi.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), blockSize / 2);
    if (b % 10 == 7)
        midi.addEvent (juce::MidiMessage::controllerEvent (5, 123, 0), blockSize - 1);
    if (b % 10 == 9)
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 120, 0), 0);
    if (b % 5 == 1)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 3);

    return midi;
}
} // namespace

TEST (Realtime, TheCounterSeesAllocationsOnThisThread)
{
    const int seen = allocationsDuring ([] {
        delete new int (3);
        std::vector<float> v (100);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    });

    // the int, the vector, and (where malloc is counted too) the MIDI buffer's storage
    EXPECT_GE (seen, OMBREK_COUNTS_MALLOC ? 3 : 2);
}

TEST (Realtime, ProcessBlockAllocatesNothingAfterPrepare)
{
    struct Case
    {
        const char* name;
        int outputs;
        int sidechain;
        bool playing;
        int blockSize;
        int preparedSize;
        double bpm = 174.0;
        int rate = 0;
    };

    const Case cases[] {
        { "stereo, no sidechain, transport stopped", 2, 0, false, 512, 512 },
        { "stereo, stereo sidechain, sequencer playing", 2, 2, true, 512, 512 },
        { "mono output, mono sidechain, sequencer playing", 1, 1, true, 128, 128 },
        { "blocks shorter than prepared, 1/32 steps", 2, 2, true, 64, 1024, 174.0, 5 },
        // every block walks as many steps as the sequencer ever does
        { "absurd host tempo, 1/32 steps", 2, 2, true, 512, 512, 1.0e9, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OmbrekProcessor processor;

        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.outputs));
        layout.inputBuses.add (c.sidechain == 0 ? juce::AudioChannelSet::disabled()
                                                : juce::AudioChannelSet::canonicalChannelSet (c.sidechain));
        ASSERT_TRUE (processor.setBusesLayout (layout));

        TestPlayHead head;
        head.playing = c.playing;
        head.bpm = c.bpm;
        head.ppq = -0.5;
        processor.setPlayHead (&head);

        setParameter (processor, "seqhitsa", 16.0f);
        setParameter (processor, "seqhitsb", 16.0f);
        setParameter (processor, "seqspread", 1.0f);
        setParameter (processor, "voices", 6.0f);
        setParameter (processor, "exciter", 8.0f);
        setParameter (processor, "seqrate", static_cast<float> (c.rate));

        prepare (processor, 48000.0, c.preparedSize);

        const int channels = std::max (c.outputs, c.sidechain);
        juce::AudioBuffer<float> buffer (channels, c.blockSize);
        juce::AudioBuffer<float> empty (channels, 0);

        for (int b = 0; b < 300; ++b)
        {
            // parameter changes come from other threads between blocks
            if (b % 50 == 25)
            {
                setParameter (processor, "mapx", (float) (b % 100) / 100.0f);
                setParameter (processor, "seed", (float) b);
                setParameter (processor, "body", (float) (b % 25));
                setParameter (processor, "floor", (float) (b % 7) / 7.0f);
            }

            auto midi = midiForBlock (b, c.blockSize);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < c.blockSize; ++i)
                    buffer.setSample (ch, i, ((i + b) % 32 < 2) ? 0.9f : 0.0f);

            const int seen = allocationsDuring ([&] {
                processor.processBlock (buffer, midi);

                if (b % 30 == 0)
                    processor.processBlock (empty, midi);
            });

            ASSERT_EQ (seen, 0) << "block " << b;
            head.advance (c.blockSize, 48000.0);
        }

        // the blocks did play: notes were taken and, while playing, the sequencer ran
        EXPECT_GT (processor.hitCounter.load(), 0);
        EXPECT_EQ (processor.ringStepA.load() >= 0, c.playing);
    }
}
