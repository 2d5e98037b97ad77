// The processor's block processing against the engine alone doing the same
// work: the same blocks, the same notes at the same offsets, the same
// parameters. The difference is what the processor adds around the engine
// (parameter snapshot, MIDI merge and walk, sidechain and output copies).
// At the end the run prints the overhead of each processor case over its
// engine twin.

#include "KnockEngine.h"
#include "OmbrekProcessor.h"
#include "TestPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// Note-on offsets for a stream of `notesPerSecond` evenly spaced notes, cut
// into blocks; the pattern repeats after `cycleBlocks` blocks.
struct NoteSchedule
{
    std::vector<std::vector<int>> offsets; // per block

    NoteSchedule (int blockSize, int notesPerSecond)
    {
        if (notesPerSecond <= 0)
        {
            offsets.resize (1);
            return;
        }

        const int spacing = static_cast<int> (sampleRate) / notesPerSecond;
        int cycle = spacing;

        while (cycle % blockSize != 0)
            cycle += spacing;

        offsets.resize ((size_t) (cycle / blockSize));

        for (int t = 0; t < cycle; t += spacing)
            offsets[(size_t) (t / blockSize)].push_back (t % blockSize);
    }
};

int noteFor (size_t i) { return 48 + static_cast<int> ((i * 7) % 24); }

void processorBlocks (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const NoteSchedule schedule (blockSize, static_cast<int> (state.range (1)));

    auto processor = std::make_unique<OmbrekProcessor>();
    processor->parameters.getParameter ("seqon")->setValueNotifyingHost (0.0f);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    std::vector<juce::MidiBuffer> midi (schedule.offsets.size());

    for (size_t b = 0; b < midi.size(); ++b)
        for (size_t k = 0; k < schedule.offsets[b].size(); ++k)
            midi[b].addEvent (juce::MidiMessage::noteOn (1, noteFor (b + k), (juce::uint8) 100), schedule.offsets[b][k]);

    juce::AudioBuffer<float> buffer (2, blockSize);
    size_t block = 0;

    for (auto _ : state)
    {
        processor->processBlock (buffer, midi[block]);
        block = (block + 1) % midi.size();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void engineBlocks (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const NoteSchedule schedule (blockSize, static_cast<int> (state.range (1)));

    // the processor's parameters, so both render the same sound
    OmbrekProcessor source;
    const EngineParams params = source.snapshotParams();

    juce::ScopedNoDenormals noDenormals;
    auto engine = std::make_unique<KnockEngine>();
    engine->setParams (params);
    engine->prepare (sampleRate);

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    size_t block = 0;

    for (auto _ : state)
    {
        engine->setParams (params);
        int done = 0;
        const auto& offsets = schedule.offsets[block];

        for (size_t k = 0; k < offsets.size(); ++k)
        {
            if (offsets[k] > done)
            {
                engine->render (left.data() + done, right.data() + done, offsets[k] - done, nullptr, nullptr);
                done = offsets[k];
            }

            engine->noteOn (noteFor (block + k), 100.0f * 0.007874016f);
        }

        if (done < blockSize)
            engine->render (left.data() + done, right.data() + done, blockSize - done, nullptr, nullptr);

        block = (block + 1) % schedule.offsets.size();
        benchmark::DoNotOptimize (left.data());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void cases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "notes_per_s" });

    for (int blockSize : { 64, 512 })
        for (int notes : { 0, 8 })
            b->Args ({ blockSize, notes });
}

BENCHMARK (processorBlocks)->Apply (cases);
BENCHMARK (engineBlocks)->Apply (cases);

// The sequencer's busiest blocks: both rings on every "1/32" step, at a
// musical tempo and at absurd host tempos, where each ring walks only as many
// steps as it is bounded to.
void sequencerBlocks (benchmark::State& state)
{
    constexpr int blockSize = 512;
    auto processor = std::make_unique<OmbrekProcessor>();

    for (const char* id : { "seqstepsa", "seqhitsa", "seqstepsb", "seqhitsb" })
        processor->parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    processor->parameters.getParameter ("seqrate")->setValueNotifyingHost (1.0f); // "1/32"

    TestPlayHead playHead;
    playHead.bpm = static_cast<double> (state.range (0));
    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer noMidi;

    for (auto _ : state)
    {
        processor->processBlock (buffer, noMidi);
        // Starts over now and then, so that step indices stay in range.
        if (*playHead.ppq < 1.0e8)
            playHead.advance (blockSize, sampleRate);
        else
            playHead.ppq = 0.0;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (sequencerBlocks)->ArgName ("bpm")->Arg (124)->Arg (20000)->Arg (1000000000);

// Keeps the time per block of every case (the median when the run repeats)
// and prints the overheads last.
class OverheadReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\nprocessor overhead over the engine alone:\n");

        for (const auto& [name, time] : times)
        {
            if (name.rfind ("processorBlocks", 0) != 0)
                continue;

            const auto twin = times.find ("engineBlocks" + name.substr (std::string ("processorBlocks").size()));

            if (twin != times.end() && twin->second > 0.0)
                std::printf ("  %-40s %+.2f %%\n", name.c_str(), (time / twin->second - 1.0) * 100.0);
        }
    }

private:
    std::map<std::string, double> times;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
