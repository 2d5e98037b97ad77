/*
 * Restores arbitrary bytes into a processor that has lock1 set and program 7 selected, then checks
 * what the restore may and may not have done. Input that does not parse as an OMBREK tree must
 * leave parameters, lock properties and program untouched. Whatever the input, the program must
 * stay in range, every parameter must stay normalised, and the processor must still save and
 * render a note to finite samples.
 */
#include "FuzzTargets.h"

#include "OmbrekProcessor.h"

#include <algorithm>
#include <cstring>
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
    // A known non-default state, so that any change made by a rejected block is detectable.
    processor.parameters.state.setProperty ("lock1", true, nullptr);
    processor.setCurrentProgram (7);

    const auto before = parameterValues (processor);
    const auto locksBefore = lockProperties (processor);
    const int programBefore = processor.getCurrentProgram();

    processor.setStateInformation (data, static_cast<int> (size));

    // Only a block of well-formed UTF-8 that holds an "OMBREK" tree may change
    // anything (the framework's reader is not safe on other text, so it is only
    // asked about blocks that pass that test).
    bool utf8 = false;
    // The first eight bytes are a header and bytes 4 to 7 hold the declared text length,
    // little-endian.
    if (size > 8)
    {
        const auto declared = juce::ByteOrder::littleEndianInt (data + 4);
        // Clamped to the bytes actually present: with size 20 and a declared 1000, only 12 bytes
        // are checked.
        const auto length = static_cast<size_t> (std::min<juce::uint64> (declared, size - 8));
        const auto* text = reinterpret_cast<const char*> (data) + 8;
        utf8 = std::memchr (text, 0, length) == nullptr
               && juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length));
    }
    // The parser is called only on text with no zero byte and valid UTF-8.
    const auto xml = utf8 ? juce::AudioProcessor::getXmlFromBinary (data, static_cast<int> (size)) : nullptr;
    const bool mayChange = xml != nullptr && xml->hasTagName ("OMBREK");

    if (! mayChange)
    {
        FUZZ_CHECK (parameterValues (processor) == before);
        FUZZ_CHECK (lockProperties (processor) == locksBefore);
        FUZZ_CHECK (processor.getCurrentProgram() == programBefore);
    }

    // Holds even after an accepted restore.
    FUZZ_CHECK (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < 40);

    for (auto* parameter : processor.getParameters())
    {
        const float v = parameter->getValue();
        FUZZ_CHECK (v >= 0.0f && v <= 1.0f);
    }

    // Whatever was restored must save again and play.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // A saved state is always more than its eight-byte header.
    FUZZ_CHECK (saved.getSize() > 8);

    // One block with a full-velocity note-on shows that the restored values render to finite
    // samples.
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
