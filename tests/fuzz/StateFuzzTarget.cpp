#include "FuzzTargets.h"

#include "OmbrekProcessor.h"

#include <vector>

namespace
{
std::vector<float> parameterValues (OmbrekProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::String lockProperties (OmbrekProcessor& processor)
{
    juce::String text;
    for (auto name : { "lock0", "lock1", "lock2" })
        text << processor.parameters.state.getProperty (name).toString() << ";";
    return text;
}
} // namespace

int fuzzSavedState (const uint8_t* data, size_t size)
{
    OmbrekProcessor processor;
    processor.parameters.state.setProperty ("lock1", true, nullptr);
    processor.setCurrentProgram (7);

    const auto before = parameterValues (processor);
    const auto locksBefore = lockProperties (processor);
    const int programBefore = processor.getCurrentProgram();

    processor.setStateInformation (data, static_cast<int> (size));

    // Only a block that holds an "OMBREK" tree may change anything.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, static_cast<int> (size));
    const bool mayChange = xml != nullptr && xml->hasTagName ("OMBREK");

    if (! mayChange)
    {
        FUZZ_CHECK (parameterValues (processor) == before);
        FUZZ_CHECK (lockProperties (processor) == locksBefore);
        FUZZ_CHECK (processor.getCurrentProgram() == programBefore);
    }

    FUZZ_CHECK (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < 40);

    for (auto* parameter : processor.getParameters())
    {
        const float v = parameter->getValue();
        FUZZ_CHECK (v >= 0.0f && v <= 1.0f);
    }

    // Whatever was restored must save again and play.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    FUZZ_CHECK (saved.getSize() > 8);

    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            FUZZ_CHECK (std::isfinite (buffer.getSample (ch, i)));

    return 0;
}
