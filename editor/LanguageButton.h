#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sprak
{
// The small "SV | EN" toggle above the page title. It keeps no state of its
// own: the language it shows as current is the process-wide one.
class Knapp : public juce::Button
{
public:
    Knapp();

    juce::Colour activeColour { 0xffff8a1fu };   // the current language; the frame on hover
    juce::Colour inactiveColour { 0xff8b8e91u }; // the other language
    juce::Colour frameColour { 0xff34383bu };    // the frame when the mouse is elsewhere

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knapp)
};
} // namespace sprak
