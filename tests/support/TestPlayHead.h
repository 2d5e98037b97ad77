#pragma once

// A play head whose transport a test sets field by field, standing in for a
// host. Absent fields stay absent in the position it reports.

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

struct TestPlayHead final : juce::AudioPlayHead
{
    bool hasPosition = true;
    std::optional<double> bpm = 120.0;
    std::optional<double> ppq = 0.0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;

        if (bpm.has_value())
            info.setBpm (*bpm);

        if (ppq.has_value())
            info.setPpqPosition (*ppq);

        info.setIsPlaying (playing);
        return info;
    }

    // Moves the position on by one block, as a host would between blocks, at
    // the reported tempo or, without one, at the tempo the plug-in assumes.
    void advance (int numSamples, double sampleRate, double tempoWhenAbsent = 124.0)
    {
        if (! ppq.has_value())
            return;

        const auto tempo = static_cast<float> (bpm.value_or (tempoWhenAbsent));
        *ppq += static_cast<double> (numSamples) / sampleRate * static_cast<double> (tempo) / 60.0;
    }
};
