#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The square map control: shows and edits "mapx" (to the right) and "mapy"
// (downwards). A drag opens one gesture per axis and closes both on release;
// while locked, new presses are ignored.
class XYPad : public juce::Component
{
public:
    // Either parameter may be null (then that axis is neither read nor set).
    XYPad (juce::RangedAudioParameter* mapx, juce::RangedAudioParameter* mapy);
    ~XYPad() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Moves the map point to a position in pad pixels, clamped to the pad.
    void setFromMouse (juce::Point<float> position);

    // Called once at the end of every drag.
    std::function<void()> onChange;
    // The map lock: presses are ignored, crosshair and puck drawn dimmer.
    bool locked = false;
    // Hit flash level 0..1, driven by the page timer.
    float flash = 0.0f;
    juce::RangedAudioParameter* mapxParameter = nullptr;
    juce::RangedAudioParameter* mapyParameter = nullptr;
    // A drag accepted by mouseDown is in progress.
    bool dragging = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPad)
};

// Colour of a corner's name for that corner's weight at the current point:
// accent above 0.25, light above 0.12, dim otherwise.
juce::Colour cornerCaptionColour (float weight);
