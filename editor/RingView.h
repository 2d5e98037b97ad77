#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OmbrekProcessor;

// The sequencer's two rings as circles of step dots: ring A outside, ring B
// inside, hits large and coloured, the playing step white while the host
// plays with the sequencer on. Everything is read afresh at each paint.
class RingView : public juce::Component
{
public:
    explicit RingView (OmbrekProcessor& source);

    void paint (juce::Graphics& g) override;

private:
    void drawRing (juce::Graphics& g, float cx, float cy, bool playing,
                   int steps, int hits, int rotation, int stepCounter,
                   float radius, juce::Colour colour) const;

    OmbrekProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingView)
};
