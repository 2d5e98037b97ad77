#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The six partials of the current sound as bars on a logarithmic ratio axis,
// each labelled with its ratio. The page writes the arrays and repaints.
class PartialsView : public juce::Component
{
public:
    PartialsView() = default;

    void paint (juce::Graphics& g) override;

    std::array<float, 6> ratios {};
    std::array<float, 6> amplitudes {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PartialsView)
};
