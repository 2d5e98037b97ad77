#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class KnockEngine;
struct EngineParams;

// The plug-in's audio processor: buses, the 36 parameters, the sound engine and
// the block loop that feeds it host MIDI and the sequencer's notes.
//
// The data members keep one fixed order (destruction runs in reverse). They are
// public: the sequencer's free functions, the editor's timer and the tests reach
// them directly, and the published values are plain atomics for the editor.
class OmbrekProcessor : public juce::AudioProcessor
{
public:
    OmbrekProcessor();
    ~OmbrekProcessor() override;

    //==============================================================================
    // juce::AudioProcessor, in the base class's order.
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // Factory programs (defined with the program table).
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // Saved state (defined with the state code).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Renders `count` samples of the engine into the work buffers from `start` on.
    void renderRange (int start, int count);

    // The 26 engine values from the parameters and the host tempo.
    EngineParams snapshotParams() const;

    // Parameter reads by ID, at every read: the raw value rounded (halves to
    // even) or as it is. An unknown ID reads as 0.
    int readIntParam (const char* parameterId) const;
    float readFloatParam (const char* parameterId) const;

    // Fills `sequencerMidi` with the two rings' note-ons for the block's beat
    // range and publishes the ring steps (defined with the sequencer).
    void runSequencer (double startBeat, double endBeat, int sampleCount, int midiChannel);

    // Sets one parameter, in its own units, inside a begin/end gesture so that
    // the host records it; an unknown ID is ignored. Programs and the editor's
    // own changes go through it (defined with the program table).
    void setParameterInGesture (juce::StringRef parameterId, float value);

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;

    // Published for the editor: one atomic store per write on the audio thread.
    std::atomic<int32_t> hitCounter { 0 };
    std::atomic<int32_t> ringStepA { -1 };
    std::atomic<int32_t> ringStepB { -1 };
    std::atomic<bool> transportPlaying { false };

    std::unique_ptr<KnockEngine> engine;

    std::vector<float> bufferL, bufferR;
    std::vector<float> sidechainL, sidechainR;

    // Set by program changes and restores, read by state saves: the host may
    // call these on different threads of its own.
    std::atomic<int32_t> currentProgram { 0 };
    float hostTempo = 124.0f;

    juce::MidiBuffer sequencerMidi;
    juce::MidiBuffer mergedMidi;

private:
    // The current block's sidechain copies for renderRange; null without a sidechain.
    const float* blockSidechainL = nullptr;
    const float* blockSidechainR = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrekProcessor)
};
