// The processor under the threads a host runs it on: the audio thread renders
// while others save the state, switch programs and read what the editor reads.
// Meaningful on its own, and the race detector's target in the thread build.

#include <gtest/gtest.h>

#include "OmbrekProcessor.h"
#include "TestPlayHead.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

TEST (ThreadSafety, AudioThreadBesideStateProgramsAndEditorReads)
{
    OmbrekProcessor processor;

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    // Both buses are stereo, so the input written below reaches the processor, and the test stops
    // here if the layout is refused.
    ASSERT_TRUE (processor.setBusesLayout (layout));

    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);
    processor.parameters.getParameter ("seqon")->setValueNotifyingHost (1.0f);

    TestPlayHead playHead;
    playHead.bpm = 128.0;
    // The play head lives on this stack frame, so it is detached only after all four threads have
    // joined.
    processor.setPlayHead (&playHead);

    std::atomic<bool> audioDone { false };
    std::atomic<bool> nonFinite { false };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // At 1500 blocks of 256 samples, the run covers 384000 samples, which is 8 seconds at 48
        // kHz.
        for (int block = 0; block < 1500; ++block)
        {
            // A kick in the sidechain every so often, and host notes.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, block % 40 == 0 && i < 120 ? 0.9f : 0.0f);

            midi.clear();
            // The note cycles through 48 to 71, and its sample offset is block % 256.
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, 0.8f), block % blockSize);
            if (block % 97 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), blockSize - 1);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        nonFinite = true;

            // Each block moves the position by 256 / 48000 * 128 / 60, about 0.0114 beats.
            playHead.advance (blockSize, 48000.0, 128.0);
        }

        audioDone = true;
    });

    std::thread saver ([&] {
        while (! audioDone)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            // Each snapshot is taken while the audio thread renders and must be longer than 8
            // bytes.
            EXPECT_GT (block.getSize(), 8u);
        }
    });

    std::thread programs ([&] {
        for (int i = 0; ! audioDone; ++i)
        {
            processor.setCurrentProgram (i % 40);
            std::this_thread::yield();
        }
    });

    std::thread editorReads ([&] {
        long seen = 0;
        while (! audioDone)
        {
            // The loads are summed and checked after the loop, so each value read is actually
            // used.
            seen += processor.hitCounter.load() + processor.ringStepA.load() + processor.ringStepB.load()
                    + (processor.transportPlaying.load() ? 1 : 0);
            std::this_thread::yield();
        }
        EXPECT_NE (seen, -1);
    });

    audio.join();
    saver.join();
    programs.join();
    editorReads.join();
    processor.setPlayHead (nullptr);

    EXPECT_FALSE (nonFinite.load());
    // The counter must have moved, so the kicks were seen at least once.
    EXPECT_GT (processor.hitCounter.load(), 0);

    // The state still saves and restores after the storm.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    OmbrekProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    for (auto* parameter : processor.getParameters())
    {
        // Each parameter must be ranged to give an ID, and its normalised value must match the one
        // in the restored copy.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_FLOAT_EQ (restored.parameters.getParameter (ranged->getParameterID())->getValue(), ranged->getValue())
            << ranged->getParameterID();
    }
}
